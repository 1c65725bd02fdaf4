// The SAGRES initial budget of the executive's managing unit: every box of
// "Orçamento Inicial para o SAGRES" ticked, the proposal's too, beside every
// statement the run sent, run again through the raw client.
#include "exports/MedidasExportacao.h"
#include "exports/sagres/OrcamentoInicialSagres.h"

namespace tavrin::bench {

namespace {

const RegistroMedida registroOrcamento{
    "SAGRES orçamento", [](MedidaExportacao& m) {
        PedidoOrcamento p;
        p.pasta = m.pasta;
        p.unidadeGestora = QStringLiteral("201001");
        p.competencia = QStringLiteral("012021");
        for (int l = 0; l < int(caixasOrcamento().size()); ++l)
            p.marcadas.push_back(l);
        const FabricaSagres fabrica = [&](int versao) {
            ContextoSagres c{&m.banco, p.competencia, p.unidadeGestora};
            c.versaoReceita = versao;
            return criarGeradorSagres(c);
        };
        ResultadoOrcamento r;
        const RodadaMedida rodada =
            medirRodada(m, [&] { r = gerarOrcamentoSagres(p, kVersaoReceitaPadrao, fabrica, {}); });
        m.linha(QStringLiteral("SAGRES orçamento inicial, todas as caixas"), rodada.ms, rodada.piso.ms,
                r.ok() ? rodada.resumo() : QStringLiteral("falhas: ") + r.motivos.join(u"; "));
    }};

} // namespace

} // namespace tavrin::bench
