#include "reports/execucao/ReceitaDespesaFonte.h"

#include "db/Query.h"
#include "report/PageFrame.h"
#include "report/Report.h"
#include "reports/execucao/LinhasEmMemoria.h"
#include "shell/ListaCodigos.h"

#include <QHash>
#include <QSet>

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

// The cash rows every figure by fonte sums, in one pass grouped by the
// columns the figures test: the accounts' and groups' lists are read apart
// and tested here (a list tested in SQL runs its subquery for every row).
// R is the revenue's signed amount as (b) sums it.
const QString kSqlCaixaPorFonte = QStringLiteral(R"(
select RD, TPPAGO, CODCONTA, CHAVE, TPLANCAMENTO, sum(VALOR) V,
       sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR
                when (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1) then -VALOR
                else 0 end) R
  from TBCAIXA
 where (RD = 0 and OE = 0) or (RD = 1 and OE = 1 and MMAA <= :competencia)
    or (RD = 3 and OE = 3 and MMAA <= :competencia) or RD = 4
 group by RD, TPPAGO, CODCONTA, CHAVE, TPLANCAMENTO)");

// By fonte (TPPAGO): (a) the opening rows of the units' work groups on the
// opening accounts (what enters adds, what leaves subtracts), with no
// competência bound; (b) the revenue collected on the units' accounts; the
// DDR's (e) transfers into the units' accounts less those out of them and
// (f) the units' adjustment entries on the adjustment accounts.
struct SomasCaixaFonte {
    QHash<QString, Currency> abertura, arrecadada, transferencias, ajustes;
};

QSet<qint64> codigos(db::Database& banco, const QString& sql, const db::Params& p)
{
    QSet<qint64> r;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asInteger());
    return r;
}

// The list's subquery text (in parentheses) as a query of its own.
QString consultaDaLista(const QString& lista)
{
    return lista.mid(1, lista.size() - 2);
}

SomasCaixaFonte somasCaixaFonte(db::Database& banco, const Textos& t, const QString& contasAbertura)
{
    const QSet<qint64> grupos = codigos(banco, consultaDaLista(t.montar(t.grupos)), t.p);
    const QSet<qint64> contas = codigos(banco, consultaDaLista(t.montar(t.contas)), t.p);
    const QSet<qint64> abertura = codigos(banco, consultaDaLista(t.montar(contasAbertura)), t.p);
    const QSet<qint64> ajuste = codigos(banco, consultaDaLista(t.montar(kContasAjuste)), t.p);
    SomasCaixaFonte s;
    db::Query q(banco);
    q.setSql(kSqlCaixaPorFonte);
    q.bind(t.p);
    q.open();
    for (; !q.eof(); q.next()) {
        const auto em = [&q](int coluna, const QSet<qint64>& lista) {
            return !q.field(coluna).isNull() && lista.contains(q.field(coluna).asInteger());
        };
        // What enters a listed account adds, what leaves one subtracts.
        const auto entraMenosSai = [&](const QSet<qint64>& lista, int entra, int sai) {
            const Currency v = q.field(5).asCurrency();
            return (em(entra, lista) ? v : Currency()) - (em(sai, lista) ? v : Currency());
        };
        const QString fonte = q.field(1).asString().trimmed();
        switch (q.field(0).asInteger()) {
        case 0:
            if (em(4, grupos))
                s.abertura[fonte] += entraMenosSai(abertura, 2, 3);
            break;
        case 1:
            if (em(2, contas))
                s.arrecadada[fonte] += q.field(6).asCurrency();
            break;
        case 3:
            s.transferencias[fonte] += entraMenosSai(contas, 3, 2);
            break;
        case 4:
            if (em(4, grupos))
                s.ajustes[fonte] += entraMenosSai(ajuste, 2, 3);
            break;
        default:
            break;
        }
    }
    return s;
}

Currency somaDe(const QHash<QString, Currency>& somas, const QString& fonte)
{
    return somas.value(fonte);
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
    const SomasCaixaFonte caixa = somasCaixaFonte(banco, t, kContasBancarias);
    const auto despesa = somasPorChave(banco, t.montar(kSqlDespesaPrevista), t.p);
    const auto empenhado = somasPorChave(banco, t.montar(kSqlEmpenhado), t.p);
    const auto pago = somasPorChave(banco, t.montar(kSqlPago), t.p);
    const auto arrecadada = [&](const QString& f) { return somaDe(caixa.arrecadada, f); };
    const auto anterior = [&](const QString& f) { return somaDe(caixa.abertura, f); };
    const auto saldo = [&](const QString& f) { return arrecadada(f) - pago.valor(f); };
    const Colunas c{
        {QStringLiteral("VL_REC_PREV"), [&](const QString& f) { return prevista.valor(f); }},
        {QStringLiteral("VL_REC_ARREC"), arrecadada},
        {QStringLiteral("VL_DESP_PREV"), [&](const QString& f) { return despesa.valor(f); }},
        {QStringLiteral("VL_EMP"), [&](const QString& f) { return empenhado.valor(f, 0); }},
        {QStringLiteral("VL_LIQ"), [&](const QString& f) { return empenhado.valor(f, 1); }},
        {QStringLiteral("VL_PAGO"), [&](const QString& f) { return pago.valor(f); }},
        {QStringLiteral("VL_ARREC_PG"), saldo},
        {QStringLiteral("VL_EXERC_ANT"), anterior},
        {QStringLiteral("VL_SALDO"), [&](const QString& f) { return saldo(f) + anterior(f); }},
    };
    return linhasPorFonte(banco, s, c);
}

std::shared_ptr<MemoryRowSource> consultaDDR(db::Database& banco, const SelecaoReceitaDespesaFonte& s)
{
    const Textos t = textos(s);
    const SomasCaixaFonte caixa = somasCaixaFonte(banco, t, kContasDisponibilidade);
    const auto restos = somasPorChave(banco, t.montar(kSqlRestosPorFonte), t.p);
    const auto empenhado = somasPorChave(banco, t.montar(kSqlEmpenhado), t.p);
    const auto inicial = [&](const QString& f) { return somaDe(caixa.abertura, f); };
    const auto arrecadada = [&](const QString& f) { return somaDe(caixa.arrecadada, f); };
    const auto transf = [&](const QString& f) { return somaDe(caixa.transferencias, f); };
    const auto ajustes = [&](const QString& f) { return somaDe(caixa.ajustes, f); };
    const Colunas c{
        {QStringLiteral("VL_SD_INICIAL"), inicial},
        {QStringLiteral("VL_REC_ARREC"), arrecadada},
        {QStringLiteral("VL_RP"), [&](const QString& f) { return restos.valor(f); }},
        {QStringLiteral("VL_EMP"), [&](const QString& f) { return empenhado.valor(f, 0); }},
        {QStringLiteral("VL_TRANSF"), transf},
        {QStringLiteral("VL_AJUSTE"), ajustes},
        {QStringLiteral("VL_SALDO"),
         [&](const QString& f) {
             return inicial(f) + arrecadada(f) - restos.valor(f) - empenhado.valor(f, 0) + transf(f) + ajustes(f);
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
