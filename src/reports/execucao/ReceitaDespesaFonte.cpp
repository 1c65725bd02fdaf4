#include "reports/execucao/ReceitaDespesaFonte.h"

#include "db/Query.h"
#include "report/PageFrame.h"
#include "report/Report.h"
#include "reports/execucao/LinhasEmMemoria.h"
#include "shell/ListaCodigos.h"

#include <QHash>

namespace tavrin {

using namespace report;

namespace {

// In the texts below {U} stands for the managing units' markers, {G} for
// their work groups, {O} for their organs and {C} for the accounts a figure
// reads (by default the accounts of their work groups).
const QString kGrupos = QStringLiteral("(select GRUPO_CONT from TBORGAO where UND_GESTORA in ({U}))");
const QString kOrgaos = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA in ({U}))");
const QString kContas = QStringLiteral("(select CODIGO from TBPCONTAS where GRUPO_CONTA in {G})");

// (a) The revenue forecast: a row of another kind than 1 subtracts.
const QString kSqlReceitaPrevista = QStringLiteral(R"(
select FONTE, sum(case when TIPO_LANC = 1 then VL_LEIATUAL else -VL_LEIATUAL end)
  from TBLOARECEITA where ANOLOA = :ano and UND_GESTORA in ({U}) group by FONTE)");
// (b) The revenue collected: a revenue entry and the reversal of a deduction
// add; a deduction and the reversal of a revenue entry subtract.
const QString kSqlArrecadada = QStringLiteral(R"(
select TPPAGO, sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)
                        then VALOR
                        when (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1)
                        then -VALOR else 0 end)
  from TBCAIXA where RD = 1 and OE = 1 and MMAA <= :competencia and CODCONTA in {C} group by TPPAGO)");
// (c) The expense forecast.
const QString kSqlDespesaPrevista = QStringLiteral(R"(
select FONTE, sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :ano and ORGAO in {O} group by FONTE)");
// (d), (e): the units' commitments of the fonte up to the competência, net
// of annulments, and their liquidations net of reversals.
const QString kSqlEmpenhado = QStringLiteral(R"(
select e.FONTE, sum(m.EMP), sum(m.LIQ)
  from (select NEMP, cast(VALOR as numeric(18, 2)) EMP, cast(0 as numeric(18, 2)) LIQ
          from TBEMPENHO where MMAA <= :competencia
        union all select EMPENHO, -VALOR, 0 from TBESTORNOEMP where MMAA <= :competencia
        union all select EMPENHO, 0, VALOR from TBLIQUIDACAO where MMAA <= :competencia
        union all select EMPENHO, 0, -VALOR from TBESTORNOLIQ where MMAA <= :competencia) m
  join TBEMPENHO e on e.NEMP = m.NEMP
 where e.MMAA <= :competencia and e.ORGAO in {O}
 group by e.FONTE)");
// (f) The payments of those commitments from the same fonte, net of reversals.
const QString kSqlPago = QStringLiteral(R"(
select e.FONTE, sum(case c.TPLANCAMENTO when 1 then c.VL_EMP when 2 then -c.VL_EMP else 0 end)
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 2 and c.OE = 1 and c.MMAA <= :competencia and c.TPPAGO = e.FONTE
   and e.MMAA <= :competencia and e.ORGAO in {O}
 group by e.FONTE)");
// The opening rows of the units' work groups on the accounts {C} (what enters
// an account adds, what leaves it subtracts), with no competência bound.
const QString kSqlAbertura = QStringLiteral(R"(
select TPPAGO, sum(case when CODCONTA in {C} then VALOR else 0 end) - sum(case when CHAVE in {C} then VALOR else 0 end)
  from TBCAIXA where RD = 0 and OE = 0 and TPLANCAMENTO in {G} group by TPPAGO)");
const QString kContasBancarias = QStringLiteral("(select CODIGO from TBPCONTAS where TIPOCONTA = '1')");
const QString kContasDisponibilidade = QStringLiteral(
    "(select CODIGO from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 4) in ('1111', '1132', '2188') or "
    "substring(CONTABIL_PCASP from 1 for 7) in ('1138106', '1138108', '1138109', '1138110', '1138111'))");
const QString kContasAjuste =
    QStringLiteral("(select CODIGO from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 5) = '82111')");
// (c) of the DDR: the units' restos a pagar inscribed up to the competência, less their cancellations.
const QString kSqlRestosPorFonte = QStringLiteral(R"(
select FONTE, sum(V) from (
  select FONTE, cast(coalesce(VALOR_RP_P, 0) + coalesce(VALOR_RP_NP, 0) as numeric(18, 2)) V
    from TBRESTOSAPG where MMAA <= :competencia and ORGAO in {O}
  union all
  select r.FONTE, -c.VALOR from TBCANCEL_RESTOS c join TBRESTOSAPG r on r.NEMP = c.NEMP and r.ANO = c.ANO
   where c.MMAA <= :competencia and r.ORGAO in {O}) x group by FONTE)");
// (e) of the DDR: transfers into the units' accounts less transfers out of them.
const QString kSqlTransferenciasPorFonte = QStringLiteral(R"(
select TPPAGO, sum(case when CHAVE in {C} then VALOR else 0 end) - sum(case when CODCONTA in {C} then VALOR else 0 end)
  from TBCAIXA where RD = 3 and OE = 3 and MMAA <= :competencia group by TPPAGO)");
// (f) of the DDR: the units' adjustment entries, with no competência bound.
const QString kSqlAjustes = QStringLiteral(R"(
select TPPAGO, sum(case when CODCONTA in {C} then VALOR else 0 end) - sum(case when CHAVE in {C} then VALOR else 0 end)
  from TBCAIXA where RD = 4 and TPLANCAMENTO in {G} group by TPPAGO)");

// The texts with the units' markers and their values.
struct Textos {
    db::Params p;
    QString unidades, grupos, orgaos, contas;

    QString montar(const QString& sql, const QString& contasDaLeitura = {}) const
    {
        return QString(sql)
            .replace(QStringLiteral("{C}"), contasDaLeitura.isEmpty() ? contas : contasDaLeitura)
            .replace(QStringLiteral("{O}"), orgaos)
            .replace(QStringLiteral("{G}"), grupos)
            .replace(QStringLiteral("{U}"), unidades);
    }
};

Textos textos(const SelecaoReceitaDespesaFonte& s)
{
    Textos t;
    t.p = {{QStringLiteral("competencia"), s.competencia}, {QStringLiteral("ano"), s.competencia.mid(2, 4)}};
    t.unidades = MarcadoresDaLista(QStringLiteral("ug"), s.unidadesGestoras, t.p);
    t.grupos = kGrupos;
    t.orgaos = kOrgaos;
    t.contas = kContas;
    return t;
}

using Colunas = std::vector<std::pair<QString, std::function<Currency(const QString&)>>>;

std::shared_ptr<MemoryRowSource> linhasPorFonte(db::Database& banco, const SelecaoReceitaDespesaFonte& s,
                                                const Colunas& colunas)
{
    QStringList nomes{QStringLiteral("CODIGO"), QStringLiteral("DESCR")};
    for (const auto& c : colunas)
        nomes << c.first;
    auto r = std::make_shared<MemoryRowSource>(nomes);
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S' and VERSAO = :v order by CODIGO"));
    q.bind(QStringLiteral("v"), s.versaoFonte.toInt());
    q.open();
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        std::vector<db::Value> v{fonte, q.field(1).asString().trimmed()};
        for (const auto& c : colunas)
            v.push_back(c.second(fonte));
        r->addRow(std::move(v));
    }
    return r;
}

} // namespace

QString subtituloReceitaDespesaFonte(const SelecaoReceitaDespesaFonte& s)
{
    return report::linhaCompetencia(s.competencia) + QStringLiteral(" - ") + RotuloUnidades(s.unidadesGestoras);
}

ConsultaRelatorio sqlConsultaReceitaDespesaFonte(const SelecaoReceitaDespesaFonte& s)
{
    const Textos t = textos(s);
    return {t.montar(kSqlEmpenhado), t.p};
}

std::shared_ptr<MemoryRowSource> consultaReceitaDespesaFonte(db::Database& banco, const SelecaoReceitaDespesaFonte& s)
{
    const Textos t = textos(s);
    const auto prevista = somasPorChave(banco, t.montar(kSqlReceitaPrevista), t.p);
    const auto arrecadada = somasPorChave(banco, t.montar(kSqlArrecadada), t.p);
    const auto despesa = somasPorChave(banco, t.montar(kSqlDespesaPrevista), t.p);
    const auto empenhado = somasPorChave(banco, t.montar(kSqlEmpenhado), t.p);
    const auto pago = somasPorChave(banco, t.montar(kSqlPago), t.p);
    const auto anterior = somasPorChave(banco, t.montar(kSqlAbertura, kContasBancarias), t.p);
    const auto saldo = [&](const QString& f) { return arrecadada.valor(f) - pago.valor(f); };
    const Colunas c{
        {QStringLiteral("VL_REC_PREV"), [&](const QString& f) { return prevista.valor(f); }},
        {QStringLiteral("VL_REC_ARREC"), [&](const QString& f) { return arrecadada.valor(f); }},
        {QStringLiteral("VL_DESP_PREV"), [&](const QString& f) { return despesa.valor(f); }},
        {QStringLiteral("VL_EMP"), [&](const QString& f) { return empenhado.valor(f, 0); }},
        {QStringLiteral("VL_LIQ"), [&](const QString& f) { return empenhado.valor(f, 1); }},
        {QStringLiteral("VL_PAGO"), [&](const QString& f) { return pago.valor(f); }},
        {QStringLiteral("VL_ARREC_PG"), saldo},
        {QStringLiteral("VL_EXERC_ANT"), [&](const QString& f) { return anterior.valor(f); }},
        {QStringLiteral("VL_SALDO"), [&](const QString& f) { return saldo(f) + anterior.valor(f); }},
    };
    return linhasPorFonte(banco, s, c);
}

std::shared_ptr<MemoryRowSource> consultaDDR(db::Database& banco, const SelecaoReceitaDespesaFonte& s)
{
    const Textos t = textos(s);
    const auto inicial = somasPorChave(banco, t.montar(kSqlAbertura, kContasDisponibilidade), t.p);
    const auto arrecadada = somasPorChave(banco, t.montar(kSqlArrecadada), t.p);
    const auto restos = somasPorChave(banco, t.montar(kSqlRestosPorFonte), t.p);
    const auto empenhado = somasPorChave(banco, t.montar(kSqlEmpenhado), t.p);
    const auto transf = somasPorChave(banco, t.montar(kSqlTransferenciasPorFonte), t.p);
    const auto ajustes = somasPorChave(banco, t.montar(kSqlAjustes, kContasAjuste), t.p);
    const Colunas c{
        {QStringLiteral("VL_SD_INICIAL"), [&](const QString& f) { return inicial.valor(f); }},
        {QStringLiteral("VL_REC_ARREC"), [&](const QString& f) { return arrecadada.valor(f); }},
        {QStringLiteral("VL_RP"), [&](const QString& f) { return restos.valor(f); }},
        {QStringLiteral("VL_EMP"), [&](const QString& f) { return empenhado.valor(f, 0); }},
        {QStringLiteral("VL_TRANSF"), [&](const QString& f) { return transf.valor(f); }},
        {QStringLiteral("VL_AJUSTE"), [&](const QString& f) { return ajustes.valor(f); }},
        {QStringLiteral("VL_SALDO"),
         [&](const QString& f) {
             return inicial.valor(f) + arrecadada.valor(f) - restos.valor(f) - empenhado.valor(f, 0) + transf.valor(f) +
                    ajustes.valor(f);
         }},
    };
    return linhasPorFonte(banco, s, c);
}

TabelaFonte::TabelaFonte(std::vector<Coluna> colunas)
    : FramedReport(HeaderVariant::Fonte, PageSetup::a4Landscape()), colunas_(std::move(colunas))
{
    printIfEmpty = true;
    const size_t n = colunas_.size();
    totais_.assign(n, Currency());
    impresso_.assign(n, Currency());
    const double x0 = 90;
    const double w = (page.contentWidth() - x0) / double(n);
    const Font b = sans(6.5, true);
    const Font f = sans(6.5);
    Band& h = columnHeader;
    h.name = QStringLiteral("QRBand1");
    h.height = 14;
    h.text(0, 9, 12, 4, QStringLiteral("Fonte"), b);
    h.text(12, 9, 60, 4, QStringLiteral("Descrição"), b);
    for (size_t i = 0; i < n; ++i) {
        const QStringList& cab = colunas_[i].cabecalho;
        const double y0 = 13 - 4 * double(cab.size());
        for (int k = 0; k < cab.size(); ++k)
            h.text(x0 + double(i) * w, y0 + 4 * k, w, 4, cab[k], b, Qt::AlignRight);
    }
    h.line(0, 13.5, page.contentWidth(), 13.5);
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    d.field(0, 0, 12, 4, QStringLiteral("CODIGO"), {}, f).named(QStringLiteral("QRDBText1"));
    d.field(12, 0, x0 - 13, 4, QStringLiteral("DESCR"), {}, f).named(QStringLiteral("QRDBText2"));
    for (size_t i = 0; i < n; ++i)
        d.field(x0 + double(i) * w, 0, w, 4, colunas_[i].campo, report::kMascaraMoeda, f, Qt::AlignRight);
    d.beforePrint = [this](Band&) {
        for (size_t i = 0; i < colunas_.size(); ++i)
            totais_[i] += row().currency(colunas_[i].campo);
    };
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 6;
    s.line(x0, 0.5, page.contentWidth(), 0.5);
    s.text(12, 1.5, 60, 4, QStringLiteral("Total R$"), b);
    std::vector<Element*> e;
    for (size_t i = 0; i < n; ++i)
        e.push_back(&s.text(x0 + double(i) * w, 1.5, w, 4, {}, b, Qt::AlignRight));
    s.beforePrint = [this, e](Band&) {
        for (size_t i = 0; i < e.size(); ++i)
            e[i]->text = totais_[i].format(report::kMascaraMoeda);
        impresso_ = totais_;
    };
}

void TabelaFonte::reportStart()
{
    totais_.assign(colunas_.size(), Currency());
}

TQr_Rel_Receita_Despesa_Fonte::TQr_Rel_Receita_Despesa_Fonte()
    : TabelaFonte({{QStringLiteral("VL_REC_PREV"), {"Receita", "Prevista", "(a)"}},
                   {QStringLiteral("VL_REC_ARREC"), {"Arrecadada", "(b)"}},
                   {QStringLiteral("VL_DESP_PREV"), {"Despesa", "Prevista", "(c)"}},
                   {QStringLiteral("VL_EMP"), {"Empenhada", "(d)"}},
                   {QStringLiteral("VL_LIQ"), {"Liquidada", "(e)"}},
                   {QStringLiteral("VL_PAGO"), {"Paga", "(f)"}},
                   {QStringLiteral("VL_ARREC_PG"), {"Saldo", "Rec. - Desp.Pag.", " (b - f)"}},
                   {QStringLiteral("VL_EXERC_ANT"), {"Saldo Exercício", "Anterior (g)"}},
                   {QStringLiteral("VL_SALDO"), {"Saldo Total", "(b - f + g)"}}})
{
    documentName = QStringLiteral("TQr_Rel_Receita_Despesa_Fonte");
}

TQr_Rel_DDR_Fonte::TQr_Rel_DDR_Fonte()
    : TabelaFonte({{QStringLiteral("VL_SD_INICIAL"), {"Saldo", "Inicial", "(a)"}},
                   {QStringLiteral("VL_REC_ARREC"), {"Receita", "Arrecadada", "(b)"}},
                   {QStringLiteral("VL_RP"), {"Inscrição de ", "Restos a Pagar", "(c)"}},
                   {QStringLiteral("VL_EMP"), {"Despesa", "Empenhada", "(d)"}},
                   {QStringLiteral("VL_TRANSF"), {"Transferências", "Receb - Conced", "(e)"}},
                   {QStringLiteral("VL_AJUSTE"), {"Lançamentos", "(f)"}},
                   {QStringLiteral("VL_SALDO"), {"Saldo", "(g) = ( a+b-c-d+e+f)"}}})
{
    documentName = QStringLiteral("TQr_Rel_DDR_Fonte");
}

} // namespace tavrin
