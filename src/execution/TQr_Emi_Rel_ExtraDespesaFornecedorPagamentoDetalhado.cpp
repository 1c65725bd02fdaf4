/*
 * Lays out a statement in which each commitment is a group: its own data in the group header, its
 * payments and reversals in the detail lines, its paid and unpaid amounts in the group footer. The
 * constructor only builds the bands; their callbacks read the current row while printing. Two sets
 * of sums are kept: the group pair, cleared by each group header and shown by its footer, and the
 * statement totals, cleared by reportStart and shown in the summary. Commitment values are added
 * by the header callback and payment values by the detail callback, so each total depends on the
 * bands printing in that order.
 */
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado.h"

namespace tavrin {

using namespace report;

namespace {

// E M P E N H O on the left, P A G A M E N T O on the right.
struct ColPagamentoDetalhado {
    // The edges before pgData belong to the commitment and are filled by the group header; those
    // from pgData on belong to the payment and are filled by the detail. The payments thus print
    // below and to the right of their commitment. Money columns end 2 before the next edge, as
    // valor does: 112 - 90 - 2 = 20 wide.
    static constexpr double empenho = 0, orgao = 20, natureza = 32, acao = 52, fonte = 62, data = 72, valor = 90,
                            liquidado = 112, pgData = 136, est = 154, parc = 162, conta = 170, pgValor = 196, nf = 222,
                            fim = 277;
};

// A row with a null TPLANCAMENTO carries a commitment without a payment. Its group still prints
// header and footer, but the detail must neither show nor add a payment value, so the callbacks
// ask here before reading the type or VL_EMP.
bool temPagamento(const Row& r)
{
    return !r.isNull(QStringLiteral("TPLANCAMENTO"));
}

} // namespace

TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado(
    const QString& titulo, const QDate& inicio, const QDate& fim, const QString& favorecido, bool restosAPagar,
    bool comHistorico)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    // The band builders are independent of the rows and of each other's results; they only need
    // the base class to be constructed first.
    documentName = QStringLiteral("TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio =
        QStringLiteral("Período: ") + dataCurta(inicio) + QStringLiteral(" até ") + dataCurta(fim);
    montarCabecalho(favorecido);
    montarGrupo(restosAPagar, comHistorico);
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::reportStart()
{
    // Clears both sets of sums so that a repeated run starts from zero. The group pair is cleared
    // again by each group header.
    pagoGrupo_ = estornoGrupo_ = Currency();
    empenhos_ = anulacoes_ = liquidacoes_ = estornosLiq_ = pagamentos_ = estornosPag_ = Currency();
}

void TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::montarCabecalho(const QString& favorecido)
{
    const Font cab = sans(7, true);
    columnHeader.height = 16;
    columnHeader.text(0, 0.5, ColPagamentoDetalhado::fim, 4, favorecido, sans(8, true));
    // The two spaced titles head the halves of the table: the first is centred over 0 to 134, the
    // second over 136 to 277, on a line of their own above the column labels.
    columnHeader.text(ColPagamentoDetalhado::empenho, 5.5, ColPagamentoDetalhado::pgData - 2, 4,
                      QStringLiteral("E  M  P  E  N  H  O"), cab, Qt::AlignHCenter);
    columnHeader.text(ColPagamentoDetalhado::pgData, 5.5, ColPagamentoDetalhado::fim - ColPagamentoDetalhado::pgData, 4,
                      QStringLiteral("P  A  G  A  M  E  N  T  O"), cab, Qt::AlignHCenter);
    const struct {
        double x, l;
        const char* rotulo;
        bool direita;
    } colunas[] = {
        {ColPagamentoDetalhado::empenho, 18, "Empenho", false},
        {ColPagamentoDetalhado::orgao, 12, "Órgão", false},
        {ColPagamentoDetalhado::natureza, 20, "Nat. Desp.", false},
        {ColPagamentoDetalhado::acao, 10, "Ação", false},
        {ColPagamentoDetalhado::fonte, 10, "Fonte", false},
        {ColPagamentoDetalhado::data, 18, "Data", false},
        {ColPagamentoDetalhado::valor, ColPagamentoDetalhado::liquidado - ColPagamentoDetalhado::valor - 2,
         "Valor Empenhado R$", true},
        {ColPagamentoDetalhado::liquidado, ColPagamentoDetalhado::pgData - ColPagamentoDetalhado::liquidado - 2,
         "Liquidado R$", true},
        {ColPagamentoDetalhado::pgData, 18, "Data", false},
        {ColPagamentoDetalhado::est, 8, "Est", false},
        {ColPagamentoDetalhado::parc, 8, "Parc", false},
        {ColPagamentoDetalhado::conta, 24, "Conta", false},
        {ColPagamentoDetalhado::pgValor, ColPagamentoDetalhado::nf - ColPagamentoDetalhado::pgValor - 2, "Valor R$",
         true},
        {ColPagamentoDetalhado::nf, ColPagamentoDetalhado::fim - ColPagamentoDetalhado::nf, "Nota Fiscal", false},
    };
    for (const auto& c : colunas)
        columnHeader.text(c.x, 10.5, c.l, 4, QString::fromUtf8(c.rotulo), cab,
                          c.direita ? int(Qt::AlignRight) : int(Qt::AlignLeft));
    columnHeader.line(0, 15.5, ColPagamentoDetalhado::fim, 15.5);
}

void TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::montarGrupo(bool restosAPagar, bool comHistorico)
{
    const Font f = sans(7);
    const Font b = sans(7, true);
    // The key joins year and number, since commitments carried over from different years may share
    // a number: 2019/42 and 2020/42 must be two groups, each with its own paid amount.
    Group& g =
        addGroup([](const Row& r) { return r.text(QStringLiteral("ANO")) + u'/' + r.text(QStringLiteral("NEMP")); });
    Band& h = g.header;
    h.height = comHistorico ? 15 : 10;
    h.expression(
        ColPagamentoDetalhado::empenho, 0.5, 18, 4,
        [this, restosAPagar] {
            // Pads the number with zeros to seven digits, so 42 prints as 0000042. With
            // restosAPagar the year follows, 0000042/2019, because the number alone would not
            // identify the commitment.
            const QString n = QStringLiteral("%1").arg(row().integer(QStringLiteral("NEMP")), 7, 10, QLatin1Char('0'));
            return restosAPagar ? n + u'/' + row().text(QStringLiteral("ANO")) : n;
        },
        b);
    h.field(ColPagamentoDetalhado::orgao, 0.5, 12, 4, QStringLiteral("ORGAO"), {}, f);
    h.field(ColPagamentoDetalhado::natureza, 0.5, 20, 4, QStringLiteral("NDESP"), {}, f);
    h.field(ColPagamentoDetalhado::acao, 0.5, 10, 4, QStringLiteral("ACAO"), {}, f);
    h.field(ColPagamentoDetalhado::fonte, 0.5, 10, 4, QStringLiteral("FONTE"), {}, f);
    h.field(ColPagamentoDetalhado::data, 0.5, 18, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    h.field(ColPagamentoDetalhado::valor, 0.5, ColPagamentoDetalhado::liquidado - ColPagamentoDetalhado::valor - 2, 4,
            QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), f, Qt::AlignRight);
    h.expression(
        ColPagamentoDetalhado::liquidado, 0.5, ColPagamentoDetalhado::pgData - ColPagamentoDetalhado::liquidado - 2, 4,
        [this] {
            // Shows the liquidated value net of its reversals, while the summary lists the two
            // amounts on separate lines.
            return (row().currency(QStringLiteral("VL_LIQ")) - row().currency(QStringLiteral("VL_EST_LIQ"))).format();
        },
        f, Qt::AlignRight);
    // Without the history the procurement line takes the whole width.
    const double largura = comHistorico ? 224 * 0.2 : 440 * 0.2;
    // The width comes to 44.8 + 20 = 64.8 with the history and 88 + 20 = 108 without it.
    h.expression(
        ColPagamentoDetalhado::empenho, 5.5, largura + 20, 4,
        [this] { return QStringLiteral("Licitação: ") + row().text(QStringLiteral("LICITACAO")).trimmed(); }, f);
    // This third line at y = 10.5 fits only because the header height was set to 15 for the same
    // flag. Both must change together.
    if (comHistorico)
        h.expression(
             ColPagamentoDetalhado::empenho, 10.5, ColPagamentoDetalhado::fim, 4,
             [this] {
                 return QStringLiteral("Histórico do Empenho: ") + row().text(QStringLiteral("HISTORICO")).trimmed() +
                        QStringLiteral(" ") + row().text(QStringLiteral("COMP_HISTORICO")).trimmed();
             },
             f)
            .wrapped();
    // The commitment's values are added here and not in the detail, because they belong to the
    // commitment and not to the payment. With three payments on a commitment of 1000, adding VALOR
    // per detail row would count 3000. Clearing the group pair here keeps one commitment's
    // payments out of the next one's footer.
    h.beforePrint = [this](Band&) {
        pagoGrupo_ = estornoGrupo_ = Currency();
        empenhos_ += row().currency(QStringLiteral("VALOR"));
        anulacoes_ += row().currency(QStringLiteral("VL_ESTORNO"));
        liquidacoes_ += row().currency(QStringLiteral("VL_LIQ"));
        estornosLiq_ += row().currency(QStringLiteral("VL_EST_LIQ"));
    };

    Band& r = g.footer;
    r.height = 11;
    r.text(ColPagamentoDetalhado::pgData - 40, 0.5, 70, 4, QStringLiteral("Valor Total do Pagamento R$"), b);
    // Payments less reversals of this group alone. The expression is evaluated when the footer
    // prints, after the group's detail rows were added.
    r.expression(
        ColPagamentoDetalhado::pgValor, 0.5, ColPagamentoDetalhado::nf - ColPagamentoDetalhado::pgValor - 2, 4,
        [this] { return (pagoGrupo_ - estornoGrupo_).format(); }, b, Qt::AlignRight);
    r.text(ColPagamentoDetalhado::pgData - 40, 5.5, 70, 4, QStringLiteral("Valor Total a Pagar R$"), b);
    r.expression(
        ColPagamentoDetalhado::pgValor, 5.5, ColPagamentoDetalhado::nf - ColPagamentoDetalhado::pgValor - 2, 4,
        [this] {
            // Takes the commitment's values from the current row and the paid amount from the
            // group pair. VALOR 1000, VL_ESTORNO 100, payments of 500 and reversals of 50 leave
            // 900 - 450 = 450.
            return (row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_ESTORNO")) -
                    (pagoGrupo_ - estornoGrupo_))
                .format();
        },
        b, Qt::AlignRight);
    r.line(0, 10.5, ColPagamentoDetalhado::fim, 10.5);
}

void TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::montarDetalhe()
{
    const Font f = sans(7);
    detail.height = 4.5;
    detail.field(ColPagamentoDetalhado::pgData, 0, 18, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
    detail.expression(
        ColPagamentoDetalhado::est, 0, 8, 4,
        [this] {
            // A row without a payment prints a blank; otherwise type 1 gives N and any other type
            // gives S, the same split the sums below use.
            if (!temPagamento(row()))
                return QString();
            return row().integer(QStringLiteral("TPLANCAMENTO")) == 1 ? QStringLiteral("N") : QStringLiteral("S");
        },
        f);
    detail.field(ColPagamentoDetalhado::parc, 0, 8, 4, QStringLiteral("PARCELA"), {}, f);
    detail.field(ColPagamentoDetalhado::conta, 0, 24, 4, QStringLiteral("CONTA"), {}, f);
    detail.expression(
        ColPagamentoDetalhado::pgValor, 0, ColPagamentoDetalhado::nf - ColPagamentoDetalhado::pgValor - 2, 4,
        [this] { return temPagamento(row()) ? row().currency(QStringLiteral("VL_EMP")).format() : QString(); }, f,
        Qt::AlignRight);
    detail.field(ColPagamentoDetalhado::nf, 0, ColPagamentoDetalhado::fim - ColPagamentoDetalhado::nf, 4,
                 QStringLiteral("NUMERONF"), {}, f);
    // VL_EMP is added unsigned to one side or the other, and the subtraction is left to the footer
    // and summary. Each value goes to the group and to the statement at once, so the group results
    // add up to the final balance.
    detail.beforePrint = [this](Band&) {
        if (!temPagamento(row()))
            return;
        const Currency v = row().currency(QStringLiteral("VL_EMP"));
        if (row().integer(QStringLiteral("TPLANCAMENTO")) == 1) {
            pagoGrupo_ += v;
            pagamentos_ += v;
        } else {
            estornoGrupo_ += v;
            estornosPag_ += v;
        }
    };
}

void TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::montarResumo()
{
    const Font b = sans(7, true);
    const struct {
        const char* rotulo;
        // A pointer to member, not a value: the table is built in the constructor, when the sums
        // are still zero, and each amount must be read when its line prints.
        Currency TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::*total;
    } linhas[] = {
        {"Total dos Empenhos R$", &TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::empenhos_},
        {"Total das Anulações de Empenho R$", &TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::anulacoes_},
        {"Total  das Liquidações R$", &TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::liquidacoes_},
        {"Total  dos Estornos de Liquidações R$", &TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::estornosLiq_},
        {"Total  dos Pagamentos R$", &TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::pagamentos_},
        {"Total  dos Estornos de Pagamentos R$", &TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado::estornosPag_},
    };
    double y = 1;
    for (const auto& l : linhas) {
        summary.text(ColPagamentoDetalhado::pgData - 40, y, 80, 4, QString::fromUtf8(l.rotulo), b);
        // t is captured by copy because linhas is local and gone by the time the expression runs.
        summary.expression(
            ColPagamentoDetalhado::pgValor, y, ColPagamentoDetalhado::nf - ColPagamentoDetalhado::pgValor - 2, 4,
            [this, t = l.total] { return (this->*t).format(); }, b, Qt::AlignRight);
        y += 5;
    }
    summary.text(ColPagamentoDetalhado::pgData - 40, y, 100, 4,
                 QStringLiteral("Saldo a Pagar (Emp - Est - (Pg - EstPg))       R$"), b);
    // Annulments reduce what is owed and payment reversals restore it; liquidations are listed
    // above but do not enter. Totals of 1000, 100, 500 and 50 give 1000 - 100 - (500 - 50) = 450.
    saldoAPagar = &summary.expression(
        ColPagamentoDetalhado::pgValor, y, ColPagamentoDetalhado::nf - ColPagamentoDetalhado::pgValor - 2, 4,
        [this] { return (empenhos_ - anulacoes_ - (pagamentos_ - estornosPag_)).format(); }, b, Qt::AlignRight);
    // Six lines of 5 starting at 1 put the balance at y = 31, so the band is 37 high. Deriving it
    // from y lets a line be added to the table without touching the height.
    summary.height = y + 6;
}

} // namespace tavrin
