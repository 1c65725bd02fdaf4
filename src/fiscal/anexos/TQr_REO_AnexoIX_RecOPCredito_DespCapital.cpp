/*
 * Draws the whole golden-rule statement in the constructor, inside the summary band and its child.
 * A revenue block comes first, then an expense block that ends in the result line, then the system
 * line and the note, each placed from the y the one before answered. The edition's flags choose
 * the expense columns and the form of the result. Amounts become text here, so later changes to
 * the values do not reach the print.
 */
#include "fiscal/anexos/TQr_REO_AnexoIX_RecOPCredito_DespCapital.h"

#include "fiscal/anexos/QuadroFiscal.h"

namespace tavrin {

using namespace report;

namespace {

// Fills the two cells of the result line under the liquidated and restos columns, which have no
// result to show.
const QString kTracos = QStringLiteral("   -   ");

// These lines carry captions only, so their cells stay empty; the third row continues the caption
// of the second.
std::vector<LinhaQuadro> linhasIncentivos()
{
    return {{QStringLiteral("  (-) Incentivos Fiscais a Contribuinte"), {}},
            {QStringLiteral("  (-) Incentivos Fiscais a Contribuinte por Instituição"), {}},
            {QStringLiteral("      Financeira"), {}}};
}

} // namespace

TQr_REO_AnexoIX_RecOPCredito_DespCapital::TQr_REO_AnexoIX_RecOPCredito_DespCapital(db::Database& banco,
                                                                                   const EdicaoAnexoIX& e,
                                                                                   const ValoresAnexoIX& v)
    : LayoutFiscal(banco, kTituloAnexoIX,
                   molduraRREO(QStringLiteral("RREO - ANEXO IX ( LRF, art. 53, § 1º, inciso I)"), QStringLiteral("AIX"),
                               kNotaF5)),
      valores_(v)
{
    documentName = e.classe;
    const double w = page.contentWidth();
    const double legenda = 78;
    Band& b = summary;
    b.name = QStringLiteral("QRBand3");
    const auto f = [](const Currency& c) { return valorQuadro(c); };
    const Currency a = v.previsao, bb = v.realizada;
    double y =
        quadroFiscal(b, 2, w, legenda,
                     {QStringLiteral("RECEITAS"), QStringLiteral("PREVISÃO\nATUALIZADA\n(a)"),
                      QStringLiteral("RECEITAS REALIZADAS\n(b)"), QStringLiteral("SALDO NÃO\nREALIZADO\n(c) = (a-b)")},
                     {{QStringLiteral("RECEITAS DE OPERAÇÕES DE CRÉDITOS (I)"),
                       {f(a), f(bb), f(a - bb)},
                       {},
                       false,
                       QStringLiteral("1")}});

    const DespesaCapitalIX& capital = v.capital();
    std::vector<LinhaQuadro> linhas;
    QStringList cabecalhos{QStringLiteral("DESPESAS"), QStringLiteral("DOTAÇÃO\nATUALIZADA\n(d)"),
                           QStringLiteral("DESPESAS\nEMPENHADAS\n(e)")};
    // Answers the cells in the order of cabecalhos: the two optional columns go between committed
    // and balance in both, under the same flag. With dotacao 1000 and empenhado 400 the last cell
    // is 600, whatever was liquidated.
    const auto colunas = [&](const DespesaCapitalIX& d) {
        QStringList c{f(d.dotacao), f(d.empenhado)};
        if (e.liquidadasERestos)
            c << f(d.liquidado) << f(d.restos);
        return c << f(d.dotacao - d.empenhado);
    };
    if (e.liquidadasERestos)
        cabecalhos << QStringLiteral("DESPESAS\nLIQUIDADAS")
                   << QStringLiteral("DESPESAS\nINSCRITAS EM\nRESTOS A PAGAR\nNÃO \nPROCESSADOS");
    cabecalhos << QStringLiteral("SALDO NÃO\nEXECUTADO\n(f) = (d - e)");
    linhas.push_back({QStringLiteral("DESPESAS DE CAPITAL"), colunas(capital)});
    const struct {
        const char* grupo;
        const char* legenda;
    } detalhes[] = {{"44", "Investimentos"}, {"45", "Inversões Financeiras"}, {"46", "Amortização da Dívida"}};
    // A group missing from the values gets no line at all. The captions have accents and need
    // fromUtf8; the codes are plain ASCII.
    for (const auto& d : detalhes)
        if (const auto it = v.grupos.find(QString::fromLatin1(d.grupo)); it != v.grupos.end())
            linhas.push_back({QStringLiteral("   ") + QString::fromUtf8(d.legenda), colunas(it->second)});
    for (LinhaQuadro& l : linhasIncentivos())
        linhas.push_back(std::move(l));
    // Repeats the amounts of the first line, as the incentive rows between them carry nothing to
    // deduct.
    linhas.push_back({QStringLiteral("DESPESAS DE CAPITAL LÍQUIDA (II)"), colunas(capital)});
    LinhaQuadro resultado;
    resultado.negrito = true;
    // This form has five cells and the other three, so receitaMenosDespesa must go together with
    // liquidadasERestos: the cells have to match the value columns built above.
    if (e.receitaMenosDespesa) {
        resultado.legenda = QStringLiteral("RESULTADO P/ APURAÇÃO DA REGRA DE OURO\n(III) = (II - I)");
        resultado.rotulos = {QStringLiteral("(a - d)"), QStringLiteral("(b - e)"), {}, {}, QStringLiteral("(c - f)")};
        resultado.valores = {f(v.resultadoPrevisto(e)), f(v.resultadoRealizado(e)), kTracos, kTracos,
                             f(v.resultadoSaldo(e))};
    } else {
        resultado.legenda = QStringLiteral("RESULTADO P/ APURAÇÃO DA REGRA DE OURO (III) = (II - I)");
        resultado.rotulos = {QStringLiteral("(d - a)"), QStringLiteral("(e - b)"), QStringLiteral("(f - c)")};
        resultado.valores = {f(v.resultadoPrevisto(e)), f(v.resultadoRealizado(e)), f(v.resultadoSaldo(e))};
    }
    linhas.push_back(resultado);
    y = quadroFiscal(b, y + 3, w, legenda, cabecalhos, linhas);

    y = moldura.colocarLinhaSistema(b, y + 3);
    b.height = moldura.colocarNota(b, y + 1);
    // The note grows downward: the signatures follow in the child band.
    Band& c = b.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 8);
}

} // namespace tavrin
