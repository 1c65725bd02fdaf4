#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// The period's sum and the year-to-date sum of each key in one pass. A
// payment counts whatever version its fonte is registered in: the source is
// named by the session's version, or by the latest one that has the code,
// and a code kept in several versions is still counted once.
const QString kSqlConsolidado = QStringLiteral(R"(
select e.ORGAO, o.DESCR, c.TPPAGO,
       (select first 1 f.DESCR from TBFONTE f where f.CODIGO = c.TPPAGO
         order by case when f.VERSAO = :versaoFonte then 0 else 1 end, f.VERSAO desc) DESCR_1,
       c.CODCONTA, p.DESCRICAO, e.NDESP, nd.DESCR DESCR_2,
       c.TPLANCAMENTO, sum(case when c.DATAMOV >= :inicio then c.VL_EMP else 0 end) SOMA_PERIODO,
       sum(c.VL_EMP) SOMA
  from TBEMPENHO e
  join TBCAIXA c on c.NEMP = e.NEMP
  join TBNDESP nd on nd.CODIGO = e.NDESP
  join TBORGAO o on o.CODIGO = e.ORGAO
  join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.DATAMOV <= :fim and c.RD = 2 and c.OE = 1 %1
 group by e.ORGAO, o.DESCR, c.TPPAGO, c.CODCONTA, p.DESCRICAO, e.NDESP, nd.DESCR, c.TPLANCAMENTO
 order by e.ORGAO, c.TPPAGO, c.CODCONTA, e.NDESP, c.TPLANCAMENTO)");

enum { Orgao, Fonte, Conta, Geral };

} // namespace

ConsultaRelatorio sqlConsultaConsolidadoOrgaoFonte(const SelecaoConsolidadoOrgaoFonte& s)
{
    bool ok = false;
    const int versao = s.versaoFonte.toInt(&ok);
    db::Params p{{QStringLiteral("inicio"), s.inicio},
                 {QStringLiteral("fim"), s.fim},
                 {QStringLiteral("versaoFonte"), ok ? versao : -1}};
    QString cond;
    if (s.orgao) {
        cond += QStringLiteral(" and e.ORGAO = :orgao");
        p.push_back({QStringLiteral("orgao"), *s.orgao});
    }
    // The scope holds both the commitment (its number block, or its órgão not
    // incorporated) and the paying account (its work group).
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho,
                           ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    return {kSqlConsolidado.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaConsolidadoOrgaoFonte(db::Database& banco,
                                                               const SelecaoConsolidadoOrgaoFonte& s)
{
    const ConsultaRelatorio c = sqlConsultaConsolidadoOrgaoFonte(s);
    return queryRows(banco, c.sql, c.params);
}

TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp(bool agruparPorConta)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp");
    montarCabecalhoColunas();
    montarNivel(Orgao, QStringLiteral("ORGAO"));
    montarNivel(Fonte, QStringLiteral("TPPAGO"));
    if (agruparPorConta)
        montarNivel(Conta, QStringLiteral("CODCONTA"));
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::reportStart()
{
    totais_ = {};
}

std::array<Element*, 4> TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 4> e{};
    for (int i = 0; i < 4; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

void TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("QRBand4");
    h.height = 10;
    const Font f = sans(6.5, true);
    h.text(Col::ndesp, 5, 19, 4, QStringLiteral("Nat. da Despsa"), f);
    h.text(Col::descricao, 5, 60, 4, QStringLiteral("Descrição"), f);
    h.text(Col::valores, 0.5, 2 * Col::largura, 4, QStringLiteral("DESPESA NO MÊS - R$"), f, Qt::AlignHCenter);
    h.text(Col::valores + 2 * Col::largura, 0.5, 2 * Col::largura, 4, QStringLiteral("DESPESA ATÉ O MÊS - R$"), f,
           Qt::AlignHCenter);
    for (int i = 0; i < 4; ++i)
        h.text(Col::valores + i * Col::largura, 5, Col::largura, 4,
               i % 2 == 0 ? QStringLiteral("PAGA") : QStringLiteral("ESTORNADA"), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::montarNivel(int nivel, const QString& coluna)
{
    const Font b = sans(7, true);
    Group& g = addGroup(coluna);
    const char* cabecalhos[] = {"QRGroup1", "QRGroup3", "QRGroup2"};
    const char* rodapes[] = {"QRBand3", "QRBand1", "QRBand5"};
    const char* descricoes[] = {"DESCR", "DESCR_1", "DESCRICAO"};
    g.header.name = QString::fromLatin1(cabecalhos[nivel]);
    g.header.height = 5;
    g.header.field(0, 0.5, 19, 4, coluna, nivel == Conta ? QStringLiteral("00000") : QString(), b);
    g.header.field(Col::descricao, 0.5, 150, 4, QString::fromLatin1(descricoes[nivel]), {}, b);
    g.header.beforePrint = [this, nivel](Band&) { totais_[nivel] = {}; };
    Band& f = g.footer;
    f.name = QString::fromLatin1(rodapes[nivel]);
    f.height = 6;
    f.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    Element* rotulo = &f.text(Col::descricao, 1, Col::valores - Col::descricao, 4, {}, b);
    if (nivel == Fonte)
        rotulo->named(QStringLiteral("QRLabel9"));
    const auto valores = valoresNaBanda(f, 1, b);
    f.beforePrint = [this, nivel, rotulo, valores, coluna](Band&) {
        const QString codigo = row().text(coluna).trimmed();
        if (nivel == Orgao)
            rotulo->text = QStringLiteral("Total do Órgão (") + codigo + QStringLiteral(") - R$");
        else if (nivel == Fonte)
            rotulo->text = QStringLiteral("Total da Fonte ( ") + codigo + QStringLiteral(") - R$");
        else
            rotulo->text = QStringLiteral("Total da Conta (") + formatValue(row()[coluna], QStringLiteral("00000")) +
                           QStringLiteral(") - R$");
        for (int i = 0; i < 4; ++i)
            valores[i]->text = totais_[nivel][i].format(report::kMascaraMoeda);
    };
}

void TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("QRBand2");
    d.height = 4.5;
    const Font f = sans(6.5);
    d.field(Col::ndesp, 0, 19, 4, QStringLiteral("NDESP"), {}, f);
    d.field(Col::descricao, 0, Col::valores - Col::descricao, 4, QStringLiteral("DESCR_2"), {}, f);
    const auto valores = valoresNaBanda(d, 0, f);
    d.beforePrint = [this, valores](Band&) {
        const Row& r = row();
        // A payment fills the paid columns, a reversal the reversed ones.
        const int base = r.integer(QStringLiteral("TPLANCAMENTO")) == 1 ? 0 : 1;
        const Currency periodo = r.currency(QStringLiteral("SOMA_PERIODO"));
        const Currency ate = r.currency(QStringLiteral("SOMA"));
        for (auto* e : valores)
            e->text.clear();
        valores[base]->text = periodo.format(report::kMascaraMoeda);
        valores[base + 2]->text = ate.format(report::kMascaraMoeda);
        for (Quatro& t : totais_) {
            t[base] += periodo;
            t[base + 2] += ate;
        }
    };
}

void TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, Col::valores - Col::descricao, 4, QStringLiteral("Total Geral R$"), sans(7, true));
    const auto valores = valoresNaBanda(s, 1.5, sans(7, true));
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, valores](Band&) {
        for (int i = 0; i < 4; ++i)
            valores[i]->text = totais_[Geral][i].format(report::kMascaraMoeda);
        impresso_ = totais_[Geral];
    };
}

} // namespace tavrin
