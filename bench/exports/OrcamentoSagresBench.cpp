// The SAGRES initial budget of the executive's managing unit: every box of
// "Orçamento Inicial para o SAGRES" ticked, the proposal's too, beside the
// bare reading of the budget rows the files are made of.
#include "ClienteCru.h"
#include "Medicao.h"
#include "exports/MedidasExportacao.h"
#include "exports/sagres/OrcamentoInicialSagres.h"

#include <QDir>
#include <QElapsedTimer>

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
        QElapsedTimer t;
        t.start();
        const ResultadoOrcamento r = gerarOrcamentoSagres(p, kVersaoReceitaPadrao, fabrica, {});
        const double trabalho = ms(t);
        const double chao =
            piso(m.caminhoBanco, {"select * from TBLOADESPESAS where ANOLOA in ('2021', '2022') order by ORGAO",
                                  "select * from TBLOARECEITA where ANOLOA in ('2021', '2022') order by CODIGO",
                                  "select * from TBORGAO order by CODIGO", "select * from TBPROGRAMA order by CODIGO",
                                  "select * from TBACAO order by CODIGO"});
        m.linha(QStringLiteral("SAGRES orçamento inicial, todas as caixas"), trabalho, chao,
                r.ok() ? QString() : QStringLiteral("falhas: ") + r.motivos.join(u"; "));
    }};

} // namespace

} // namespace tavrin::bench
