/*
 * Lists the revenue movements of a period by bank account and totals each account. The selection
 * becomes SQL text with bound parameters, the query returns rows in memory, and the report reads
 * those rows by column name. The constructor lays out the bands and installs hooks, and the hooks
 * fill in the figures at print time. The detail hook adds to conta_, then the group footer prints
 * it and clears it, so the rows must arrive sorted by CODCONTA.
 */
#include "reports/execucao/TQrEmi_RelacaoReceitaExercicio.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "shell/ListaCodigos.h"
#include "treasury/ClassificacaoMovimento.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

using namespace report;

namespace {

// CODCONTA leads the sort because the report groups on it; any other leading column would split an
// account into several pages and partial totals. The creditor's name comes from a "first 1"
// subquery, so duplicate registry entries cannot multiply a movement, and the left join keeps
// movements whose account is not registered. %1 receives the optional conditions, each starting
// with " and ".
const QString kSqlReceitas = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.OE, c.RD, c.DC,
       c.CODRECEITA, c.CHAVE, c.VALOR, c.HISTORICO,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) NOME,
       b.DESCRICAO CONTA_DESCRICAO, b.CONTA CONTA_CONTA
  from TBCAIXA c
  left join TBPCONTAS b on b.CODIGO = c.CODCONTA
 where c.DATAMOV between :inicio and :fim and c.RD = 1 %1
 order by c.CODCONTA, c.DATAMOV, c.CODIGO)");

struct ColReceitaExercicio {
    static constexpr double controle = 0, credor = 16, documento = 86, data = 116, doc = 134, tipo = 152, valor = 166,
                            largura = 24;
};

} // namespace

ConsultaRelatorio sqlConsultaReceitaExercicio(const SelecaoReceitaExercicio& s)
{
    const FiltroExecucao& f = s.filtro;
    db::Params p{{QStringLiteral("inicio"), f.inicio}, {QStringLiteral("fim"), f.fim}};
    QString cond;
    if (!f.codigoReceita.trimmed().isEmpty()) {
        cond += QStringLiteral(" and c.CODRECEITA = %1").arg(TextoLivre(QStringLiteral("receita")));
        p.push_back({QStringLiteral("receita"), f.codigoReceita.trimmed()});
    }
    // Choice 1 adds no condition at all, so it also lets through rows whose OE is neither 1 nor 2.
    // The RETENCAO choice below works the same way.
    if (s.origem == 2)
        cond += QStringLiteral(" and c.OE = 1");
    else if (s.origem == 3)
        cond += QStringLiteral(" and c.OE = 2");
    if (s.retencao == 2)
        cond += QStringLiteral(" and c.RETENCAO = 'S'");
    else if (s.retencao == 3)
        cond += QStringLiteral(" and c.RETENCAO = 'N'");
    cond += condicaoEscopo(f, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA"), QStringLiteral("c.CODCONTA")), p);
    return {kSqlReceitas.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaReceitaExercicio(db::Database& banco, const SelecaoReceitaExercicio& s)
{
    const ConsultaRelatorio c = sqlConsultaReceitaExercicio(s);
    return queryRows(banco, c.sql, c.params);
}

TQrEmi_RelacaoReceitaExercicio::TQrEmi_RelacaoReceitaExercicio(bool historico) : FramedReport(HeaderVariant::Account)
{
    documentName = QStringLiteral("TQrEmi_RelacaoReceitaExercicio");
    const Font cab = sans(7, true);
    const Font f = sans(7);
    // The account line of every page: the account of the row the page begins with.
    pageHeader.beforePrint = [this](Band&) {
        // An empty result has no current row to read, so the heading keeps the text it had.
        if (!frame.segundaLinha || !rows() || rows()->rowCount() == 0)
            return;
        const Row& r = row();
        frame.segundaLinha->text = linhaConta(formatValue(r[QStringLiteral("CODCONTA")], QStringLiteral("00000")),
                                              r.text(QStringLiteral("CONTA_DESCRICAO")).trimmed(),
                                              r.text(QStringLiteral("CONTA_CONTA")).trimmed());
    };

    Band& h = columnHeader;
    h.height = 10;
    h.text(ColReceitaExercicio::controle, 5, 16, 4, QStringLiteral("Controle"), cab);
    h.text(ColReceitaExercicio::credor, 5, 70, 4, QStringLiteral("Credor/Origem da Receita"), cab);
    h.text(ColReceitaExercicio::data, 5, 18, 4, QStringLiteral("Data"), cab);
    h.text(ColReceitaExercicio::doc, 1, 18, 4, QStringLiteral("Cheque/"), cab);
    h.text(ColReceitaExercicio::doc, 5, 18, 4, QStringLiteral("Doc."), cab);
    h.text(ColReceitaExercicio::tipo, 1, 14, 4, QStringLiteral("Tipo"), cab);
    h.text(ColReceitaExercicio::tipo, 5, 14, 4, QStringLiteral("Lançamento"), cab);
    h.text(ColReceitaExercicio::valor, 5, ColReceitaExercicio::largura, 4, QStringLiteral("Valor - R$"), cab,
           Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);

    Group& g = addGroup(QStringLiteral("CODCONTA"));
    // Each account opens a page, which lets the page header describe a single account from its
    // first row.
    g.startNewPage = true;
    g.header.name = QStringLiteral("QRGroup1");
    g.footer.name = QStringLiteral("QRBand1");
    g.footer.height = 7;
    g.footer.line(ColReceitaExercicio::valor, 0.5, page.contentWidth(), 0.5);
    g.footer.text(ColReceitaExercicio::tipo, 1.5, 14, 4, QStringLiteral("Total R$"), cab);
    Element* total =
        &g.footer.text(ColReceitaExercicio::valor, 1.5, ColReceitaExercicio::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTDebito"));
    // The total is formatted just before the footer prints, once the account's rows have been
    // added, and cleared just after, so the next account starts from zero. Clearing it any earlier
    // would print zero.
    g.footer.beforePrint = [this, total](Band&) { total->text = conta_.format(report::kMascaraMoeda); };
    g.footer.afterPrint = [this](Band&) { conta_ = {}; };
    frame.addSignatureBlock(g.footer, 8);

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    // The taller band makes room for the history line placed at 4.5; without it the rows are
    // packed at 4.5 each.
    d.height = historico ? 9 : 4.5;
    d.field(ColReceitaExercicio::controle, 0, 16, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    // A creditor missing from the registry prints no name.
    d.field(ColReceitaExercicio::credor, 0, 50, 4, QStringLiteral("NOME"), {}, f);
    // These three texts are derived from several columns, so they are created empty and the hook
    // below fills them for each row through the kept pointers.
    Element* documento = &d.text(ColReceitaExercicio::documento, 0, 30, 4, {}, f).named(QStringLiteral("lbDocumento"));
    d.field(ColReceitaExercicio::data, 0, 18, 4, QStringLiteral("DATAMOV"), {}, f);
    Element* doc = &d.text(ColReceitaExercicio::doc, 0, 18, 4, {}, f).named(QStringLiteral("lbDoc"));
    Element* tipo = &d.text(ColReceitaExercicio::tipo, 0, 14, 4, {}, f).named(QStringLiteral("lbTPLancamento"));
    d.field(ColReceitaExercicio::valor, 0, ColReceitaExercicio::largura, 4, QStringLiteral("VALOR"),
            report::kMascaraMoeda, f, Qt::AlignRight);
    if (historico) {
        d.text(ColReceitaExercicio::controle, 4.5, 16, 4, QStringLiteral("Histórico:"), cab);
        d.field(ColReceitaExercicio::credor, 4.5, page.contentWidth() - ColReceitaExercicio::credor, 4,
                QStringLiteral("HISTORICO"), {}, f);
    }
    // Besides setting the texts, this hook accumulates the account total, so the total is right
    // only if it runs once per row.
    d.beforePrint = [this, documento, doc, tipo](Band&) {
        const Row& r = row();
        const MovimentoCaixa m = movimentoDaLinha(r);
        tipo->text = m.tpLancamento == 1   ? QStringLiteral("Ordinário")
                     : m.tpLancamento == 2 ? QStringLiteral("Estorno")
                                           : QString();
        doc->text = chequeOuDocumento(r.text(QStringLiteral("CHEQUE")), r.text(QStringLiteral("DOC_DEBAUT")),
                                      VisaoRazao::Liquido);
        // Budget revenue is identified by its revenue code, extra-budget revenue by CHAVE; any
        // other OE leaves the cell blank.
        documento->text = m.oe == 1   ? QStringLiteral("RO: ") + r.text(QStringLiteral("CODRECEITA")).trimmed()
                          : m.oe == 2 ? QStringLiteral("RE: ") + r.text(QStringLiteral("CHAVE"))
                                      : QString();
        // The sign is applied here alone, as the VALOR column prints the stored amount. A row of
        // 100.00 that enters the bank followed by one of 30.00 that does not gives a total of
        // 70.00.
        conta_ += entraNoBanco(m) ? m.valor : -m.valor;
    };
}

// Clears what an earlier run may have left, so the same report object can be run again.
void TQrEmi_RelacaoReceitaExercicio::reportStart()
{
    conta_ = {};
}

} // namespace tavrin
