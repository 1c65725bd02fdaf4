/*
 * Prints transfers between accounts (RD 3) in two forms: a general listing where each transfer
 * takes a pair of lines, and a comparison where each row falls on either the debit or the credit
 * side. For both, a selection is turned into SQL with bound parameters and read into memory, and
 * the report's callbacks format the rows and add up the totals. The column positions and the
 * summary band are shared. The summary reads the report's own total fields while printing, so they
 * must be cleared at the start and filled by the details first.
 */
#include "reports/execucao/TQrEmi_Transferencias.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// The chart of accounts is joined twice, r for the receiving side (CHAVE) and d for the giving
// side (CODCONTA). The left joins keep a transfer whose account is not in the chart. CODIGO
// settles the order within a date, and %1 takes the optional conditions.
const QString kSqlTransferencias = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.CHAVE, c.DATAMOV, c.VALOR, c.TPPAGO, c.HISTORICO,
       r.DESCRICAO as DESCRICAO_RECEITA, r.CONTA as CONTA_RECEITA,
       d.DESCRICAO as DESCRICAO_DESPESA, d.CONTA as CONTA_DESPESA
  from TBCAIXA c
  left join TBPCONTAS r on r.CODIGO = c.CHAVE
  left join TBPCONTAS d on d.CODIGO = c.CODCONTA
 where c.DATAMOV between :inicio and :fim and c.RD = 3 %1
 order by c.DATAMOV, c.CODIGO)");

// The "or" in the join matches an account on either side, so a transfer directly between the two
// accounts of the pair comes out twice, once for each. The range on CONTABIL_PCASP compares text
// and leaves only codes beginning with 3 or 4, which the detail of the comparison relies on.
const QString kSqlComparativo = QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP, p.DESCRICAO, c.CODCONTA, c.CHAVE, c.HISTORICO, c.DATAMOV, c.CODIGO as CONTROLE,
       c.TPLANCAMENTO, c.VALOR
  from TBPCONTAS p join TBCAIXA c on (p.CODIGO = c.CODCONTA or p.CODIGO = c.CHAVE)
 where p.CODIGO in (:recebida, :concedida) and c.RD = 3 and c.DATAMOV between :inicio and :fim
   and p.CONTABIL_PCASP > '300000000' and p.CONTABIL_PCASP < '500000000'
 order by c.DATAMOV, p.CONTABIL_PCASP, c.CODIGO)");

// Column edges for both reports; fim is the right end of the rules and of the credit column, which
// is 190 - 167 = 23 wide. The comparison has no fonte column and lets the account text run on up
// to data.
struct ColTransferencias {
    static constexpr double controle = 0, conta = 16, fonte = 110, data = 124, debito = 144, credito = 167, fim = 190;
};

// Adds the totals line and the signature block to either report. The expressions keep references
// to the two amounts and read them when the summary prints, so the caller must pass fields that
// live as long as the report; a temporary would leave them dangling.
void resumo(FramedReport& r, const Currency& debito, const Currency& credito)
{
    Band& s = r.summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 6;
    const Font n = sans(8, true);
    s.line(0, 0.3, ColTransferencias::fim, 0.3);
    s.text(ColTransferencias::data, 1, ColTransferencias::debito - ColTransferencias::data, 4,
           QStringLiteral("Total R$"), n);
    s.expression(
         ColTransferencias::debito, 1, 22, 4, [&debito] { return debito.format(report::kMascaraMoeda); }, n,
         Qt::AlignRight)
        .named(QStringLiteral("lbTotalDebito"));
    s.expression(
         ColTransferencias::credito, 1, ColTransferencias::fim - ColTransferencias::credito, 4,
         [&credito] { return credito.format(report::kMascaraMoeda); }, n, Qt::AlignRight)
        .named(QStringLiteral("lbTotalCredito"));
    r.frame.addSignatureBlock(s, 8);
}

} // namespace

// The general title is the default case, so it also serves a value outside the enum.
QString tituloTransferencias(SelecaoTransferencias::Tipo tipo, const FiltroExecucao& f)
{
    const QString periodo = f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo();
    switch (tipo) {
    case SelecaoTransferencias::Tipo::EntreBancos:
        return QStringLiteral("TRANSFERÊNCIA DE VALORES ENTRE CONTAS BANCÁRIAS - Período :") + periodo;
    case SelecaoTransferencias::Tipo::ConcedidasRecebidas:
        return QStringLiteral("TRANSFERÊNCIA DE VALORES RECEBIDAS/CONCEDIDAS - Período :") + periodo;
    default:
        return QStringLiteral("TRANSFERÊNCIA DE VALORES - Período :") + periodo;
    }
}

// Builds the conditions in cond step by step, each starting with " and " because it lands behind
// the fixed where clause. A named parameter may occur only if it is also in p, so text and
// parameters are extended together.
ConsultaRelatorio sqlConsultaTransferencias(const SelecaoTransferencias& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    QString cond;
    // Between banks, both sides must be bank accounts (TIPOCONTA 1), hence "and". For granted and
    // received transfers one side marked with TRANSFERENCIA is enough, hence "or".
    if (s.tipo == SelecaoTransferencias::Tipo::EntreBancos)
        cond += QStringLiteral(" and c.CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = 1)"
                               " and c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = 1)");
    else if (s.tipo == SelecaoTransferencias::Tipo::ConcedidasRecebidas)
        cond += QStringLiteral(" and (c.CODCONTA in (select CODIGO from TBPCONTAS where TRANSFERENCIA > 0)"
                               " or c.CHAVE in (select CODIGO from TBPCONTAS where TRANSFERENCIA > 0))");
    // The scope on the side that is the account (either side without an account).
    db::Params pe;
    // Both calls use the same scope and group and differ only in the column, so they collect their
    // parameters in pe, apart from p.
    const QString escopoConta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), pe);
    const QString escopoChave =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CHAVE")), pe);
    // Only the first entry goes to p: the two conditions ask for the same value, and adding pe
    // whole would bind it twice.
    if (!pe.empty())
        p.push_back(pe.front());
    // Drops the five characters of the leading " and " so that the condition can stand inside
    // parentheses: " and X = 1" becomes "X = 1". An empty condition becomes "1 = 1", which keeps
    // the SQL valid and changes nothing.
    const auto lado = [](const QString& c) { return c.isEmpty() ? QStringLiteral("1 = 1") : c.mid(5); };
    // With an account chosen, the scope is tested on the side where that account stands, not on
    // the opposite one. Without a scope the text reads ((c.CODCONTA = :conta and 1 = 1) or
    // (c.CHAVE = :conta and 1 = 1)); :conta occurs twice but is added once.
    if (s.conta) {
        p.emplace_back(QStringLiteral("conta"), *s.conta);
        cond += QStringLiteral(" and ((c.CODCONTA = :conta and %1) or (c.CHAVE = :conta and %2))")
                    .arg(lado(escopoConta), lado(escopoChave));
    } else if (!escopoConta.isEmpty()) {
        // Without an account, a transfer is kept when either side is within the scope. Testing
        // escopoConta alone will do, as the two conditions differ only in the column; when it is
        // empty no condition is added.
        cond += QStringLiteral(" and (%1 or %2)").arg(lado(escopoConta), lado(escopoChave));
    }
    return {kSqlTransferencias.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaTransferencias(db::Database& banco, const SelecaoTransferencias& s)
{
    const ConsultaRelatorio c = sqlConsultaTransferencias(s);
    return queryRows(banco, c.sql, c.params);
}

// The text is fixed, so everything variable is bound: the period and the two accounts of the pair.
// Unlike the general listing, this selection carries no print scope.
ConsultaRelatorio sqlConsultaComparativo(const SelecaoComparativo& s)
{
    return {kSqlComparativo,
            {{QStringLiteral("inicio"), s.inicio},
             {QStringLiteral("fim"), s.fim},
             {QStringLiteral("recebida"), s.recebida},
             {QStringLiteral("concedida"), s.concedida}}};
}

std::shared_ptr<MemoryRowSource> consultaComparativo(db::Database& banco, const SelecaoComparativo& s)
{
    const ConsultaRelatorio c = sqlConsultaComparativo(s);
    return queryRows(banco, c.sql, c.params);
}

// One row of the query prints as two lines of the same band: the receiving account at 0 with the
// amount under Débito, the giving account at 4.5 with the same amount under Crédito. The report
// sets no title of its own here.
TQrEmi_TransferenciaValores::TQrEmi_TransferenciaValores(bool historico) : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_TransferenciaValores");
    const Font cab = sans(7, true);
    const Font f = sans(7);
    columnHeader.height = 6;
    columnHeader.line(0, 0.2, ColTransferencias::fim, 0.2);
    columnHeader.text(ColTransferencias::controle, 1, 16, 4, QStringLiteral("Controle"), cab);
    columnHeader.text(ColTransferencias::conta, 1, 90, 4, QStringLiteral("Conta da Movimentação"), cab);
    columnHeader.text(ColTransferencias::fonte, 1, 14, 4, QStringLiteral("Fonte"), cab);
    columnHeader.text(ColTransferencias::data, 1, 18, 4, QStringLiteral("Data"), cab);
    columnHeader.text(ColTransferencias::debito, 1, 22, 4, QStringLiteral("Débito"), cab, Qt::AlignRight);
    columnHeader.text(ColTransferencias::credito, 1, ColTransferencias::fim - ColTransferencias::credito, 4,
                      QStringLiteral("Crédito"), cab, Qt::AlignRight);
    columnHeader.line(0, 5.7, ColTransferencias::fim, 5.7);

    detail.name = QStringLiteral("QRBand1");
    // The optional history line starts at 9 and ends at 13, inside the 14; without it, the second
    // line ends at 8.5 of 9.5.
    detail.height = historico ? 14 : 9.5;
    // The account text gets 110 - 16 - 1 = 93, which leaves a gap of 1 before the fonte column.
    const double largura = ColTransferencias::fonte - ColTransferencias::conta - 1;
    detail.field(ColTransferencias::controle, 0, 16, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    // Evaluated for the row being printed, not when the report is built. Both parts are trimmed so
    // that padding from the database does not push the account number away from the description.
    detail.expression(
        ColTransferencias::conta, 0, largura, 4,
        [this] {
            return QStringLiteral("Receita: ") + row().text(QStringLiteral("DESCRICAO_RECEITA")).trimmed() +
                   QStringLiteral(" - ") + row().text(QStringLiteral("CONTA_RECEITA")).trimmed();
        },
        f);
    detail.field(ColTransferencias::data, 0, 18, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
    detail.field(ColTransferencias::debito, 0, 22, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight)
        .named(QStringLiteral("lbDebito"));
    detail.field(ColTransferencias::controle, 4.5, 16, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    detail.expression(
        ColTransferencias::conta, 4.5, largura, 4,
        [this] {
            return QStringLiteral("Despesa: ") + row().text(QStringLiteral("DESCRICAO_DESPESA")).trimmed() +
                   QStringLiteral(" - ") + row().text(QStringLiteral("CONTA_DESPESA")).trimmed();
        },
        f);
    // The source is printed on the giving account's line only.
    detail.field(ColTransferencias::fonte, 4.5, 14, 4, QStringLiteral("TPPAGO"), {}, f);
    detail
        .field(ColTransferencias::credito, 4.5, ColTransferencias::fim - ColTransferencias::credito, 4,
               QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight)
        .named(QStringLiteral("lbCredito"));
    if (historico)
        detail.expression(
            ColTransferencias::conta, 9, ColTransferencias::fim - ColTransferencias::conta, 4,
            [this] { return QStringLiteral("Histórico: ") + row().text(QStringLiteral("HISTORICO")); }, f);
    // Each transfer counts once on both sides, so the two totals stay equal: transfers of 100.00
    // and 50.00 give 150.00 under Débito and under Crédito.
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR"));
        debito_ += v;
        credito_ += v;
    };
    // Passes the fields themselves, not their present value, which is still zero.
    resumo(*this, debito_, credito_);
}

// Clears what an earlier run added up. The summary refers to these fields, so they are assigned in
// place.
void TQrEmi_TransferenciaValores::reportStart()
{
    debito_ = credito_ = {};
}

// One line per row of the comparison, with the amount on one side only. The side, the label and
// the account code depend on several columns together, so those elements start empty and are
// filled by beforePrint.
TQrEmi_TransferenciaConcedidaRecebida::TQrEmi_TransferenciaConcedidaRecebida(bool historico)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrEmi_TransferenciaConcedidaRecebida");
    const Font cab = sans(7, true);
    const Font f = sans(7);
    columnHeader.height = 6;
    columnHeader.line(0, 0.2, ColTransferencias::fim, 0.2);
    columnHeader.text(ColTransferencias::controle, 1, 16, 4, QStringLiteral("Controle"), cab);
    columnHeader.text(ColTransferencias::conta, 1, 14, 4, QStringLiteral("Conta"), cab);
    columnHeader.text(ColTransferencias::conta + 14, 1, 90, 4, QStringLiteral("Conta da Movimentação"), cab);
    columnHeader.text(ColTransferencias::data, 1, 18, 4, QStringLiteral("Data"), cab);
    columnHeader.text(ColTransferencias::debito, 1, 22, 4, QStringLiteral("Débito"), cab, Qt::AlignRight);
    columnHeader.text(ColTransferencias::credito, 1, ColTransferencias::fim - ColTransferencias::credito, 4,
                      QStringLiteral("Crédito"), cab, Qt::AlignRight);
    columnHeader.line(0, 5.7, ColTransferencias::fim, 5.7);

    detail.name = QStringLiteral("QRBand1");
    detail.height = historico ? 9 : 4.5;
    detail.field(ColTransferencias::controle, 0, 16, 4, QStringLiteral("CONTROLE"), QStringLiteral("000000"), f);
    Element* codConta = &detail.text(ColTransferencias::conta, 0, 14, 4, {}, f).named(QStringLiteral("lbCodConta"));
    // Starts at 30 and is 124 - 16 - 15 = 93 wide, ending at 123, just before the date.
    Element* conta =
        &detail
             .text(ColTransferencias::conta + 14, 0, ColTransferencias::data - ColTransferencias::conta - 15, 4, {}, f)
             .named(QStringLiteral("lbConta"));
    detail.field(ColTransferencias::data, 0, 18, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
    Element* debito =
        &detail.text(ColTransferencias::debito, 0, 22, 4, {}, f, Qt::AlignRight).named(QStringLiteral("lbDebito"));
    Element* credito = &detail
                            .text(ColTransferencias::credito, 0, ColTransferencias::fim - ColTransferencias::credito, 4,
                                  {}, f, Qt::AlignRight)
                            .named(QStringLiteral("lbCredito"));
    if (historico)
        detail.expression(
            ColTransferencias::conta, 4.5, ColTransferencias::fim - ColTransferencias::conta, 4,
            [this] { return QStringLiteral("Histórico: ") + row().text(QStringLiteral("HISTORICO")); }, f);
    // Decides the side of the row, writes its texts and adds the amount to that side's total.
    // Unlike the general listing, the two totals may therefore differ, and their difference shows
    // what was granted or received without its counterpart.
    detail.beforePrint = [this, codConta, conta, debito, credito](Band&) {
        const Row& r = row();
        const QString pcasp = r.text(QStringLiteral("CONTABIL_PCASP")).trimmed();
        // The query lets through only codes beginning with 3 or 4, so whatever does not begin with
        // 3 is a received transfer.
        const bool concedida = pcasp.startsWith(QLatin1Char('3'));
        // A TPLANCAMENTO other than 1 is treated as a reversal and gets "Estorno" in the text.
        const bool entrada = r.integer(QStringLiteral("TPLANCAMENTO")) == 1;
        // Granted: debit when entered; received: credit when entered; reversals the other side.
        const bool noDebito = concedida == entrada;
        // Traced for the four cases: class 3 with TPLANCAMENTO 1 compares true with true and goes
        // to debit; class 3 reversed goes to credit; class 4 with 1 goes to credit; class 4
        // reversed compares false with false and goes to debit.
        const QString tipo = concedida ? QStringLiteral("Transf. Concedida: ") : QStringLiteral("Transf. Recebida: ");
        conta->text = pcasp + (entrada ? QStringLiteral(" - ") : QStringLiteral(" - Estorno ")) + tipo +
                      r.text(QStringLiteral("DESCRICAO")).trimmed();
        // A debit line shows the receiving account's code and a credit line the giving one's, the
        // same sides as in the general listing.
        codConta->text = r.text(noDebito ? QStringLiteral("CHAVE") : QStringLiteral("CODCONTA"));
        const Currency v = r.currency(QStringLiteral("VALOR"));
        // The unused side is set to an empty text on each row, which removes the amount left there
        // by the row before.
        debito->text = noDebito ? v.format(report::kMascaraMoeda) : QString();
        credito->text = noDebito ? QString() : v.format(report::kMascaraMoeda);
        (noDebito ? debito_ : credito_) += v;
    };
    resumo(*this, debito_, credito_);
}

// As in the other report, a second run would otherwise start from the totals of the first.
void TQrEmi_TransferenciaConcedidaRecebida::reportStart()
{
    debito_ = credito_ = {};
}

} // namespace tavrin
