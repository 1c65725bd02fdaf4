// SIAI 2020 annexes 03, 04, 06, 07, 11 and 12 and the six annexes of 2019 on
// the measured year: each generator whole (its report builder, the rows read
// back and the file written) beside every statement it sent, run again
// through the raw client.
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/AnexosFiscais_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "fiscal/anexos/TabelaAnexos.h"

#include <map>

namespace tavrin::bench {

namespace {

void medir(MedidaExportacao& m, const char* nome, const char* codigo, const GeradorSiai& gerador)
{
    const ValoresSiai v = valoresBenchSiai(m);
    const QString arquivo = arquivoAnexoSiai(m.pasta, QString::fromLatin1(codigo), v.periodo());
    const RodadaMedida r = medirRodada(m, [&] { gerador(m.banco, v, arquivo); });
    m.linha(QString::fromUtf8(nome), r.ms, r.piso.ms, r.resumo());
}

const RegistroMedida anexos2020{
    "SIAI A03_ A04_ A06_ A07_ A11_ A12_ 2020", [](MedidaExportacao& m) {
        medir(m, "A03_ (RCL, relatório 203)", "A03_", GerarSIAI_Anexo03_RCL_2020);
        medir(m, "A04_ (RPPS, relatório 204)", "A04_", GerarSIAI_Anexo04_RPPS_2020);
        medir(m, "A06_ (resultado primário, relatório 205)", "A06_", GerarSIAI_Anexo06_ResultadoPrimario_2020);
        medir(m, "A07_ (restos, relatório 206)", "A07_", GerarSIAI_Anexo07_RestosPagar_2020);
        medir(m, "A11_ (MDE, relatório 207)", "A11_", GerarSIAI_Anexo11_MDE_2020);
        medir(m, "A12_ (saúde, relatório 208)", "A12_", GerarSIAI_Anexo12_Saude_2020);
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
            medir(m, nome.constData(), codigo, [gerar](db::Database& b, const ValoresSiai& v, const QString& a) {
                gerar(b, v, a, EdicaoRREO::E2019);
            });
        }
    }};

} // namespace

} // namespace tavrin::bench
