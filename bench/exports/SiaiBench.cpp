// SIAI 2020 annexes 03 and 07 on the measured year: each generator (its
// report builder, the rows read back and the file written) beside its
// builder alone plus the rows read through the raw client, with the
// writer's own time apart.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"

#include <QDir>
#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

std::string selectLinhas(int relatorio, const char* resto)
{
    return QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = %1 and OPERADOR = '%2' %3")
        .arg(relatorio)
        .arg(kCpfBenchSiai, QLatin1String(resto))
        .toStdString();
}

// One annex: the generator whole, then its builder alone and the writer alone.
void medir(
    MedidaExportacao& m, const char* nome, const char* codigo, int relatorio, const char* resto,
    const std::function<void(db::Database&, const ValoresSiai&, const QString&)>& gerador,
    const std::function<void(db::Database&, const ContextoAnexo&)>& construtor,
    const std::function<void(const QString&, const ValoresSiai&, const std::vector<LinhaRelatorioSiai>&)>& escritor)
{
    const ValoresSiai v = valoresBenchSiai(m);
    const QString arquivo = arquivoAnexoSiai(m.pasta, QString::fromLatin1(codigo), v.periodo());
    gerador(m.banco, v, arquivo); // statements prepared and pages read once, as for the parts below
    QElapsedTimer r;
    r.start();
    gerador(m.banco, v, arquivo);
    const double msGerador = ms(r);
    const ContextoAnexo c = v.contextoAnexo(m.banco);
    r.restart();
    construtor(m.banco, c);
    const double msConstrutor = ms(r);
    const std::vector<LinhaRelatorioSiai> linhas = lerLinhasRelatorioSiai(m.banco, relatorio, kCpfBenchSiai);
    r.restart();
    escritor(arquivo, v, linhas);
    const double msEscrita = ms(r);
    const double msLeitura = piso(m.caminhoBanco, {selectLinhas(relatorio, resto)});
    m.linha(QString::fromUtf8(nome), msGerador, msConstrutor + msLeitura,
            QStringLiteral("construtor %1 ms, leitura crua %2 ms, escrita %3 ms (%4 linhas)")
                .arg(msConstrutor, 0, 'f', 0)
                .arg(msLeitura, 0, 'f', 1)
                .arg(msEscrita, 0, 'f', 1)
                .arg(linhas.size()));
}

const RegistroMedida anexo03{
    "SIAI A03_ 2020", [](MedidaExportacao& m) {
        const QString inicio = valoresBenchSiai(m).contextoAnexo(m.banco).parametros.texto(QStringLiteral("AN_INICIO"));
        const std::array<QString, 12> meses = mesesJanelaRCL(inicio);
        medir(
            m, "A03_ (RCL, relatório 203)", "A03_", kRelatorioAnexoIII, "and SEQUENCIA <= 28 order by SEQUENCIA",
            GerarSIAI_Anexo03_RCL_2020,
            [inicio](db::Database& b, const ContextoAnexo& c) { GerarAnexoIII(b, c, EdicaoRREO::E2020, inicio); },
            [meses](const QString& a, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& ls) {
                escreverAnexo03_2020(a, v, ls, meses);
            });
    }};

const RegistroMedida anexo07{
    "SIAI A07_ 2020", [](MedidaExportacao& m) {
        medir(
            m, "A07_ (restos, relatório 206)", "A07_", kRelatorioAnexoVII, "order by REFERENCIA1",
            GerarSIAI_Anexo07_RestosPagar_2020,
            [](db::Database& b, const ContextoAnexo& c) { GerarAnexoVII(b, c, EdicaoRREO::E2020); },
            escreverAnexo07_2020);
    }};

} // namespace

} // namespace tavrin::bench
