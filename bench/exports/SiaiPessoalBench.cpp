// SIAI annexes 15 and 19 on the measured year: the personnel lines of the
// twelve-month window (thirteen selections × twelve months), the whole annex
// 15 (with the current net revenue builder) and annex 19 (with the 802
// builder), each beside every statement it sent, run again through the raw
// client.
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexos15e19Siai.h"
#include "fiscal/anexos/AnexoIII_RCL.h"

namespace tavrin::bench {

namespace {

// The personnel statements read the managing unit's organs.
ValoresSiai valoresPessoalBench(const MedidaExportacao& m)
{
    ValoresSiai v = valoresBenchSiai(m);
    v.unidadeGestora = QStringLiteral("201001");
    return v;
}

const RegistroMedida anexo15{"SIAI A15_ e A19_ 2020", [](MedidaExportacao& m) {
                                 const ValoresSiai v = valoresPessoalBench(m);
                                 const ContextoAnexo c = v.contextoAnexo(m.banco);
                                 const QString inicio = c.parametros.texto(QStringLiteral("AN_INICIO"));
                                 const std::array<QString, 12> meses = mesesJanelaRCL(inicio);
                                 const EscopoDespesaPessoal escopo{v.unidadeGestora, inicio};
                                 const auto linha = [&m](const QString& nome, const RodadaMedida& r) {
                                     m.linha(nome, r.ms, r.piso.ms, r.resumo());
                                 };
                                 linha(QStringLiteral("A15_ linhas (13 × 12 meses)"),
                                       medirRodada(m, [&] { montarLinhasPessoalSiai(m.banco, escopo, meses); }));
                                 const QString a15 = arquivoAnexoSiai(m.pasta, QStringLiteral("A15_"), v.periodo());
                                 linha(QStringLiteral("A15_ (com RCL, relatório 203)"),
                                       medirRodada(m, [&] { GerarSIAI_Anexo15_DespesaPessoal_2020(m.banco, v, a15); }));
                                 const QString a19 = arquivoAnexoSiai(m.pasta, QStringLiteral("A19_"), v.periodo());
                                 linha(QStringLiteral("A19_ (caixa, relatório 802)"), medirRodada(m, [&] {
                                           GerarSIAI_Anexo19_DisponibilidadeCaixa_2020(m.banco, v, a19);
                                       }));
                             }};

} // namespace

} // namespace tavrin::bench
