/*
 * Lists commitment payments and their reversals on landscape pages, with totals by source and,
 * unless grouped by source alone, by órgão and ação. The selection becomes a parameterised query
 * whose sort order has to match the groups the constructor adds. While printing, the detail band
 * adds or subtracts each row in acao_ and fonte_; the source footer then passes its total up to
 * orgao_ and geral_, and the summary prints the latter. Each footer clears its own sum after
 * printing, so inner footers must print before outer ones.
 */
#include "reports/execucao/TQr_Emi_Rel_PagamentoEmpenhosNoMes.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// The descriptions come with the rows; a code missing from its table prints
// an empty description.
const QString kSqlPagamentos = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.TPPAGO, c.VL_EMP, c.NEMP, c.PARCELA, c.CHEQUE, c.DOC_DEBAUT, c.DATAMOV,
       c.TPLANCAMENTO, f.NOME, e.DATA DTEMP, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, o.DESCR DESCORGAO,
       e.VALOR VL_EMPENHO, e.HISTORICO, fo.DESCR DESCR_FONTE, a.DESCR DESCR_ACAO, p.CONTA
  from TBCAIXA c
  join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
  join TBEMPENHO e on e.NEMP = c.NEMP
  join TBORGAO o on o.CODIGO = e.ORGAO
  left join TBFONTE fo on fo.CODIGO = c.TPPAGO and fo.ATIVA = 'S' and fo.VERSAO = :versaoFonte
  left join TBACAO a on a.CODIGO = e.ACAO
  left join TBPCONTAS p on p.CODIGO = c.CODCONTA and p.TIPOCONTA = '1'
 where c.DATAMOV between :inicio and :fim and c.RD = 2 and c.OE = 1 %1
 order by %2)");

} // namespace

// Builds the SQL text and its parameters side by side: each optional filter adds its placeholder
// and its value in the same branch, so the two cannot get out of step. TBFORNEC, TBEMPENHO and
// TBORGAO are inner joins, so a payment needs a match in all three to be listed and totalled. The
// tests on TBFONTE and TBPCONTAS sit in the left joins, not in the where clause, so a payment
// without a match there keeps its line.
ConsultaRelatorio sqlConsultaPagamentoEmpenhos(const SelecaoPagamentoEmpenhos& s)
{
    // A version that is empty or not a number is bound as -1. The source join is a left join, so
    // the payments are still listed even if no description matches.
    bool versaoOk = false;
    const int versao = s.versaoFonte.toInt(&versaoOk);
    db::Params p{{QStringLiteral("inicio"), s.inicio},
                 {QStringLiteral("fim"), s.fim},
                 {QStringLiteral("versaoFonte"), versaoOk ? versao : -1}};
    QString cond;
    if (s.soEstorno)
        cond += QStringLiteral(" and c.TPLANCAMENTO = 2");
    // Tests whether a value is present, not what it is: a source set to an empty text, or a
    // tipoCredor of 0 below, still filters.
    if (s.fonte) {
        cond += QStringLiteral(" and c.TPPAGO = :fontePagamento");
        p.push_back({QStringLiteral("fontePagamento"), *s.fonte});
    }
    if (s.tipoCredor) {
        cond += QStringLiteral(" and e.TPCREDOR = :tipoCredor");
        p.push_back({QStringLiteral("tipoCredor"), *s.tipoCredor});
    }
    cond += condicaoCampo(s.campo, QStringLiteral("e"), p);
    if (s.conta) {
        cond += QStringLiteral(" and c.CODCONTA = :contaFiltro");
        p.push_back({QStringLiteral("contaFiltro"), *s.conta});
    }
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    // The sort must start with the group columns in nesting order: TPPAGO alone, or ORGAO, TPPAGO,
    // ACAO. Sorting by date first would reopen the same group again and again, each time with a
    // partial total.
    const QString ordem = s.soFonte ? QStringLiteral("c.TPPAGO, c.DATAMOV, c.CODIGO")
                                    : QStringLiteral("e.ORGAO, c.TPPAGO, e.ACAO, c.DATAMOV, c.CODIGO");
    // The two-argument arg replaces %1 and %2 in one pass, so a percent sequence inside the
    // condition is not taken for a placeholder.
    return {kSqlPagamentos.arg(cond, ordem), p};
}

std::shared_ptr<MemoryRowSource> consultaPagamentoEmpenhos(db::Database& banco, const SelecaoPagamentoEmpenhos& s)
{
    const ConsultaRelatorio c = sqlConsultaPagamentoEmpenhos(s);
    return queryRows(banco, c.sql, c.params);
}

// The cheque wins when both are filled: "1234 ", "850", "55" gives "1234 - 850", and with a blank
// cheque "1234 - 55". The separator stays even if the account or both documents are blank.
QString contaDocumento(const QString& conta, const QString& cheque, const QString& docDebAut)
{
    return conta.trimmed() + QStringLiteral(" - ") +
           (cheque.trimmed().isEmpty() ? docDebAut.trimmed() : cheque.trimmed());
}

TQr_Emi_Rel_PagamentoEmpenhosNoMes::TQr_Emi_Rel_PagamentoEmpenhosNoMes(bool soFonte, bool historico)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape()), soFonte_(soFonte)
{
    documentName = QStringLiteral("TQr_Emi_Rel_PagamentoEmpenhosNoMes");
    montarCabecalhoColunas();
    montarGrupos(soFonte);
    montarDetalhe(historico);
    montarResumo();
}

void TQr_Emi_Rel_PagamentoEmpenhosNoMes::reportStart()
{
    // For acao_ this is the only reset in source-only mode, where the detail still adds to it but
    // no ação footer exists to clear it. impresso_ keeps the last printed total.
    acao_ = fonte_ = orgao_ = geral_ = {};
}

void TQr_Emi_Rel_PagamentoEmpenhosNoMes::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 13;
    const Font f = sans(6.5, true);
    h.text(Col::numero, 0.5, 30, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter);
    h.text(Col::numero, 6, 14, 4, QStringLiteral("Número"), f);
    h.text(Col::data, 6, 16, 4, QStringLiteral("Data"), f);
    // The letters are stacked by line breaks to fit a column 4 wide; starting at 0.5 with a height
    // of 12, the text ends at the rule drawn at 12.5.
    h.text(Col::edu, 0.5, 4, 12, QStringLiteral("E\nD\nU"), sans(5, true)).wrapped();
    h.text(Col::sau, 0.5, 4, 12, QStringLiteral("S\nA\nU"), sans(5, true)).wrapped();
    h.text(Col::funcional, 6, 42, 4, QStringLiteral("Orgão.Ação.N Desp.Fonte"), f);
    h.text(Col::favorecido, 6, 60, 4, QStringLiteral("Favorecido"), f);
    h.text(Col::pagamento, 2, 17, 4, QStringLiteral("Data do"), f);
    h.text(Col::pagamento, 6, 17, 4, QStringLiteral("Pagamento"), f);
    h.text(Col::empenhado, 0.5, 46, 4, QStringLiteral("Valor da Despesa"), f, Qt::AlignHCenter);
    h.text(Col::empenhado, 6, 22, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight);
    h.text(Col::pago, 6, 22, 4, QStringLiteral("Pago"), f, Qt::AlignRight);
    h.text(Col::parcela, 0.5, 4, 12, QStringLiteral("P\nA\nR\nC\nE"), sans(4.5, true)).wrapped();
    h.text(Col::estorno, 0.5, 4, 12, QStringLiteral("E\nS\nT\nO\nR"), sans(4.5, true)).wrapped();
    h.text(Col::conta, 6, 34, 4, QStringLiteral("Conta - Documento"), f);
    h.text(Col::controle, 2, 15, 4, QStringLiteral("Controle"), f);
    h.text(Col::controle, 6, 15, 4, QStringLiteral("Financeiro"), f);
    h.line(0, 12.5, page.contentWidth(), 12.5);
}

void TQr_Emi_Rel_PagamentoEmpenhosNoMes::montarGrupos(bool soFonte)
{
    const Font b = sans(7, true);
    const double xTotal = Col::pagamento;
    // Shared footer layout for the three groups. It sets beforePrint but leaves the reset to the
    // caller, because the source footer has more to do with its sum first. The code is read
    // through row() while the footer prints, so row() must still be on a row of the closing group.
    auto rodape = [&](Group& g, const QString& nome, const QString& rotulo, Currency* total, const QString& coluna,
                      const QString& nomeTotal) {
        Band& f = g.footer;
        f.name = nome;
        f.height = 6;
        f.line(Col::pago, 0.5, Col::pago + 22, 0.5);
        f.text(Col::funcional, 1, 30, 4, rotulo, b);
        Element* codigo = &f.text(Col::funcional + 30, 1, 40, 4, {}, b);
        f.text(xTotal, 1, 17, 4, QStringLiteral("R$"), b, Qt::AlignRight);
        Element* valor = &f.text(Col::pago, 1, 22, 4, {}, b, Qt::AlignRight).named(nomeTotal);
        f.beforePrint = [this, codigo, valor, total, coluna](Band&) {
            codigo->text = row().text(coluna).trimmed();
            valor->text = total->format(report::kMascaraMoeda);
        };
    };
    // Outermost group. Its sum receives nothing from the detail band; it grows as the source
    // footers inside it print.
    if (!soFonte) {
        Group& g = addGroup(QStringLiteral("ORGAO"));
        g.header.name = QStringLiteral("QRGroup1");
        g.header.height = 5;
        g.header.field(0, 0.5, 14, 4, QStringLiteral("ORGAO"), {}, b);
        g.header.field(14, 0.5, 150, 4, QStringLiteral("DESCORGAO"), {}, b);
        rodape(g, QStringLiteral("QRBand3"), QStringLiteral("Total do Orgão"), &orgao_, QStringLiteral("ORGAO"),
               QStringLiteral("LB_TO_VL_PAGO"));
        g.footer.afterPrint = [this](Band&) { orgao_ = {}; };
    }
    {
        Group& g = addGroup(QStringLiteral("TPPAGO"));
        g.header.name = QStringLiteral("QRGroup2");
        g.header.height = 5;
        Element* fonte = &g.header.text(4, 0.5, 200, 4, {}, b).named(QStringLiteral("LB_FONTE"));
        g.header.beforePrint = [this, fonte](Band&) {
            fonte->text = row().text(QStringLiteral("TPPAGO")).trimmed() + QStringLiteral(" - ") +
                          row().text(QStringLiteral("DESCR_FONTE")).trimmed();
        };
        rodape(g, QStringLiteral("QRBand1"), QStringLiteral("Total da Fonte"), &fonte_, QStringLiteral("TPPAGO"),
               QStringLiteral("LB_TF_VL_PAGO"));
        // Wraps the callback from rodape, which a plain assignment would discard, and carries the
        // source total upwards. Since it adds, it must run once per footer. Sources of 800 and 200
        // under one órgão leave 1000 in orgao_ and in geral_; the next órgão starts from zero
        // while geral_ goes on.
        auto antes = g.footer.beforePrint;
        g.footer.beforePrint = [this, antes](Band& band) {
            antes(band);
            // Source-only mode has no órgão footer to print or clear orgao_, so nothing is added
            // to it.
            if (!soFonte_)
                orgao_ += fonte_;
            geral_ += fonte_;
        };
        g.footer.afterPrint = [this](Band&) { fonte_ = {}; };
    }
    // Innermost group, added last. acao_ is not passed upwards: the detail already adds the same
    // amounts to fonte_, and doing both would count them twice.
    if (!soFonte) {
        Group& g = addGroup(QStringLiteral("ACAO"));
        g.header.name = QStringLiteral("QRGroup3");
        g.header.height = 5;
        g.header.field(8, 0.5, 12, 4, QStringLiteral("ACAO"), {}, b);
        g.header.field(20, 0.5, 150, 4, QStringLiteral("DESCR_ACAO"), {}, b).named(QStringLiteral("lbAcao"));
        rodape(g, QStringLiteral("QRBand2"), QStringLiteral("Total da Ação"), &acao_, QStringLiteral("ACAO"),
               QStringLiteral("LB_TA_VL_PAGO"));
        g.footer.afterPrint = [this](Band&) { acao_ = {}; };
    }
}

void TQr_Emi_Rel_PagamentoEmpenhosNoMes::montarDetalhe(bool historico)
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 9 : 4.5;
    const Font f = sans(6.5);
    d.field(Col::numero, 0, 14, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 17, 4, QStringLiteral("DTEMP"), {}, f);
    // EDUCACAO and SAUDE are not carried by the payment rows: both print blank.
    Element* funcional = &d.text(Col::funcional, 0, 42, 4, {}, f).named(QStringLiteral("LB_FUNCIONAL"));
    d.field(Col::favorecido, 0, 67, 4, QStringLiteral("NOME"), {}, f);
    d.field(Col::pagamento, 0, 17, 4, QStringLiteral("DATAMOV"), {}, f);
    d.field(Col::empenhado, 0, 22, 4, QStringLiteral("VL_EMPENHO"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::pago, 0, 22, 4, QStringLiteral("VL_EMP"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::parcela, 0, 6, 4, QStringLiteral("PARCELA"), QStringLiteral("00"), f);
    Element* ep = &d.text(Col::estorno, 0, 6, 4, {}, f).named(QStringLiteral("LB_EP"));
    Element* conta = &d.text(Col::conta, 0, 35, 4, {}, f).named(QStringLiteral("LB_CONTA"));
    d.field(Col::controle, 0, 15, 4, QStringLiteral("CODIGO"), QStringLiteral("0000000"), f);
    if (historico) {
        d.text(Col::funcional, 4.5, 15, 4, QStringLiteral("Histórico:"), sans(6.5, true));
        d.field(Col::funcional + 15, 4.5, page.contentWidth() - Col::funcional - 15, 4, QStringLiteral("HISTORICO"), {},
                f)
            .named(QStringLiteral("QRLabel42"));
    }
    d.beforePrint = [this, funcional, ep, conta](Band&) {
        const Row& r = row();
        // The last part is the commitment's own FONTE, while the groups use the payment's TPPAGO,
        // so the two codes on a page can differ.
        funcional->text = r.text(QStringLiteral("ORGAO")).trimmed() + QLatin1Char('.') +
                          r.text(QStringLiteral("ACAO")).trimmed() + QLatin1Char('.') +
                          r.text(QStringLiteral("NDESP")).trimmed() + QLatin1Char('.') +
                          r.text(QStringLiteral("FONTE")).trimmed();
        const Currency v = r.currency(QStringLiteral("VL_EMP"));
        // Any TPLANCAMENTO other than 1 counts as a reversal, marked "S" and subtracted. A payment
        // of 1000 and a reversal of 200 leave 800, although the line prints 200 without a sign.
        // With reversals only, of 100 and 50, the totals come out as -150.
        if (r.integer(QStringLiteral("TPLANCAMENTO")) == 1) {
            ep->text = QStringLiteral("N");
            acao_ += v;
            fonte_ += v;
        } else {
            ep->text = QStringLiteral("S");
            acao_ -= v;
            fonte_ -= v;
        }
        conta->text = contaDocumento(r.text(QStringLiteral("CONTA")), r.text(QStringLiteral("CHEQUE")),
                                     r.text(QStringLiteral("DOC_DEBAUT")));
    };
}

void TQr_Emi_Rel_PagamentoEmpenhosNoMes::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::pago, 0.5, Col::pago + 22, 0.5);
    s.text(Col::pagamento - 20, 1.5, 37, 4, QStringLiteral("Total Geral R$"), sans(7, true), Qt::AlignRight);
    Element* total =
        &s.text(Col::pago, 1.5, 22, 4, {}, sans(7, true), Qt::AlignRight).named(QStringLiteral("LB_TOTAL_VL_PAGO"));
    frame.addSignatureBlock(s, 8);
    // impresso_ takes its copy here because afterPrint clears geral_, and totalGeral() is read
    // from that copy.
    s.beforePrint = [this, total](Band&) {
        total->text = geral_.format(report::kMascaraMoeda);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
