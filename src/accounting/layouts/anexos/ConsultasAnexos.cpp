#include "accounting/layouts/anexos/ConsultasAnexos.h"

#include "db/Query.h"
#include "shell/ConsultasSaldo.h"
#include "shell/ListaCodigos.h"
#include "accounting/layouts/anexos/SqlAnexos.h"

#include <algorithm>
#include <set>

namespace tavrin {

using report::MemoryRowSource;
using namespace anexos;

namespace {

// Budget revenue by code: revenue proper (TIPO_LAN_REC 1) and deductions
// (above 1), of the month and up to it.
const QString kSqlArrecadacao = QStringLiteral(R"(
select c.CODRECEITA,
  sum(case when c.MMAA = :competencia and c.TIPO_LAN_REC = 1 then c.VALOR * %1 else 0 end) VL_MES,
  sum(case when c.MMAA = :competencia and c.TIPO_LAN_REC > 1 then c.VALOR * %1 else 0 end) VL_DEDUCAO_MES,
  sum(case when c.TIPO_LAN_REC = 1 then c.VALOR * %1 else 0 end) VL_ATEMES,
  sum(case when c.TIPO_LAN_REC > 1 then c.VALOR * %1 else 0 end) VL_DEDUCAO_ATEMES
from TBCAIXA c
where c.RD = 1 and c.OE = 1 and c.MMAA <= :competencia%2
group by c.CODRECEITA
order by c.CODRECEITA)");

// The same collection by code and fonte, up to the month.
const QString kSqlArrecadacaoFonte = QStringLiteral(R"(
select c.CODRECEITA, c.TPPAGO,
  sum(case when c.TIPO_LAN_REC = 1 then c.VALOR * %1 else 0 end) VL_ATEMES,
  sum(case when c.TIPO_LAN_REC > 1 then c.VALOR * %1 else 0 end) VL_DEDUCAO_ATEMES
from TBCAIXA c
where c.RD = 1 and c.OE = 1 and c.MMAA <= :competencia%2
group by c.CODRECEITA, c.TPPAGO)");

// The budget law's forecast by code and fonte: revenue (TIPO_LANC 1) and deductions.
const QString kSqlPrevisao = QStringLiteral(R"(
select r.CODIGO, r.FONTE,
  sum(case when r.TIPO_LANC = 1 then r.VL_LEIATUAL else 0 end) PREVISTA,
  sum(case when r.TIPO_LANC > 1 then r.VL_LEIATUAL else 0 end) DEDUCAO
from TBLOARECEITA r
where r.ANOLOA = :ano%1
group by r.CODIGO, r.FONTE)");

const QString kSqlDescricoesReceita =
    QStringLiteral("select CODIGO, DESCR from TBRECEITA where VERSAO = :versao order by CODIGO");

// Payments of the commitments of each organ and nature (RD 2, OE 1, gross
// VL_EMP). The commitment scope stands twice: on the outer rows (which organ
// and nature are listed) and on the sub-selects' own commitments (%3), so a
// group's statement sums only its commitments. The sub-selects cannot name
// the outer e.NEMP: it is not a grouped column.
const QString kSqlDespesaOrcamentaria = QStringLiteral(R"(
select e.ORGAO, e.NDESP, o.DESCR, n.DESCR DESCR_1,
  (select sum(x.VL_EMP * (case when x.TPLANCAMENTO = 1 then 1 else -1 end)) from TBCAIXA x
    where x.RD = 2 and x.OE = 1 and x.MMAA = :competencia%1
      and x.NEMP in (select NEMP from TBEMPENHO where ORGAO = e.ORGAO and NDESP = e.NDESP
                     and MMAA <= :competencia%3)) VL_MES,
  (select sum(x.VL_EMP * (case when x.TPLANCAMENTO = 1 then 1 else -1 end)) from TBCAIXA x
    where x.RD = 2 and x.OE = 1 and x.MMAA <= :competencia%1
      and x.NEMP in (select NEMP from TBEMPENHO where ORGAO = e.ORGAO and NDESP = e.NDESP
                     and MMAA <= :competencia%3)) VL_ATEMES
from TBEMPENHO e, TBORGAO o, TBNDESP n
where e.MMAA <= :competencia and e.ORGAO = o.CODIGO and e.NDESP = n.CODIGO%2
group by e.ORGAO, e.NDESP, o.DESCR, n.DESCR
order by e.ORGAO, e.NDESP)");

// The bank accounts of the competência (registered up to it, CA '1' or moved).
const QString kSqlContasBancarias = QStringLiteral(R"(
select CODIGO, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, CONTA from TBPCONTAS
where (substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2)) <= :anoMes
  and CONTA is not null and TIPOCONTA = '1'
  and (CA = '1' or CODIGO in (select distinct CODCONTA from TBCAIXA where MMAA <= :competencia))%1
order by CODIGO)");

QString texto(const db::Query& q, const char* coluna)
{
    return q.field(QString::fromLatin1(coluna)).asString().trimmed();
}

std::map<QString, QString> descricoesReceita(db::Database& banco, const QString& versao)
{
    std::map<QString, QString> d;
    db::Query q = abrir(banco, kSqlDescricoesReceita, {{QStringLiteral("versao"), versao.toInt()}});
    for (; !q.eof(); q.next())
        d[texto(q, "CODIGO")] = q.field(QStringLiteral("DESCR")).asString();
    return d;
}

} // namespace

ValoresArrecadacao& ValoresArrecadacao::operator+=(const ValoresArrecadacao& o)
{
    mes += o.mes;
    deducaoMes += o.deducaoMes;
    ateMes += o.ateMes;
    deducaoAteMes += o.deducaoAteMes;
    return *this;
}

PrevistaArrecadada& PrevistaArrecadada::operator+=(const PrevistaArrecadada& o)
{
    previstaReceita += o.previstaReceita;
    previstaDeducao += o.previstaDeducao;
    arrecadadaReceita += o.arrecadadaReceita;
    arrecadadaDeducao += o.arrecadadaDeducao;
    return *this;
}

QString codigoNivelReceita(const QString& codigo, int tamanho)
{
    return codigo.left(tamanho).leftJustified(10, QLatin1Char('0'), true);
}

QString dataInicioCompetencia(const Competencia& c)
{
    return c.primeiroDia().toString(QStringLiteral("MM/dd/yyyy"));
}

QString dataSeguinteCompetencia(const Competencia& c)
{
    return c.seguinte().primeiroDia().toString(QStringLiteral("MM/dd/yyyy"));
}

ArrecadacaoAnexoI consultaAnexoI_RO(db::Database& banco, const Competencia& c, const EscopoPacote& escopo,
                                    const QString& versaoReceita)
{
    db::Params p{{QStringLiteral("competencia"), c.mmaaaa()}};
    const QString sql = kSqlArrecadacao.arg(kSinal, escopo.contas(QStringLiteral("c.CODCONTA"), p));
    ArrecadacaoAnexoI r;
    r.linhas = std::make_shared<MemoryRowSource>(
        QStringList{"CODRECEITA", "VL_MES", "VL_DEDUCAO_MES", "VL_ATEMES", "VL_DEDUCAO_ATEMES"});
    db::Query q = abrir(banco, sql, p);
    for (; !q.eof(); q.next()) {
        const db::Value codigo = q.field(QStringLiteral("CODRECEITA"));
        const ValoresArrecadacao v{q.field(QStringLiteral("VL_MES")).asCurrency(),
                                   q.field(QStringLiteral("VL_DEDUCAO_MES")).asCurrency(),
                                   q.field(QStringLiteral("VL_ATEMES")).asCurrency(),
                                   q.field(QStringLiteral("VL_DEDUCAO_ATEMES")).asCurrency()};
        r.linhas->addRow({codigo, v.mes, v.deducaoMes, v.ateMes, v.deducaoAteMes});
        const QString cod = codigo.asString().trimmed();
        for (int n : kNiveisReceita)
            r.niveis[cod.left(n)] += v;
    }
    r.descricoes = descricoesReceita(banco, versaoReceita);
    return r;
}

namespace {

// How a member of the account family reads tbCaixa: the rows of its kind,
// the column that names the account in its entries and in its reversals, and
// the column the print scope tests in each.
struct DefinicaoMembro {
    const char* tipo;          // RD / OE condition
    const char* contaEntrada;  // account of an entry (TPLANCAMENTO 1)
    const char* contaEstorno;  // account of a reversal (TPLANCAMENTO 2)
    const char* lista;         // the accounts listed, %1 / %2 the scope of each sub-select
    const char* escopoEntrada; // column the scope tests on an entry
    const char* escopoEstorno; // on a reversal
    bool vlEmpRestos = false;  // DE: restos-a-pagar accounts summed on VL_EMP
};

const DefinicaoMembro& definicao(MembroContasAnexo m)
{
    static const DefinicaoMembro re{
        "c.RD = 1 and c.OE = 2",
        "CHAVE",
        "CHAVE",
        "p.EXTRAORC > 0 and p.CODIGO in (select distinct CHAVE from TBCAIXA where RD = 1 and OE = 2 and "
        "MMAA <= :competencia%1)",
        "CODCONTA",
        "CODCONTA"};
    static const DefinicaoMembro de{
        "c.RD = 2 and c.OE = 2",
        "CHAVE",
        "CHAVE",
        "p.EXTRAORC > 0 and p.CODIGO in (select distinct CHAVE from TBCAIXA where RD = 2 and OE = 2 and "
        "MMAA <= :competencia%1)",
        "CODCONTA",
        "CODCONTA",
        true};
    static const DefinicaoMembro rt{
        "c.RD = 3 and c.OE = 3",
        "CODCONTA",
        "CHAVE",
        "p.TRANSFERENCIA > 0 and (p.CODIGO in (select distinct CODCONTA from TBCAIXA where RD = 3 and "
        "TPLANCAMENTO = 1 and MMAA <= :competencia%1) or p.CODIGO in (select distinct CHAVE from TBCAIXA where "
        "RD = 3 and TPLANCAMENTO = 2 and MMAA <= :competencia%2))",
        "CHAVE",
        "CODCONTA"};
    static const DefinicaoMembro dt{
        "c.RD = 3 and c.OE = 3",
        "CHAVE",
        "CODCONTA",
        "p.TRANSFERENCIA > 0 and (p.CODIGO in (select distinct CHAVE from TBCAIXA where RD = 3 and "
        "TPLANCAMENTO = 1 and MMAA <= :competencia%1) or p.CODIGO in (select distinct CODCONTA from TBCAIXA "
        "where RD = 3 and TPLANCAMENTO = 2 and MMAA <= :competencia%2))",
        "CODCONTA",
        "CHAVE"};
    switch (m) {
    case MembroContasAnexo::RE:
        return re;
    case MembroContasAnexo::DE:
        return de;
    case MembroContasAnexo::RT:
        return rt;
    case MembroContasAnexo::DT:
        break;
    }
    return dt;
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaContasAnexo(db::Database& banco, MembroContasAnexo membro,
                                                     const Competencia& c, const EscopoPacote& escopo)
{
    const DefinicaoMembro& d = definicao(membro);
    const QString entrada = QString::fromLatin1(d.escopoEntrada), estorno = QString::fromLatin1(d.escopoEstorno);

    db::Params pl{{QStringLiteral("competencia"), c.mmaaaa()}};
    // The list's sub-selects test the scope on the same columns as the sums
    // (RE and DE have one sub-select, RT and DT two).
    QString condicao = QString::fromLatin1(d.lista).arg(escopo.contas(entrada, pl));
    if (condicao.contains(QLatin1String("%2")))
        condicao = condicao.arg(escopo.contas(estorno, pl));
    const QString lista =
        QStringLiteral("select p.CODIGO, p.CONTABIL_PCASP, p.GRUPOPCASP, p.DESCRICAO from TBPCONTAS p where ") +
        condicao + QStringLiteral(" order by p.CODIGO");

    // Entries and reversals, each by its own account column, in one pass.
    db::Params ps{{QStringLiteral("competencia"), c.mmaaaa()}};
    const QString valor = d.vlEmpRestos ? QStringLiteral("case when exists (select 1 from TBPCONTAS r where r.CODIGO "
                                                         "= c.CHAVE and r.EXTRAORC in (4, 5)) then c.VL_EMP else "
                                                         "c.VALOR end")
                                        : QStringLiteral("c.VALOR");
    const QString parte = QStringLiteral("select c.%1 CONTA, c.TPLANCAMENTO TIPO, c.MMAA, %2 V from TBCAIXA c where %3 "
                                         "and c.TPLANCAMENTO = %4 and c.MMAA <= :competencia%5");
    const QString somas =
        QStringLiteral("select m.CONTA, sum(case when m.TIPO = 1 and m.MMAA = :competencia then m.V else 0 end), "
                       "sum(case when m.TIPO = 1 then m.V else 0 end), "
                       "sum(case when m.TIPO = 2 and m.MMAA = :competencia then m.V else 0 end), "
                       "sum(case when m.TIPO = 2 then m.V else 0 end) from (") +
        parte.arg(QString::fromLatin1(d.contaEntrada), valor, QString::fromLatin1(d.tipo), QStringLiteral("1"),
                  escopo.contas(QStringLiteral("c.") + entrada, ps)) +
        QStringLiteral(" union all ") +
        parte.arg(QString::fromLatin1(d.contaEstorno), valor, QString::fromLatin1(d.tipo), QStringLiteral("2"),
                  escopo.contas(QStringLiteral("c.") + estorno, ps)) +
        QStringLiteral(") m group by m.CONTA");

    std::map<std::int64_t, std::array<Currency, 4>> valores;
    db::Query s = abrir(banco, somas, ps);
    for (; !s.eof(); s.next())
        valores[s.field(0).asInteger()] = {s.field(1).asCurrency(), s.field(2).asCurrency(), s.field(3).asCurrency(),
                                           s.field(4).asCurrency()};

    auto linhas =
        std::make_shared<MemoryRowSource>(QStringList{"CODIGO", "CONTABIL_PCASP", "GRUPOPCASP", "DESCRICAO", "VL_MES",
                                                      "VL_ATEMES", "VL_ESTORNO_MES", "VL_ESTORNO_ATEMES"});
    db::Query q = abrir(banco, lista, pl);
    for (; !q.eof(); q.next()) {
        const auto v = valores[q.field(0).asInteger()];
        linhas->addRow({q.field(0), q.field(1), q.field(2), q.field(3), v[0], v[1], v[2], v[3]});
    }
    return linhas;
}

std::shared_ptr<MemoryRowSource> consultaAnexoII_DO(db::Database& banco, const Competencia& c,
                                                    const EscopoPacote& escopo)
{
    db::Params p{{QStringLiteral("competencia"), c.mmaaaa()}};
    const QString sql =
        kSqlDespesaOrcamentaria.arg(escopo.contas(QStringLiteral("x.CODCONTA"), p),
                                    escopo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), p),
                                    escopo.empenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO"), p));
    auto linhas =
        std::make_shared<MemoryRowSource>(QStringList{"ORGAO", "NDESP", "DESCR", "DESCR_1", "VL_MES", "VL_ATEMES"});
    db::Query q = abrir(banco, sql, p);
    for (; !q.eof(); q.next())
        linhas->addRow(
            {q.field(0), q.field(1), q.field(2), q.field(3), q.field(4).asCurrency(), q.field(5).asCurrency()});
    return linhas;
}

std::shared_ptr<MemoryRowSource> consultaSaldoContasAnexo(db::Database& banco, const Competencia& c,
                                                          const EscopoPacote& escopo)
{
    db::Params p{{QStringLiteral("competencia"), c.mmaaaa()},
                 {QStringLiteral("anoMes"), QString::number(c.ano()) + c.mmaaaa().left(2)}};
    const QString sql = kSqlContasBancarias.arg(escopo.grupoConta(QStringLiteral("GRUPO_CONTA"), p));
    auto linhas = std::make_shared<MemoryRowSource>(QStringList{"CODIGO", "CONTABIL_PCASP", "GRUPOPCASP", "DESCRICAO",
                                                                "SALDO_ANTERIOR", "SALDO_ATUAL", "SALDO_ABERTURA"});
    const auto modulo = moduloSaldos(banco);
    const QString inicio = dataInicioCompetencia(c), seguinte = dataSeguinteCompetencia(c);
    const QString abertura = QStringLiteral("01/01/") + QString::number(c.ano());
    db::Query q = abrir(banco, sql, p);
    for (; !q.eof(); q.next()) {
        const int conta = q.field(0).asInt();
        linhas->addRow({q.field(0), q.field(1), q.field(2), q.field(3),
                        CalcularSaldoContaBancaria(conta, inicio, QStringLiteral("N")),
                        CalcularSaldoContaBancaria(conta, seguinte, QStringLiteral("N")),
                        CalcularSaldoContaBancaria(conta, abertura, QStringLiteral("S"))});
    }
    return linhas;
}

ReceitaPrevistaArrecadada consultaReceitaPrevistaArrecadada(db::Database& banco, const Competencia& c,
                                                            const EscopoPacote& escopo, const QString& versaoReceita)
{
    ReceitaPrevistaArrecadada r;
    std::set<std::pair<QString, QString>> pares;
    const auto somar = [&r, &pares](const QString& codigo, const QString& fonte, const PrevistaArrecadada& v) {
        pares.insert({codigo, fonte});
        r.detalhe[{codigo, fonte}] += v;
        for (int n : kNiveisReceita)
            r.niveis[codigo.left(n)] += v;
        r.niveis[codigo] += v;
    };

    db::Params pp{{QStringLiteral("ano"), QString::number(c.ano())}};
    db::Query prev = abrir(banco, kSqlPrevisao.arg(escopo.unidadeGestoraCond(QStringLiteral("r.UND_GESTORA"), pp)), pp);
    for (; !prev.eof(); prev.next())
        somar(texto(prev, "CODIGO"), texto(prev, "FONTE"),
              {prev.field(2).asCurrency(), prev.field(3).asCurrency(), {}, {}});

    db::Params pa{{QStringLiteral("competencia"), c.mmaaaa()}};
    db::Query arr = abrir(banco, kSqlArrecadacaoFonte.arg(kSinal, escopo.contas(QStringLiteral("c.CODCONTA"), pa)), pa);
    for (; !arr.eof(); arr.next())
        somar(texto(arr, "CODRECEITA"), texto(arr, "TPPAGO"),
              {{}, {}, arr.field(2).asCurrency(), arr.field(3).asCurrency()});

    r.linhas = std::make_shared<MemoryRowSource>(QStringList{"CODIGO", "FONTE"});
    for (const auto& [codigo, fonte] : pares)
        r.linhas->addRow({codigo, fonte});
    r.descricoes = descricoesReceita(banco, versaoReceita);
    return r;
}

} // namespace tavrin
