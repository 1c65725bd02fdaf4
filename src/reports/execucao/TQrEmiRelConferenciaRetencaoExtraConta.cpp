#include "reports/execucao/TQrEmiRelConferenciaRetencaoExtraConta.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "treasury/ClassificacaoMovimento.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlConferenciaExtra = QStringLiteral(R"(
select c.CODIGO, c.CHAVE, c.CODCONTA, c.RD, c.OE, c.DC, c.TPLANCAMENTO, c.DATAMOV, c.VALOR, c.RETENCAO, c.CHEQUE,
       c.DOC_DEBAUT, c.HISTORICO, (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) NOME,
       k.DESCRICAO EXTRA_DESCRICAO
  from TBCAIXA c
  left join TBPCONTAS k on k.CODIGO = c.CHAVE and k.EXTRAORC <> 0
 where c.DATAMOV between :inicio and :fim and c.OE = 2 %1
 order by c.CHAVE, c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT, c.CODIGO)");

struct ColConferenciaRetencao {
    static constexpr double controle = 0, credor = 14, data = 72, ret = 90, rd = 96, oe = 104, cheque = 112,
                            debito = 130, credito = 154, largura = 22, conta = 178;
};

} // namespace

ConsultaRelatorio sqlConsultaConferenciaExtra(const SelecaoConferenciaExtra& s)
{
    const FiltroExecucao& f = s.filtro;
    db::Params p{{QStringLiteral("inicio"), f.inicio}, {QStringLiteral("fim"), f.fim}};
    QString cond;
    if (s.soRetencoes)
        cond += QStringLiteral(" and c.RETENCAO = 'S'");
    cond += condicaoEscopo(f, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA"), QStringLiteral("c.CODCONTA")), p);
    return {kSqlConferenciaExtra.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaConferenciaExtra(db::Database& banco, const SelecaoConferenciaExtra& s)
{
    const ConsultaRelatorio c = sqlConsultaConferenciaExtra(s);
    return queryRows(banco, c.sql, c.params);
}

TQrEmiRelConferenciaRetencaoExtraConta::TQrEmiRelConferenciaRetencaoExtraConta(bool historico)
    : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmiRelConferenciaRetencaoExtraConta");
    const Font cab = sans(6.5, true);
    const Font f = sans(6.5);
    const double largura = page.contentWidth();

    Band& h = columnHeader;
    h.height = 13;
    h.text(ColConferenciaRetencao::controle, 9, 14, 4, QStringLiteral("Controle"), cab);
    h.text(ColConferenciaRetencao::credor, 9, 56, 4, QStringLiteral("Credor/Origem da Receita"), cab);
    h.text(ColConferenciaRetencao::data, 9, 18, 4, QStringLiteral("Data"), cab);
    h.text(ColConferenciaRetencao::ret, 1, 5, 4, QStringLiteral("R"), cab);
    h.text(ColConferenciaRetencao::ret, 5, 5, 4, QStringLiteral("E"), cab);
    h.text(ColConferenciaRetencao::ret, 9, 5, 4, QStringLiteral("T"), cab);
    h.text(ColConferenciaRetencao::rd, 5, 8, 4, QStringLiteral("R=1"), cab);
    h.text(ColConferenciaRetencao::rd, 9, 8, 4, QStringLiteral("D=2"), cab);
    h.text(ColConferenciaRetencao::oe, 5, 8, 4, QStringLiteral("O=1"), cab);
    h.text(ColConferenciaRetencao::oe, 9, 8, 4, QStringLiteral("E=2"), cab);
    h.text(ColConferenciaRetencao::cheque, 5, 18, 4, QStringLiteral("Cheque/"), cab);
    h.text(ColConferenciaRetencao::cheque, 9, 18, 4, QStringLiteral("Documento"), cab);
    h.text(ColConferenciaRetencao::debito, 9, ColConferenciaRetencao::largura, 4, QStringLiteral("Débito"), cab,
           Qt::AlignRight);
    h.text(ColConferenciaRetencao::credito, 9, ColConferenciaRetencao::largura, 4, QStringLiteral("Crédito"), cab,
           Qt::AlignRight);
    h.text(ColConferenciaRetencao::conta, 5, 12, 4, QStringLiteral("Conta"), cab);
    h.text(ColConferenciaRetencao::conta, 9, 12, 4, QStringLiteral("Reduz."), cab);
    h.line(0, 12.5, largura, 12.5);

    Group& g = addGroup(QStringLiteral("CHAVE"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 6;
    g.header.text(0, 1, 40, 4, QStringLiteral("Conta Extra-Orçamentária:"), cab);
    g.header.field(38, 1, 14, 4, QStringLiteral("CHAVE"), QStringLiteral("00000"), cab);
    Element* descricao = &g.header.text(54, 1, largura - 54, 4, {}, cab).named(QStringLiteral("lbContaExtra"));
    g.header.beforePrint = [this, descricao](Band&) {
        const Row& r = row();
        descricao->text = r.isNull(QStringLiteral("EXTRA_DESCRICAO"))
                              ? kContaNaoExtra
                              : r.text(QStringLiteral("EXTRA_DESCRICAO")).trimmed();
        contaDebito_ = contaCredito_ = {};
    };
    g.footer.name = QStringLiteral("QRBand1");
    g.footer.height = 6;
    g.footer.line(ColConferenciaRetencao::debito, 0.5,
                  ColConferenciaRetencao::credito + ColConferenciaRetencao::largura, 0.5);
    g.footer.text(ColConferenciaRetencao::cheque - 20, 1, 38, 4, QStringLiteral("Total da Retenção  R$"), cab);
    Element* tDeb =
        &g.footer.text(ColConferenciaRetencao::debito, 1, ColConferenciaRetencao::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTDebito"));
    Element* tCred =
        &g.footer.text(ColConferenciaRetencao::credito, 1, ColConferenciaRetencao::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTCredito"));
    g.footer.beforePrint = [this, tDeb, tCred](Band&) {
        tDeb->text = contaDebito_.format(report::kMascaraMoeda);
        tCred->text = contaCredito_.format(report::kMascaraMoeda);
    };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 9 : 4.5;
    d.field(ColConferenciaRetencao::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    // A creditor missing from the registry prints no name.
    d.field(ColConferenciaRetencao::credor, 0, 56, 4, QStringLiteral("NOME"), {}, f);
    d.field(ColConferenciaRetencao::data, 0, 18, 4, QStringLiteral("DATAMOV"), {}, f);
    d.field(ColConferenciaRetencao::ret, 0, 5, 4, QStringLiteral("RETENCAO"), {}, f);
    d.field(ColConferenciaRetencao::rd, 0, 8, 4, QStringLiteral("RD"), {}, f);
    d.field(ColConferenciaRetencao::oe, 0, 8, 4, QStringLiteral("OE"), {}, f);
    Element* cheque = &d.text(ColConferenciaRetencao::cheque, 0, 18, 4, {}, f).named(QStringLiteral("lbCheque"));
    Element* deb = &d.text(ColConferenciaRetencao::debito, 0, ColConferenciaRetencao::largura, 4, {}, f, Qt::AlignRight)
                        .named(QStringLiteral("lbVLDebitoD"));
    Element* cred =
        &d.text(ColConferenciaRetencao::credito, 0, ColConferenciaRetencao::largura, 4, {}, f, Qt::AlignRight)
             .named(QStringLiteral("lbVLCreditoD"));
    Element* conta = &d.text(ColConferenciaRetencao::conta, 0, 12, 4, {}, f).named(QStringLiteral("lbConta"));
    if (historico) {
        d.text(ColConferenciaRetencao::controle, 4.5, 14, 4, QStringLiteral("Histórico:"), cab);
        d.field(ColConferenciaRetencao::credor, 4.5, largura - ColConferenciaRetencao::credor, 4,
                QStringLiteral("HISTORICO"), {}, f);
    }
    d.beforePrint = [this, cheque, deb, cred, conta](Band&) {
        const Row& r = row();
        const QString ch = r.text(QStringLiteral("CHEQUE")).trimmed();
        cheque->text = ch.isEmpty() ? r.text(QStringLiteral("DOC_DEBAUT")).trimmed() : ch;
        conta->text = formatValue(r[QStringLiteral("CODCONTA")], QStringLiteral("00000"));
        deb->text.clear();
        cred->text.clear();
        const Currency v = r.currency(QStringLiteral("VALOR"));
        const QString valor = v.format(report::kMascaraMoeda);
        if (r.integer(QStringLiteral("RD")) == 3) {
            deb->text = cred->text = valor;
            contaDebito_ += v;
            geralDebito_ += v;
            contaCredito_ += v;
            geralCredito_ += v;
            conta->text += QLatin1Char('/') + formatValue(r[QStringLiteral("CHAVE")], QStringLiteral("00000"));
            return;
        }
        // The extra-budget ledger's sides, this list's columns the other way round:
        // what was withheld (DC "+") under Débito, what was paid under Crédito.
        const LancamentoRazao l = classificarMovimento(movimentoDaLinha(r), 0, VisaoRazao::Extra);
        if (!l.debito) {
            deb->text = l.valor.format(report::kMascaraMoeda);
            contaDebito_ += l.valor;
            geralDebito_ += l.valor;
        } else {
            cred->text = l.valor.format(report::kMascaraMoeda);
            contaCredito_ += l.valor;
            geralCredito_ += l.valor;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(ColConferenciaRetencao::debito, 0.5, ColConferenciaRetencao::credito + ColConferenciaRetencao::largura,
                 0.5);
    summary.text(ColConferenciaRetencao::cheque - 20, 1, 38, 4, QStringLiteral("Total  R$"), cab);
    Element* gDeb =
        &summary.text(ColConferenciaRetencao::debito, 1, ColConferenciaRetencao::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTGDebito"));
    Element* gCred =
        &summary.text(ColConferenciaRetencao::credito, 1, ColConferenciaRetencao::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbVLTGCredito"));
    summary.beforePrint = [this, gDeb, gCred](Band&) {
        gDeb->text = geralDebito_.format(report::kMascaraMoeda);
        gCred->text = geralCredito_.format(report::kMascaraMoeda);
    };
    frame.addSignatureBlock(summary, 7);
}

void TQrEmiRelConferenciaRetencaoExtraConta::reportStart()
{
    contaDebito_ = contaCredito_ = geralDebito_ = geralCredito_ = {};
}

} // namespace tavrin
