/*
 * Builds the extra-budget ledger by account and fonte: the query, the opening balances and the
 * printed layout. The managing units are turned into work groups, the groups into one statement,
 * and its rows give saldosExtraFonte the pairs whose balance has to be calculated. That map is
 * handed to the report's constructor, so rows and balances must come from the same selection.
 * While printing, the header callbacks start the sums, the detail callback adds to them, and each
 * fonte's footer passes its sums up to the account.
 */
#include "reports/execucao/TQrEmi_RecDesp_Extra_Fonte.h"

#include "db/Query.h"
#include "report/DbRowSources.h"
#include "report/Report.h"
#include "shell/ConsultasSaldo.h"
#include "shell/ListaCodigos.h"
#include "treasury/ClassificacaoMovimento.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

using namespace report;

namespace {

// Both halves of the union are made from this text, %1 being the join to the extra-budget account
// and %2 the row filter, so their columns cannot drift apart. The left join keeps movements whose
// fonte has no description in the chosen version. "first 1" keeps the name subquery to a single
// row when a CPFCNPJ is registered more than once.
const QString kColunasExtraFonte = QStringLiteral(R"(
select p.CODIGO EXTRA, p.DESCRICAO EXTRA_DESCRICAO, c.TPPAGO, f.DESCR FONTE_DESCR, c.CODIGO, c.CHAVE, c.CODCONTA,
       c.RD, c.OE, c.DATAMOV, c.VALOR, c.RETENCAO, c.TPLANCAMENTO, c.FORNECEDOR, c.DC,
       (select first 1 n.NOME from TBFORNEC n where n.CPFCNPJ = c.FORNECEDOR) NOME
  from TBCAIXA c
  join TBPCONTAS p on %1
  left join TBFONTE f on f.CODIGO = c.TPPAGO and f.VERSAO = :versao
 where p.EXTRAORC = 1 and %2)");

// Left edges of the columns. The amounts touch each other: Crédito takes 122 to 144, Débito 144 to
// 166 and Saldo 166 to 188, so a wider "largura" would make them overlap.
struct ColRecDespExtraFonte {
    static constexpr double controle = 0, credor = 14, conta = 80, ret = 96, data = 104, credito = 122, debito = 144,
                            saldo = 166, largura = 22;
};

} // namespace

// An empty list gives an empty string. Besides the uses named in the header, saldosExtraFonte
// passes this text to the balance calculation, so its quotes and blanks are not just a matter of
// display.
QString listaUGs(const QStringList& ugs)
{
    QString u;
    for (int i = 0; i < ugs.size(); ++i)
        u += (i == 0 ? QStringLiteral(" '") : QStringLiteral(", '")) + ugs[i] + QStringLiteral("' ");
    return u;
}

// "distinct" returns a group shared by several órgãos once, and órgãos without a group are left
// out. MarcadoresDaLista fills the parameters as it writes the placeholders, so it has to run
// before the bind.
QList<int> gruposDasUGs(db::Database& banco, const QStringList& ugs)
{
    db::Params p;
    const QString marcadores = MarcadoresDaLista(QStringLiteral("ug"), ugs, p);
    db::Query q(banco);
    q.setSql(QStringLiteral("select distinct GRUPO_CONT from TBORGAO where UND_GESTORA in (%1) and GRUPO_CONT is not "
                            "null")
                 .arg(marcadores));
    q.bind(p);
    q.open();
    QList<int> grupos;
    for (; !q.eof(); q.next())
        grupos << int(q.field(QStringLiteral("GRUPO_CONT")).asInteger());
    return grupos;
}

// The work groups are read first and bound as numbers: a nested "in (select
// ...)" over the órgãos was evaluated again for every movement.
ConsultaRelatorio sqlConsultaRecDespExtraFonte(const SelecaoRecDespExtraFonte& s, const QList<int>& grupos)
{
    const FiltroExecucao& f = s.filtro;
    db::Params p{{QStringLiteral("versao"), s.versaoFonte.toInt()},
                 {QStringLiteral("inicio"), f.inicio},
                 {QStringLiteral("fim"), f.fim}};
    QStringList marcadores;
    // One numbered placeholder per group: groups 3 and 7 give ":grupo0, :grupo1", bound to 3 and
    // 7. The same list serves both halves of the union.
    for (int i = 0; i < grupos.size(); ++i) {
        marcadores << QStringLiteral(":grupo%1").arg(i);
        p.push_back({QStringLiteral("grupo%1").arg(i), grupos[i]});
    }
    // Without groups the condition becomes "in (null)", which no row meets, so the report comes
    // out empty; "in ()" would be a syntax error.
    const QString lista = marcadores.isEmpty() ? QStringLiteral("null") : marcadores.join(QStringLiteral(", "));
    // The group is tested on the bank account, alias b, which the join of this half brings in. The
    // opening half has no such alias and no condition on the date.
    QString movimentos =
        QStringLiteral("c.DATAMOV between :inicio and :fim and c.OE = 2 and b.GRUPO_CONTA in (%1)").arg(lista);
    // The opening rows keep the work group in TPLANCAMENTO.
    QString abertura = QStringLiteral("c.RD = 0 and c.OE = 0 and c.TPLANCAMENTO in (%1)").arg(lista);
    const QString conta = f.conta.trimmed();
    if (!conta.isEmpty()) {
        bool numero = false;
        const int c = conta.toInt(&numero);
        // A filter that is not a number is bound as -1 instead of being dropped, so a typing
        // mistake does not widen the report to all the accounts.
        p.push_back({QStringLiteral("conta"), numero ? c : -1});
        movimentos += QStringLiteral(" and c.CHAVE = :conta");
        // An opening row may name the extra-budget account in CHAVE or in CODCONTA, so the filter
        // here is on the account joined, not on CHAVE as for the movements.
        abertura += QStringLiteral(" and p.CODIGO = :conta");
    }
    // The sort goes by position: 1 is EXTRA, 3 TPPAGO, 10 DATAMOV and 5 CODIGO. A column added
    // before these in kColunasExtraFonte shifts the numbers. The first two keys must stay the
    // report's group fields in the same order, or a group would break and start again in the
    // middle of its rows.
    const QString sql =
        kColunasExtraFonte.arg(QStringLiteral("p.CODIGO = c.CHAVE join TBPCONTAS b on b.CODIGO = c.CODCONTA"),
                               movimentos) +
        QStringLiteral(" union all ") +
        kColunasExtraFonte.arg(QStringLiteral("(p.CODIGO = c.CHAVE or p.CODIGO = c.CODCONTA)"), abertura) +
        QStringLiteral(" order by 1, 3, 10, 5");
    return {sql, p};
}

std::shared_ptr<MemoryRowSource> consultaRecDespExtraFonte(db::Database& banco, const SelecaoRecDespExtraFonte& s)
{
    const ConsultaRelatorio c = sqlConsultaRecDespExtraFonte(s, gruposDasUGs(banco, s.ugs));
    return queryRows(banco, c.sql, c.params);
}

// Run it on the rows already read and before the report is constructed. Opening rows count here
// too, so a fonte without movements in the period still gets its balance.
SaldosExtraFonte saldosExtraFonte(const RowSource& linhas, const SelecaoRecDespExtraFonte& s)
{
    SaldosExtraFonte saldos;
    const int extra = linhas.columnIndex(QStringLiteral("EXTRA"));
    const int fonte = linhas.columnIndex(QStringLiteral("TPPAGO"));
    const QString data = s.filtro.inicio.toString(QStringLiteral("MM/dd/yyyy"));
    const QString ugs = listaUGs(s.ugs);
    for (int i = 0; i < linhas.rowCount(); ++i) {
        const std::pair<int, QString> chave{int(linhas.value(i, extra).asInteger()), linhas.value(i, fonte).asString()};
        // The rows repeat the pair for each movement; the calculation runs once per pair.
        if (saldos.count(chave))
            continue;
        // The fonte is quoted in the same form as a one-item listaUGs. The sign is inverted on
        // storing: a calculated balance of -100 is kept and printed as 100, and the report's
        // arithmetic relies on that sign.
        saldos[chave] = -CalcularSaldoExtraPorFonte(chave.first, data,
                                                    QStringLiteral(" '") + chave.second + QStringLiteral("' "), ugs);
    }
    return saldos;
}

TQrEmi_RecDesp_Extra_Fonte::TQrEmi_RecDesp_Extra_Fonte(SaldosExtraFonte saldos)
    : FramedReport(HeaderVariant::Subtitle), saldos_(std::move(saldos))
{
    documentName = QStringLiteral("TQrEmi_RecDesp_Extra_Fonte");
    const Font cab = sans(6.5, true);
    const Font f = sans(6.5);
    const double largura = page.contentWidth();

    Band& h = columnHeader;
    h.height = 10;
    h.text(ColRecDespExtraFonte::controle, 5, 14, 4, QStringLiteral("Controle"), cab);
    h.text(ColRecDespExtraFonte::credor, 5, 64, 4, QStringLiteral("Credor/Origem da Receita"), cab);
    h.text(ColRecDespExtraFonte::conta, 1, 16, 4, QStringLiteral("Cod. Reduz."), cab);
    h.text(ColRecDespExtraFonte::conta, 5, 16, 4, QStringLiteral("Conta Banc."), cab);
    h.text(ColRecDespExtraFonte::ret, 5, 8, 4, QStringLiteral("Ret."), cab);
    h.text(ColRecDespExtraFonte::data, 5, 18, 4, QStringLiteral("Data"), cab);
    h.text(ColRecDespExtraFonte::credito, 1, ColRecDespExtraFonte::largura, 4, QStringLiteral("Crédito"), cab,
           Qt::AlignRight);
    h.text(ColRecDespExtraFonte::credito, 5, ColRecDespExtraFonte::largura, 4, QStringLiteral("(arrecadado)"), cab,
           Qt::AlignRight);
    h.text(ColRecDespExtraFonte::debito, 1, ColRecDespExtraFonte::largura, 4, QStringLiteral("Débito"), cab,
           Qt::AlignRight);
    h.text(ColRecDespExtraFonte::debito, 5, ColRecDespExtraFonte::largura, 4, QStringLiteral("(pago)"), cab,
           Qt::AlignRight);
    h.text(ColRecDespExtraFonte::saldo, 5, ColRecDespExtraFonte::largura, 4, QStringLiteral("Saldo"), cab,
           Qt::AlignRight);
    h.line(0, 9.5, largura, 9.5);

    // A footer line: caption, opening, credit, debit and final.
    auto totais = [&](Band& b, const QString& rotulo, std::array<Element*, 4>& el) {
        b.height = 6;
        b.line(ColRecDespExtraFonte::credito - 22, 0.5, largura, 0.5);
        b.text(ColRecDespExtraFonte::controle, 1, 60, 4, rotulo, cab);
        // The four elements are created blank and their pointers kept, so that the footer
        // callbacks can fill in the text at print time. The opening amount takes the 22 units to
        // the left of Crédito.
        el[0] =
            &b.text(ColRecDespExtraFonte::credito - 22, 1, ColRecDespExtraFonte::largura, 4, {}, cab, Qt::AlignRight);
        el[1] = &b.text(ColRecDespExtraFonte::credito, 1, ColRecDespExtraFonte::largura, 4, {}, cab, Qt::AlignRight);
        el[2] = &b.text(ColRecDespExtraFonte::debito, 1, ColRecDespExtraFonte::largura, 4, {}, cab, Qt::AlignRight);
        el[3] = &b.text(ColRecDespExtraFonte::saldo, 1, ColRecDespExtraFonte::largura, 4, {}, cab, Qt::AlignRight);
    };

    Group& conta = addGroup(QStringLiteral("EXTRA"));
    conta.header.name = QStringLiteral("QRGroup1");
    conta.header.height = 6;
    conta.header.field(0, 1, 14, 4, QStringLiteral("EXTRA"), QStringLiteral("00000"), sans(8, true));
    conta.header.field(16, 1, largura - 16, 4, QStringLiteral("EXTRA_DESCRICAO"), {}, sans(8, true));
    // The account's sums restart here, before the header of its first fonte adds an opening
    // balance to them.
    conta.header.beforePrint = [this](Band&) { contaInicial_ = contaDebito_ = contaCredito_ = {}; };
    std::array<Element*, 4> ex{};
    conta.footer.name = QStringLiteral("QRBand1");
    totais(conta.footer, QStringLiteral("Total Extraorçamentário R$"), ex);
    // The final balance is opening less credit plus debit: 1000 opening, 300 credit and 120 debit
    // give 820. The sums are complete by now because each fonte's footer has already added its
    // own.
    conta.footer.beforePrint = [this, ex](Band&) {
        ex[0]->text = contaInicial_.format(report::kMascaraMoeda);
        ex[1]->text = contaCredito_.format(report::kMascaraMoeda);
        ex[2]->text = contaDebito_.format(report::kMascaraMoeda);
        ex[3]->text = (contaInicial_ - contaCredito_ + contaDebito_).format(report::kMascaraMoeda);
    };

    Group& fonte = addGroup(QStringLiteral("TPPAGO"));
    fonte.header.name = QStringLiteral("QRGroup2");
    fonte.header.height = 5;
    fonte.header.field(4, 0.5, 10, 4, QStringLiteral("TPPAGO"), {}, cab);
    fonte.header.field(16, 0.5, 100, 4, QStringLiteral("FONTE_DESCR"), {}, cab);
    fonte.header.text(ColRecDespExtraFonte::credito - 4, 0.5, 30, 4, QStringLiteral("Saldo Anterior - R$"), cab);
    Element* inicial =
        &fonte.header.text(ColRecDespExtraFonte::saldo, 0.5, ColRecDespExtraFonte::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbSaldoInicial"));
    fonte.header.beforePrint = [this, inicial](Band&) {
        // The key must be built as in saldosExtraFonte, the account as int and the fonte as the
        // row's text. A pair that is not in the map opens at zero.
        const auto it =
            saldos_.find({int(row().integer(QStringLiteral("EXTRA"))), row().text(QStringLiteral("TPPAGO"))});
        inicial_ = it != saldos_.end() ? it->second : Currency();
        contaInicial_ += inicial_;
        debito_ = credito_ = {};
        saldo_ = inicial_;
        inicial->text = inicial_.format(report::kMascaraMoeda);
    };
    std::array<Element*, 4> ft{};
    fonte.footer.name = QStringLiteral("QRBand2");
    totais(fonte.footer, QStringLiteral("Saldo Anterior R$"), ft);
    // Besides printing, this callback adds the fonte's sums to the account's, so it has to run
    // exactly once per fonte; a second run would double them in the account's footer.
    fonte.footer.beforePrint = [this, ft](Band&) {
        ft[0]->text = inicial_.format(report::kMascaraMoeda);
        ft[1]->text = credito_.format(report::kMascaraMoeda);
        ft[2]->text = debito_.format(report::kMascaraMoeda);
        // Worked out again from the sums, not copied from saldo_. It matches the last running
        // balance as long as efeitoSaldo takes credits off and adds debits.
        ft[3]->text = (inicial_ - credito_ + debito_).format(report::kMascaraMoeda);
        contaDebito_ += debito_;
        contaCredito_ += credito_;
    };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.field(ColRecDespExtraFonte::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    // A creditor missing from the registry prints no name.
    d.field(ColRecDespExtraFonte::credor, 0, 64, 4, QStringLiteral("NOME"), {}, f);
    d.field(ColRecDespExtraFonte::conta, 0, 16, 4, QStringLiteral("CODCONTA"), QStringLiteral("00000"), f);
    d.field(ColRecDespExtraFonte::ret, 0, 8, 4, QStringLiteral("RETENCAO"), {}, f);
    d.field(ColRecDespExtraFonte::data, 0, 18, 4, QStringLiteral("DATAMOV"), {}, f);
    Element* cred = &d.text(ColRecDespExtraFonte::credito, 0, ColRecDespExtraFonte::largura, 4, {}, f, Qt::AlignRight)
                         .named(QStringLiteral("lbVLCredito"));
    Element* deb = &d.text(ColRecDespExtraFonte::debito, 0, ColRecDespExtraFonte::largura, 4, {}, f, Qt::AlignRight)
                        .named(QStringLiteral("lbVLDebito"));
    Element* saldo = &d.text(ColRecDespExtraFonte::saldo, 0, ColRecDespExtraFonte::largura, 4, {}, f, Qt::AlignRight)
                          .named(QStringLiteral("lbVLSaldo"));
    d.beforePrint = [this, cred, deb, saldo](Band& b) {
        const Row& r = row();
        // An opening row only brings its account and fonte in.
        if (r.integer(QStringLiteral("OE")) == 0) {
            // Returning here also keeps the row's VALOR out of the sums; the opening amount comes
            // from saldos_ and would otherwise count twice.
            b.height = 0;
            return;
        }
        // The same band serves all the rows, so the height has to be set back after an opening row
        // has zeroed it.
        b.height = 4.5;
        // One of the two columns is filled below; without the clearing, the other would still show
        // the amount of an earlier row.
        cred->text.clear();
        deb->text.clear();
        // Withheld (DC "+") under Crédito, lowering the balance; paid under Débito.
        const LancamentoRazao l = classificarMovimento(movimentoDaLinha(r), 0, VisaoRazao::Extra);
        (l.debito ? deb : cred)->text = l.valor.format(report::kMascaraMoeda);
        (l.debito ? debito_ : credito_) += l.valor;
        saldo_ += l.efeitoSaldo();
        saldo->text = saldo_.format(report::kMascaraMoeda);
    };

    summary.name = QStringLiteral("SummaryBand1");
    frame.addSignatureBlock(summary, 4);
}

// Clears what an earlier print left behind. saldos_ stays, since it is given once, to the
// constructor, and a new print needs it again.
void TQrEmi_RecDesp_Extra_Fonte::reportStart()
{
    inicial_ = debito_ = credito_ = saldo_ = {};
    contaInicial_ = contaDebito_ = contaCredito_ = {};
}

} // namespace tavrin
