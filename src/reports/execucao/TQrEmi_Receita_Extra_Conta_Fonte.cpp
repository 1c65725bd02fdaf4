/*
 * Lists extra-budget receipts in three nested groups, bank account, extra-budget account and
 * fonte, and totals the two inner ones. The selection becomes a statement whose sort follows the
 * groups, and the rows read are printed by the report class. Amounts are added to the fonte's sums
 * in the detail band, printed in the fonte's footer and then passed up to the extra-budget
 * account. The bank account has a header but no total.
 */
#include "reports/execucao/TQrEmi_Receita_Extra_Conta_Fonte.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "treasury/ClassificacaoMovimento.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

using namespace report;

namespace {

// The sort must follow the groups, CODCONTA, CHAVE and TPPAGO. CONTA comes first so that accounts
// print by their number, and CODCONTA next so that two accounts with the same number do not mix
// their rows. EXTRAORC is tested in the join and not in the where, which keeps a receipt whose
// CHAVE is not an extra-budget account, with a null description.
const QString kSqlReceitasExtraFonte = QStringLiteral(R"(
select p.DESCRICAO BANCO_DESCRICAO, p.CONTA, k.DESCRICAO EXTRA_DESCRICAO, f.DESCR FONTE_DESCR,
       (select first 1 n.NOME from TBFORNEC n where n.CPFCNPJ = c.FORNECEDOR) NOME,
       c.CODIGO, c.CHAVE, c.CODCONTA, c.OE, c.DATAMOV, c.VALOR, c.RETENCAO, c.TPPAGO, c.TPLANCAMENTO, c.FORNECEDOR,
       c.DC, c.NEMP, c.NEMP_RP, c.ANO_RP
  from TBCAIXA c
  join TBPCONTAS p on p.CODIGO = c.CODCONTA
  left join TBPCONTAS k on k.CODIGO = c.CHAVE and k.EXTRAORC = 1
  left join TBFONTE f on f.CODIGO = c.TPPAGO and f.VERSAO = :versao
 where c.DATAMOV between :inicio and :fim and c.RD = 1 and c.OE = 2 %1
 order by p.CONTA, c.CODCONTA, c.CHAVE, c.TPPAGO, c.DATAMOV, c.CODIGO)");

// Left edges of the columns. Crédito ends at 166 and Débito, from 168, ends at 190.
struct ColReceitaExtraFonte {
    static constexpr double controle = 0, credor = 14, empenho = 80, rp = 96, ret = 116, data = 124, credito = 144,
                            debito = 168, largura = 22;
};

} // namespace

ConsultaRelatorio sqlConsultaReceitaExtraContaFonte(const SelecaoReceitaExtraContaFonte& s)
{
    const FiltroExecucao& f = s.filtro;
    db::Params p{{QStringLiteral("versao"), s.versaoFonte.toInt()},
                 {QStringLiteral("inicio"), f.inicio},
                 {QStringLiteral("fim"), f.fim}};
    // The condition is pasted straight after "c.OE = 2", so it has to be empty or start with its
    // own "and". condicaoEscopo also receives the parameter list, hence the call before the list
    // is returned with the statement. Both columns it is given are the bank account, so filter 01
    // works on CODCONTA here.
    const QString cond =
        condicaoEscopo(f, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA"), QStringLiteral("c.CODCONTA")), p);
    return {kSqlReceitasExtraFonte.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaReceitaExtraContaFonte(db::Database& banco,
                                                                const SelecaoReceitaExtraContaFonte& s)
{
    const ConsultaRelatorio c = sqlConsultaReceitaExtraContaFonte(s);
    return queryRows(banco, c.sql, c.params);
}

TQrEmi_Receita_Extra_Conta_Fonte::TQrEmi_Receita_Extra_Conta_Fonte() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrEmi_Receita_Extra_Conta_Fonte");
    const Font cab = sans(6.5, true);
    const Font f = sans(6.5);
    const double largura = page.contentWidth();

    Band& h = columnHeader;
    h.height = 10;
    h.text(ColReceitaExtraFonte::controle, 5, 14, 4, QStringLiteral("Controle"), cab);
    h.text(ColReceitaExtraFonte::credor, 5, 64, 4, QStringLiteral("Credor/Origem da Receita"), cab);
    h.text(ColReceitaExtraFonte::empenho, 5, 16, 4, QStringLiteral("Empenho"), cab);
    h.text(ColReceitaExtraFonte::rp, 5, 18, 4, QStringLiteral("R. P."), cab);
    h.text(ColReceitaExtraFonte::ret, 5, 8, 4, QStringLiteral("Ret."), cab);
    h.text(ColReceitaExtraFonte::data, 5, 18, 4, QStringLiteral("Data"), cab);
    h.text(ColReceitaExtraFonte::credito, 1, ColReceitaExtraFonte::largura, 4, QStringLiteral("Crédito"), cab,
           Qt::AlignRight);
    h.text(ColReceitaExtraFonte::credito, 5, ColReceitaExtraFonte::largura, 4, QStringLiteral("(arrecadado)"), cab,
           Qt::AlignRight);
    h.text(ColReceitaExtraFonte::debito, 1, ColReceitaExtraFonte::largura, 4, QStringLiteral("Débito"), cab,
           Qt::AlignRight);
    h.text(ColReceitaExtraFonte::debito, 5, ColReceitaExtraFonte::largura, 4, QStringLiteral("(pago)"), cab,
           Qt::AlignRight);
    h.line(0, 9.5, largura, 9.5);

    // Each bank account by its code: two accounts may share a number.
    Group& banco = addGroup(QStringLiteral("CODCONTA"));
    banco.header.name = QStringLiteral("QRGroup1");
    banco.header.height = 6;
    banco.header.field(0, 1, 30, 4, QStringLiteral("CONTA"), {}, sans(8, true));
    banco.header.field(32, 1, 14, 4, QStringLiteral("CODCONTA"), QStringLiteral("00000"), sans(8, true));
    banco.header.field(48, 1, largura - 48, 4, QStringLiteral("BANCO_DESCRICAO"), {}, sans(8, true));

    // Takes pointers to the sums and not their values: this runs in the constructor, when the sums
    // are still zero, and the callback reads them when the footer prints. The two footers share
    // it, each with its own pair of members.
    auto totais = [&](Band& b, const QString& rotulo, Currency* credito, Currency* debito) {
        b.height = 6;
        b.line(ColReceitaExtraFonte::credito, 0.5, largura, 0.5);
        b.text(ColReceitaExtraFonte::rp, 1, 46, 4, rotulo, cab);
        Element* c =
            &b.text(ColReceitaExtraFonte::credito, 1, ColReceitaExtraFonte::largura, 4, {}, cab, Qt::AlignRight);
        Element* d =
            &b.text(ColReceitaExtraFonte::debito, 1, ColReceitaExtraFonte::largura, 4, {}, cab, Qt::AlignRight);
        b.beforePrint = [credito, debito, c, d](Band&) {
            c->text = credito->format(report::kMascaraMoeda);
            d->text = debito->format(report::kMascaraMoeda);
        };
    };

    Group& extra = addGroup(QStringLiteral("CHAVE"));
    extra.header.name = QStringLiteral("QRGroup2");
    extra.header.height = 5;
    extra.header.text(4, 0.5, 12, 4, QStringLiteral("Extra:"), cab);
    extra.header.field(16, 0.5, 14, 4, QStringLiteral("CHAVE"), QStringLiteral("00000"), cab);
    // An account outside the extra-budget chart prints no description.
    extra.header.field(32, 0.5, largura - 32, 4, QStringLiteral("EXTRA_DESCRICAO"), {}, cab);
    // Each extra-budget account totals its own receipts.
    extra.header.beforePrint = [this](Band&) { extraDebito_ = extraCredito_ = {}; };
    extra.footer.name = QStringLiteral("QRBand2");
    totais(extra.footer, QStringLiteral("Total Extraorçamentário R$"), &extraCredito_, &extraDebito_);

    Group& fonte = addGroup(QStringLiteral("TPPAGO"));
    fonte.header.name = QStringLiteral("QRGroup3");
    fonte.header.height = 5;
    fonte.header.text(8, 0.5, 12, 4, QStringLiteral("Fonte:"), cab);
    fonte.header.field(20, 0.5, 10, 4, QStringLiteral("TPPAGO"), {}, cab);
    fonte.header.field(32, 0.5, largura - 32, 4, QStringLiteral("FONTE_DESCR"), {}, cab);
    // The fonte's sums restart at each header; by then the footer of the previous fonte has passed
    // its own up to the account.
    fonte.header.beforePrint = [this](Band&) { fonteDebito_ = fonteCredito_ = {}; };
    fonte.footer.name = QStringLiteral("QRBand4");
    totais(fonte.footer, QStringLiteral("Total da Fonte R$"), &fonteCredito_, &fonteDebito_);
    // Done in afterPrint because totais has already set this footer's beforePrint, and assigning
    // that again would lose the printed total. Two fontes with credits of 150 and 50 leave 200 for
    // the extra-budget account's footer, which prints after them.
    fonte.footer.afterPrint = [this](Band&) {
        extraDebito_ += fonteDebito_;
        extraCredito_ += fonteCredito_;
    };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    d.field(ColReceitaExtraFonte::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    // A creditor missing from the registry prints no name.
    d.field(ColReceitaExtraFonte::credor, 0, 64, 4, QStringLiteral("NOME"), {}, f);
    d.field(ColReceitaExtraFonte::empenho, 0, 16, 4, QStringLiteral("NEMP"), {}, f);
    // Left blank and filled per row, since the text joins two columns and a plain field shows one.
    Element* rp = &d.text(ColReceitaExtraFonte::rp, 0, 18, 4, {}, f);
    d.field(ColReceitaExtraFonte::ret, 0, 8, 4, QStringLiteral("RETENCAO"), {}, f);
    d.field(ColReceitaExtraFonte::data, 0, 18, 4, QStringLiteral("DATAMOV"), {}, f);
    Element* cred = &d.text(ColReceitaExtraFonte::credito, 0, ColReceitaExtraFonte::largura, 4, {}, f, Qt::AlignRight)
                         .named(QStringLiteral("lbVLCredito"));
    Element* deb = &d.text(ColReceitaExtraFonte::debito, 0, ColReceitaExtraFonte::largura, 4, {}, f, Qt::AlignRight)
                        .named(QStringLiteral("lbVLDebito"));
    // Fills the row's texts and adds its amount to the fonte's sums in the same step, so the
    // totals rest on the same classification as the column chosen for printing.
    d.beforePrint = [this, rp, cred, deb](Band&) {
        const Row& r = row();
        // A NEMP_RP of 45 with ANO_RP 2020 prints as "45/2020". The null test keeps a lone "/"
        // from printing on receipts without one.
        rp->text = r.isNull(QStringLiteral("NEMP_RP"))
                       ? QString()
                       : r.text(QStringLiteral("NEMP_RP")) + QLatin1Char('/') + r.text(QStringLiteral("ANO_RP"));
        // The elements keep their text from row to row, and only one of them is written below.
        cred->text.clear();
        deb->text.clear();
        // Received (DC "+") under Crédito, anything else under Débito.
        const LancamentoRazao l = classificarMovimento(movimentoDaLinha(r), 0, VisaoRazao::Extra);
        (l.debito ? deb : cred)->text = l.valor.format(report::kMascaraMoeda);
        (l.debito ? fonteDebito_ : fonteCredito_) += l.valor;
    };
}

// The group headers restart the sums as well; clearing them here makes a second print of the same
// object independent of how the first one ended.
void TQrEmi_Receita_Extra_Conta_Fonte::reportStart()
{
    fonteDebito_ = fonteCredito_ = extraDebito_ = extraCredito_ = {};
}

} // namespace tavrin
