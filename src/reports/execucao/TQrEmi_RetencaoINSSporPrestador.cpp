/*
 * Reads the retentions (RD 1) and payments (RD 2) of one account and lays them out one line each,
 * with a withheld and a paid column. The selection becomes SQL text plus bound parameters, the
 * query fills a row source in memory, and the report's callbacks turn each of those rows into
 * printed text. The callbacks also add up the two totals, so the summary is right only after the
 * details have been printed, and reportStart clears the totals before a new run.
 */
#include "reports/execucao/TQrEmi_RetencaoINSSporPrestador.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "treasury/ClassificacaoMovimento.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

using namespace report;

namespace {

// The history of a payment is its own; of a retention, its commitment's.
const QString kSqlRetencao = QStringLiteral(R"(
select c.CODIGO, c.RD, c.DC, c.TPLANCAMENTO, c.NEMP, c.NEMP_RP, c.ANO_RP, c.MMAA, c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT,
       c.DOC, c.VALOR, (select first 1 n.NOME from TBFORNEC n where n.CPFCNPJ = c.FORNECEDOR) NOME,
       case when c.RD = 2 then c.HISTORICO when c.NEMP_RP is not null then r.HISTORICO else e.HISTORICO end
         HISTORICO_LINHA
  from TBCAIXA c
  left join TBEMPENHO e on e.NEMP = c.NEMP
  left join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.DATAMOV between :inicio and :fim and c.RD in (1, 2) and c.OE = 2 and c.CHAVE = :conta %1
   and (substring(e.NDESP from 1 for 6) in %2 or substring(r.NDESP from 1 for 6) in %2)
 order by c.DATAMOV, c.CODIGO)");

// Left edges of the columns, shared by header, detail and summary so that they line up. The amount
// columns meet exactly: credito runs from 142 to 142 + 24 = 166, where debito starts, and debito
// ends at 190.
struct ColRetencaoInssPrestador {
    static constexpr double controle = 0, credor = 14, empenho = 76, ano = 92, data = 102, doc = 120, credito = 142,
                            debito = 166, largura = 24;
};

} // namespace

// The result is spliced into the SQL as text, so only these fixed literals are returned and the
// number itself never reaches the query. A value other than 2 or 3, 0 included, selects both
// natures.
QString listaNaturezasINSS(int natureza)
{
    switch (natureza) {
    case 2:
        return QStringLiteral("('339036')");
    case 3:
        return QStringLiteral("('449051')");
    default:
        return QStringLiteral("('339036','449051')");
    }
}

// Must keep the same cases as listaNaturezasINSS, or the heading would name other natures than the
// rows were filtered by.
QString naturezaDespesaRetencao(int natureza)
{
    switch (natureza) {
    case 2:
        return QStringLiteral("NATUREZA DA DESPESA: 339036");
    case 3:
        return QStringLiteral("NATUREZA DA DESPESA: 449051");
    default:
        return QStringLiteral("NATUREZA DA DESPESA: 339036 E 449051");
    }
}

// Fills the two gaps of kSqlRetencao: %1 takes the scope condition and %2, used twice, the list of
// natures. The list is tested against the year's commitment and the carried-over one; a left join
// without a match leaves NDESP null, so a movement with neither commitment drops out. The órgão of
// the selection plays no part here.
ConsultaRelatorio sqlConsultaRetencaoINSS(const SelecaoRetencaoINSS& s)
{
    const FiltroExecucao& f = s.filtro;
    db::Params p{
        {QStringLiteral("inicio"), f.inicio}, {QStringLiteral("fim"), f.fim}, {QStringLiteral("conta"), s.conta}};
    // condicaoEscopo gets p itself so that it can add what its condition binds; it has to run
    // before p is copied into the result.
    const QString escopo =
        condicaoEscopo(f.escopo, f.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    return {kSqlRetencao.arg(escopo, listaNaturezasINSS(s.natureza)), p};
}

std::shared_ptr<MemoryRowSource> consultaRetencaoINSS(db::Database& banco, const SelecaoRetencaoINSS& s)
{
    const ConsultaRelatorio c = sqlConsultaRetencaoINSS(s);
    return queryRows(banco, c.sql, c.params);
}

// Builds the bands once; what depends on more than one column is created as an empty text and
// filled per row by beforePrint. The callbacks hold this and pointers to the elements, so the
// report object must stay where it was built.
TQrEmi_RetencaoINSSporPrestador::TQrEmi_RetencaoINSSporPrestador(const QString& linhaConta, bool historico)
    : FramedReport(HeaderVariant::Account)
{
    documentName = QStringLiteral("TQrEmi_RetencaoINSSporPrestador");
    frame.dados.linhaConta = linhaConta;
    const Font cab = sans(6.5, true);
    const Font f = sans(6.5);
    const double largura = page.contentWidth();

    Band& h = columnHeader;
    h.height = 10;
    h.text(ColRetencaoInssPrestador::controle, 5, 14, 4, QStringLiteral("Controle"), cab);
    h.text(ColRetencaoInssPrestador::credor, 5, 60, 4, QStringLiteral("Credor / Origem da Receita"), cab);
    h.text(ColRetencaoInssPrestador::empenho, 5, 16, 4, QStringLiteral("Empenho"), cab);
    h.text(ColRetencaoInssPrestador::ano, 5, 10, 4, QStringLiteral("Ano"), cab);
    h.text(ColRetencaoInssPrestador::data, 5, 18, 4, QStringLiteral("Data"), cab);
    h.text(ColRetencaoInssPrestador::doc, 1, 20, 4, QStringLiteral("Cheque/"), cab);
    h.text(ColRetencaoInssPrestador::doc, 5, 20, 4, QStringLiteral("Doc."), cab);
    h.text(ColRetencaoInssPrestador::credito, 1, ColRetencaoInssPrestador::largura, 4, QStringLiteral("Crédito"), cab,
           Qt::AlignRight);
    h.text(ColRetencaoInssPrestador::credito, 5, ColRetencaoInssPrestador::largura, 4, QStringLiteral("(arrecadado)"),
           cab, Qt::AlignRight);
    h.text(ColRetencaoInssPrestador::debito, 1, ColRetencaoInssPrestador::largura, 4, QStringLiteral("Débito"), cab,
           Qt::AlignRight);
    h.text(ColRetencaoInssPrestador::debito, 5, ColRetencaoInssPrestador::largura, 4, QStringLiteral("(pago)"), cab,
           Qt::AlignRight);
    h.line(0, 9.5, largura, 9.5);

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    // With the history, its label at 4.5 and its text at 8.5 end at 12.5, inside the 13; without
    // it a row takes a single line.
    d.height = historico ? 13 : 4.5;
    d.field(ColRetencaoInssPrestador::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    // A creditor missing from the registry prints no name.
    d.field(ColRetencaoInssPrestador::credor, 0, 40, 4, QStringLiteral("NOME"), {}, f);
    d.field(ColRetencaoInssPrestador::credor + 42, 0, 18, 4, QStringLiteral("DOC"), {}, f)
        .named(QStringLiteral("lbDocumento"));
    Element* nemp = &d.text(ColRetencaoInssPrestador::empenho, 0, 16, 4, {}, f).named(QStringLiteral("LB_NEMP"));
    Element* ano = &d.text(ColRetencaoInssPrestador::ano, 0, 10, 4, {}, f).named(QStringLiteral("LB_ANO"));
    d.field(ColRetencaoInssPrestador::data, 0, 18, 4, QStringLiteral("DATAMOV"), {}, f);
    Element* doc = &d.text(ColRetencaoInssPrestador::doc, 0, 20, 4, {}, f).named(QStringLiteral("lbDoc"));
    Element* cred =
        &d.text(ColRetencaoInssPrestador::credito, 0, ColRetencaoInssPrestador::largura, 4, {}, f, Qt::AlignRight)
             .named(QStringLiteral("lbVLCredito"));
    Element* deb =
        &d.text(ColRetencaoInssPrestador::debito, 0, ColRetencaoInssPrestador::largura, 4, {}, f, Qt::AlignRight)
             .named(QStringLiteral("lbVLDebito"));
    if (historico) {
        d.text(ColRetencaoInssPrestador::credor, 4.5, 60, 4, QStringLiteral("Histórico do Lançamento:"), cab);
        d.field(ColRetencaoInssPrestador::credor, 8.5, largura - ColRetencaoInssPrestador::credor, 4,
                QStringLiteral("HISTORICO_LINHA"), {}, f)
            .named(QStringLiteral("LB_HISTORICO"));
    }
    // Runs once per printed row: fills the shared elements from the current row and adds its
    // amount to one of the totals. Skipping a row here would also leave it out of the summary.
    d.beforePrint = [this, nemp, ano, doc, cred, deb](Band&) {
        const Row& r = row();
        const QString cheque = r.text(QStringLiteral("CHEQUE")).trimmed();
        // A blank cheque number or "000000" counts as no cheque, and the direct debit document is
        // shown instead.
        doc->text = cheque.isEmpty() || cheque == QLatin1String("000000")
                        ? r.text(QStringLiteral("DOC_DEBAUT")).trimmed()
                        : cheque;
        // A filled NEMP_RP marks a carried-over commitment, which has its own year column.
        // Otherwise the year is cut from MMAA, from its third character on: "032024" gives "2024".
        if (!r.isNull(QStringLiteral("NEMP_RP"))) {
            nemp->text = r.text(QStringLiteral("NEMP_RP"));
            ano->text = r.text(QStringLiteral("ANO_RP")).trimmed();
        } else {
            nemp->text = r.text(QStringLiteral("NEMP"));
            ano->text = r.text(QStringLiteral("MMAA")).mid(2, 4);
        }
        // The elements are reused from row to row and only one side is written below, so without
        // clearing both an earlier row's amount would stay in the other column.
        cred->text.clear();
        deb->text.clear();
        // Withheld (DC "+") under Crédito, paid under Débito.
        const LancamentoRazao l = classificarMovimento(movimentoDaLinha(r), 0, VisaoRazao::Extra);
        (l.debito ? deb : cred)->text = l.valor.format(report::kMascaraMoeda);
        (l.debito ? debito_ : credito_) += l.valor;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(ColRetencaoInssPrestador::credito, 0.5, largura, 0.5);
    Element* tCred =
        &summary
             .text(ColRetencaoInssPrestador::credito, 1, ColRetencaoInssPrestador::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTCredito"));
    Element* tDeb =
        &summary
             .text(ColRetencaoInssPrestador::debito, 1, ColRetencaoInssPrestador::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTDebito"));
    // The totals are formatted here and not in the constructor, where they are still zero.
    summary.beforePrint = [this, tCred, tDeb](Band&) {
        tCred->text = credito_.format(report::kMascaraMoeda);
        tDeb->text = debito_.format(report::kMascaraMoeda);
    };
    frame.addSignatureBlock(summary, 7);
}

// Without this reset, printing the same report object again would add the new run to the old
// totals.
void TQrEmi_RetencaoINSSporPrestador::reportStart()
{
    credito_ = debito_ = {};
}

} // namespace tavrin
