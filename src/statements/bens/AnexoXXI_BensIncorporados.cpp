/*
 * Builds the rows of the fixed-asset statement in memory and writes them in one go at the end.
 * Commitments come first, matched with the incorporated assets and works, then the two sums of
 * restos a pagar, then per account an opening-balance row and a write-off row. contasComLinha
 * links the stages: an account that already has a row from the first two gets no opening row. The
 * SQL texts that depend on the scope have a %1, which the leitura functions fill, pairing the text
 * with its parameters.
 */
#include "statements/bens/AnexoXXI_BensIncorporados.h"

#include "core/Funcoes.h"
#include "db/Query.h"
#include "planning/LinhasRel01.h"

#include <QSet>

namespace tavrin {

namespace {

struct Incorporado {
    QString conta, desc0, desc1, desc2;
};

// Incorporated assets by CODIGO and works by NUMERO.
std::map<QString, Incorporado> incorporados(db::Database& banco, const QString& sql)
{
    std::map<QString, Incorporado> m;
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    // Fields are read by position, so both register queries must return key, account, place and a
    // fourth text; works fill the fourth with a typed null. A repeated key keeps its last row.
    for (; !q.eof(); q.next())
        m[q.field(0).asString().trimmed()] = {q.field(1).asString().trimmed(), q.field(0).asString().trimmed(),
                                              q.field(2).asString().trimmed(), q.field(3).asString().trimmed()};
    return m;
}

const QString kSqlBens =
    QStringLiteral("select CODIGO, CONTABIL_PCASP, LOTACAO, NTOMB from TBBENS where INCORPORA = 'S'");
const QString kSqlObras = QStringLiteral(
    "select NUMERO, CONTABIL_PCASP, LOCALIZACAO, cast(null as varchar(1)) from TBOBRA where INCORPORA = 'S'");

// Each commitment once with its liquidations net of their reversals (of
// every month, as the statement has always summed them).
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.NDESP, e.NUMEROBENS, e.NUMEROOBRA, coalesce(l.LIQUIDADO, 0) LIQUIDADO
  from TBEMPENHO e
  left join (select EMPENHO, sum(VALOR) LIQUIDADO from
               (select EMPENHO, VALOR from TBLIQUIDACAO union all select EMPENHO, -VALOR from TBESTORNOLIQ)
              group by EMPENHO) l on l.EMPENHO = e.NEMP
 where (e.OBRA = 'S' or e.BENS = 'S') and e.MMAA <= :competencia %1
 order by e.NEMP, e.MMAA)");

// The restos a pagar liquidated in the year: element 52 (equipment) and the
// immovable ones (51, 61, 36.030, 39.044).
const QString kSqlRestos = QStringLiteral(R"(
select sum(case when substring(r.NDESP from 5 for 2) = '52' then l.VALOR else 0 end) MOVEIS,
       sum(case when substring(r.NDESP from 5 for 2) in ('51', '61')
                  or (substring(r.NDESP from 5 for 2) = '36' and r.SUBELEMENTO = '030')
                  or (substring(r.NDESP from 5 for 2) = '39' and r.SUBELEMENTO = '044') then l.VALOR else 0 end) IMOVEIS
  from TBLIQUIDACAO_RP l
  join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = l.ANO
 where 1 = 1 %1)");

// This list decides which accounts can get an opening or a write-off row, and its order is the
// order in which they are added.
const QString kSqlContas = QStringLiteral(R"(
select CODIGO from TBCONTABIL_PCASP
 where ESCRITURACAO = 'S' and substring(CODIGO from 1 for 5) in ('12311', '12321', '12411', '12421', '12431')
 order by CODIGO)");

// Sales of assets in the journal (MSC_NR 22...), debits positive.
const QString kSqlBaixas = QStringLiteral(R"(
select CONTABIL, sum(VALOR * (case when DC = 1 then 1 else -1 end)) BAIXA
  from TBLANCONTABIL
 where (CONTABIL starting with '123' or CONTABIL starting with '124') and substring(MSC_NR from 1 for 2) = '22' %1
 group by CONTABIL)");

// One pass over the cash rows for both: an opening row (RD 0) counts on the
// account it enters, a manual entry (RD 4) on the account it takes from.
const QString kSqlSaldosConta = QStringLiteral(R"(
select p.CONTABIL_PCASP, c.RD, sum(c.VALOR)
  from TBCAIXA c
  join TBPCONTAS p on p.CODIGO = case when c.RD = 0 then c.CODCONTA else c.CHAVE end
 where c.RD in (0, 4) %1
 group by 1, 2)");

std::map<QString, Currency> somasPorConta(db::Database& banco, const QString& sql, const db::Params& p)
{
    std::map<QString, Currency> m;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        m[q.field(0).asString().trimmed()] += q.field(1).asCurrency();
    return m;
}

using Leitura = std::pair<QString, db::Params>;

Leitura leituraEmpenhos(const QString& competencia, const EscopoPacote& escopo)
{
    db::Params p{{QStringLiteral("competencia"), competencia}};
    // The braces evaluate left to right, so anything the scope call adds to p is there when p is
    // copied into the pair; swapping the two members would lose it. The three functions below rely
    // on the same order.
    return {kSqlEmpenhos.arg(escopo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), p)), p};
}

Leitura leituraRestos(const EscopoPacote& escopo)
{
    db::Params p;
    return {kSqlRestos.arg(escopo.empenho(QStringLiteral("r.NEMP"), QStringLiteral("r.ORGAO"), p)), p};
}

Leitura leituraBaixas(const EscopoPacote& escopo)
{
    db::Params p;
    return {kSqlBaixas.arg(escopo.contas(QStringLiteral("PCONTAS"), p)), p};
}

Leitura leituraSaldos(const EscopoPacote& escopo)
{
    db::Params p;
    return {kSqlSaldosConta.arg(escopo.tipoLancamento(QStringLiteral("c.TPLANCAMENTO"), p)), p};
}

} // namespace

// Compares the first four digits: 123110500 gives 0001, 123210100 gives 0002 and 124110100 gives
// 0003.
QString tipoContaAnexoXXI(const QString& conta)
{
    if (conta.startsWith(QLatin1String("1231")))
        return QStringLiteral("0001");
    if (conta.startsWith(QLatin1String("1232")))
        return QStringLiteral("0002");
    return QStringLiteral("0003");
}

// The map is sorted, so the codes with one prefix stand together and the loop can stop at the
// first that differs. With 10 on 123110100, 5 on 123119999 and 7 on 123210100, prefix 1231 gives
// 15.
Currency SaldosContasAnexoXXI::aberturaDoPrefixo(const QString& prefixo) const
{
    Currency s;
    for (auto it = abertura.lower_bound(prefixo); it != abertura.end() && it->first.startsWith(prefixo); ++it)
        s += it->second;
    return s;
}

SaldosContasAnexoXXI saldosContasAnexoXXI(db::Database& banco, const EscopoPacote& escopo)
{
    SaldosContasAnexoXXI s;
    const Leitura l = leituraSaldos(escopo);
    db::Query q(banco);
    q.setSql(l.first);
    q.bind(l.second);
    q.open();
    // The query lets through RD 0 and 4 only, so whatever is not 0 is a manual entry. RD is part
    // of the grouping, which keeps the two kinds apart for an account that has both.
    for (; !q.eof(); q.next())
        (q.field(1).asInteger() == 0 ? s.abertura : s.desincorporacao)[q.field(0).asString().trimmed()] +=
            q.field(2).asCurrency();
    return s;
}

void GerarAnexoXXI_BensIncorporadosBaixados(db::Database& banco, const QString& rel, const QString& competencia,
                                            const QString& operador, const EscopoPacote& escopo)
{
    LinhasRel01 linhas;
    QSet<QString> contasComLinha;
    auto linha = [&](const QString& chave, const QString& sit, const QString& tipo, const QString& conta) {
        LinhasRel01::Linha& l = linhas.inserir(chave);
        l[QStringLiteral("SIT")] = sit;
        l[QStringLiteral("TIPO")] = tipo;
        l[QStringLiteral("REFERENCIA1")] = conta;
        contasComLinha.insert(conta);
        return &l;
    };
    auto valor = [](LinhasRel01::Linha& l, Currency v) {
        // A zero amount is stored null.
        l[QStringLiteral("VALOR01")] = v == Currency() ? db::Value() : db::Value(v);
    };

    const std::map<QString, Incorporado> bens = incorporados(banco, kSqlBens);
    const std::map<QString, Incorporado> obras = incorporados(banco, kSqlObras);
    {
        const Leitura l = leituraEmpenhos(competencia, escopo);
        db::Query q(banco);
        q.setSql(l.first);
        q.bind(l.second);
        q.open();
        for (; !q.eof(); q.next()) {
            const Currency liquidado = q.field(QStringLiteral("LIQUIDADO")).asCurrency();
            if (liquidado <= Currency())
                continue;
            const QString numero = CompletarZeros(q.field(QStringLiteral("NEMP")).asInteger(), 7);
            const QString ndesp = q.field(QStringLiteral("NDESP")).asString().trimmed();
            // A commitment naming an asset and a work gives a row for each.
            const struct {
                const std::map<QString, Incorporado>& cadastro;
                QString coluna, sit;
            } alvos[] = {{bens, QStringLiteral("NUMEROBENS"), QStringLiteral("001")},
                         {obras, QStringLiteral("NUMEROOBRA"), QStringLiteral("002")}};
            for (const auto& a : alvos) {
                const db::Value& codigo = q.field(a.coluna);
                if (codigo.isNull())
                    continue;
                const auto it = a.cadastro.find(codigo.asString().trimmed());
                // SIT is part of the key, so one commitment can have a row under 001 and one under
                // 002. A number met again is skipped, and as the query sorts by NEMP and MMAA the
                // first matching row is the one kept; a code not marked as incorporated gives no
                // row.
                const QString chave = a.sit + numero;
                if (it == a.cadastro.end() || linhas.achar(chave) >= 0)
                    continue;
                const Incorporado& i = it->second;
                LinhasRel01::Linha* l = linha(chave, a.sit, tipoContaAnexoXXI(i.conta), i.conta);
                (*l)[QStringLiteral("REFERENCIA2")] = numero;
                (*l)[QStringLiteral("NDESP")] = ndesp;
                (*l)[QStringLiteral("DESC0")] = i.desc0.left(50);
                (*l)[QStringLiteral("DESC1")] = i.desc1.left(50);
                if (!i.desc2.isEmpty())
                    (*l)[QStringLiteral("DESC2")] = i.desc2.left(50);
                valor(*l, liquidado);
            }
        }
    }
    {
        const Leitura l = leituraRestos(escopo);
        db::Query q(banco);
        q.setSql(l.first);
        q.bind(l.second);
        q.open();
        // The two sums share one result row and each goes to a fixed account and NDESP. The
        // element is the fifth and sixth digits: 4490520000 has 52, the movable one. The column
        // name serves as row key and cannot meet a commitment key, which starts with 001 or 002.
        const struct {
            const char *coluna, *sit, *tipo, *conta, *ndesp;
        } restos[] = {{"MOVEIS", "001", "0001", "123119999", "4490520000"},
                      {"IMOVEIS", "002", "0002", "123219999", "4490510000"}};
        for (const auto& r : restos) {
            // A sum without GROUP BY returns one row even when nothing matches, with nulls in it;
            // only amounts above zero give a row.
            const Currency v = q.eof() ? Currency() : q.field(QString::fromLatin1(r.coluna)).asCurrency();
            if (v <= Currency())
                continue;
            LinhasRel01::Linha* l = linha(QString::fromLatin1(r.coluna), QString::fromLatin1(r.sit),
                                          QString::fromLatin1(r.tipo), QString::fromLatin1(r.conta));
            (*l)[QStringLiteral("NDESP")] = QString::fromLatin1(r.ndesp);
            (*l)[QStringLiteral("DESC0")] = kRPLiquidadosAnexoXXI;
            (*l)[QStringLiteral("DESC1")] = kRPLiquidadosAnexoXXI;
            valor(*l, v);
        }
    }

    const SaldosContasAnexoXXI saldos = saldosContasAnexoXXI(banco, escopo);
    const Leitura lb = leituraBaixas(escopo);
    const std::map<QString, Currency> baixas = somasPorConta(banco, lb.first, lb.second);
    db::Query contas(banco);
    contas.setSql(kSqlContas);
    contas.open();
    for (; !contas.eof(); contas.next()) {
        const QString conta = contas.field(0).asString().trimmed();
        // SIT here depends on the account alone, and only 1231 is 001: an intangible 1241 account
        // gets SIT 002 with TIPO 0003.
        const QString sit = conta.startsWith(QLatin1String("1231")) ? QStringLiteral("001") : QStringLiteral("002");
        const QString tipo = tipoContaAnexoXXI(conta);
        // An account with an opening balance prints even without movement.
        if (!contasComLinha.contains(conta)) {
            // Runs before the write-off below registers the account, so an account with an opening
            // balance and only a sale gets both rows. VALOR01 is not set on the opening row.
            const auto a = saldos.abertura.find(conta);
            if (a != saldos.abertura.end() && a->second > Currency())
                linha(QStringLiteral("ABERTURA") + conta, sit, tipo, conta);
        }
        const auto b = baixas.find(conta);
        // Debits were summed as positive, so a sale that credits 800 gives -800; the test is
        // therefore for non-zero, not for above zero.
        if (b != baixas.end() && b->second != Currency()) {
            LinhasRel01::Linha* l = linha(QStringLiteral("BAIXA") + conta, sit, tipo, conta);
            (*l)[QStringLiteral("DESC1")] = kBaixaAlienacaoAnexoXXI;
            valor(*l, b->second);
        }
    }
    // Nothing is written before this point, so a reading that throws leaves the stored rows as
    // they were.
    linhas.gravar(banco, rel, operador);
}

std::vector<std::pair<QString, db::Params>> leiturasAnexoXXI(const QString& competencia, const EscopoPacote& escopo)
{
    // Built by the same functions the run uses, so scope filters and parameters match; the account
    // list takes no parameters.
    return {leituraEmpenhos(competencia, escopo),
            leituraRestos(escopo),
            leituraSaldos(escopo),
            leituraBaixas(escopo),
            {kSqlContas, {}}};
}

} // namespace tavrin
