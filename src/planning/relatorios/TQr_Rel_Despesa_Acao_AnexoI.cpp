/*
 * Builds the action report: the constructor lays out the bands and installs lambdas that read the
 * current row as each band prints. Actions are grouped by type, and each detail line feeds both
 * the type subtotal and the grand total, which the footers then show.
 */
#include "planning/relatorios/TQr_Rel_Despesa_Acao_AnexoI.h"

#include "core/Contexto.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"

namespace tavrin {

using namespace report;

TQr_Rel_Despesa_Acao_AnexoI::TQr_Rel_Despesa_Acao_AnexoI()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Acao_AnexoI"),
                QStringLiteral("Anexo I - Demostrativo da Despesa por Ação PPA - Periodo: "), true,
                PageSetup::a4Portrait())
{
    cabecalhoColunas(15, QStringLiteral("Código"), 17, QStringLiteral("Descrição"));

    // The type is the first character of ACAO, so "1001" and "1015" share group "1", while "2001"
    // opens group "2".
    Group& g = addGroup([](const Row& r) { return texto(r, "ACAO").left(1); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 80, 4,
        [this] {
            const QString tipo = texto(row(), "ACAO").left(1);
            if (tipo == QLatin1String("1"))
                return QStringLiteral("Projetos");
            if (tipo == QLatin1String("2"))
                return QStringLiteral("Atividades");
            if (tipo == QLatin1String("3"))
                return QStringLiteral("Operações Especiais");
            // Any other type gets a blank heading, but its lines are still printed and totalled.
            return QString();
        },
        sans(8, true));
    totaisGrupo(g.footer, 17, QStringLiteral("Sub Total   R$"), grupo_);

    detail.height = 4.5;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").left(4); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return descricaoOu(row(), "DESCR_ACAO", kDescCodigoNaoCadastrado); },
        kLinha);
    // An action missing from the registry shows no amounts and adds nothing.
    colunasValores(
        detail, 0.3, [this] { return cadastrado(row(), "DESCR_ACAO") ? valoresLinha("VALOR", "PPA") : Valores{}; },
        kLinha);
    // Uses the same test as the amount columns, so the totals hold exactly what the lines show;
    // change both conditions together.
    detail.beforePrint = [this](Band&) {
        if (!cadastrado(row(), "DESCR_ACAO"))
            return;
        somar(grupo_, valoresLinha("VALOR", "PPA"));
        somar(total_, valoresLinha("VALOR", "PPA"));
    };

    totalGeral(17, QStringLiteral("Total Geral R$"), total_);
}

} // namespace tavrin
