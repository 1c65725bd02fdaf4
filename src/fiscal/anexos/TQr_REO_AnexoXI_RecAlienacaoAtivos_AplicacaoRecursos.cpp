/*
 * Builds the landscape print of the asset-sale statement wholly in the constructor, as three
 * tables stacked in the summary band: revenue, application by expense group, and the balance left
 * to apply. quadroFiscal returns where each table ends and that y places the next, so the blocks
 * must stay in this order. Amounts arrive in ValoresAnexoXI and become text here; the only sums
 * done on them are the balance columns.
 */
#include "fiscal/anexos/TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos.h"

#include "fiscal/anexos/QuadroFiscal.h"

namespace tavrin {

using namespace report;

TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos::TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos(
    db::Database& banco, const QString& ano, const ValoresAnexoXI& v)
    : LayoutFiscal(
          banco, kTituloAlienacaoAtivosAnexoXI,
          molduraRREO(QStringLiteral("RREO - ANEXO XI ( LRF, art. 53, § 1º, inciso III)"), QStringLiteral("AXI"), {}),
          PageSetup::a4Landscape()),
      valores_(v)
{
    documentName = QStringLiteral("TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos");
    const double w = page.contentWidth();
    const double legenda = 95;
    const FontesQuadro fontes{7, 7, 7};
    Band& b = summary;
    b.name = QStringLiteral("QRBand3");
    const auto f = [](const Currency& c) { return valorQuadro(c); };
    // In this lambda and in aplicacao, legenda is the row's caption and hides the column width of
    // the same name. The balance is forecast minus received and is not clamped: 1000 forecast and
    // 1200 received give -200.
    const auto receita = [&](const QString& legenda, const ReceitaAlienacao& r, bool negrito = false) {
        return LinhaQuadro{legenda, {f(r.previsao), f(r.realizada), f(r.previsao - r.realizada)}, {}, negrito};
    };
    double y =
        quadroFiscal(b, 2, w, legenda,
                     {QStringLiteral("RECEITAS"), QStringLiteral("PREVISÃO\nATUALIZADA\n(a)"),
                      QStringLiteral("RECEITAS REALIZADAS\n(b)"), QStringLiteral("SALDO\n(c) = (a-b)")},
                     {receita(QStringLiteral("RECEITAS DE CAPITAL - ALIENAÇÃO DE ATIVOS (I)"), v.total, true),
                      receita(QStringLiteral("   Receita de Alienação de Bens Móveis"), v.receitas[0]),
                      receita(QStringLiteral("   Receita de Alienação de Bens Imóveis"), v.receitas[1]),
                      receita(QStringLiteral("   Receita de Alienação de Bens Intangíveis"), v.receitas[2]),
                      receita(QStringLiteral("   Receitas de Rendimentos de Aplicação Financeira"), v.receitas[3])},
                     fontes);

    // The lookup uses at, which adds no empty entry for an absent key, so v.aplicacoes must hold
    // "4", "44", "45" and "46" even when a group has no amounts. The balance subtracts only the
    // committed amount: 500 budgeted, 300 committed and 250 paid leave 200.
    const auto aplicacao = [&](const QString& legenda, const QString& grupo, bool negrito = false) {
        const AplicacaoAlienacao& a = v.aplicacoes.at(grupo);
        return LinhaQuadro{legenda,
                           {f(a.dotacao), f(a.empenhado), f(a.liquidado), f(a.pago), f(a.restos), f(a.pagoRestos),
                            f(a.dotacao - a.empenhado)},
                           {},
                           negrito};
    };
    const QString capital = QStringLiteral("4");
    // Group "4" fills both the bold total (II) and the capital expense row under it, so the two
    // cannot differ. The two pension rows pass no values.
    y = quadroFiscal(b, y + 3, w, legenda,
                     {QStringLiteral("DESPESAS"), QStringLiteral("DOTAÇÃO\nATUALIZADA\n(d)"),
                      QStringLiteral("DESPESAS\nEMPENHADAS\n(e)"), QStringLiteral("DESPESAS\nLIQUIDADAS"),
                      QStringLiteral("DESPESAS\nPAGAS\n(f)"),
                      QStringLiteral("DESPESAS INSCRITAS\nEM RESTOS A PAGAR\nNÃO PROCESSADOS"),
                      QStringLiteral("PAGAMENTO DE\nRESTOS A PAGAR\n(g)"), QStringLiteral("SALDO\n(h) = (d - e)")},
                     {aplicacao(QStringLiteral("APLICAÇÃO DE RECURSOS DA ALIENAÇÃO DE ATIVOS (II)"), capital, true),
                      aplicacao(QStringLiteral("   DESPESAS DE CAPITAL"), capital),
                      aplicacao(QStringLiteral("      Investimentos"), QStringLiteral("44")),
                      aplicacao(QStringLiteral("      Inversões Financeiras"), QStringLiteral("45")),
                      aplicacao(QStringLiteral("      Amortização da Dívida"), QStringLiteral("46")),
                      {QStringLiteral("   DESPESAS CORRENTES DOS REGIMES DE PREVIDÊNCIA"), {}},
                      {QStringLiteral("      Regime Próprio dos Servidores Públicos"), {}}},
                     fontes);

    const QString anterior = QString::number(ano.toInt() - 1);
    // The formula over (j) is only a caption: saldoAtual arrives computed, and the one sum made
    // here is column (k), so 100 and 40 give 140.
    y = quadroFiscal(b, y + 3, w, legenda,
                     {QStringLiteral("SALDO FINANCEIRO A APLICAR"), anterior + QStringLiteral("\n(i)"),
                      ano + QStringLiteral("\n(j) = (Ib -(IIf + IIg))"),
                      QStringLiteral("SALDO ATUAL\n(k) = (IIIi + IIIj)")},
                     {{QStringLiteral("VALOR (III)"),
                       {f(v.saldoAnterior), f(v.saldoAtual), f(v.saldoAnterior + v.saldoAtual)},
                       {},
                       true}},
                     fontes);

    // The note goes last because its result becomes the band's height; the signatures sit in the
    // child band so that they follow it.
    y = moldura.colocarLinhaSistema(b, y + 3);
    b.height = moldura.colocarNota(b, y + 1);
    Band& c = b.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 8);
}

} // namespace tavrin
