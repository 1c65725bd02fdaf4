/*
 * Builds the query for the commitments of a date range and prints them as a landscape table of
 * committed, annulled, paid and still-owed amounts. The selection becomes SQL plus bound
 * parameters, the query yields rows, and the report's constructor lays out the bands and installs
 * the handlers that fill them. At print time the detail adds its row to acao_ and orgao_, the
 * órgão footer adds orgao_ to geral_, and the summary copies geral_ to impresso_ for totalGeral().
 * Rows must arrive sorted by órgão, and by ação inside it when that group is on, since the groups
 * follow row order.
 */
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhos.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "reports/execucao/SomasEmpenho.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

// %1 takes the sum columns, %2 the sub-select s that yields them by NEMP, %3 the extra conditions
// and %4 the sort. The inner joins drop a commitment whose creditor or órgão has no row; the left
// join keeps one whose ação has none.
const QString kSqlRelacao = QStringLiteral(R"(
select e.NEMP, e.ORGAO, e.DATA, e.ACAO, e.NDESP, e.FONTE, e.VALOR, e.NUMEROLICI, e.TPLICI, e.HISTORICO,
       e.COMP_HISTORICO, o.DESCR, f.NOME, a.DESCR DESCR_ACAO, %1
  from %2 s
  join TBEMPENHO e on e.NEMP = s.NEMP
  join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  join TBORGAO o on o.CODIGO = e.ORGAO
  left join TBACAO a on a.CODIGO = e.ACAO
 where e.DATA between :inicio and :fim %3
 order by %4)");

// Limits the summed commitments to the same dates as the outer where. It uses the same :inicio and
// :fim, so both must be in the parameter list of the final query.
const SementeSomas kSementeEmpenhos{QStringLiteral("TBEMPENHO"), QStringLiteral("NEMP"),
                                    QStringLiteral("DATA between :inicio and :fim")};

// The órgão, then the ação if asked, stay ahead of the chosen order so that the rows of one group
// are adjacent; sorting by value first would split an órgão into several bands. NEMP comes last to
// settle ties, such as two commitments of equal value.
QString ordem(const SelecaoRelacaoEmpenhos& s)
{
    const QString orgao = s.porAcao ? QStringLiteral("e.ORGAO, e.ACAO") : QStringLiteral("e.ORGAO");
    switch (s.ordem) {
    case SelecaoRelacaoEmpenhos::Ordem::Data:
        return orgao + QStringLiteral(", e.DATA, e.NEMP");
    case SelecaoRelacaoEmpenhos::Ordem::Fornecedor:
        return orgao + QStringLiteral(", f.NOME, e.NEMP");
    case SelecaoRelacaoEmpenhos::Ordem::Valor:
        return orgao + QStringLiteral(", e.VALOR, e.NEMP");
    default:
        return orgao + QStringLiteral(", e.NEMP");
    }
}

} // namespace

// The SQL text and p grow together: the helpers that add a condition also receive p, so a
// placeholder and its value stay in step. Whoever adds a condition here must bind its value in the
// same p.
ConsultaRelatorio sqlConsultaRelacaoDosEmpenhos(const SelecaoRelacaoEmpenhos& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    const QString somas = somasExecucao(kSementeEmpenhos, s.corte, false, p);
    QString cond = condicaoCampo(s.campo, QStringLiteral("e"), p);
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho,
                           ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    // No list means no condition at all, hence every creditor. With a list, MarcadoresDaLista
    // supplies the placeholders for the "in" and is handed p for their values.
    if (s.credores)
        cond +=
            QStringLiteral(" and f.CPFCNPJ in (%1)").arg(MarcadoresDaLista(QStringLiteral("credor"), *s.credores, p));
    // The caller's conditions are appended as they stand, so they must open with " and" and use
    // this query's aliases. Their parameters join the same list, and their names must not clash
    // with those bound above.
    cond += s.condicoes.sql;
    p.insert(p.end(), s.condicoes.params.begin(), s.condicoes.params.end());
    // The four texts go in through a single arg() call, which replaces all the markers in one
    // pass; chained calls could mistake a %n inside an inserted text for a marker.
    return {kSqlRelacao.arg(colunasExecucao(QStringLiteral("s"), false), somas, cond, ordem(s)), p};
}

std::shared_ptr<MemoryRowSource> consultaRelacaoDosEmpenhos(db::Database& banco, const SelecaoRelacaoEmpenhos& s)
{
    const ConsultaRelatorio c = sqlConsultaRelacaoDosEmpenhos(s);
    return queryRows(banco, c.sql, c.params);
}

// Adding up the balances gives the same result as recomputing them from the sums, because aPagar
// is a plain difference of the other three amounts.
void TQr_Emi_RelacaoDosEmpenhos::Totais::somar(const Totais& o)
{
    empenhado += o.empenhado;
    anulado += o.anulado;
    pago += o.pago;
    aPagar += o.aPagar;
}

// Only layout happens here; no row is read until the handlers run. Whoever passes porAcao as true
// must also have asked for it in the selection, or the ação group meets rows that are not sorted
// for it.
TQr_Emi_RelacaoDosEmpenhos::TQr_Emi_RelacaoDosEmpenhos(bool historico, bool porAcao)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_RelacaoDosEmpenhos");
    montarCabecalhoColunas();
    montarGrupos(porAcao);
    montarDetalhe(historico);
    montarResumo();
}

// Clears what an earlier or interrupted run left in the accumulators. impresso_ is left alone, so
// totalGeral() keeps the last printed total until the next summary.
void TQr_Emi_RelacaoDosEmpenhos::reportStart()
{
    linha_ = acao_ = orgao_ = geral_ = {};
}

void TQr_Emi_RelacaoDosEmpenhos::montarCabecalhoColunas()
{
    const double w = page.contentWidth();
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 11;
    const Font f = sans(7, true);
    h.text(Col::numero, 0.5, 35, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter);
    h.text(Col::numero, 5, 16, 4, QStringLiteral("Número"), f);
    h.text(Col::data, 5, 18, 4, QStringLiteral("Data"), f);
    h.text(Col::funcional, 5, 40, 4, QStringLiteral("Ação/N. Desp./Fonte"), f);
    h.text(Col::favorecido, 5, 90, 4, QStringLiteral("Favorecido"), f);
    h.text(Col::empenhado, 0.5, w - Col::empenhado, 4, QStringLiteral("Valores"), f, Qt::AlignHCenter);
    h.text(Col::empenhado, 5, Col::largura, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight);
    h.text(Col::anulado, 5, Col::largura, 4, QStringLiteral("Estorno de Empenho"), f, Qt::AlignRight);
    h.text(Col::pago, 5, Col::largura, 4, QStringLiteral("Pago"), f, Qt::AlignRight);
    h.text(Col::aPagar, 5, Col::largura, 4, QStringLiteral("A Pagar"), f, Qt::AlignRight);
    h.line(0, 10.5, w, 10.5);
}

// Creates four empty texts and keeps their addresses for escrever to fill at print time. The order
// of xs must match the order in which escrever writes: empenhado, anulado, pago, aPagar.
void TQr_Emi_RelacaoDosEmpenhos::totaisNaBanda(Band& b, double y, std::array<Element*, 4>& alvo)
{
    const double xs[] = {Col::empenhado, Col::anulado, Col::pago, Col::aPagar};
    for (int i = 0; i < 4; ++i)
        alvo[i] = &b.text(xs[i], y, Col::largura, 4, {}, sans(7, true), Qt::AlignRight);
}

void TQr_Emi_RelacaoDosEmpenhos::escrever(const std::array<Element*, 4>& alvo, const Totais& t)
{
    alvo[0]->text = t.empenhado.format(report::kMascaraMoeda);
    alvo[1]->text = t.anulado.format(report::kMascaraMoeda);
    alvo[2]->text = t.pago.format(report::kMascaraMoeda);
    alvo[3]->text = t.aPagar.format(report::kMascaraMoeda);
}

// The órgão group is added before the ação group, which makes it the outer one.
void TQr_Emi_RelacaoDosEmpenhos::montarGrupos(bool porAcao)
{
    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.header.name = QStringLiteral("QRGroup1");
    orgao.header.height = 5;
    LB_ORGAO = &orgao.header.text(0, 0.5, 200, 4, {}, sans(8, true)).named(QStringLiteral("LB_ORGAO"));
    orgao.header.beforePrint = [this](Band&) {
        LB_ORGAO->text = row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                         row().text(QStringLiteral("DESCR")).trimmed();
    };
    Band& rodapeOrgao = orgao.footer;
    rodapeOrgao.name = QStringLiteral("QRBand3");
    rodapeOrgao.height = 6;
    rodapeOrgao.text(Col::favorecido, 1, 12, 4, QStringLiteral("Orgão"), sans(7, true));
    LB_ORGAO2 = &rodapeOrgao.text(Col::favorecido + 12, 1, 20, 4, {}, sans(7, true)).named(QStringLiteral("LB_ORGAO2"));
    rodapeOrgao.text(Col::favorecido + 60, 1, 30, 4, QStringLiteral("Total R$"), sans(7, true), Qt::AlignRight);
    totaisNaBanda(rodapeOrgao, 1, orgaoEl_);
    rodapeOrgao.line(Col::empenhado, 0.5, page.contentWidth(), 0.5);
    // The general total is fed here and not by the detail, so this handler must run once for each
    // órgão: footers of 500,00 and 300,00 leave 800,00 in geral_. The addition has to come before
    // afterPrint empties orgao_.
    rodapeOrgao.beforePrint = [this](Band&) {
        LB_ORGAO2->text = row().text(QStringLiteral("ORGAO")).trimmed();
        escrever(orgaoEl_, orgao_);
        geral_.somar(orgao_);
    };
    rodapeOrgao.afterPrint = [this](Band&) { orgao_ = {}; };

    // Without the ação group LB_ACAO, LB_ACAO2 and acaoEl_ stay null, which is harmless because
    // the handlers that use them are installed only below.
    if (!porAcao)
        return;
    Group& acao = addGroup(QStringLiteral("ACAO"));
    acao.header.name = QStringLiteral("QRGroup2");
    acao.header.height = 5;
    LB_ACAO = &acao.header.text(4, 0.5, 200, 4, {}, sans(8, true)).named(QStringLiteral("LB_ACAO"));
    acao.header.beforePrint = [this](Band&) {
        // An ação missing from its table prints its code alone.
        LB_ACAO->text = row().text(QStringLiteral("ACAO")).trimmed() + QStringLiteral(" - ") +
                        row().text(QStringLiteral("DESCR_ACAO")).trimmed();
    };
    Band& rodapeAcao = acao.footer;
    rodapeAcao.name = QStringLiteral("QRBand2");
    rodapeAcao.height = 6;
    rodapeAcao.text(Col::favorecido, 1, 12, 4, QStringLiteral("Ação"), sans(7, true));
    LB_ACAO2 = &rodapeAcao.text(Col::favorecido + 12, 1, 20, 4, {}, sans(7, true)).named(QStringLiteral("LB_ACAO2"));
    rodapeAcao.text(Col::favorecido + 60, 1, 30, 4, QStringLiteral("Total R$"), sans(7, true), Qt::AlignRight);
    totaisNaBanda(rodapeAcao, 1, acaoEl_);
    rodapeAcao.beforePrint = [this](Band&) {
        LB_ACAO2->text = row().text(QStringLiteral("ACAO")).trimmed();
        escrever(acaoEl_, acao_);
    };
    // Only acao_ is cleared: the detail has already added the same rows to orgao_, so this
    // subtotal is not carried upwards.
    rodapeAcao.afterPrint = [this](Band&) { acao_ = {}; };
}

void TQr_Emi_RelacaoDosEmpenhos::montarDetalhe(bool historico)
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 9 : 4.5;
    const Font f = sans(7);
    d.field(Col::numero, 0, 16, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 18, 4, QStringLiteral("DATA"), {}, f);
    Element* funcional = &d.text(Col::funcional, 0, 40, 4, {}, f).named(QStringLiteral("LB_FUNCIONAL"));
    Element* favorecido = &d.text(Col::favorecido, 0, 92, 4, {}, f).named(QStringLiteral("LB_FAVORECIDO"));
    d.field(Col::empenhado, 0, Col::largura, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight);
    // The committed value is a data-bound field, so this slot has no text to fill. For that reason
    // linhaEl_ must not be passed to escrever, which dereferences all four pointers; the handler
    // below writes slots 1 to 3 itself.
    linhaEl_[0] = nullptr;
    linhaEl_[1] =
        &d.text(Col::anulado, 0, Col::largura, 4, {}, f, Qt::AlignRight).named(QStringLiteral("LB_VL_ESTEMP"));
    linhaEl_[2] = &d.text(Col::pago, 0, Col::largura, 4, {}, f, Qt::AlignRight).named(QStringLiteral("LB_VL_PAGO"));
    linhaEl_[3] = &d.text(Col::aPagar, 0, Col::largura, 4, {}, f, Qt::AlignRight).named(QStringLiteral("LB_VL_APAGAR"));
    if (historico) {
        d.text(Col::funcional, 4.5, 15, 4, QStringLiteral("Histórico:"), sans(7, true))
            .named(QStringLiteral("QRLabel10"));
        d.field(Col::funcional + 15, 4.5, page.contentWidth() - Col::funcional - 15, 4, QStringLiteral("HISTORICO"), {},
                f)
            .named(QStringLiteral("QRDBText2"));
    }
    // Fills the line and accumulates it in one go, so running it twice for a row would count that
    // row twice.
    d.beforePrint = [this, funcional, favorecido](Band&) {
        const Row& r = row();
        funcional->text = funcionalEmpenho(r);
        favorecido->text = r.text(QStringLiteral("NOME"));
        linha_.empenhado = r.currency(QStringLiteral("VALOR"));
        linha_.anulado = r.currency(QStringLiteral("VL_ANULADO"));
        linha_.pago = r.currency(QStringLiteral("VL_PAGO"));
        // A commitment of 1.000,00 with 200,00 annulled and 300,00 paid leaves 500,00 to pay.
        linha_.aPagar = linha_.empenhado - linha_.anulado - linha_.pago;
        linhaEl_[1]->text = linha_.anulado.format(report::kMascaraMoeda);
        linhaEl_[2]->text = linha_.pago.format(report::kMascaraMoeda);
        linhaEl_[3]->text = linha_.aPagar.format(report::kMascaraMoeda);
        // acao_ is summed even when the ação group is off; nothing prints it then, and reportStart
        // clears it.
        acao_.somar(linha_);
        orgao_.somar(linha_);
    };
}

void TQr_Emi_RelacaoDosEmpenhos::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::empenhado, 0.5, page.contentWidth(), 0.5);
    s.text(Col::favorecido + 60, 1.5, 30, 4, QStringLiteral("Total Geral R$"), sans(7, true), Qt::AlignRight);
    totaisNaBanda(s, 1.5, geralEl_);
    frame.addSignatureBlock(s, 8);
    // Relies on the órgão footers having run, since they alone feed geral_. The copy to impresso_
    // is taken before afterPrint clears the accumulator, so the total can still be read once
    // printing ends.
    s.beforePrint = [this](Band&) {
        escrever(geralEl_, geral_);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
