#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoDespesa.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

#include <QHash>

namespace tavrin {

using namespace report;

namespace {

// %1 the procurement, supplier and scope conditions on e.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ACAO, e.NDESP, e.FONTE, e.TPSERVICO, e.VALOR, e.NUMEROLICI, e.TPLICI, e.FORNECEDOR, f.NOME,
       nd.DESCR DESCR_NDESP, t.DESCRICAO DESCR_TPSERVICO
  from TBEMPENHO e
  join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  left join TBNDESP nd on nd.CODIGO = e.NDESP
  left join TBTPSERVICODESP t on t.CODIGO = e.TPSERVICO
 where e.MMAA <= :competencia %1
 order by f.NOME, e.NDESP, e.TPSERVICO, e.NEMP)");

// The month columns take only the commitments of the month (e.MMAA) with
// their movements of the month; the up-to-month ones every commitment up to
// it. %1 the account scope on the payment rows, %2 the conditions on e.
const QString kSqlFiguras = QStringLiteral(R"(
select e.FORNECEDOR, e.NDESP, e.TPSERVICO,
       sum(case when m.MMAA = :competencia and e.MMAA = :competencia then m.EMP else 0 end) EMP_NM, sum(m.EMP) EMP_AM,
       sum(case when m.MMAA = :competencia and e.MMAA = :competencia then m.PAG else 0 end) PG_NM, sum(m.PAG) PG_AM
  from (select NEMP, MMAA, cast(VALOR as numeric(18, 2)) EMP, cast(0 as numeric(18, 2)) PAG
          from TBEMPENHO where MMAA <= :competencia
        union all select EMPENHO, MMAA, -VALOR, 0 from TBESTORNOEMP where MMAA <= :competencia
        union all select c.NEMP, c.MMAA, 0, case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end
          from TBCAIXA c
         where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2) and c.MMAA <= :competencia %1) m
  join TBEMPENHO e on e.NEMP = m.NEMP
 where e.MMAA <= :competencia %2
 group by e.FORNECEDOR, e.NDESP, e.TPSERVICO)");

const char* const kFiguras[] = {"EMP_NM", "EMP_AM", "PG_NM", "PG_AM", "RESTOS"};

// The procurement choice and the scope on the commitment alias e.
QString condicaoEmpenhos(const SelecaoConsolidadoFornecedor& s, db::Params& p)
{
    using L = SelecaoConsolidadoFornecedor::Licitacao;
    QString c;
    switch (s.licitacao) {
    case L::Licitada:
        c = QStringLiteral(" and e.NUMEROLICI is not null");
        break;
    case L::NaoLicitada:
        c = QStringLiteral(" and e.NUMEROLICI is null");
        break;
    case L::NaoLicitadaAcima50Mil:
        // Suppliers whose non-procured commitments up to the competência pass
        // 50000, without the personnel natures (31).
        c = QStringLiteral(" and e.NUMEROLICI is null and e.FORNECEDOR in (select e2.FORNECEDOR from TBEMPENHO e2 "
                           "where e2.MMAA <= :competencia and e2.NUMEROLICI is null group by e2.FORNECEDOR "
                           "having sum(e2.VALOR) > 50000) and substring(e.NDESP from 1 for 2) not in ('31')");
        break;
    case L::Todas:
        break;
    }
    c += condicaoEscopo(s.escopo, s.grupoTrabalho,
                        ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    return c;
}

QString chave(const db::Value& fornecedor, const db::Value& ndesp, const db::Value& tpServico)
{
    return fornecedor.asString().trimmed() + QLatin1Char('|') + ndesp.asString().trimmed() + QLatin1Char('|') +
           QString::number(tpServico.asInteger());
}

} // namespace

ConsultaRelatorio sqlConsultaConsolidadoFornecedor(const SelecaoConsolidadoFornecedor& s)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    QString c = condicaoEmpenhos(s, p);
    if (s.fornecedor) {
        c += QStringLiteral(" and f.CPFCNPJ = :fornecedor");
        p.push_back({QStringLiteral("fornecedor"), *s.fornecedor});
    }
    return {kSqlEmpenhos.arg(c), p};
}

std::shared_ptr<MemoryRowSource> consultaConsolidadoFornecedor(db::Database& banco,
                                                               const SelecaoConsolidadoFornecedor& s)
{
    const ConsultaRelatorio c = sqlConsultaConsolidadoFornecedor(s);
    const auto empenhos = queryRows(banco, c.sql, c.params);
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    const QString conta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    const QString cond = condicaoEmpenhos(s, p);
    const auto somas = queryRows(banco, kSqlFiguras.arg(conta, cond), p);
    QHash<QString, int> linhaDaChave;
    for (int i = 0; i < somas->rowCount(); ++i)
        linhaDaChave.insert(chave(somas->value(i, 0), somas->value(i, 1), somas->value(i, 2)), i);

    QStringList colunas = empenhos->columns();
    for (const char* f : kFiguras)
        colunas << QString::fromLatin1(f);
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    const int n = int(empenhos->columns().size());
    const int iForn = empenhos->columnIndex(QStringLiteral("FORNECEDOR"));
    const int iNd = empenhos->columnIndex(QStringLiteral("NDESP"));
    const int iTp = empenhos->columnIndex(QStringLiteral("TPSERVICO"));
    for (int i = 0; i < empenhos->rowCount(); ++i) {
        std::vector<db::Value> r;
        for (int k = 0; k < n; ++k)
            r.push_back(empenhos->value(i, k));
        const int j =
            linhaDaChave.value(chave(empenhos->value(i, iForn), empenhos->value(i, iNd), empenhos->value(i, iTp)), -1);
        std::array<Currency, 4> v{};
        for (int k = 0; j >= 0 && k < 4; ++k)
            v[k] = somas->value(j, 3 + k).asCurrency();
        for (const Currency& x : v)
            r.push_back(x);
        r.push_back(v[1] - v[3]);
        linhas->addRow(std::move(r));
    }
    return linhas;
}

TQr_Emi_Rel_ConsolidadoTipoDespesa::TQr_Emi_Rel_ConsolidadoTipoDespesa(bool detalhar)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConsolidadoTipoDespesa");
    montarCabecalhoColunas();
    montarGrupos();
    montarDetalhe(detalhar);
    montarResumo();
}

void TQr_Emi_Rel_ConsolidadoTipoDespesa::reportStart()
{
    tipo_ = fornecedor_ = geral_ = {};
}

std::array<Element*, 5> TQr_Emi_Rel_ConsolidadoTipoDespesa::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 5> e{};
    for (int i = 0; i < 5; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

void TQr_Emi_Rel_ConsolidadoTipoDespesa::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(6.5, true);
    h.text(Col::codigo, 5, 18, 4, QStringLiteral("N. Desp"), f);
    h.text(Col::descricao, 5, 60, 4, QStringLiteral("Tipo de Despesa"), f);
    const double x = Col::valores;
    const double l = Col::largura;
    h.text(x, 0.5, 2 * l, 4, QStringLiteral("E M P E N H A D A"), f, Qt::AlignHCenter);
    h.text(x + 2 * l, 0.5, 2 * l, 4, QStringLiteral("P A G A"), f, Qt::AlignHCenter);
    h.text(x + 4 * l, 0.5, l, 4, QStringLiteral("Restos a Pagar"), f, Qt::AlignRight);
    const char* nomes[] = {"No Mês", "Até o Mês (a)", "No Mês", "Até o Mês (b)", "(a - b)"};
    for (int i = 0; i < 5; ++i)
        h.text(x + i * l, 5, l, 4, QString::fromUtf8(nomes[i]), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQr_Emi_Rel_ConsolidadoTipoDespesa::montarGrupos()
{
    const Font b = sans(7, true);
    const Font f = sans(6.5);
    {
        Group& g = addGroup(QStringLiteral("NOME"));
        g.header.name = QStringLiteral("QRGroup1");
        g.header.height = 5;
        g.header.field(0, 0.5, 180, 4, QStringLiteral("NOME"), {}, b);
        Band& r = g.footer;
        r.name = QStringLiteral("QRBand3");
        r.height = 6;
        r.line(Col::valores, 0.5, page.contentWidth(), 0.5);
        r.text(Col::descricao, 1, 70, 4, QStringLiteral("Total do Fornecedor R$"), b);
        const auto v = valoresNaBanda(r, 1, b);
        r.beforePrint = [this, v](Band&) {
            for (int k = 0; k < 5; ++k)
                v[k]->text = fornecedor_[k].format(report::kMascaraMoeda);
        };
        r.afterPrint = [this](Band&) { fornecedor_ = {}; };
    }
    {
        Group& g = addGroup(QStringLiteral("NDESP"));
        g.header.name = QStringLiteral("QRGroup2");
        g.header.height = 4.5;
        g.header.field(Col::codigo, 0, 18, 4, QStringLiteral("NDESP"), {}, f);
        Element* d = &g.header.text(Col::descricao, 0, 150, 4, {}, f).named(QStringLiteral("LB_NDESP"));
        g.header.beforePrint = [this, d](Band&) {
            d->text = QStringLiteral("- ") + row().text(QStringLiteral("DESCR_NDESP")).trimmed();
        };
        // The nature's footer prints nothing.
        g.footer.enabled = false;
    }
    Group& g = addGroup(QStringLiteral("TPSERVICO"));
    g.header.name = QStringLiteral("QRGroup3");
    g.header.height = 4.5;
    g.header.field(Col::codigo + 4, 0, 14, 4, QStringLiteral("TPSERVICO"), QStringLiteral("0000"), f);
    g.header.field(Col::descricao, 0, Col::valores - Col::descricao, 4, QStringLiteral("DESCR_TPSERVICO"), {}, f)
        .named(QStringLiteral("LB_TPSERVICO"));
    const auto v = valoresNaBanda(g.header, 0, f);
    g.header.beforePrint = [this, v](Band&) {
        for (int k = 0; k < 5; ++k) {
            const Currency x = row().currency(QString::fromLatin1(kFiguras[k]));
            v[k]->text = x.format(report::kMascaraMoeda);
            tipo_[k] += x;
            fornecedor_[k] += x;
            geral_[k] += x;
        }
    };
    Band& r = g.footer;
    r.name = QStringLiteral("QRBand1");
    r.height = 6;
    r.text(Col::descricao, 1, 70, 4, QStringLiteral("Total da Despesa R$"), b);
    const auto t = valoresNaBanda(r, 1, b);
    r.beforePrint = [this, t](Band&) {
        for (int k = 0; k < 5; ++k)
            t[k]->text = tipo_[k].format(report::kMascaraMoeda);
    };
    r.afterPrint = [this](Band&) { tipo_ = {}; };
}

void TQr_Emi_Rel_ConsolidadoTipoDespesa::montarDetalhe(bool detalhar)
{
    Band& d = detail;
    d.name = QStringLiteral("QRBand4");
    d.height = 4.5;
    d.enabled = detalhar;
    const Font f = sans(6.5);
    d.text(Col::descricao, 0, 6, 4, QStringLiteral("NE:"), f);
    d.field(Col::descricao + 6, 0, 14, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.text(Col::descricao + 21, 0, 8, 4, QStringLiteral("Data:"), f);
    d.field(Col::descricao + 29, 0, 16, 4, QStringLiteral("DATA"), {}, f);
    d.text(Col::descricao + 46, 0, 15, 4, QStringLiteral("Licit/Mod:"), f);
    d.field(Col::descricao + 61, 0, 16, 4, QStringLiteral("NUMEROLICI"), {}, f);
    d.field(Col::descricao + 77, 0, 6, 4, QStringLiteral("TPLICI"), {}, f);
    d.text(Col::descricao + 84, 0, 12, 4, QStringLiteral("Valor R$"), f);
    d.field(Col::descricao + 96, 0, 24, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight);
}

void TQr_Emi_Rel_ConsolidadoTipoDespesa::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, 70, 4, QStringLiteral("Total Geral R$"), sans(7, true));
    const auto v = valoresNaBanda(s, 1.5, sans(7, true));
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, v](Band&) {
        for (int k = 0; k < 5; ++k)
            v[k]->text = geral_[k].format(report::kMascaraMoeda);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
