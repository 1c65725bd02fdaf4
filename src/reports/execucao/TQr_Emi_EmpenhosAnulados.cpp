#include "reports/execucao/TQr_Emi_EmpenhosAnulados.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "reports/execucao/SomasEmpenho.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlAnulados = QStringLiteral(R"(
select a.CODIGO, a.EMPENHO, a.ORGAO, a.DATA, a.VALOR, a.MOTIVO, o.DESCR, e.NEMP, e.ACAO, e.NDESP, e.FONTE,
       e.VALOR VL_EMPENHO, f.NOME, %1
  from %2 s
  join TBESTORNOEMP a on a.EMPENHO = s.NEMP
  left join TBORGAO o on o.CODIGO = a.ORGAO
  left join TBEMPENHO e on e.NEMP = a.EMPENHO
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where a.DATA between :inicio and :fim %3
 order by a.ORGAO, a.DATA, a.EMPENHO)");

enum { kTotalEmpenhado, kTotalAnulado, kTotalPago };

} // namespace

ConsultaRelatorio sqlConsultaEmpenhosAnulados(const SelecaoEmpenhosAnulados& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    // Only the payments matter here; the annulled sum is not read.
    const QString somas = somasExecucao(
        {QStringLiteral("TBESTORNOEMP"), QStringLiteral("EMPENHO"), QStringLiteral("DATA between :inicio and :fim")},
        {std::nullopt, s.competencia}, false, p);
    const QString cond = condicaoEscopo(
        s.escopo, s.grupoTrabalho, ColunasEscopo::deEmpenho(QStringLiteral("a.EMPENHO"), QStringLiteral("a.ORGAO")), p);
    return {kSqlAnulados.arg(QStringLiteral("s.VL_PAGO"), somas, cond), p};
}

std::shared_ptr<MemoryRowSource> consultaEmpenhosAnulados(db::Database& banco, const SelecaoEmpenhosAnulados& s)
{
    const ConsultaRelatorio c = sqlConsultaEmpenhosAnulados(s);
    return queryRows(banco, c.sql, c.params);
}

TQr_Emi_EmpenhosAnulados::TQr_Emi_EmpenhosAnulados(bool historico)
    : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_EmpenhosAnulados");
    montarCabecalhoColunas();
    montarGrupo();
    montarDetalhe(historico);
    montarResumo();
}

void TQr_Emi_EmpenhosAnulados::reportStart()
{
    orgao_ = {};
    geral_ = {};
    empenhosOrgao_.clear();
}

std::array<Element*, 5> TQr_Emi_EmpenhosAnulados::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 5> e{};
    for (int i = 0; i < 5; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

// Committed, annulled, committed − annulled, paid, committed − annulled − paid.
void TQr_Emi_EmpenhosAnulados::escrever(const std::array<Element*, 5>& alvo, const Totais& t)
{
    alvo[0]->text = t[kTotalEmpenhado].format(report::kMascaraMoeda);
    alvo[1]->text = t[kTotalAnulado].format(report::kMascaraMoeda);
    alvo[2]->text = (t[kTotalEmpenhado] - t[kTotalAnulado]).format(report::kMascaraMoeda);
    alvo[3]->text = t[kTotalPago].format(report::kMascaraMoeda);
    alvo[4]->text = (t[kTotalEmpenhado] - t[kTotalAnulado] - t[kTotalPago]).format(report::kMascaraMoeda);
}

void TQr_Emi_EmpenhosAnulados::montarCabecalhoColunas()
{
    const double w = page.contentWidth();
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 11;
    const Font f = sans(7, true);
    h.text(Col::nae, 0.5, 30, 4, QStringLiteral("Números:"), f, Qt::AlignHCenter);
    h.text(Col::nae, 5, 13, 4, QStringLiteral("NAE"), f);
    h.text(Col::ne, 5, 15, 4, QStringLiteral("NE"), f);
    h.text(Col::data, 0.5, 18, 4, QStringLiteral("Data da"), f);
    h.text(Col::data, 5, 18, 4, QStringLiteral("Anulação"), f);
    h.text(Col::funcional, 0.5, 40, 4, QStringLiteral("Funcional"), f);
    h.text(Col::funcional, 5, 40, 4, QStringLiteral("Proj.Ndesp.Font"), f);
    h.text(Col::favorecido, 5, 60, 4, QStringLiteral("Favorecido"), f);
    h.text(Col::valores, 0.5, w - Col::valores, 4, QStringLiteral("Valor R$"), f, Qt::AlignHCenter);
    const char* titulos[] = {"Empenhado", "Anulado", "Saldo do Empenho", "Pagamento", "A Pagar"};
    for (int i = 0; i < 5; ++i)
        h.text(Col::valores + i * Col::largura, 5, Col::largura, 4, QString::fromUtf8(titulos[i]), f, Qt::AlignRight);
    h.line(0, 10.5, w, 10.5);
}

void TQr_Emi_EmpenhosAnulados::montarGrupo()
{
    Group& g = addGroup(QStringLiteral("ORGAO"));
    g.header.name = QStringLiteral("QRGroup2");
    g.header.height = 5;
    Element* linha = &g.header.text(0, 0.5, 200, 4, {}, sans(8, true)).named(QStringLiteral("QRLabel35"));
    g.header.beforePrint = [this, linha](Band&) {
        // An órgão missing from its table prints its code alone.
        linha->text = QStringLiteral("  ") + row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                      row().text(QStringLiteral("DESCR")).trimmed();
    };
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand1");
    f.height = 6;
    f.text(Col::favorecido, 1, Col::valores - Col::favorecido - 2, 4, QStringLiteral("Total do Orgão - R$"),
           sans(7, true), Qt::AlignRight);
    orgaoEl_ = valoresNaBanda(f, 1, sans(7, true));
    f.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    f.beforePrint = [this](Band&) {
        for (int i = 0; i < 3; ++i)
            geral_[i] += orgao_[i];
        escrever(orgaoEl_, orgao_);
    };
    f.afterPrint = [this](Band&) {
        orgao_ = {};
        empenhosOrgao_.clear();
    };
}

void TQr_Emi_EmpenhosAnulados::montarDetalhe(bool historico)
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 9 : 4.5;
    const Font f = sans(7);
    d.field(Col::nae, 0, 13, 4, QStringLiteral("CODIGO"), {}, f);
    d.field(Col::ne, 0, 15, 4, QStringLiteral("EMPENHO"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 18, 4, QStringLiteral("DATA"), {}, f);
    Element* funcional = &d.text(Col::funcional, 0, 40, 4, {}, f).named(QStringLiteral("lbFuncional"));
    Element* favorecido = &d.text(Col::favorecido, 0, 63, 4, {}, f).named(QStringLiteral("lbFavorecido"));
    d.field(Col::valores, 0, Col::largura, 4, QStringLiteral("VL_EMPENHO"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::valores + Col::largura, 0, Col::largura, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f,
            Qt::AlignRight);
    Element* saldo = &d.text(Col::valores + 2 * Col::largura, 0, Col::largura, 4, {}, f, Qt::AlignRight)
                          .named(QStringLiteral("lbvlTotal"));
    Element* pago = &d.text(Col::valores + 3 * Col::largura, 0, Col::largura, 4, {}, f, Qt::AlignRight)
                         .named(QStringLiteral("lbVLPagamento"));
    Element* aPagar = &d.text(Col::valores + 4 * Col::largura, 0, Col::largura, 4, {}, f, Qt::AlignRight)
                           .named(QStringLiteral("lbVLAPagar"));
    if (historico) {
        d.text(Col::funcional, 4.5, 15, 4, QStringLiteral("Histórico:"), sans(7, true))
            .named(QStringLiteral("QRLabel41"));
        d.field(Col::funcional + 15, 4.5, page.contentWidth() - Col::funcional - 15, 4, QStringLiteral("MOTIVO"), {}, f)
            .named(QStringLiteral("QRDBText6"));
    }
    d.beforePrint = [this, funcional, favorecido, saldo, pago, aPagar](Band&) {
        const Row& r = row();
        // A commitment or creditor missing from its table prints blank.
        funcional->text = r.isNull(QStringLiteral("NEMP")) ? QString() : funcionalEmpenho(r);
        favorecido->text = r.text(QStringLiteral("NOME"));
        const Currency empenho = r.currency(QStringLiteral("VL_EMPENHO"));
        const Currency anulado = r.currency(QStringLiteral("VALOR"));
        const Currency vlPago = r.currency(QStringLiteral("VL_PAGO"));
        saldo->text = (empenho - anulado).format(report::kMascaraMoeda);
        pago->text = vlPago.format(report::kMascaraMoeda);
        aPagar->text = (empenho - anulado - vlPago).format(report::kMascaraMoeda);
        orgao_[kTotalAnulado] += anulado;
        // A commitment annulled twice in the group counts its value and payments once.
        const std::int64_t nemp = r.integer(QStringLiteral("EMPENHO"));
        if (!empenhosOrgao_.contains(nemp)) {
            empenhosOrgao_.insert(nemp);
            orgao_[kTotalEmpenhado] += empenho;
            orgao_[kTotalPago] += vlPago;
        }
    };
}

void TQr_Emi_EmpenhosAnulados::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::favorecido, 1.5, Col::valores - Col::favorecido - 2, 4, QStringLiteral("Total Geral"), sans(7, true),
           Qt::AlignRight);
    geralEl_ = valoresNaBanda(s, 1.5, sans(7, true));
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this](Band&) {
        escrever(geralEl_, geral_);
        impresso_ = geral_;
    };
}

} // namespace tavrin
