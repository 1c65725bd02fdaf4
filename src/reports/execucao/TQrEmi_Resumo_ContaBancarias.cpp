#include "reports/execucao/TQrEmi_Resumo_ContaBancarias.h"

#include "db/Query.h"
#include "report/DbRowSources.h"
#include "report/Report.h"
#include "shell/ConsultasSaldo.h"
#include "treasury/conciliacao/Conciliacao.h"
#include "treasury/ClassificacaoMovimento.h"

#include <map>

namespace tavrin {

using namespace report;

namespace {

const QString kSqlContas = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBPCONTAS
 where %1
 order by CODIGO)");

// The period's movements of the accounts as grouped sums, one row per way
// the budget-value ledger classifies a movement (classificarMovimento reads
// only these columns, and is linear in VALOR and VL_EMP): a year of
// movements comes back as a few dozen rows per account. A movement counts
// once for its CODCONTA and once more for its CHAVE when that is another
// account of the list, as the ledger's join takes it.
const QString kSqlSomas = QStringLiteral(R"(
select CONTA, RD, OE, DC_MAIS, TPLANCAMENTO, TIPO_LAN_REC, E_CODCONTA, E_CHAVE, TEM_NEMP_RP,
       sum(VALOR) as VALOR, sum(VL_EMP) as VL_EMP
  from (select c.CODCONTA as CONTA, c.RD, c.OE, case when trim(c.DC) = '+' then 1 else 0 end as DC_MAIS,
               c.TPLANCAMENTO, c.TIPO_LAN_REC, 1 as E_CODCONTA,
               case when c.CHAVE = c.CODCONTA then 1 else 0 end as E_CHAVE,
               case when c.NEMP_RP is null then 0 else 1 end as TEM_NEMP_RP, c.VALOR, c.VL_EMP
          from TBCAIXA c
         where c.CODCONTA in (select CODIGO from TBPCONTAS where %1) and c.DATAMOV between :inicio and :fim and c.RD not in (0, 4)
        union all
        select c.CHAVE, c.RD, c.OE, case when trim(c.DC) = '+' then 1 else 0 end,
               c.TPLANCAMENTO, c.TIPO_LAN_REC, 0, 1,
               case when c.NEMP_RP is null then 0 else 1 end, c.VALOR, c.VL_EMP
          from TBCAIXA c
         where c.CHAVE in (select CODIGO from TBPCONTAS where %1) and c.CHAVE <> c.CODCONTA and c.DATAMOV between :inicio and :fim
           and c.RD not in (0, 4)) m
 group by CONTA, RD, OE, DC_MAIS, TPLANCAMENTO, TIPO_LAN_REC, E_CODCONTA, E_CHAVE, TEM_NEMP_RP)");

// Reconciliation items of the month, by account and type; type 1 only marks
// the statement balance and counts nothing.
const QString kSqlConciliacao = QStringLiteral(R"(
select PCONTAS, TIPO, sum(VALOR) as VALOR from TBCONCILIACAO
 where MMAA = :mmaa and TIPO <> '1'
 group by PCONTAS, TIPO)");

// Investment income: budget revenue of the codes 1321001..., net of deductions.
const QString kSqlRendimentos = QStringLiteral(R"(
select CODCONTA,
       sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)
                then VALOR else -VALOR end) as VALOR
  from TBCAIXA
 where RD = 1 and OE = 1 and DATAMOV between :inicio and :fim and substring(CODRECEITA from 1 for 7) = '1321001'
 group by CODCONTA)");

struct ColResumoContas {
    static constexpr double codigo = 0, descricao = 14, valores = 86, largura = 27.3;
};

} // namespace

bool tipoContaValido(const QString& resposta)
{
    return resposta.size() == 1 && resposta[0] >= QLatin1Char('0') && resposta[0] <= QLatin1Char('9');
}

namespace {

// The active bank accounts of the selection, as a condition on TBPCONTAS.
QString condicaoContas(const SelecaoResumoContas& s, db::Params& p)
{
    QString cond = QStringLiteral("TIPOCONTA = '1' and CA = '1'");
    if (s.tipo != QLatin1String("0")) {
        cond += QStringLiteral(" and TPESPECIAL = :tipo");
        p.emplace_back(QStringLiteral("tipo"), s.tipo);
    }
    return cond + condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("CODIGO")), p);
}

} // namespace

ConsultaRelatorio sqlContasResumo(const SelecaoResumoContas& s)
{
    db::Params p;
    const QString cond = condicaoContas(s, p);
    return {kSqlContas.arg(cond), p};
}

ConsultaRelatorio sqlSomasResumoContas(const SelecaoResumoContas& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    const QString cond = condicaoContas(s, p);
    return {kSqlSomas.arg(cond), p};
}

const std::array<QString, 7>& TQrEmi_Resumo_ContaBancarias::colunas()
{
    static const std::array<QString, 7> c = {"SALDO_ANTERIOR", "DEBITO",         "CREDITO",    "SALDO_CONTABIL",
                                             "CONCILIACAO",    "SALDO_BANCARIO", "RENDIMENTOS"};
    return c;
}

std::shared_ptr<MemoryRowSource> consultaResumoContas(db::Database& banco, const SelecaoResumoContas& s)
{
    const ConsultaRelatorio c = sqlContasResumo(s);
    db::Query contas(banco);
    contas.setSql(c.sql);
    contas.bind(c.params);
    contas.open();
    QList<int> codigos;
    QStringList descricoes;
    for (; !contas.eof(); contas.next()) {
        codigos << contas.field(QStringLiteral("CODIGO")).asInt();
        descricoes << contas.field(QStringLiteral("DESCRICAO")).asString().trimmed();
    }
    auto r = std::make_shared<MemoryRowSource>();
    QStringList nomes{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")};
    for (const QString& n : TQrEmi_Resumo_ContaBancarias::colunas())
        nomes << n;
    r->setColumns(nomes);
    if (codigos.isEmpty())
        return r;

    // Debits and credits: the movements of the period as the budget-value
    // ledger classifies them, summed by the server per way of classifying.
    std::map<int, Currency> debitos, creditos, conciliacao, rendimentos;
    {
        const ConsultaRelatorio somas = sqlSomasResumoContas(s);
        db::Query q(banco);
        q.setSql(somas.sql);
        q.bind(somas.params);
        q.open();
        for (; !q.eof(); q.next()) {
            const int conta = q.field(QStringLiteral("CONTA")).asInt();
            MovimentoCaixa m;
            m.rd = q.field(QStringLiteral("RD")).asInt();
            m.oe = q.field(QStringLiteral("OE")).asInt();
            m.tpLancamento = q.field(QStringLiteral("TPLANCAMENTO")).asInt();
            m.tipoLanRec = q.field(QStringLiteral("TIPO_LAN_REC")).asInt();
            // Only whether they are the account itself matters.
            m.codConta = q.field(QStringLiteral("E_CODCONTA")).asInt() == 1 ? conta : -1;
            m.chave = q.field(QStringLiteral("E_CHAVE")).asInt() == 1 ? conta : -1;
            m.dcMais = q.field(QStringLiteral("DC_MAIS")).asInt() == 1;
            m.temNempRp = q.field(QStringLiteral("TEM_NEMP_RP")).asInt() == 1;
            m.valor = q.field(QStringLiteral("VALOR")).asCurrency();
            m.vlEmp = q.field(QStringLiteral("VL_EMP")).asCurrency();
            const LancamentoRazao l = classificarMovimento(m, conta, VisaoRazao::Orcamentario);
            (l.debito ? debitos : creditos)[conta] += l.valor;
        }
    }
    {
        db::Query q(banco);
        q.setSql(kSqlConciliacao);
        q.bind(QStringLiteral("mmaa"), s.fim.toString(QStringLiteral("MMyyyy")));
        q.open();
        for (; !q.eof(); q.next())
            conciliacao[q.field(QStringLiteral("PCONTAS")).asInt()] += valorConciliado(
                q.field(QStringLiteral("TIPO")).asString(), q.field(QStringLiteral("VALOR")).asCurrency());
    }
    {
        db::Query q(banco);
        q.setSql(kSqlRendimentos);
        q.bind({{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}});
        q.open();
        for (; !q.eof(); q.next())
            rendimentos[q.field(QStringLiteral("CODCONTA")).asInt()] += q.field(QStringLiteral("VALOR")).asCurrency();
    }
    const QString d1 = s.inicio.toString(QStringLiteral("MM/dd/yyyy"));
    for (int i = 0; i < codigos.size(); ++i) {
        const int a = codigos[i];
        const Currency anterior = CalcularSaldoConta(a, d1, QStringLiteral("N"), {});
        const Currency contabil = anterior + debitos[a] - creditos[a];
        r->addRow({a, descricoes[i], anterior, debitos[a], creditos[a], contabil, conciliacao[a],
                   contabil + conciliacao[a], rendimentos[a]});
    }
    return r;
}

TQrEmi_Resumo_ContaBancarias::TQrEmi_Resumo_ContaBancarias()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQrEmi_Resumo_ContaBancarias");
    const double w = page.contentWidth();
    const Font f = sans(7, true);
    columnHeader.height = 10;
    columnHeader.line(0, 0.2, w, 0.2);
    columnHeader.text(ColResumoContas::codigo, 1, 14, 4, QStringLiteral("Código"), f);
    columnHeader.text(ColResumoContas::codigo, 5, 14, 4, QStringLiteral("Reduzido"), f);
    columnHeader.text(ColResumoContas::descricao, 3, 70, 4, QStringLiteral("Descrição"), f);
    const char* titulos[] = {"Saldo Anterior",       "Débito",      "Crédito",
                             "Saldo Contábil",       "Conciliação", "Saldo Bancário",
                             "Rendimentos Aplicação"};
    for (int i = 0; i < 7; ++i)
        columnHeader.text(ColResumoContas::valores + i * ColResumoContas::largura, 3, ColResumoContas::largura, 4,
                          QString::fromUtf8(titulos[i]), f, Qt::AlignRight);
    columnHeader.line(0, 9.7, w, 9.7);

    const Font d = sans(7);
    detail.height = 4.5;
    detail.field(ColResumoContas::codigo, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("00000"), d);
    detail.field(ColResumoContas::descricao, 0, ColResumoContas::valores - ColResumoContas::descricao - 1, 4,
                 QStringLiteral("DESCRICAO"), {}, d);
    for (int i = 0; i < 7; ++i)
        detail
            .field(ColResumoContas::valores + i * ColResumoContas::largura, 0, ColResumoContas::largura, 4,
                   colunas()[size_t(i)], report::kMascaraMoeda, d, Qt::AlignRight)
            .named(QStringLiteral("lb") + colunas()[size_t(i)]);
    detail.beforePrint = [this](Band&) {
        for (size_t i = 0; i < 7; ++i)
            totais_[i] += row().currency(colunas()[i]);
    };

    summary.height = 6;
    summary.line(0, 0.2, w, 0.2);
    summary.text(ColResumoContas::descricao, 1, 60, 4, QStringLiteral("Total R$"), f);
    for (int i = 0; i < 7; ++i)
        summary
            .expression(
                ColResumoContas::valores + i * ColResumoContas::largura, 1, ColResumoContas::largura, 4,
                [this, i] { return totais_[size_t(i)].format(report::kMascaraMoeda); }, f, Qt::AlignRight)
            .named(QStringLiteral("lbTotal") + colunas()[size_t(i)]);
}

void TQrEmi_Resumo_ContaBancarias::reportStart()
{
    totais_ = {};
}

} // namespace tavrin
