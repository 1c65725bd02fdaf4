/*
 * Builds the account ledger: one SQL template, adapted to the view, supplies the rows, and one
 * layout prints them with a running balance. The constructor only places the bands and installs
 * callbacks; the amounts are worked out while the report prints. iniciarConta loads the opening
 * balance and clears the totals, the detail callback adds one movement at a time, and the closing
 * band reads what has accumulated. Printing order therefore matters: an account must be started
 * before its first row and closed before the next one starts. The same column positions serve
 * headings, rows and totals.
 */
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// The ledger's account with its name and bank account number, the movement's
// columns and the creditor's name (blank when no creditor has its number).
const QString kSqlExtrato = QStringLiteral(R"(
select p.CODIGO as CONTA_RAZAO, p.DESCRICAO as DESCRICAO_CONTA, p.CONTA as CONTA_CORRENTE,
       c.CODIGO, c.RD, c.OE, c.DC, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.CODCONTA, c.CHAVE, c.VALOR, c.VL_EMP,
       c.NEMP, c.NEMP_RP, c.CHEQUE, c.DOC_DEBAUT, c.DOC, c.DATAMOV, c.HISTORICO, c.FORNECEDOR,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) as NOME_CREDOR
  from TBPCONTAS p
  join TBCAIXA c on %1
 where p.CODIGO in (%2) and c.DATAMOV between :inicio and :fim %3
 order by p.CODIGO, %4)");

// Left edges of the columns, with fim as the right edge of the page area; widths are taken as
// differences, such as 190 - 166 = 24 for the balance. In the extra-budget ledger the document
// moves from 62 to 52, so that the commitment fits from 72 to 86, where the date begins.
struct ColExtratoConta {
    static constexpr double controle = 0, credor = 14, doc = 62, data = 86, cheque = 103, debito = 122, credito = 144,
                            saldo = 166, fim = 190;
    // The extra-budget ledger makes room for the commitment.
    static constexpr double credorExtra = 14, docExtra = 52, empenho = 72;
};

const QString kMoeda = QStringLiteral("#,##0.00");

QString moeda(Currency v)
{
    return v.format(kMoeda);
}

} // namespace

// Fills the SQL template and collects its parameters together, so that each marker in the text has
// its value. The view chooses how a movement is tied to the account, which movements are kept and
// their order; the account code always sorts first, as the grouped ledger needs.
ConsultaRazao sqlConsultaExtratoConta(const SelecaoExtratoConta& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    QStringList marcadores;
    // One marker per account: two accounts give ":conta0, :conta1", each bound to its own code.
    for (int i = 0; i < s.contas.size(); ++i) {
        marcadores << QStringLiteral(":conta%1").arg(i);
        p.emplace_back(QStringLiteral("conta%1").arg(i), s.contas[i]);
    }
    // An empty "in ()" is not valid SQL, while "in (null)" is valid and matches nothing, so an
    // empty selection gives an empty ledger.
    if (marcadores.isEmpty())
        marcadores << QStringLiteral("null");
    QString juncao, condicao, ordem;
    switch (s.visao) {
    case VisaoRazao::Liquido:
        // A movement may name the account on either side. If it joins two selected accounts, it
        // comes back once under each of them, told apart by CONTA_RAZAO.
        juncao = QStringLiteral("(c.CODCONTA = p.CODIGO or c.CHAVE = p.CODIGO)");
        condicao = QStringLiteral("and c.RD not in (0, 4) and c.RETENCAO = 'N'");
        ordem = QStringLiteral("c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT, c.CODIGO");
        break;
    case VisaoRazao::Orcamentario:
        juncao = QStringLiteral("(c.CODCONTA = p.CODIGO or c.CHAVE = p.CODIGO)");
        // Unlike the net view, this one does not filter on RETENCAO, so retention rows stay in.
        condicao = QStringLiteral("and c.RD not in (0, 4)");
        ordem = QStringLiteral("c.DATAMOV, c.CODIGO, c.RD desc");
        break;
    case VisaoRazao::Extra:
        juncao = QStringLiteral("c.CHAVE = p.CODIGO");
        // The scope condition is appended as it is, so it must bring its own leading space and
        // "and". Its parameters have to be added with it.
        condicao = QStringLiteral("and c.RD in (1, 2) and c.OE = 2") + s.condicaoEscopo;
        p.insert(p.end(), s.parametrosEscopo.begin(), s.parametrosEscopo.end());
        ordem = QStringLiteral("c.DATAMOV, c.CODIGO");
        break;
    }
    // The four-argument arg replaces the markers in one pass, so a percent sign inside an inserted
    // piece is not taken for another marker.
    return {kSqlExtrato.arg(juncao, marcadores.join(QStringLiteral(", ")), condicao, ordem), p};
}

std::shared_ptr<MemoryRowSource> consultaExtratoConta(db::Database& banco, const SelecaoExtratoConta& s)
{
    const ConsultaRazao c = sqlConsultaExtratoConta(s);
    return queryRows(banco, c.sql, c.params);
}

std::shared_ptr<const RowSource> cursorExtratoConta(db::Database& banco, const SelecaoExtratoConta& s)
{
    const ConsultaRazao c = sqlConsultaExtratoConta(s);
    return std::make_shared<CursorRowSource>(banco, c.sql, c.params);
}

MovimentoCaixa movimentoDaLinha(const Row& r)
{
    MovimentoCaixa m;
    m.rd = int(r.integer(QStringLiteral("RD")));
    m.oe = int(r.integer(QStringLiteral("OE")));
    m.tpLancamento = int(r.integer(QStringLiteral("TPLANCAMENTO")));
    m.tipoLanRec = int(r.integer(QStringLiteral("TIPO_LAN_REC")));
    m.codConta = int(r.integer(QStringLiteral("CODCONTA")));
    m.chave = int(r.integer(QStringLiteral("CHAVE")));
    m.dcMais = r.text(QStringLiteral("DC")).trimmed() == QLatin1String("+");
    m.valor = r.currency(QStringLiteral("VALOR"));
    m.vlEmp = r.currency(QStringLiteral("VL_EMP"));
    // Null and blank both count as having no number here.
    m.temNempRp = !r.isNull(QStringLiteral("NEMP_RP")) && !r.text(QStringLiteral("NEMP_RP")).trimmed().isEmpty();
    return m;
}

// The sign decides the text, with the balance being paid minus withheld: from zero, 120 paid and
// 100 withheld leave 20, paid in excess; 80 paid leaves -20, still to be passed on. A zero balance
// takes the first text.
QString observacaoExtra(Currency saldoFinal)
{
    return saldoFinal >= Currency()
               ? QStringLiteral("*OBS.: Saldo correspondente ao valor pago a maior que o valor retido.")
               : QStringLiteral("*OBS.: Saldo correspondente ao valor a repassar (valor retido e não pago).");
}

// The balance is stored under key 0 instead of an account code; that works because an ungrouped
// ledger reads the first entry whatever its key.
TQrEmi_ExtratoConta::TQrEmi_ExtratoConta(const QString& titulo, const QString& linhaConta, Currency saldoAnterior,
                                         bool comHistorico, bool assinaturas)
    : TQrEmi_ExtratoConta(VisaoRazao::Liquido, false, titulo, linhaConta, {{0, saldoAnterior}}, comHistorico,
                          assinaturas)
{}

TQrEmi_ExtratoConta::TQrEmi_ExtratoConta(VisaoRazao visao, bool grupo, const QString& titulo, const QString& linhaConta,
                                         Saldos saldos, bool comHistorico, bool assinaturas)
    : FramedReport(grupo ? HeaderVariant::TitleOnly : HeaderVariant::Account),
      visao_(visao),
      grupo_(grupo),
      // The budget-value ledger prints no history.
      comHistorico_(comHistorico && visao != VisaoRazao::Orcamentario),
      saldos_(std::move(saldos))
{
    documentName = QStringLiteral("TQrEmi_ExtratoConta");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.linhaConta = linhaConta;
    // A grouped ledger repeats headings and closing for each account, so they go in the group's
    // header and footer. A single ledger puts the same content in the column header and the
    // summary.
    if (grupo_) {
        Group& g = addGroup(QStringLiteral("CONTA_RAZAO"));
        g.startNewPage = true;
        g.repeatHeader = true;
        g.restartPageNumber = true;
        g.header.name = QStringLiteral("QRGroup1");
        const Font n = sans(8, true);
        Element* codigo = &g.header.text(0, 0.5, 40, 4, {}, n);
        Element* descricao = &g.header.text(40, 0.5, 110, 4, {}, n);
        Element* cc = &g.header.text(150, 0.5, 40, 4, {}, n);
        montarCabecalhoColunas(g.header, 5.5);
        // The callback keeps this and pointers to the three texts, so the report must not be
        // copied or moved once built.
        g.header.beforePrint = [this, codigo, descricao, cc](Band&) {
            const Row& r = row();
            const int conta = int(r.integer(QStringLiteral("CONTA_RAZAO")));
            // The header is also repeated on an account's later pages. Starting the account only
            // when the code changes keeps those repeats from clearing the totals halfway.
            if (conta != conta_)
                iniciarConta(conta);
            codigo->text = QStringLiteral("Código: ") + r.text(QStringLiteral("CONTA_RAZAO"));
            descricao->text = QStringLiteral("Descrição: ") + r.text(QStringLiteral("DESCRICAO_CONTA")).trimmed();
            cc->text = QStringLiteral("C/C: ") + r.text(QStringLiteral("CONTA_CORRENTE")).trimmed();
        };
        g.footer.name = QStringLiteral("QRBand1");
        montarFechamento(g.footer, assinaturas);
    } else {
        montarCabecalhoColunas(columnHeader, 0);
        montarFechamento(summary, assinaturas);
    }
    montarDetalhe();
}

void TQrEmi_ExtratoConta::reportStart()
{
    // No account is current yet, so the first group header or row starts its own. A single ledger
    // has no such change of account to wait for and is started here.
    conta_ = -1;
    if (!grupo_)
        iniciarConta(0);
}

// Opens an account: the running balance starts from the opening balance and both totals from zero.
void TQrEmi_ExtratoConta::iniciarConta(int conta)
{
    conta_ = conta;
    if (grupo_) {
        const auto s = saldos_.find(conta);
        // An account missing from the map starts from zero; find is used so that the lookup
        // doesn't insert an entry.
        anterior_ = s == saldos_.end() ? Currency() : s->second;
    } else {
        anterior_ = saldos_.empty() ? Currency() : saldos_.begin()->second;
    }
    debitos_ = creditos_ = {};
    saldo_ = anterior_;
}

// The y shifts the whole block down: 0 in the column header, 5.5 in a group header, whose account
// line ends at 4.5. The band height follows, 18.5 in the second case.
void TQrEmi_ExtratoConta::montarCabecalhoColunas(Band& b, double y)
{
    const Font f = sans(7, true);
    const bool extra = visao_ == VisaoRazao::Extra;
    b.height = y + 13;
    b.line(0, y + 0.2, ColExtratoConta::fim, y + 0.2);
    b.text(ColExtratoConta::controle, y + 2, 14, 4, QStringLiteral("Controle"), f);
    b.text(extra ? ColExtratoConta::credorExtra : ColExtratoConta::credor, y + 2, 40, 4,
           QStringLiteral("Credor/Origem da Receita"), f);
    b.text(extra ? ColExtratoConta::docExtra : ColExtratoConta::doc, y + 2, 20, 4, QStringLiteral("Doc."), f);
    if (extra)
        b.text(ColExtratoConta::empenho, y + 2, 14, 4, QStringLiteral("Empenho"), f);
    b.text(ColExtratoConta::data, y + 2, 17, 4, QStringLiteral("Data"), f);
    b.text(ColExtratoConta::cheque, y + 0.5, 19, 3.5, QStringLiteral("Cheque/"), f);
    b.text(ColExtratoConta::cheque, y + 3.5, 19, 3.5, QStringLiteral("Doc."), f);
    // In this view the first amount column holds credits and the second debits. The detail and
    // closing bands make the same swap, so the three must change together.
    if (extra) {
        b.text(ColExtratoConta::debito, y + 0.5, 22, 3.5, QStringLiteral("Crédito"), f, Qt::AlignRight);
        b.text(ColExtratoConta::debito, y + 3.5, 22, 3.5, QStringLiteral("(arrecadado)"), f, Qt::AlignRight);
        b.text(ColExtratoConta::credito, y + 0.5, 22, 3.5, QStringLiteral("Débito"), f, Qt::AlignRight);
        b.text(ColExtratoConta::credito, y + 3.5, 22, 3.5, QStringLiteral("(pago)"), f, Qt::AlignRight);
    } else {
        b.text(ColExtratoConta::debito, y + 2, 22, 4,
               visao_ == VisaoRazao::Orcamentario ? QStringLiteral("Debito") : QStringLiteral("Débito"), f,
               Qt::AlignRight);
        b.text(ColExtratoConta::credito, y + 2, 22, 4, QStringLiteral("Crédito"), f, Qt::AlignRight);
    }
    b.text(ColExtratoConta::saldo, y + 2, ColExtratoConta::fim - ColExtratoConta::saldo, 4, QStringLiteral("Saldo"), f,
           Qt::AlignRight);
    b.line(0, y + 7.2, ColExtratoConta::fim, y + 7.2);
    b.text(ColExtratoConta::debito, y + 8, ColExtratoConta::saldo - ColExtratoConta::debito, 4,
           QStringLiteral("Saldo Anterior - R$"), f, Qt::AlignRight);
    // Read through a callback because the opening balance isn't known while the layout is built,
    // and changes with the account in a grouped ledger.
    b.expression(
         ColExtratoConta::saldo, y + 8, ColExtratoConta::fim - ColExtratoConta::saldo, 4,
         [this] { return moeda(anterior_); }, f, Qt::AlignRight)
        .named(QStringLiteral("lbSaldoAnterior"));
}

void TQrEmi_ExtratoConta::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    const Font f = sans(7);
    const bool extra = visao_ == VisaoRazao::Extra;
    // With history the row holds three lines, the last from 8.5 to 12.5.
    d.height = comHistorico_ ? 12.5 : 4.5;
    d.field(ColExtratoConta::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    const double xCredor = extra ? ColExtratoConta::credorExtra : ColExtratoConta::credor;
    const double xDoc = extra ? ColExtratoConta::docExtra : ColExtratoConta::doc;
    // Each width stops one unit short of the next column: the name gets 62 - 14 - 1 = 47, or 52 -
    // 14 - 1 = 37 beside the commitment column.
    d.field(xCredor, 0, xDoc - xCredor - 1, 4, QStringLiteral("NOME_CREDOR"), {}, f);
    d.field(xDoc, 0, (extra ? ColExtratoConta::empenho : ColExtratoConta::data) - xDoc - 1, 4, QStringLiteral("DOC"),
            {}, f);
    if (extra)
        d.field(ColExtratoConta::empenho, 0, 14, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(ColExtratoConta::data, 0, 17, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
    d.expression(
        ColExtratoConta::cheque, 0, 19, 4,
        [this] {
            return chequeOuDocumento(row().text(QStringLiteral("CHEQUE")), row().text(QStringLiteral("DOC_DEBAUT")),
                                     visao_);
        },
        f);
    Element* debito =
        &d.text(ColExtratoConta::debito, 0, 22, 4, {}, f, Qt::AlignRight).named(QStringLiteral("lbDebito"));
    Element* credito =
        &d.text(ColExtratoConta::credito, 0, 22, 4, {}, f, Qt::AlignRight).named(QStringLiteral("lbCredito"));
    Element* saldo =
        &d.text(ColExtratoConta::saldo, 0, ColExtratoConta::fim - ColExtratoConta::saldo, 4, {}, f, Qt::AlignRight)
             .named(QStringLiteral("lbSaldo"));
    if (comHistorico_) {
        d.text(xCredor, 4.5, 60, 4, QStringLiteral("Histórico do Lançamento:"), sans(7, true));
        d.field(xCredor, 8.5, ColExtratoConta::fim - xCredor, 4, QStringLiteral("HISTORICO"), {}, f);
    }
    // Accumulates as it prints, so it must run once per row and in row order. From an opening
    // balance of 100, a debit of 50 shows 150 and a credit of 30 then shows 120.
    d.beforePrint = [this, debito, credito, saldo](Band&) {
        const int conta = int(row().integer(QStringLiteral("CONTA_RAZAO")));
        if (grupo_ && conta != conta_)
            iniciarConta(conta);
        // The ledger's account is passed along with the movement, since the same movement can
        // appear under either of its two accounts.
        const LancamentoRazao l = classificarMovimento(movimentoDaLinha(row()), conta, visao_);
        (l.debito ? debitos_ : creditos_) += l.valor;
        saldo_ += l.efeitoSaldo();
        // The extra-budget ledger shows its credits (withheld) in the first amount column.
        const bool primeira = visao_ == VisaoRazao::Extra ? !l.debito : l.debito;
        // One column gets the amount and the other is cleared, because these elements are reused
        // and would otherwise keep the previous row's text.
        debito->text = primeira ? moeda(l.valor) : QString();
        credito->text = primeira ? QString() : moeda(l.valor);
        saldo->text = moeda(saldo_);
    };
}

// Prints the totals gathered by the detail rows. In a grouped ledger this must happen before the
// next account starts, as iniciarConta clears them.
void TQrEmi_ExtratoConta::montarFechamento(Band& b, bool assinaturas)
{
    const Font n = sans(7.5, true);
    const bool extra = visao_ == VisaoRazao::Extra;
    b.height = 7;
    b.line(0, 0.3, ColExtratoConta::fim, 0.3);
    b.text(ColExtratoConta::data, 1.5, ColExtratoConta::debito - ColExtratoConta::data - 24, 4,
           QStringLiteral("Saldo Anterior R$"), n, Qt::AlignRight);
    // The opening amount spans 98 to 121, ending just before the debit total at 122.
    b.expression(
        ColExtratoConta::debito - 24, 1.5, 23, 4, [this] { return moeda(anterior_); }, n, Qt::AlignRight);
    // The lambda copies extra because it runs long after this function has returned; a reference
    // to the local would be dangling by then.
    b.expression(
         ColExtratoConta::debito, 1.5, 22, 4, [this, extra] { return moeda(extra ? creditos_ : debitos_); }, n,
         Qt::AlignRight)
        .named(QStringLiteral("lbTotalDebito"));
    b.expression(
         ColExtratoConta::credito, 1.5, 22, 4, [this, extra] { return moeda(extra ? debitos_ : creditos_); }, n,
         Qt::AlignRight)
        .named(QStringLiteral("lbTotalCredito"));
    b.expression(
         ColExtratoConta::saldo, 1.5, ColExtratoConta::fim - ColExtratoConta::saldo, 4,
         [this] { return moeda(saldo_); }, n, Qt::AlignRight)
        .named(QStringLiteral("lbSaldoFinal"));
    double y = 7;
    // The observation pushes what follows down from 7 to 13, so the caption lands at 15 instead of
    // 9 and the band grows to 21 instead of 15.
    if (extra) {
        b.expression(
             0, y, ColExtratoConta::fim, 4, [this] { return observacaoExtra(saldo_); }, sans(7.5, true))
            .named(QStringLiteral("lbOBS"));
        y += 6;
        b.height = y;
    }
    if (assinaturas) {
        frame.addSignatureBlock(b, y + 2);
    } else {
        b.text(0, y + 2, ColExtratoConta::fim, 5, QStringLiteral("CONCILIAÇÃO DE SALDO BANCÁRIO"), sans(9, true),
               Qt::AlignHCenter);
        b.height = y + 8;
    }
}

} // namespace tavrin
