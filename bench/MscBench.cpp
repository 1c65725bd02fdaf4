// The MSC of a generated year's journal (the generator's large preset, or a
// part of it): the complementary-information validation, the December and
// the closing files, each beside the file's one query over the journal
// alone and the three grouped reads it replaced, fetched through the
// Firebird client with no layer of ours between.
// Usage: msc_bench [--banco ano.fdb] [--divisor N] [--semente N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there. Either way the journal
// is rebuilt up to December first.
#include "GeradorAno.h"

#include "AnoMedido.h"
#include "ClienteCru.h"
#include "Medicao.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "db/Database.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;
using namespace Firebird;

namespace {

constexpr int kRepeticoes = 3;
const Competencia kDezembro(12, 2021);
const QStringList kPoderes = {"10131", "10132", "20231"};

double medir(const std::function<void()>& trabalho)
{
    std::vector<double> tempos;
    for (int i = 0; i < kRepeticoes; ++i) {
        QElapsedTimer r;
        r.start();
        trabalho();
        tempos.push_back(ms(r));
    }
    return mediana(tempos);
}

// The query with its values written in (constants of this program), as
// the raw client takes it.
std::string sqlLiteral(TipoMSC tipo)
{
    QStringList lista;
    for (const QString& p : kPoderes)
        lista << u'\'' + p + u'\'';
    QString sql = sqlMsc(tipo);
    sql.replace(QStringLiteral(":competencia"), u'\'' + kDezembro.mmaaaa() + u'\'');
    sql.replace(QStringLiteral(":poderes"), lista.join(u','));
    return sql.toStdString();
}

// The three grouped reads of the journal the file's one pass replaced
// (before the period, the period by side, up to its end), as one union: the
// time the one pass is measured against.
std::string sqlTresLeituras(TipoMSC tipo)
{
    const bool mensal = tipo == TipoMSC::Mensal;
    const QString antes =
        mensal ? QStringLiteral("MMAA < :competencia and TPMOVIMENTO < 3") : QStringLiteral("TPMOVIMENTO < 3");
    const QString periodo =
        mensal ? QStringLiteral("MMAA = :competencia and TPMOVIMENTO < 3") : QStringLiteral("TPMOVIMENTO = 3");
    const QString fim =
        mensal ? QStringLiteral("MMAA <= :competencia and TPMOVIMENTO < 3") : QStringLiteral("TPMOVIMENTO <= 3");
    const QString colunas = QStringLiteral(
        "CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO");
    const QString saldo = QStringLiteral(
        "select %1, %2, %2, sum(VALOR * (case when DC = 1 then 1 else -1 end)) from TBLANCONTABIL where %3 and "
        "MSC_PO in (:poderes) group by %1");
    QString sql = saldo.arg(colunas, QStringLiteral("1"), antes) +
                  QStringLiteral(" union all select %1, 2, DC, sum(VALOR) from TBLANCONTABIL where %2 and MSC_PO in "
                                 "(:poderes) group by %1, DC union all ")
                      .arg(colunas, periodo) +
                  saldo.arg(colunas, QStringLiteral("3"), fim);
    QStringList lista;
    for (const QString& p : kPoderes)
        lista << u'\'' + p + u'\'';
    sql.replace(QStringLiteral(":competencia"), u'\'' + kDezembro.mmaaaa() + u'\'');
    sql.replace(QStringLiteral(":poderes"), lista.join(u','));
    return sql.toStdString();
}

// Fetches every row of `sql`; answers the row count.
long long consultaCrua(const QString& caminho, const std::string& sql)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = bench::conectarCru(master, st, caminho);
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    const long long linhas = bench::lerTudoCru(att, st, tra, sql.c_str());
    tra->commit(&st);
    att->detach(&st);
    st.dispose();
    return linhas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    lerOpcoesAnoMedido(opcoes, app, QStringLiteral("Mede a validação e os arquivos da MSC de um ano gerado."));

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        db::Database banco;
        abrirAnoMedido(banco, destino, opcoes);
        // The generated units' powers: chamber, pension fund, the rest the
        // city hall's.
        banco.execute(QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2507507', MSC_PO = case UND_GESTORA "
                                     "when '101001' then '20231' when '401001' then '10132' else '10131' end"));
        QElapsedTimer r;
        r.start();
        const ResultadoGeracao diario = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, kDezembro);
        if (diario.falhou)
            throw std::runtime_error(diario.texto.toStdString());
        escrever(QStringLiteral("Diário: %1 linhas em %2 s\n")
                     .arg(banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger())
                     .arg(ms(r) / 1000, 0, 'f', 1));

        int comandos = 0;
        std::vector<double> porComando;
        // On the journal just rebuilt, as the outside-files page runs it;
        // then again on columns already in line with the template.
        escrever(QStringLiteral("Competência 12/2021; medianas de %1 execuções\n").arg(kRepeticoes));
        QElapsedTimer primeira;
        primeira.start();
        validarInformacoesComplementaresMSC(banco, 2021);
        const double logoApos = ms(primeira);
        escrever(QStringLiteral("  validação logo após o diário   %1 ms\n").arg(logoApos, 9, 'f', 1));
        const double validacao = medir([&] {
            QElapsedTimer c;
            c.start();
            porComando.clear();
            validarInformacoesComplementaresMSC(banco, 2021, [&](int p, int m) {
                comandos = m;
                if (p > 0)
                    porComando.push_back(ms(c));
                c.restart();
            });
        });
        QStringList passos;
        for (double t : porComando)
            passos << QString::number(t, 'f', 0);
        escrever(QStringLiteral("  validação de novo              %1 ms  (%2 comandos; na última, um a um: %3 ms)\n")
                     .arg(validacao, 9, 'f', 1)
                     .arg(comandos)
                     .arg(passos.join(u' ')));
        for (const TipoMSC tipo : {TipoMSC::Mensal, TipoMSC::Encerramento}) {
            const std::string sql = sqlLiteral(tipo);
            long long linhasConsulta = 0;
            consultaCrua(destino, sql); // the journal read once into the cache before any timing
            const double consulta = medir([&] { linhasConsulta = consultaCrua(destino, sql); });
            const QString arquivo = pasta.filePath(QStringLiteral("msc.csv"));
            const double msc = medir([&] { gerarMscCsv(banco, arquivo, kPoderes, tipo, kDezembro); });
            QFile f(arquivo);
            f.open(QIODevice::ReadOnly);
            const long long linhasArquivo = f.readAll().count('\n');
            const QString nome =
                tipo == TipoMSC::Mensal ? QStringLiteral("dezembro   ") : QStringLiteral("encerramento");
            escrever(QStringLiteral("  consulta %1 sozinha     %2 ms  (%3 linhas)\n")
                         .arg(nome)
                         .arg(consulta, 9, 'f', 1)
                         .arg(linhasConsulta));
            const std::string tres = sqlTresLeituras(tipo);
            const double antes = medir([&] { consultaCrua(destino, tres); });
            escrever(QStringLiteral("  as três leituras agrupadas     %1 ms  (a passada única: %2x)\n")
                         .arg(antes, 9, 'f', 1)
                         .arg(consulta / std::max(antes, 0.001), 0, 'f', 2));
            escrever(QStringLiteral("  MSC %1 (arquivo)        %2 ms  (%3 linhas, %4x a consulta)\n")
                         .arg(nome)
                         .arg(msc, 9, 'f', 1)
                         .arg(linhasArquivo)
                         .arg(msc / std::max(consulta, 0.001), 0, 'f', 1));
            if (tipo == TipoMSC::Mensal)
                escrever(QStringLiteral("  validação logo após o diário: %1x a consulta de dezembro (meta: até 2)\n")
                             .arg(logoApos / std::max(consulta, 0.001), 0, 'f', 2));
        }
    } catch (const std::exception& e) {
        escrever(QString::fromUtf8(e.what()) + u'\n', stderr);
        return 1;
    }
    return 0;
}
