/*
 * Prints the capital commitments with what was committed, paid and is left to pay.
 * cadastrosDespesasCapital first reads the sums and descriptions into maps, so that printing only
 * looks things up by the current row. Amounts climb through three levels: detail sets e_ and p_
 * and adds them to ge_ and gp_, the footer of the work or asset group adds those to te_ and tp_,
 * and the summary prints these and keeps them in impressoE_ and impressoP_. A total is cleared
 * only after its band has printed, so the bands must go through beforePrint and afterPrint once
 * each.
 */
#include "statements/bens/TQr_Emi_Balanco_Despesas_Capital.h"

#include "db/Query.h"

namespace tavrin {

using namespace report;

namespace {

// Only the capital commitments the statement lists are summed: each one's
// annulments and budget payments (less their reversals) are reached through
// the commitment indexes; the annulments' month is read as an expression so
// the lookup does not also walk their month index over the whole year.
const QString kSqlSomas = QStringLiteral(R"(
select e.NEMP,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP and a.MMAA || '' <= :competencia),
       (select sum(case when c.TPLANCAMENTO = 1 then coalesce(c.VL_EMP, 0) else -coalesce(c.VL_EMP, 0) end)
          from TBCAIXA c
         where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.MMAA <= :competencia)
  from TBEMPENHO e
 where e.MMAA <= :competencia and substring(e.NDESP from 1 for 1) = '4')");

// Runs a query and calls f on each row; f reads the current row of the query it gets and must not
// move it.
template <class F>
void ler(db::Database& banco, const QString& sql, const db::Params& p, F&& f)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        f(q);
}

} // namespace

CadastrosDespesasCapital cadastrosDespesasCapital(db::Database& banco, const QString& competencia)
{
    CadastrosDespesasCapital c;
    const db::Params p{{QStringLiteral("competencia"), competencia}};
    // A commitment with no annulment or payment has no entry.
    ler(banco, kSqlSomas, p, [&](db::Query& q) {
        const qint64 nemp = q.field(0).asInteger();
        // The subqueries give null when no row matches; the lookup in detail then counts a missing
        // entry as zero.
        if (!q.field(1).isNull())
            c.anulado[nemp] = q.field(1).asCurrency();
        if (!q.field(2).isNull())
            c.pago[nemp] = q.field(2).asCurrency();
    });
    ler(banco, QStringLiteral("select NUMERO, DESCRICAO, LOCALIZACAO from TBOBRA"), {}, [&](db::Query& q) {
        // Keys are stored trimmed because the bands look them up with trimmed row text.
        c.obras[q.field(0).asString().trimmed()] = {q.field(1).asString().trimmed(), q.field(2).asString().trimmed()};
    });
    ler(banco, QStringLiteral("select CODIGO, DESCRICAO, LOTACAO from TBBENS"), {}, [&](db::Query& q) {
        c.bens[q.field(0).asString().trimmed()] = {q.field(1).asString().trimmed(), q.field(2).asString().trimmed()};
    });
    ler(banco, QStringLiteral("select CPFCNPJ, NOME from TBFORNEC"), {},
        [&](db::Query& q) { c.fornecedores[q.field(0).asString().trimmed()] = q.field(1).asString().trimmed(); });
    ler(banco, QStringLiteral("select CODIGO, DESCR from TBNDESP"), {},
        [&](db::Query& q) { c.naturezas[q.field(0).asString().trimmed()] = q.field(1).asString().trimmed(); });
    return c;
}

TQr_Emi_Balanco_Despesas_Capital::TQr_Emi_Balanco_Despesas_Capital(CadastrosDespesasCapital cadastros)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape()), c_(std::move(cadastros))
{
    documentName = QStringLiteral("TQr_Emi_Balanco_Despesas_Capital");
    // The last column hangs on the right margin and the others are fixed. The paid column ends at
    // 225 + 26 = 251 and the last begins at w - 26, so the width must be at least 277 to keep them
    // apart.
    const double w = page.contentWidth();
    const Font f = sans(7), b = sans(7, true);
    // Columns: description / creditor, location, number, date, committed, paid, to pay.
    const double xLocal = 97, xNumero = 160, xData = 180, xE = 199, xP = 225, xAP = w - 26, lv = 26;

    Band& h = columnHeader;
    h.height = 12;
    h.text(0, 1, 95, 4, QStringLiteral("Descrição"), b);
    h.text(0, 6, 95, 4, QStringLiteral("Fornecedor"), b);
    h.text(xLocal, 3.5, 60, 4, QStringLiteral("Localização"), b);
    h.text(xNumero, 0.5, xP - xNumero, 4, QStringLiteral("Despesa  Empenhada no Exercício"), b, Qt::AlignHCenter);
    h.text(xNumero, 4.5, 19, 3.5, QStringLiteral("Número"), f);
    h.text(xNumero, 7.8, 19, 3.5, QStringLiteral("do Empenho"), f);
    h.text(xData, 4.5, 19, 3.5, QStringLiteral("Data"), f);
    h.text(xData, 7.8, 19, 3.5, QStringLiteral("do Empenho"), f);
    h.text(xE, 6, lv, 4, QStringLiteral("Valor do Empenho"), f, Qt::AlignRight);
    h.text(xP, 2, lv, 4, QStringLiteral("Despesa Paga"), b, Qt::AlignRight);
    h.text(xP, 6, lv, 4, QStringLiteral(" no Exercício"), b, Qt::AlignRight);
    h.text(xAP, 2, lv, 4, QStringLiteral("Despesa a Pagar"), b, Qt::AlignRight);
    h.text(xAP, 6, lv, 4, QStringLiteral("no Exercício"), b, Qt::AlignRight);
    h.line(0, 11.5, w, 11.5);

    // Outer group by expense nature; it is given no footer here, so totals print per work or asset
    // and at the end.
    Group& natureza = addGroup(QStringLiteral("NDESP"));
    natureza.header.height = 5;
    natureza.header.field(0, 0.5, 22, 4, QStringLiteral("NDESP"), {}, b);
    natureza.header.expression(
        24, 0.5, 200, 4,
        [this] {
            const auto it = c_.naturezas.find(row().text(QStringLiteral("NDESP")).trimmed());
            return it == c_.naturezas.end() ? QString() : it->second;
        },
        b);

    // One group per work or asset; a commitment tied to neither gets an
    // invisible header and still its total.
    Group& destino = addGroup([](const Row& r) {
        // The separator keeps pairs apart that would read the same when joined: work 1 with asset
        // 23 and work 12 with asset 3 would both give 123.
        return r.text(QStringLiteral("NUMEROOBRA")) + u'\x1f' + r.text(QStringLiteral("NUMEROBENS"));
    });
    // The pointers are kept by the closure below, which changes these elements for every group, so
    // the band must not move or drop them.
    Element* numero = &destino.header.text(0, 0.5, 95, 4, {}, b);
    Element* descricao = &destino.header.text(0, 4.5, 95, 4, {}, f);
    Element* local = &destino.header.text(xLocal, 4.5, 60, 4, {}, f);
    descricao->wordWrap = false;
    destino.header.beforePrint = [this, numero, descricao, local](Band& band) {
        // The same elements serve every group, so height and texts start from nothing; otherwise a
        // commitment with neither work nor asset would show the previous group's header.
        band.height = 0;
        numero->text.clear();
        descricao->text.clear();
        local->text.clear();
        const QString obra = row().text(QStringLiteral("NUMEROOBRA")).trimmed();
        if (!obra.isEmpty()) {
            band.height = 9;
            numero->text = QStringLiteral("Número da Obra: ") + obra;
            if (const auto it = c_.obras.find(obra); it != c_.obras.end()) {
                descricao->text = it->second.descricao;
                local->text = it->second.local;
            }
        }
        // Comes after the work, so with both set the asset's number is the one shown.
        if (!row().isNull(QStringLiteral("NUMEROBENS"))) {
            const QString bem = row().text(QStringLiteral("NUMEROBENS")).trimmed();
            band.height = 9;
            numero->text = QStringLiteral("Número do Bens: ") + bem;
            if (const auto it = c_.bens.find(bem); it != c_.bens.end()) {
                descricao->text = it->second.descricao;
                local->text = it->second.local;
            }
        }
    };
    destino.footer.height = 5;
    destino.footer.line(xE, 0.5, w, 0.5);
    destino.footer.text(xData - 30, 1, 48, 4, QStringLiteral("Total  R$"), b, Qt::AlignRight);
    Element* ge = &destino.footer.text(xE, 1, lv, 4, {}, b, Qt::AlignRight);
    Element* gp = &destino.footer.text(xP, 1, lv, 4, {}, b, Qt::AlignRight);
    Element* gap = &destino.footer.text(xAP, 1, lv, 4, {}, b, Qt::AlignRight);
    // The group's totals go up to the grand total here, before afterPrint clears them; what is
    // left to pay is worked out from the sums and not added up separately.
    destino.footer.beforePrint = [this, ge, gp, gap](Band&) {
        ge->text = ge_.format(kMascaraMoeda);
        gp->text = gp_.format(kMascaraMoeda);
        gap->text = (ge_ - gp_).format(kMascaraMoeda);
        te_ += ge_;
        tp_ += gp_;
    };
    destino.footer.afterPrint = [this](Band&) { ge_ = gp_ = {}; };

    detail.height = 4.2;
    // Starts at 4 and is 154 wide, ending at 158, just short of the number column at 160.
    detail.expression(
        4, 0, xNumero - 6, 4,
        [this] {
            const auto it = c_.fornecedores.find(row().text(QStringLiteral("FORNECEDOR")).trimmed());
            return it == c_.fornecedores.end() ? QString() : it->second;
        },
        f);
    detail.field(xNumero, 0, 19, 4, QStringLiteral("NEMP"), {}, f);
    detail.field(xData, 0, 19, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    Element* ve = &detail.text(xE, 0, lv, 4, {}, f, Qt::AlignRight);
    Element* vp = &detail.text(xP, 0, lv, 4, {}, f, Qt::AlignRight);
    Element* vap = &detail.text(xAP, 0, lv, 4, {}, f, Qt::AlignRight);
    detail.beforePrint = [this, ve, vp, vap](Band&) {
        const qint64 nemp = row()[QStringLiteral("NEMP")].asInteger();
        // Committed is net of annulments: 1,000.00 with 200.00 annulled and 500.00 paid prints
        // 800.00, 500.00 and 300.00.
        e_ = row().currency(QStringLiteral("VALOR"));
        if (const auto it = c_.anulado.find(nemp); it != c_.anulado.end())
            e_ -= it->second;
        // Cleared first, or a commitment without payments would keep the amount paid of the row
        // before.
        p_ = {};
        if (const auto it = c_.pago.find(nemp); it != c_.pago.end())
            p_ = it->second;
        ve->text = e_.format(kMascaraMoeda);
        vp->text = p_.format(kMascaraMoeda);
        vap->text = (e_ - p_).format(kMascaraMoeda);
        ge_ += e_;
        gp_ += p_;
    };

    summary.height = 6;
    summary.line(xE, 0.5, w, 0.5);
    summary.text(xData - 30, 1, 48, 4, QStringLiteral("Total Geral R$"), b, Qt::AlignRight);
    Element* te = &summary.text(xE, 1, lv, 4, {}, b, Qt::AlignRight);
    Element* tp = &summary.text(xP, 1, lv, 4, {}, b, Qt::AlignRight);
    Element* tap = &summary.text(xAP, 1, lv, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(summary, 8);
    summary.beforePrint = [this, te, tp, tap](Band&) {
        te->text = te_.format(kMascaraMoeda);
        tp->text = tp_.format(kMascaraMoeda);
        tap->text = (te_ - tp_).format(kMascaraMoeda);
        // Copied because afterPrint clears the running totals; these still hold the printed totals
        // once the summary is done.
        impressoE_ = te_;
        impressoP_ = tp_;
    };
    summary.afterPrint = [this](Band&) { te_ = tp_ = {}; };
}

void TQr_Emi_Balanco_Despesas_Capital::reportStart()
{
    // Sets the running amounts back to zero, so a run that stopped before its summary leaves
    // nothing in the next; the printed totals are not touched.
    e_ = p_ = ge_ = gp_ = te_ = tp_ = {};
}

} // namespace tavrin
