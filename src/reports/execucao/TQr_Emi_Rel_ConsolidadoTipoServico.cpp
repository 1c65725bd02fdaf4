#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoServico.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// The commitments up to the competência with their annulments and their
// payments net of reversals (payment rows without a commitment left out),
// each with its month; months compared as MMAAAA text within the year.
// %1 the account scope of the payment rows, %2 the commitment scope.
const QString kSqlTipoServico = QStringLiteral(R"(
select e.TPSERVICO, t.DESCRICAO, e.ORGAO, o.DESCR,
       sum(m.EMP) EMP_ATE, sum(m.PAG) PAG_ATE,
       sum(case when m.MMAA = :competencia then m.EMP else 0 end) EMP_MES,
       sum(case when m.MMAA = :competencia then m.PAG else 0 end) PAG_MES
  from (select NEMP, MMAA, cast(VALOR as numeric(18, 2)) EMP, cast(0 as numeric(18, 2)) PAG
          from TBEMPENHO where MMAA <= :competencia
        union all select EMPENHO, MMAA, -VALOR, 0 from TBESTORNOEMP where MMAA <= :competencia
        union all select c.NEMP, c.MMAA, 0, case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end
          from TBCAIXA c
         where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2) and c.NEMP is not null
           and c.MMAA <= :competencia %1) m
  join TBEMPENHO e on e.NEMP = m.NEMP
  left join TBTPSERVICODESP t on t.CODIGO = e.TPSERVICO
  left join TBORGAO o on o.CODIGO = e.ORGAO
 where e.MMAA <= :competencia %2
 group by e.TPSERVICO, t.DESCRICAO, e.ORGAO, o.DESCR
 order by e.TPSERVICO, e.ORGAO)");

const char* const kFigurasTipoServico[] = {"EMP_ATE", "PAG_ATE", "EMP_MES", "PAG_MES", "RESTOS"};

} // namespace

ConsultaRelatorio sqlConsultaConsolidadoTipoServico(const SelecaoConsolidadoTipoServico& s)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    const QString conta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    const QString empenho = condicaoEscopo(
        s.escopo, s.grupoTrabalho, ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    return {kSqlTipoServico.arg(conta, empenho), p};
}

bool haTiposServico(db::Database& banco)
{
    return banco.value(QStringLiteral("select count(*) from TBTPSERVICODESP")).asInteger() > 0;
}

std::shared_ptr<MemoryRowSource> consultaConsolidadoTipoServico(db::Database& banco,
                                                                const SelecaoConsolidadoTipoServico& s)
{
    const ConsultaRelatorio c = sqlConsultaConsolidadoTipoServico(s);
    const auto somas = queryRows(banco, c.sql, c.params);
    QStringList colunas{QStringLiteral("TPSERVICO"), QStringLiteral("DESCRICAO"), QStringLiteral("ORGAO"),
                        QStringLiteral("DESCR")};
    for (const char* f : kFigurasTipoServico)
        colunas << QString::fromLatin1(f);
    for (const char* f : kFigurasTipoServico)
        colunas << QStringLiteral("T_") + QString::fromLatin1(f);
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    auto figuras = [&somas](int i) {
        TQr_Emi_Rel_ConsolidadoTipoServico::Cinco v{};
        for (int k = 0; k < 4; ++k)
            v[k] = somas->value(i, 4 + k).asCurrency();
        v[4] = v[0] - v[1];
        return v;
    };
    for (int i = 0; i < somas->rowCount();) {
        // The type's figures: the sum of its órgãos'.
        int fim = i;
        TQr_Emi_Rel_ConsolidadoTipoServico::Cinco tipo{};
        while (fim < somas->rowCount() && somas->value(fim, 0).asInteger() == somas->value(i, 0).asInteger()) {
            const auto v = figuras(fim);
            for (int k = 0; k < 5; ++k)
                tipo[k] += v[k];
            ++fim;
        }
        for (; i < fim; ++i) {
            std::vector<db::Value> r{somas->value(i, 0), somas->value(i, 1), somas->value(i, 2), somas->value(i, 3)};
            for (const Currency& c : figuras(i))
                r.push_back(c);
            for (const Currency& c : tipo)
                r.push_back(c);
            linhas->addRow(std::move(r));
        }
    }
    return linhas;
}

TQr_Emi_Rel_ConsolidadoTipoServico::TQr_Emi_Rel_ConsolidadoTipoServico() : FramedReport(HeaderVariant::Competencia)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConsolidadoTipoServico");
    montarCabecalhoColunas();
    montarGrupos();
    montarResumo();
}

void TQr_Emi_Rel_ConsolidadoTipoServico::reportStart()
{
    geral_ = {};
}

std::array<Element*, 5> TQr_Emi_Rel_ConsolidadoTipoServico::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 5> e{};
    for (int i = 0; i < 5; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

void TQr_Emi_Rel_ConsolidadoTipoServico::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 14;
    const Font f = sans(6.5, true);
    h.text(Col::codigo, 9, 70, 4, QStringLiteral("Tipo de Serviço/Órgão"), f);
    h.text(Col::valores, 0.5, 5 * Col::largura, 4, QStringLiteral("D E S P E S A S"), f, Qt::AlignHCenter);
    const char* cima[] = {"Empenhada", "Pago", "Empenhada", "Pago", "Restos a"};
    const char* baixo[] = {"Até o Mês", "Até o Mês", "No Mês", "No Mês", "Pagar"};
    for (int i = 0; i < 5; ++i) {
        h.text(Col::valores + i * Col::largura, 5, Col::largura, 4, QString::fromUtf8(cima[i]), f, Qt::AlignRight);
        h.text(Col::valores + i * Col::largura, 9, Col::largura, 4, QString::fromUtf8(baixo[i]), f, Qt::AlignRight);
    }
    h.line(0, 13.5, page.contentWidth(), 13.5);
}

void TQr_Emi_Rel_ConsolidadoTipoServico::montarGrupos()
{
    {
        Group& g = addGroup(QStringLiteral("TPSERVICO"));
        g.header.name = QStringLiteral("QRGroup1");
        g.header.height = 5;
        const Font b = sans(7, true);
        g.header.field(Col::codigo, 0.5, 12, 4, QStringLiteral("TPSERVICO"), {}, b);
        g.header.field(Col::descricao, 0.5, Col::valores - Col::descricao, 4, QStringLiteral("DESCRICAO"), {}, b);
        const auto valores = valoresNaBanda(g.header, 0.5, b);
        g.header.beforePrint = [this, valores](Band&) {
            for (int k = 0; k < 5; ++k) {
                const Currency v = row().currency(QStringLiteral("T_") + QString::fromLatin1(kFigurasTipoServico[k]));
                valores[k]->text = v.format(report::kMascaraMoeda);
                geral_[k] += v;
            }
        };
    }
    Group& g = addGroup(QStringLiteral("ORGAO"));
    g.header.name = QStringLiteral("QRGroup2");
    g.header.height = 4.5;
    const Font f = sans(6.5);
    g.header.field(Col::descricao - 8, 0, 10, 4, QStringLiteral("ORGAO"), {}, f);
    g.header.field(Col::descricao + 3, 0, Col::valores - Col::descricao - 3, 4, QStringLiteral("DESCR"), {}, f);
    const auto valores = valoresNaBanda(g.header, 0, f);
    // The órgão lines add to no total.
    g.header.beforePrint = [this, valores](Band&) {
        for (int k = 0; k < 5; ++k)
            valores[k]->text =
                row().currency(QString::fromLatin1(kFigurasTipoServico[k])).format(report::kMascaraMoeda);
    };
}

void TQr_Emi_Rel_ConsolidadoTipoServico::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, 60, 4, QStringLiteral("Total Geral R$"), sans(7, true));
    const auto valores = valoresNaBanda(s, 1.5, sans(7, true));
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, valores](Band&) {
        for (int k = 0; k < 5; ++k)
            valores[k]->text = geral_[k].format(report::kMascaraMoeda);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
