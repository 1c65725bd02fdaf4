#include "shell/CriacaoBancoAno.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Script.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/ScriptsReferencia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

AnosControle AnosDoExercicio(int ano, AnoLoa qual)
{
    const int loa = qual == AnoLoa::DoExercicio ? ano : ano + 1;
    // Quadrennia start in the second year of a mandate: ..., 2018, 2022, ...
    const int inicioPpa = loa - ((loa - 2018) % 4 + 4) % 4;
    AnosControle a;
    a.AA = QString::number(ano);
    a.ANO1PPA = QString::number(inicioPpa);
    a.ANO2PPA = QString::number(inicioPpa + 1);
    a.ANO3PPA = QString::number(inicioPpa + 2);
    a.ANO4PPA = QString::number(inicioPpa + 3);
    a.ANOLOA = QString::number(loa);
    a.PERIODOLOA = QString::number(loa - inicioPpa + 1);
    return a;
}

namespace {

db::Params parametrosControle(int ano, AnoLoa loa = AnoLoa::Seguinte)
{
    const AnosControle a = AnosDoExercicio(ano, loa);
    return {{"mm", QStringLiteral("01")},
            {"aa", a.AA},
            {"p1", a.ANO1PPA},
            {"p2", a.ANO2PPA},
            {"p3", a.ANO3PPA},
            {"p4", a.ANO4PPA},
            {"loa", a.ANOLOA},
            {"periodo", a.PERIODOLOA}};
}

} // namespace

void CriarBancoAno(db::Database& banco, const QString& caminho, int ano, bool comReferencia)
{
    banco.create(caminho, 16384);
    QDir pasta(PastaSql() + QStringLiteral("ano"));
    const QStringList scripts = pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    bool referenciaCarregada = !comReferencia;
    for (const QString& s : scripts) {
        // The tables come first (01..09), then the keys (9x): the plain
        // reference inserts go in between, into empty tables.
        if (!referenciaCarregada && s.startsWith(u'9')) {
            CarregarScriptsReferencia(banco, ano, FaseReferencia::AntesDasChaves);
            referenciaCarregada = true;
        }
        db::runScriptFile(banco, pasta.filePath(s));
    }
    if (comReferencia)
        CarregarScriptsReferencia(banco, ano, FaseReferencia::DepoisDosDados);
    db::Params p = parametrosControle(ano);
    p.push_back({"versao", kVersaoAtualSchema});
    p.push_back({"hoje", QDate::currentDate()});
    banco.execute(
        QStringLiteral("insert into TBNOTAS (MM, AA, ANO1PPA, ANO2PPA, ANO3PPA, ANO4PPA, ANOLOA, PERIODOLOA, DATACAD, "
                       "PCONTAS_TRAVADO, CONTROLEVERSAO, SITUACAO_BK) "
                       "values (:mm, :aa, :p1, :p2, :p3, :p4, :loa, :periodo, :hoje, 'N', :versao, 0)"),
        p);
}

void AjustarControleAno(db::Database& banco, int ano, db::Transaction* t, AnoLoa loa)
{
    banco.execute(
        QStringLiteral(
            "update TBNOTAS set MM = :mm, AA = :aa, ANO1PPA = :p1, ANO2PPA = :p2, ANO3PPA = :p3, ANO4PPA = :p4, "
            "ANOLOA = :loa, PERIODOLOA = :periodo"),
        parametrosControle(ano, loa), t);
}

QString GarantirBancoModelo(int anoModelo)
{
    const QString modelo = ctx().caminhoPrograma(QStringLiteral("Config/DBKVEL.FDB"));
    if (QFile::exists(modelo))
        return modelo;
    QDir().mkpath(QFileInfo(modelo).absolutePath());
    // Built under a temporary name so that a failure leaves no half-made model.
    const QString temporario = modelo + QStringLiteral(".criando");
    QFile::remove(temporario);
    try {
        db::Database banco;
        CriarBancoAno(banco, temporario, anoModelo);
        banco.disconnect();
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
    QFile::rename(temporario, modelo);
    return modelo;
}

} // namespace tavrin
