// SIAI 2020 annexes 03 and 07 on the measured year: each generator (its
// report builder, the rows read back and the file written) beside its
// builder alone plus the rows read through the raw client, with the
// writer's own time apart.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/AnexosFiscais_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"

#include <QDir>
#include <QElapsedTimer>
#include <map>

namespace tavrin::bench {

namespace {

std::string selectLinhas(int relatorio, const char* resto)
{
    return QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = %1 and OPERADOR = '%2' %3")
        .arg(relatorio)
        .arg(kCpfBenchSiai, QLatin1String(resto))
        .toStdString();
}

// The generator's time on its second run (statements prepared and pages
// read once, as for the parts after it), then its builder's alone.
struct TemposGerador {
    double gerador, construtor;
};
TemposGerador geradorEConstrutor(MedidaExportacao& m, const ValoresSiai& v, const QString& arquivo,
                                 const std::function<void(db::Database&, const ValoresSiai&, const QString&)>& gerador,
                                 const std::function<void(db::Database&, const ContextoAnexo&)>& construtor)
{
    gerador(m.banco, v, arquivo);
    QElapsedTimer r;
    r.start();
    gerador(m.banco, v, arquivo);
    const double msGerador = ms(r);
    const ContextoAnexo c = v.contextoAnexo(m.banco);
    r.restart();
    construtor(m.banco, c);
    return {msGerador, ms(r)};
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
    const auto [msGerador, msConstrutor] = geradorEConstrutor(m, v, arquivo, gerador, construtor);
    const std::vector<LinhaRelatorioSiai> linhas = lerLinhasRelatorioSiai(m.banco, relatorio, kCpfBenchSiai);
    QElapsedTimer r;
    r.start();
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

// The annexes 04, 06, 11 and 12 of 2020 and the six annexes of 2019 written
// from the RREO builders: each generator (builder, rows read back, file)
// beside its builder alone, so the ratio is what the file adds.
namespace tavrin::bench {

namespace {

void medirFiscal(MedidaExportacao& m, const char* nome, const char* codigo, int relatorio, const GeradorSiai& gerador,
                 EdicaoRREO edicao = EdicaoRREO::E2020)
{
    const ValoresSiai v = valoresBenchSiai(m);
    const QString arquivo = arquivoAnexoSiai(m.pasta, QString::fromLatin1(codigo), v.periodo());
    const auto [msGerador, msConstrutor] =
        geradorEConstrutor(m, v, arquivo, gerador, [relatorio, edicao](db::Database& b, const ContextoAnexo& c) {
            (*construtorAnexoRREO(relatorio, edicao))(b, c, edicao);
        });
    m.linha(QString::fromUtf8(nome), msGerador, msConstrutor,
            QStringLiteral("construtor %1 ms").arg(msConstrutor, 0, 'f', 0));
}

const RegistroMedida anexosFiscais{
    "SIAI A04_ A06_ A11_ A12_ 2020", [](MedidaExportacao& m) {
        medirFiscal(m, "A04_ (RPPS, relatório 204)", "A04_", kRelatorioAnexoIV, GerarSIAI_Anexo04_RPPS_2020);
        medirFiscal(m, "A06_ (resultado primário, relatório 205)", "A06_", kRelatorioAnexoVI,
                    GerarSIAI_Anexo06_ResultadoPrimario_2020);
        medirFiscal(m, "A11_ (MDE, relatório 207)", "A11_", kRelatorioAnexoVIII, GerarSIAI_Anexo11_MDE_2020);
        medirFiscal(m, "A12_ (saúde, relatório 208)", "A12_", kRelatorioAnexoXII, GerarSIAI_Anexo12_Saude_2020);
    }};

// The 2019 edition of the six annexes written from the RREO builders.
const RegistroMedida anexos2019{
    "SIAI RREO 2019", [](MedidaExportacao& m) {
        const std::pair<const char*, int> anexos[] = {{"A03_", kRelatorioAnexoIII},  {"A04_", kRelatorioAnexoIV},
                                                      {"A06_", kRelatorioAnexoVI},   {"A07_", kRelatorioAnexoVII},
                                                      {"A11_", kRelatorioAnexoVIII}, {"A12_", kRelatorioAnexoXII}};
        const std::map<QString, void (*)(db::Database&, const ValoresSiai&, const QString&, EdicaoRREO)> geradores{
            {QStringLiteral("A03_"), gerarAnexo03}, {QStringLiteral("A04_"), gerarAnexo04},
            {QStringLiteral("A06_"), gerarAnexo06}, {QStringLiteral("A07_"), gerarAnexo07},
            {QStringLiteral("A11_"), gerarAnexo11}, {QStringLiteral("A12_"), gerarAnexo12}};
        for (const auto& [codigo, relatorio] : anexos) {
            const auto gerar = geradores.at(QLatin1String(codigo));
            const QByteArray nome = QByteArray(codigo) + " 2019 (relatório " + QByteArray::number(relatorio) + ")";
            medirFiscal(
                m, nome.constData(), codigo, relatorio,
                [gerar](db::Database& b, const ValoresSiai& v, const QString& a) { gerar(b, v, a, EdicaoRREO::E2019); },
                EdicaoRREO::E2019);
        }
    }};

} // namespace

} // namespace tavrin::bench
