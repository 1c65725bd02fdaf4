#include "accounting/abertura/BalancoAbertura.h"

#include "accounting/abertura/CalculoBalancoAbertura.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/ListaCodigos.h"

#include <QMap>
#include <algorithm>
#include <tuple>
#include <vector>

namespace tavrin {

namespace {

const QString kSqlApagar = QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = :relatorio");
const QString kSqlInserir = QStringLiteral(R"(
insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, SIT, REFERENCIA1, REFERENCIA2, REFERENCIA3, DESC1,
                            UND_GESTORA, NIVEL, VALOR01, VALOR02, OPERADOR)
values (:relatorio, :sequencia, :tipo, :sit, :referencia1, :referencia2, :referencia3, :desc1, :und_gestora, :nivel,
        :valor01, :valor02, :operador))");

// The month-00 sums per account and managing unit, with the chart's nature
// and description (null when the chart lacks the account).
const QString kSqlSaldos = QStringLiteral(R"(
select l.CONTABIL, l.UND_GESTORA, sum(iif(l.DC = 1, l.VALOR, 0)) DEBITOS, sum(iif(l.DC = 1, 0, l.VALOR)) CREDITOS,
       min(p.NATUREZA) NATUREZA, min(p.DESCRICAO) DESCRICAO, count(p.CODIGO) NO_PLANO
  from TBLANCONTABIL l left join TBCONTABIL_PCASP p on p.CODIGO = l.CONTABIL
 where l.MMAA = :mes00 and substring(l.CONTABIL from 1 for 1) in ('1', '2')
 group by l.CONTABIL, l.UND_GESTORA
 order by l.CONTABIL, l.UND_GESTORA)");

const QString kSqlSinteticas = QStringLiteral(R"(
select CODIGO, DESCRICAO, ESCRITURACAO from TBCONTABIL_PCASP
 where ESCRITURACAO = 'N' and substring(CODIGO from 1 for 1) in ('1', '2')
 order by CODIGO)");

// Cash accounts broken down by group of bank accounts and bank account.
const QString kSqlGruposCaixa = QStringLiteral(R"(
select p.GRUPOPCASP, g.DESCRICAO, l.PCONTAS
  from TBLANCONTABIL l join TBPCONTAS p on p.CODIGO = l.PCONTAS join TBGRUPOPCASP g on g.CODIGO = p.GRUPOPCASP
 where l.MMAA = :mes00 and l.CONTABIL starting with :prefixo and l.UND_GESTORA in (%1)
 group by p.GRUPOPCASP, g.DESCRICAO, l.PCONTAS
 order by p.GRUPOPCASP, g.DESCRICAO, l.PCONTAS)");
const QString kSqlSomaGrupoCaixa = QStringLiteral(R"(
select sum(iif(l.DC = 1, l.VALOR, 0)), sum(iif(l.DC = 1, 0, l.VALOR)) from TBLANCONTABIL l
 where l.MMAA = :mes00 and l.CONTABIL starting with :prefixo
   and l.PCONTAS in (select CODIGO from TBPCONTAS where GRUPOPCASP = :grupo and TIPOCONTA = '1'))");
const QString kSqlSomaContaCaixa = QStringLiteral(R"(
select sum(iif(l.DC = 1, l.VALOR, -l.VALOR)) from TBLANCONTABIL l
 where l.MMAA = :mes00 and l.CONTABIL starting with :prefixo and l.PCONTAS = :pcontas and l.UND_GESTORA in (%1))");
const QString kSqlDescricaoBancaria =
    QStringLiteral("select DESCRICAO from TBPCONTAS where CODIGO = :codigo and TIPOCONTA = '1'");
const QString kSqlDescricaoConta = QStringLiteral("select DESCRICAO from TBPCONTAS where CODIGO = :codigo");

// Registered accounts moved on a payable account, in the units chosen.
const QString kSqlContasCadastradas = QStringLiteral(R"(
select distinct PCONTAS_EXTRA from TBLANCONTABIL
 where CONTABIL = :conta and MMAA = :mes00 and UND_GESTORA in (%1)
   and PCONTAS_EXTRA in (select CODIGO from TBPCONTAS where CONTABIL_PCASP = :conta)
union
select distinct PCONTAS from TBLANCONTABIL
 where CONTABIL = :conta and MMAA = :mes00 and UND_GESTORA in (%1)
   and PCONTAS in (select CODIGO from TBPCONTAS where CONTABIL_PCASP = :conta)
order by 1)");
const QString kSqlSomaContaCadastrada = QStringLiteral(R"(
select sum(iif(DC = 1, VALOR, 0)), sum(iif(DC = 1, 0, VALOR)) from TBLANCONTABIL
 where CONTABIL = :conta and MMAA = :mes00 and (PCONTAS_EXTRA = :codigo or PCONTAS = :codigo)
   and UND_GESTORA in (%1))");

const QString kSqlEmpresas = QStringLiteral("select UND_GESTORA, RAZSOC from TBEMPRESA order by UND_GESTORA");

// Contra accounts of the opening sheet, by the length of the prefix compared.
// The accumulated results (237) and the equity valuation adjustments (2341,
// 2342) are none: of either balance, they print their balance signed as the
// net equity's (credit positive, debit negative), so the two totals meet.
const char* const kRedutorasPrefixo[] = {
    // class 1, first 4 and first 7 characters
    "1128", "1129", "1139", "1149", "1159", "1169", "1228", "1229", "1237", "1238", "1239", "1248", "1249", "1259",
    "1211199", "1211299", "1211499", "1211599", "1212199", "1213199", "1214199",
    // class 2, first 3, 4 and 7 characters
    "2128", "2129", "2228", "2229", "2292", "2391", "2392", "2184197", "2184198", "2272105"};
const char* const kRedutorasConta[] = {
    "212110102", "212120102", "212130102", "212140102", "212150102", "222110102", "222120102", "222130102", "222140102",
    "222150102", "227210102", "227210103", "227210104", "227210105", "227210107", "227210199", "227210202", "227210203",
    "227210204", "227210206", "227210299", "227210302", "227210303", "227210304", "227210305", "227210307", "227210399",
    "227210402", "227210403", "227210404", "227210406", "227210499", "227210598"};

} // namespace

bool contaRedutoraAbertura(const QString& conta)
{
    for (const char* c : kRedutorasConta)
        if (conta == QLatin1String(c))
            return true;
    for (const char* c : kRedutorasPrefixo)
        if (conta.startsWith(QLatin1String(c)))
            return true;
    return false;
}

namespace abertura {

Currency saldoPorNatureza(Currency debitos, Currency creditos, const QString& natureza)
{
    return natureza == u"D" ? debitos - creditos : creditos - debitos;
}

Calculo::Calculo(db::Database& banco, db::Transaction& t, const ParametrosBalancoAbertura& p)
    : banco_(banco),
      t_(t),
      p_(p),
      mes00_(QStringLiteral("00") + QString::number(p.ano)),
      unidades_(CodigosDaLista(p.lista)),
      referencia3_(RotuloUnidades(p.lista).left(100))
{
    marcadores_ = MarcadoresDaLista(QStringLiteral("ug"), unidades_, paramsUnidades_);
}

CalculoBalancoAbertura Calculo::executar()
{
    passo(QStringLiteral("198"));
    saldosPorUnidade();
    passo(QStringLiteral("199"));
    saldosConsolidados();
    banco_.execute(kSqlApagar, {{"relatorio", kRelatorioBalancoAbertura}}, &t_);
    lerEmpresas();
    relatorio0();
    return resultado_;
}

void Calculo::passo(const QString& nome) const
{
    if (p_.antesDoPasso)
        p_.antesDoPasso(nome);
}

void Calculo::inserir(const Linha& l)
{
    banco_.execute(kSqlInserir,
                   {{"relatorio", l.relatorio},
                    {"sequencia", l.sequencia},
                    {"tipo", l.tipo},
                    {"sit", l.sit},
                    {"referencia1", l.referencia1},
                    {"referencia2", l.referencia2},
                    {"referencia3", l.referencia3},
                    {"desc1", l.desc1},
                    {"und_gestora", l.unidade},
                    {"nivel", l.nivel},
                    {"valor01", l.valor01},
                    {"valor02", l.valor02},
                    {"operador", p_.operador}},
                   &t_);
}

db::Params Calculo::comUnidades(db::Params params) const
{
    params.insert(params.end(), paramsUnidades_.begin(), paramsUnidades_.end());
    return params;
}

std::pair<Currency, Currency> Calculo::somas(const QString& sql, const db::Params& params)
{
    db::Query q(banco_, &t_);
    q.setSql(sql);
    q.bind(params);
    q.open();
    return {q.field(0).asCurrency(), q.field(1).asCurrency()};
}

QString Calculo::texto(const QString& sql, const db::Params& params)
{
    return banco_.value(sql, params, &t_).asString().trimmed();
}

void Calculo::saldosPorUnidade()
{
    banco_.execute(kSqlApagar, {{"relatorio", kRelatorioSaldosAbertura}}, &t_);
    db::Query q(banco_, &t_);
    q.setSql(kSqlSaldos);
    q.bind(QStringLiteral("mes00"), mes00_);
    q.open();
    int sequencia = 0;
    for (; !q.eof(); q.next()) {
        Saldo198 s{
            q.field(QStringLiteral("CONTABIL")).asString().trimmed(), q.field(QStringLiteral("UND_GESTORA")).asString(),
            q.field(QStringLiteral("NATUREZA")).asString().trimmed(), q.field(QStringLiteral("DESCRICAO")).asString(),
            q.field(QStringLiteral("DEBITOS")).asCurrency(),          q.field(QStringLiteral("CREDITOS")).asCurrency()};
        // An account the chart lacks gets an empty nature and description, and is named.
        if (q.field(QStringLiteral("NO_PLANO")).asInt() == 0 && !resultado_.contasForaDoPlano.contains(s.conta))
            resultado_.contasForaDoPlano << s.conta;
        Linha l;
        l.relatorio = kRelatorioSaldosAbertura;
        l.sequencia = ++sequencia;
        l.tipo = s.conta.left(1);
        l.sit = kSitContaEscrituracao;
        l.referencia1 = s.conta;
        l.referencia2 = s.natureza;
        l.desc1 = s.descricao;
        l.unidade = q.field(QStringLiteral("UND_GESTORA"));
        l.valor01 = s.debitos;
        l.valor02 = s.creditos;
        inserir(l);
        if (unidades_.contains(s.unidade))
            escolhidos_.push_back(s);
    }
}

void Calculo::saldosConsolidados()
{
    banco_.execute(kSqlApagar, {{"relatorio", kRelatorioSaldosAberturaConsolidados}}, &t_);
    sequencia199_ = 0;
    // The chosen units' rows, summed per account (they come in account order).
    for (std::size_t i = 0; i < escolhidos_.size();) {
        Saldo198 conta = escolhidos_[i];
        Currency debitos, creditos;
        for (; i < escolhidos_.size() && escolhidos_[i].conta == conta.conta; ++i) {
            debitos += escolhidos_[i].debitos;
            creditos += escolhidos_[i].creditos;
        }
        Currency valor = saldoPorNatureza(debitos, creditos, conta.natureza);
        if (contaRedutoraAbertura(conta.conta))
            valor = -valor;
        Linha l = linha199(conta.conta, conta.natureza, conta.descricao);
        l.sit = kSitContaEscrituracao;
        l.nivel = 9;
        l.valor01 = valor;
        inserir(l);
        analiticas_.push_back({conta.conta, conta.conta.left(1), conta.descricao, l.sequencia, 9, valor});
        detalhar199(conta);
    }
    sinteticas();
    std::sort(auxiliar_.begin(), auxiliar_.end(), [](const Saldo199& a, const Saldo199& b) {
        return std::tie(a.conta, a.tipo, a.sequencia) < std::tie(b.conta, b.tipo, b.sequencia);
    });
}

Calculo::Linha Calculo::linha199(const QString& referencia1, const QString& natureza, const QString& descricao)
{
    Linha l;
    l.relatorio = kRelatorioSaldosAberturaConsolidados;
    l.sequencia = ++sequencia199_;
    l.tipo = referencia1.left(1);
    l.referencia1 = referencia1;
    l.referencia2 = natureza;
    l.desc1 = descricao;
    return l;
}

void Calculo::detalhar199(const Saldo198& conta)
{
    const QString& c = conta.conta;
    if (c == u"111110100" || c == u"111110200")
        gruposCaixa199(c, conta.natureza);
    else if (c.startsWith(u"1111106"))
        gruposCaixa199(QStringLiteral("1111106"), conta.natureza);
    else if (c == u"213110199" || c == u"223110199")
        contasCadastradas199(c, conta.natureza);
}

void Calculo::gruposCaixa199(const QString& prefixo, const QString& natureza)
{
    db::Query q(banco_, &t_);
    q.setSql(kSqlGruposCaixa.arg(marcadores_));
    q.bind(comUnidades({{"mes00", mes00_}, {"prefixo", prefixo}}));
    q.open();
    QString grupo;
    bool primeiro = true;
    for (; !q.eof(); q.next()) {
        const QString g = q.field(0).asString();
        if (primeiro || g != grupo) {
            primeiro = false;
            grupo = g;
            const auto [d, k] = somas(kSqlSomaGrupoCaixa, {{"mes00", mes00_}, {"prefixo", prefixo}, {"grupo", g}});
            Linha l = linha199(prefixo, natureza, q.field(1).asString());
            l.valor01 = saldoPorNatureza(d, k, natureza);
            inserir(l);
        }
        const int pcontas = q.field(2).asInt();
        Linha l = linha199(prefixo, natureza, texto(kSqlDescricaoBancaria, {{"codigo", pcontas}}));
        l.sit = CompletarZeros(pcontas, 5);
        l.valor01 = banco_
                        .value(kSqlSomaContaCaixa.arg(marcadores_),
                               comUnidades({{"mes00", mes00_}, {"prefixo", prefixo}, {"pcontas", pcontas}}), &t_)
                        .asCurrency();
        inserir(l);
    }
}

void Calculo::contasCadastradas199(const QString& conta, const QString& natureza)
{
    for (const int codigo : contasCadastradas(kSqlContasCadastradas.arg(marcadores_),
                                              comUnidades({{"conta", conta}, {"mes00", mes00_}}))) {
        const QString descricao = texto(kSqlDescricaoConta, {{"codigo", codigo}});
        Linha l =
            linha199(conta, natureza, descricao + QStringLiteral(" (") + QString::number(codigo) + QStringLiteral(")"));
        l.sit = CompletarZeros(codigo, 5);
        const auto [d, k] = somas(kSqlSomaContaCadastrada.arg(marcadores_),
                                  comUnidades({{"conta", conta}, {"mes00", mes00_}, {"codigo", codigo}}));
        l.valor01 = saldoPorNatureza(d, k, natureza);
        inserir(l);
    }
}

std::vector<int> Calculo::contasCadastradas(const QString& sql, const db::Params& params)
{
    db::Query q(banco_, &t_);
    q.setSql(sql);
    q.bind(params);
    q.open();
    std::vector<int> codigos;
    for (; !q.eof(); q.next())
        if (!q.field(0).isNull())
            codigos.push_back(q.field(0).asInt());
    return codigos;
}

void Calculo::sinteticas()
{
    for (const Saldo199& a : analiticas_)
        auxiliar_.push_back(a);
    db::Query q(banco_, &t_);
    q.setSql(kSqlSinteticas);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed();
        const int nivel = tamanhoPrefixoConta(codigo);
        const QString prefixo = codigo.left(nivel);
        Currency soma;
        for (const Saldo199& a : analiticas_)
            if (a.conta.startsWith(prefixo))
                soma += a.valor;
        if (soma == Currency())
            continue;
        Linha l = linha199(codigo, q.field(2).asString(), q.field(1).asString());
        l.nivel = nivel;
        l.valor01 = soma;
        inserir(l);
        if (nivel == 2 || nivel == 3 || nivel == 4 || nivel == 9)
            auxiliar_.push_back({codigo, codigo.left(1), q.field(1).asString(), l.sequencia, nivel, soma});
    }
}

void Calculo::lerEmpresas()
{
    db::Query q(banco_, &t_);
    q.setSql(kSqlEmpresas);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString ug = q.field(0).asString();
        empresas_.push_back({ug, q.field(1).asString()});
        razoes_.insert(ug, q.field(1).asString());
    }
}

} // namespace abertura

CalculoBalancoAbertura GerarBalancoAbertura(db::Database& banco, db::Transaction& t, const ParametrosBalancoAbertura& p)
{
    return abertura::Calculo(banco, t, p).executar();
}

} // namespace tavrin
