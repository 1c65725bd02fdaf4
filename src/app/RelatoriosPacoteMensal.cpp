#include "app/RelatoriosPacoteMensal.h"

#include "accounting/pacote/PacoteMensal.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhos.h"
#include "statements/ConferenciaContratosALiquidar.h"

namespace tavrin {

void registrarRelatoriosPacoteMensal()
{
    relatoriosPacote().relacaoDosEmpenhos = [](db::Database& banco, const Competencia& c, const EscopoPacote& escopo,
                                               const QString& titulo,
                                               const QString& subtitulo) -> std::unique_ptr<report::Report> {
        // The commitments of the month, grouped by action inside the órgão, without their histories.
        SelecaoRelacaoEmpenhos s;
        s.inicio = c.primeiroDia();
        s.fim = c.ultimoDia();
        s.corte.competencia = c.mmaaaa();
        s.escopo = escopo.escopo;
        s.grupoTrabalho = escopo.grupoTrabalho;
        s.porAcao = true;
        auto linhas = consultaRelacaoDosEmpenhos(banco, s);
        if (linhas->rowCount() == 0)
            return nullptr;
        auto rel = std::make_unique<TQr_Emi_RelacaoDosEmpenhos>(false, true);
        rel->frame.dados.tituloRelatorio = titulo;
        rel->frame.dados.subtituloRelatorio = subtitulo;
        rel->setRows(linhas);
        return rel;
    };
    relatoriosPacote().conferenciaContratos = [](db::Database& banco, const Competencia& c, const QString& operador,
                                                 const QStringList& unidades) {
        GerarConferenciaContratosALiquidar(banco, c.mmaaaa(), operador, unidades);
    };
}

} // namespace tavrin
