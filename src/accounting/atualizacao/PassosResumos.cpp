// The last three steps, over what the earlier ones left in memory: the
// account totals rolled up to the accounting accounts (TBCONTABIL and
// TBCONTABILRPPS), the appropriations summed by expense nature (TBDESPFOR),
// and the financial statement rows (TBrel01 127, 128 and 129).
#include "accounting/atualizacao/PassosAtualizacao.h"

#include "db/Query.h"

#include <map>

namespace tavrin::atualizacao {

namespace {

const QString kContaCreditoInicial = QStringLiteral("4055000000");
const QString kContaCreditoDisponivel = QStringLiteral("4455000000");

const QString kSqlApagarDemonstrativo = QStringLiteral("delete from TBREL01 where REL in ('127', '128', '129')");
const QString kSqlLinhaDemonstrativo = QStringLiteral(R"(
insert into TBREL01 (REL, SIT, TIPO, OPERADOR, REFERENCIA2, DESC0, DESC1, ORGAO, NDESP, VALOR01, VALOR02)
values (:rel, :sit, :tipo, :operador, :referencia2, :desc0, :desc1, :orgao, :ndesp, :valor01, :valor02))");

// Bank accounts flagged CA '1' or with any cash row up to the competência.
const QString kSqlBancos = QStringLiteral(R"(
select CODIGO from TBPCONTAS where CONTA is not null and TIPOCONTA = '1' and (CA = '1'
  or CODIGO in (select CODCONTA from TBCAIXA where MMAA <= :competencia)
  or CODIGO in (select CHAVE from TBCAIXA where MMAA <= :competencia)) %1
order by CODIGO)");

const QString kSqlReceitas = QStringLiteral("select CODIGO, DESCR from TBRECEITA where VERSAO = :versao");
const QString kSqlOrgaos = QStringLiteral("select CODIGO, DESCR from TBORGAO");
const QString kSqlNaturezas = QStringLiteral("select CODIGO, DESCR from TBNDESP");

// CODIGO -> description, codes and descriptions trimmed.
QHash<QString, QString> descricoes(EstadoAtualizacao& e, const QString& sql, const db::Params& params = {})
{
    db::Query q(e.banco, &e.t);
    q.setSql(sql);
    q.bind(params);
    e.abrir(q);
    QHash<QString, QString> r;
    r.reserve(q.recordCount());
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return r;
}

// A ten-digit code as dddd.dd.dd.dd.
QString mascara(const QString& codigo)
{
    return codigo.mid(0, 4) + u'.' + codigo.mid(4, 2) + u'.' + codigo.mid(6, 2) + u'.' + codigo.mid(8, 2);
}

// One TBrel01 row of the statement.
struct LinhaDemonstrativo {
    const char* rel;
    const char* sit;
    QString referencia;
    QString descricao;
    Currency mes, ateMes;
    QString descricaoOrgao, orgao, ndesp; // the payments by órgão and nature only
};

class Demonstrativo {
public:
    explicit Demonstrativo(EstadoAtualizacao& e) : e_(e) {}

    void gravar(const LinhaDemonstrativo& l)
    {
        auto nulo = [](const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); };
        // The receipts' sections are 001 to 004, the payments' 006 to 009.
        const bool recebimento = QLatin1String(l.sit) <= QLatin1String("004");
        e_.banco.execute(kSqlLinhaDemonstrativo,
                         {{QStringLiteral("rel"), QString::fromLatin1(l.rel)},
                          {QStringLiteral("sit"), QString::fromLatin1(l.sit)},
                          {QStringLiteral("tipo"), recebimento ? QStringLiteral("0001") : QStringLiteral("0002")},
                          {QStringLiteral("operador"), nulo(e_.p.cpfOperador)},
                          {QStringLiteral("referencia2"), l.referencia.left(20)},
                          // The description columns hold 50 characters.
                          {QStringLiteral("desc0"), l.descricao.left(50)},
                          {QStringLiteral("desc1"), nulo(l.descricaoOrgao.left(50))},
                          {QStringLiteral("orgao"), nulo(l.orgao)},
                          {QStringLiteral("ndesp"), nulo(l.ndesp)},
                          {QStringLiteral("valor01"), l.mes},
                          {QStringLiteral("valor02"), l.ateMes}},
                         &e_.t);
    }
    // The same row under two report codes.
    void par(const char* outro, const char* sit, const QString& referencia, const QString& descricao, Currency mes,
             Currency ateMes)
    {
        gravar({"127", sit, referencia, descricao, mes, ateMes, {}, {}, {}});
        gravar({outro, sit, referencia, descricao, mes, ateMes, {}, {}, {}});
    }

private:
    EstadoAtualizacao& e_;
};

// CODIGO-CODCONTA, or CODIGO-CODCONTARPPS in the RPPS statement.
QString referenciaConta(const EstadoAtualizacao& e, const ContaAtualizacao& c)
{
    const QString& contabil = e.p.tipoContasRelatorio == u"Contabil" ? c.codConta : c.codContaRpps;
    return QString::number(c.codigo) + u'-' + contabil;
}

QString escopoBancos(const ParametrosAtualizacao& p, db::Params& params)
{
    switch (p.indiceEscopo) {
    case GrupoTrabalho:
        params.push_back({QStringLiteral("grupo_escopo"), p.grupoTrabalho});
        return QStringLiteral(" and GRUPO_CONTA = :grupo_escopo");
    case UnidadeGestora:
        return QStringLiteral(" and GRUPO_CONTA not in (select GRUPO_CONT from TBORGAO where INCORPORADO = 'S')");
    default:
        return {};
    }
}

} // namespace

void AtualizarContasContabeis(EstadoAtualizacao& e)
{
    // The accounts of one code are summed first, so that each code's levels
    // are walked once.
    QHash<QString, TotaisConta> porCodigo, porCodigoRpps;
    e.iniciarProgresso(int(e.contas.contas().size()));
    for (const ContaAtualizacao& c : e.contas.contas()) {
        if (c.temValor()) {
            porCodigo[c.codConta] += c;
            if (!c.codContaRpps.isEmpty())
                porCodigoRpps[c.codContaRpps] += c;
        }
        e.avancar();
    }
    for (auto it = porCodigo.cbegin(); it != porCodigo.cend(); ++it)
        e.contabil.somar(it.key(), *it);
    for (auto it = porCodigoRpps.cbegin(); it != porCodigoRpps.cend(); ++it)
        e.contabilRpps.somar(it.key(), *it);
}

void AtualizarDespesaPrevista(EstadoAtualizacao& e)
{
    // Every appropriation of the year, whatever the scope, at every level of
    // its nature.
    Currency lei;
    e.iniciarProgresso(int(e.dotacoes.dotacoes().size()));
    for (const DotacaoAtualizacao& d : e.dotacoes.dotacoes()) {
        for (const QString& nivel : niveisCodigo(d.chave.ndesp)) {
            LinhaDespFor& l = e.despFor.linha(nivel);
            l.valorLei += d.leiAtual;
            l.valorMov += d.creditoAutorizado();
            l.empMes += d.veMes;
            l.empAteMes += d.veAtMes;
            l.liqMes += d.liqEmpMes;
            l.liqAteMes += d.liqEmpAteMes;
            l.liqBim += d.liqEmpBim;
            l.pgMes += d.vpeMes;
            l.pgAteMes += d.vpeAtMes;
            l.pgBim += d.vpeBim;
        }
        lei += d.leiAtual;
        e.avancar();
    }
    // The budget law into its two control accounts, as of the earlier
    // months (so nowhere in January); a missing account is not reported.
    // This comes after the roll-up to the accounting accounts, which
    // therefore do not carry it.
    AtualizarContaPorClassificacao(e.contas, true, kContaCreditoInicial, Lado::Debito, {}, lei, e.mes);
    AtualizarContaPorClassificacao(e.contas, true, kContaCreditoDisponivel, Lado::Credito, {}, lei, e.mes);
}

void AtualizarDemonstrativoFinanceiro(EstadoAtualizacao& e)
{
    // The rows of every operator go: the statement is the entity's.
    e.banco.execute(kSqlApagarDemonstrativo, {}, &e.t);

    db::Params params{{QStringLiteral("competencia"), e.p.competencia}};
    db::Query bancos(e.banco, &e.t);
    bancos.setSql(kSqlBancos.arg(escopoBancos(e.p, params)));
    bancos.bind(params);
    e.abrir(bancos);
    const QHash<QString, QString> receitas =
        descricoes(e, kSqlReceitas, {{QStringLiteral("versao"), e.p.versaoReceita.toInt()}});
    const QHash<QString, QString> orgaos = descricoes(e, kSqlOrgaos);
    const QHash<QString, QString> naturezas = descricoes(e, kSqlNaturezas);

    // Payments by órgão and by órgão and nature: month and earlier months.
    std::map<QString, std::pair<Currency, Currency>> porOrgao;
    std::map<std::pair<QString, QString>, std::pair<Currency, Currency>> porNatureza;
    for (const DotacaoAtualizacao& d : e.dotacoes.dotacoes()) {
        auto& o = porOrgao[d.chave.orgao];
        o.first += d.vpeMes;
        o.second += d.vpeAtMes;
        auto& n = porNatureza[{d.chave.orgao, d.chave.ndesp}];
        n.first += d.vpeMes;
        n.second += d.vpeAtMes;
    }

    std::vector<const ContaAtualizacao*> transferencias, extras;
    for (const ContaAtualizacao& c : e.contas.contas()) {
        if (c.transferencia > 0)
            transferencias.push_back(&c);
        if (c.extraOrc > 0)
            extras.push_back(&c);
    }
    e.iniciarProgresso(int(e.recFor.linhas().size() + transferencias.size() + extras.size()) + bancos.recordCount() +
                       int(porOrgao.size() + porNatureza.size()));

    Demonstrativo d(e);
    // Receipts: the budget revenue collected, by code of every level (128),
    // and by category and origin (127).
    for (const auto& [codigo, l] : e.recFor.linhas()) {
        if (!l.valorMes.isZero() || !l.valorAtMes.isZero()) {
            const auto descr = receitas.constFind(codigo);
            const bool temDescr = descr != receitas.cend();
            if (codigo.at(1) != u'0' && codigo.mid(2, 7) == QLatin1String("0000000"))
                d.gravar({"127",
                          "001",
                          mascara(codigo.left(2) + QStringLiteral("00000000")),
                          temDescr ? *descr : QStringLiteral("Codigo Receita não encontrado..."),
                          l.valorMes,
                          l.valorAtMes,
                          {},
                          {},
                          {}});
            d.gravar({"128",
                      "001",
                      mascara(codigo),
                      temDescr ? *descr : QStringLiteral("Código Receita não encontrado..."),
                      l.valorMes,
                      l.valorAtMes,
                      {},
                      {},
                      {}});
        }
        e.avancar();
    }
    // Transfers and extra-budget accounts: what they received (credit) and
    // what they paid (debit).
    const std::pair<const std::vector<const ContaAtualizacao*>*, std::pair<const char*, const char*>> grupos[] = {
        {&transferencias, {"002", "007"}}, {&extras, {"003", "008"}}};
    for (const auto& [contas, secoes] : grupos)
        for (const ContaAtualizacao* c : *contas) {
            const QString ref = referenciaConta(e, *c);
            if (!c->credito.isZero() || !c->valorantc.isZero())
                d.par("128", secoes.first, ref, c->descricao, c->credito, c->credito + c->valorantc);
            if (!c->debito.isZero() || !c->valorantd.isZero())
                d.par("129", secoes.second, ref, c->descricao, c->debito, c->debito + c->valorantd);
            e.avancar();
        }
    // Budget payments by órgão (127) and by órgão and nature (129).
    for (const auto& [orgao, v] : porOrgao) {
        if (!v.first.isZero() || !v.second.isZero())
            d.gravar({"127", "006", orgao, orgaos.value(orgao), v.first, v.first + v.second, {}, {}, {}});
        e.avancar();
    }
    for (const auto& [chave, v] : porNatureza) {
        const auto& [orgao, ndesp] = chave;
        if (!v.first.isZero() || !v.second.isZero())
            d.gravar({"129", "006", orgao + u'-' + mascara(ndesp), naturezas.value(ndesp), v.first, v.first + v.second,
                      orgaos.value(orgao), orgao, ndesp});
        e.avancar();
    }
    // Banks: the balance before the month and at the year's start (004), and
    // at the month's end (009).
    for (; !bancos.eof(); bancos.next()) {
        if (const ContaAtualizacao* c = e.contas.porCodigo(bancos.field(0).asInt())) {
            const QString ref = referenciaConta(e, *c);
            const Currency abertura = c->vanod - c->vanoc;
            const Currency antes = abertura + c->valorantd - c->valorantc;
            const Currency fim = antes + c->debito - c->credito;
            d.par("128", "004", ref, c->descricao, antes, abertura);
            d.par("129", "009", ref, c->descricao, fim, fim);
        }
        e.avancar();
    }
}

} // namespace tavrin::atualizacao
