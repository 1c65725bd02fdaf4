/*
 * Builds the bands of a grouped statement once, in the constructor, and leaves the values to
 * lambdas that read the current row and the running totals at print time. Each detail row passes
 * through detail.beforePrint, which adds it to both fornecedor_ and servico_; the group footer
 * prints the first and clears it, the summary prints the second. Only the last commitment number
 * is remembered, so the rows of one commitment have to arrive together. reportStart resets this
 * state before a run.
 */
#include "treasury/consultas/TQrEmi_Rel_ConsultaTipoServico.h"

#include "core/Funcoes.h"

namespace tavrin {

using namespace report;

namespace {
// Left edges shared by the headings and the detail, which keeps them aligned. Widths are given at
// each call and must end before the next edge: valor starts at 80 and is 22 wide, ending at 102,
// before dataPagamento at 104.
struct ColTipoServico {
    static constexpr double empenho = 0, data = 16, dotacao = 34, valor = 80, dataPagamento = 104, conta = 124,
                            fonte = 137, parcela = 147, pago = 158, estorno = 182;
};
} // namespace

TQrEmi_Rel_ConsultaTipoServico::TQrEmi_Rel_ConsultaTipoServico(const QString& titulo, const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrEmi_Rel_ConsultaTipoServico");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio = subtitulo;
    montarCabecalhoColunas();

    Group& fornecedor = addGroup(QStringLiteral("NOME"));
    fornecedor.header.height = 6;
    fornecedor.header.expression(
        0, 1, page.contentWidth(), 4,
        [this] { return QStringLiteral("Favorecido: ") + row().text(QStringLiteral("NOME")).trimmed(); },
        sans(8, true));
    fornecedor.footer.text(0, 1, 120, 4, QStringLiteral("Situação financeira deste serviço para este fornecedor:"),
                           sans(8, true));
    // montarTotais returns the first free position below its lines: 6 + 5 × 4.5 + 1 = 29.5. The
    // note is placed there, and the band then grows by 6 to 35.5.
    fornecedor.footer.height = montarTotais(fornecedor.footer, 6, fornecedor_);
    fornecedor.footer.text(0, fornecedor.footer.height, 80, 4, QStringLiteral("* OBS: Empenhado - Estornado"), sans(7));
    fornecedor.footer.height += 6;
    // The footer's expressions read fornecedor_ while printing, so it can be cleared only
    // afterwards. Without this the next supplier would start with this one's amounts.
    fornecedor.footer.afterPrint = [this](Band&) { fornecedor_ = {}; };

    montarDetalhe();

    summary.text(0, 2, 120, 4, QStringLiteral("Situação financeira deste serviço:"), sans(8, true));
    // Same block over the service totals: it starts at 7 and returns 30.5, where the grand total
    // goes, so the summary is 36.5 high.
    double y = montarTotais(summary, 7, servico_);
    summary.text(0, y, 80, 4, QStringLiteral("Total Geral do Serviço R$"), sans(8, true));
    summary.expression(
        80, y, 40, 4, [this] { return servico_.saldo().format(); }, sans(8, true), Qt::AlignRight);
    summary.height = y + 6;
}

// Headings of two lines use 0.5 and 4.5 as their tops; those of one line use 4.5, so they sit on
// the lower line just above the rule at 9.5.
void TQrEmi_Rel_ConsultaTipoServico::montarCabecalhoColunas()
{
    const double w = page.contentWidth();
    Band& c = columnHeader;
    c.height = 10;
    const Font f = sans(7, true);
    c.text(ColTipoServico::empenho, 0.5, 16, 4, QStringLiteral("Empenho"), f);
    c.text(ColTipoServico::empenho, 4.5, 16, 4, QStringLiteral("Número"), f);
    c.text(ColTipoServico::data, 4.5, 18, 4, QStringLiteral("Data"), f);
    c.text(ColTipoServico::dotacao, 4.5, 46, 4, QStringLiteral("Orgão.Ação.N Desp.Fonte"), f);
    c.text(ColTipoServico::valor, 4.5, 22, 4, QStringLiteral("Valor*"), f, Qt::AlignRight);
    c.text(ColTipoServico::dataPagamento, 0.5, 20, 4, QStringLiteral("Data do"), f);
    c.text(ColTipoServico::dataPagamento, 4.5, 20, 4, QStringLiteral("Pagamento"), f);
    c.text(ColTipoServico::conta, 4.5, 13, 4, QStringLiteral("Conta"), f);
    c.text(ColTipoServico::fonte, 4.5, 10, 4, QStringLiteral("FT PG"), f);
    c.text(ColTipoServico::parcela, 4.5, 11, 4, QStringLiteral("Parcela"), f);
    c.text(ColTipoServico::pago, 4.5, 22, 4, QStringLiteral("Valor Pago"), f, Qt::AlignRight);
    // The last column takes whatever width the page leaves.
    c.text(ColTipoServico::estorno, 4.5, w - ColTipoServico::estorno, 4, QStringLiteral("Estorno"), f);
    c.line(0, 9.5, w, 9.5);
}

void TQrEmi_Rel_ConsultaTipoServico::montarDetalhe()
{
    const double w = page.contentWidth();
    const Font f = sans(7);
    detail.height = 4.5;
    detail.field(ColTipoServico::empenho, 0, 16, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    detail.field(ColTipoServico::data, 0, 18, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    detail.expression(
        ColTipoServico::dotacao, 0, 46, 4,
        [this] {
            // Gives one text such as 02.2001 followed by the nature and the fonte; an empty code
            // still keeps its dot.
            QStringList partes;
            for (const char* c : {"ORGAO", "ACAO", "NDESP", "FONTE"})
                partes << row().text(QString::fromLatin1(c)).trimmed();
            return partes.join(u'.');
        },
        f);
    // Net of the annulments in the period, as the note under the supplier's totals says. It is
    // printed on every payment row of the commitment, although the totals take it once.
    detail.expression(
        ColTipoServico::valor, 0, 22, 4,
        [this] {
            return (row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_ESTORNO_PERIODO")))
                .format();
        },
        f, Qt::AlignRight);
    detail.field(ColTipoServico::dataPagamento, 0, 20, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
    detail.field(ColTipoServico::conta, 0, 13, 4, QStringLiteral("CODCONTA"), {}, f);
    detail.field(ColTipoServico::fonte, 0, 10, 4, QStringLiteral("TPPAGO"), {}, f);
    detail.field(ColTipoServico::parcela, 0, 11, 4, QStringLiteral("PARCELA"), {}, f);
    detail.field(ColTipoServico::pago, 0, 22, 4, QStringLiteral("VL_EMP"), QStringLiteral("#,##0.00"), f,
                 Qt::AlignRight);
    detail.expression(
        ColTipoServico::estorno + 3, 0, w - ColTipoServico::estorno - 3, 4,
        [this] {
            // Null means the row carries no payment movement, so the column stays blank; 1 prints
            // N and any other type prints S.
            const db::Value t = row()[QStringLiteral("TPLANCAMENTO")];
            return t.isNull() ? QString() : t.asInt() == 1 ? QStringLiteral("N") : QStringLiteral("S");
        },
        f);
    detail.beforePrint = [this](Band&) {
        const int nemp = row()[QStringLiteral("NEMP")].asInt();
        // A commitment with several payments comes as several rows repeating VALOR. For one of
        // 1000 paid in 300 and 200, empenhado grows by 1000 on the first row only, pago reaches
        // 500 and the balance is 500.
        if (nemp != ultimoEmpenho_) {
            ultimoEmpenho_ = nemp;
            for (Totais* t : {&fornecedor_, &servico_}) {
                t->empenhado += row().currency(QStringLiteral("VALOR"));
                t->estornado += row().currency(QStringLiteral("VL_ESTORNO_PERIODO"));
            }
        }
        const db::Value tipo = row()[QStringLiteral("TPLANCAMENTO")];
        // This return must stay below the block above: a commitment without payments still counts
        // as committed.
        if (tipo.isNull())
            return;
        // In these rows VL_EMP holds the amount of the movement, printed as the paid value, while
        // VALOR holds that of the commitment.
        const Currency pago = row().currency(QStringLiteral("VL_EMP"));
        for (Totais* t : {&fornecedor_, &servico_})
            (tipo.asInt() == 1 ? t->pago : t->estornoPago) += pago;
    };
}

// The lambdas keep a reference to t and run when the band prints, so t must be a member such as
// fornecedor_ or servico_. A local or temporary would be gone by then.
double TQrEmi_Rel_ConsultaTipoServico::montarTotais(Band& b, double y, const Totais& t)
{
    const Font f = sans(8);
    const struct {
        const char* legenda;
        std::function<QString()> valor;
    } linhas[] = {
        {"Valor Empenhado", [&t] { return t.empenhado.format(); }},
        {"Valor Estornado do Empenho", [&t] { return t.estornado.format(); }},
        {"Valor do Pagamento", [&t] { return t.pago.format(); }},
        {"Valor do Estorno de Pagamento", [&t] { return t.estornoPago.format(); }},
        {"Saldo a Pagar", [&t] { return t.saldo().format(); }},
    };
    for (const auto& l : linhas) {
        b.text(10, y, 60, 4, QString::fromUtf8(l.legenda), f);
        b.text(72, y, 8, 4, QStringLiteral("R$"), f);
        b.expression(80, y, 40, 4, l.valor, f, Qt::AlignRight);
        y += 4.5;
    }
    return y + 1;
}

// With -1 the first row is counted even when its commitment number equals the last one of an
// earlier run.
void TQrEmi_Rel_ConsultaTipoServico::reportStart()
{
    fornecedor_ = servico_ = {};
    ultimoEmpenho_ = -1;
}

} // namespace tavrin
