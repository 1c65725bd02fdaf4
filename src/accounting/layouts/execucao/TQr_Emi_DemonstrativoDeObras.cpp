#include "reports/TQr_Emi_DemonstrativoDeObras.h"

#include "report/DbRowSources.h"
#include "reports/execucao/SomasEmpenho.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlObras = QStringLiteral(R"(
select e.NUMEROOBRA, e.NEMP, e.DATA, e.FORNECEDOR, f.NOME, o.DESCRICAO, o.LOCALIZACAO, o.DTINICIO, o.VLEMPANT,
       o.VLPAGANT, e.VALOR - s.VL_ANULADO VL_EMPENHADO, s.VL_LIQUIDADO, s.VL_PAGO,
       coalesce((select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) from TBCAIXA c
                  where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)
                    and c.MMAA = :corteCompetencia), 0) VL_PAGO_MES
  from %1 s
  join TBEMPENHO e on e.NEMP = s.NEMP
  left join TBOBRA o on o.NUMERO = e.NUMEROOBRA
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where 1 = 1 %2
 order by e.NUMEROOBRA, e.NEMP)");

const QString kMoeda = QStringLiteral("#,##0.00");

} // namespace

ConsultaRelatorio sqlDemonstrativoDeObras(const QString& competencia, const std::optional<QString>& obra,
                                          EscopoImpressao escopo, int grupoTrabalho)
{
    db::Params p;
    QString semente = QStringLiteral("OBRA = 'S' and MMAA <= :corteCompetencia");
    if (obra) {
        semente += QStringLiteral(" and NUMEROOBRA = %1").arg(TextoLivre(QStringLiteral("obra")));
        p.push_back({QStringLiteral("obra"), *obra});
    }
    const QString somas = somasExecucao({QStringLiteral("TBEMPENHO"), QStringLiteral("NEMP"), semente},
                                        {std::nullopt, competencia}, true, p);
    // The grouped sums hold every commitment with movements: the works' are kept here.
    QString cond = QStringLiteral(" and e.OBRA = 'S' and e.MMAA <= :corteCompetencia");
    if (obra)
        cond += QStringLiteral(" and e.NUMEROOBRA = %1").arg(TextoLivre(QStringLiteral("obra")));
    cond += condicaoEscopo(escopo, grupoTrabalho,
                           ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    return {kSqlObras.arg(somas, cond), p};
}

std::shared_ptr<MemoryRowSource> consultaDemonstrativoDeObras(db::Database& banco, const QString& competencia,
                                                              const std::optional<QString>& obra,
                                                              EscopoImpressao escopo, int grupoTrabalho)
{
    const ConsultaRelatorio c = sqlDemonstrativoDeObras(competencia, obra, escopo, grupoTrabalho);
    return queryRows(banco, c.sql, c.params);
}

TQr_Emi_DemonstrativoDeObras::TQr_Emi_DemonstrativoDeObras()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_DemonstrativoDeObras");
    montarCabecalhoColunas();
    montarGrupoObra();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_DemonstrativoDeObras::reportStart()
{
    obra_ = geral_ = {};
}

void TQr_Emi_DemonstrativoDeObras::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(7, true);
    const auto x = [](int i) { return Col::valores + i * Col::largura; };
    h.text(Col::credor, 5, 90, 4, QStringLiteral("Credor"), f);
    h.text(Col::empenho, 5, 20, 4, QStringLiteral("Empenho"), f);
    h.text(Col::data, 5, 18, 4, QStringLiteral("Data"), f);
    h.text(x(0), 0.5, 2 * Col::largura, 4, QStringLiteral("No Exercício"), f, Qt::AlignHCenter);
    h.text(x(0), 5, Col::largura, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight);
    h.text(x(1), 5, Col::largura, 4, QStringLiteral("Liquidado"), f, Qt::AlignRight);
    h.text(x(2), 0.5, 2 * Col::largura, 4, QStringLiteral("Pago"), f, Qt::AlignHCenter);
    h.text(x(2), 5, Col::largura, 4, QStringLiteral("No Mês"), f, Qt::AlignRight);
    h.text(x(3), 5, Col::largura, 4, QStringLiteral("Até o Mês"), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQr_Emi_DemonstrativoDeObras::montarGrupoObra()
{
    const Font b = sans(7, true);
    const Font f = sans(7);
    Group& g = addGroup(QStringLiteral("NUMEROOBRA"));
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    h.height = 14;
    h.text(0, 1, 14, 4, QStringLiteral("Obra:"), b);
    h.field(14, 1, 20, 4, QStringLiteral("NUMEROOBRA"), {}, b);
    h.field(34, 1, 230, 4, QStringLiteral("DESCRICAO"), {}, f);
    h.text(0, 5, 22, 4, QStringLiteral("Localização:"), b);
    h.field(22, 5, 150, 4, QStringLiteral("LOCALIZACAO"), {}, f);
    h.text(175, 5, 25, 4, QStringLiteral("Data de Início:"), b);
    h.field(200, 5, 20, 4, QStringLiteral("DTINICIO"), {}, f);
    h.text(0, 9, 70, 4, QStringLiteral("Empenhado em Exercícios Anteriores R$:"), b);
    h.field(70, 9, 30, 4, QStringLiteral("VLEMPANT"), kMoeda, f, Qt::AlignRight);
    h.text(110, 9, 60, 4, QStringLiteral("Pago em Exercícios Anteriores R$:"), b);
    h.field(170, 9, 30, 4, QStringLiteral("VLPAGANT"), kMoeda, f, Qt::AlignRight);
    h.beforePrint = [this](Band&) { obra_ = {}; };

    Band& ft = g.footer;
    ft.name = QStringLiteral("QRBand1");
    ft.height = 7;
    ft.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    ft.text(Col::empenho, 1, 38, 4, QStringLiteral("Total da Obra R$"), b, Qt::AlignRight);
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[i] = &ft.text(Col::valores + i * Col::largura, 1, Col::largura, 4, {}, b, Qt::AlignRight);
    ft.beforePrint = [this, el](Band&) {
        for (int i = 0; i < 4; ++i) {
            el[i]->text = obra_[i].format(kMoeda);
            geral_[i] += obra_[i];
        }
    };
}

void TQr_Emi_DemonstrativoDeObras::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    d.field(Col::credor, 0, 90, 4, QStringLiteral("NOME"), {}, f);
    d.field(Col::empenho, 0, 20, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 18, 4, QStringLiteral("DATA"), {}, f);
    const char* colunas[] = {"VL_EMPENHADO", "VL_LIQUIDADO", "VL_PAGO_MES", "VL_PAGO"};
    for (int i = 0; i < 4; ++i)
        d.field(Col::valores + i * Col::largura, 0, Col::largura, 4, QLatin1String(colunas[i]), kMoeda, f,
                Qt::AlignRight);
    d.beforePrint = [this](Band&) {
        const char* c[] = {"VL_EMPENHADO", "VL_LIQUIDADO", "VL_PAGO_MES", "VL_PAGO"};
        for (int i = 0; i < 4; ++i)
            obra_[i] += row().currency(QLatin1String(c[i]));
    };
}

void TQr_Emi_DemonstrativoDeObras::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    const Font b = sans(7, true);
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::empenho, 1.5, 38, 4, QStringLiteral("Total Geral R$"), b, Qt::AlignRight);
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[i] = &s.text(Col::valores + i * Col::largura, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, el](Band&) {
        for (int i = 0; i < 4; ++i)
            el[i]->text = geral_[i].format(kMoeda);
        impresso_ = geral_;
    };
}

} // namespace tavrin
