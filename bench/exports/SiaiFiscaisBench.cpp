// SIAI 2020 annexes 04, 06, 11 and 12 on the measured year: each generator
// (its report builder, the rows read back and the file written) beside its
// builder alone, so the ratio is what the file adds to the statement.
#include "exports/MedidasExportacao.h"
#include "exports/siai/AnexosFiscais_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "fiscal/anexos/TabelaAnexos.h"

#include <QElapsedTimer>
#include <map>

namespace tavrin::bench {

namespace {

ValoresSiai valoresFiscaisBench(const MedidaExportacao& m)
{
    ValoresSiai v;
    v.pasta = m.pasta;
    v.ano = 2021;
    v.bimestre = 6;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL");
    v.momento = QDateTime::currentDateTime();
    v.cpfOperador = QStringLiteral("52998224725");
    v.competencia = QStringLiteral("122021");
    v.versaoReceita = QString::number(kVersaoReceitaPadrao);
    return v;
}

void medirFiscal(MedidaExportacao& m, const char* nome, const char* codigo, int relatorio, const GeradorSiai& gerador,
                 EdicaoRREO edicao = EdicaoRREO::E2020)
{
    const ValoresSiai v = valoresFiscaisBench(m);
    const QString arquivo = arquivoAnexoSiai(m.pasta, QString::fromLatin1(codigo), v.periodo());
    gerador(m.banco, v, arquivo); // statements prepared and pages read once
    QElapsedTimer r;
    r.start();
    gerador(m.banco, v, arquivo);
    const double msGerador = ms(r);
    const ContextoAnexo c = v.contextoAnexo(m.banco);
    r.restart();
    (*construtorAnexoRREO(relatorio, edicao))(m.banco, c, edicao);
    const double msConstrutor = ms(r);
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
