#include "shell/ConsultasSaldo.h"

#include "core/Contexto.h"
#include "db/DbError.h"
#include "shell/ConsultasValor.h"
#include "shell/ListaCodigos.h"
#include "shell/TdmRelFinanceiro.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace tavrin {

namespace {

std::shared_ptr<TdmRelFinanceiro> modulo()
{
    auto dm = db::currentModule<TdmRelFinanceiro>();
    if (!dm)
        throw db::DbError(kMsgSemModuloRelFinanceiro);
    return dm;
}

bool sim(const QString& s)
{
    return s.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
}

QDate dataMesPrimeiro(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        throw db::DbError(QStringLiteral("Data inválida: %1").arg(texto));
    return d;
}

// Replaces the dataset's text, opens it with the parameters.
db::Dataset& carregar(db::Dataset& ds, const QString& sql, const db::Params& params)
{
    ds.close();
    ds.clearParams();
    ds.setCommandText(sql);
    for (const auto& [nome, valor] : params)
        ds.setParam(nome, valor);
    ds.open();
    return ds;
}

// Bank accounts (or extra-budget accounts) of the work groups of the UGs.
QString contasDasUGs(const QString& condicaoConta, const QString& marcadoresUGs)
{
    return QStringLiteral("(select codigo from tbPContas where %1 and grupo_conta in "
                          "(select grupo_cont from tbOrgao where und_gestora in (%2)))")
        .arg(condicaoConta, marcadoresUGs);
}

} // namespace

Currency CalcularSaldoContaBancaria(int conta, const QString& data, const QString& soSaldoInicial)
{
    // Dates compared as expressions, so each sum reads the account's rows
    // through its index (see SqlSaldoConta).
    static const QString sql = QStringLiteral(R"(
select
  (select sum(case when tplancamento = 1 then valor else -valor end) from tbCaixa
    where rd = 2 and oe = 1 and codconta = :conta and datamov + 0 < :data) vl_desp_orc,
  (select sum(case when codconta = :conta then valor else -valor end) from tbCaixa
    where rd = 0 and oe = 0 and datamov + 0 <= :data and (codconta = :conta or chave = :conta)) vl_inicial,
  (select sum(case when chave = :conta then valor else -valor end) from tbCaixa
    where rd = 3 and datamov + 0 < :data and (codconta = :conta or chave = :conta)) vl_transf,
  (select sum(case when tipo_lan_rec = 1 then 1 else -1 end * case when tplancamento = 1 then valor else -valor end)
     from tbCaixa where rd = 1 and oe = 1 and retencao = 'N' and codconta = :conta and datamov + 0 < :data) vl_rec_orc,
  (select sum(case when rd = 1 then 1 else -1 end * case when tplancamento = 1 then valor else -valor end)
     from tbCaixa where oe = 2 and retencao = 'N' and codconta = :conta and datamov + 0 < :data) vl_extra
from rdb$database)");
    auto dm = modulo();
    db::Query& q = dm->sConsulta;
    q.setSql(sql);
    q.bind(QStringLiteral("conta"), conta);
    q.bind(QStringLiteral("data"), dataMesPrimeiro(data));
    struct Fechar {
        db::Query& q;
        ~Fechar() { q.close(); }
    } fechar{q};
    q.open();
    auto v = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    if (sim(soSaldoInicial))
        return v("VL_INICIAL");
    return v("VL_INICIAL") + v("VL_REC_ORC") + v("VL_TRANSF") + v("VL_EXTRA") - v("VL_DESP_ORC");
}

namespace {

// A movement's effect on the account :conta, as the balance sums it: a
// transfer leaves CODCONTA and enters CHAVE (one from the account to itself
// counts once, as outgoing); any other row by its effect on the bank
// (receipts and reversed deductions in, every other "+" row out, "-" rows out
// when entered and back in when reversed), inverted in the extra view.
// TBCAIXA_SALDODIA_SOMAR keeps the daily sums by the same rules.
// A row's effect on the bank.
const QString kSqlVisaoBanco = QStringLiteral(R"(
      case when DC = '+' then
             case when (OE = 2 and TPLANCAMENTO = 1) or (OE = 1 and TPLANCAMENTO = 1 and TIPO_LAN_REC = 1)
                       or (OE = 1 and TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR else -VALOR end
           when TPLANCAMENTO = 1 then -VALOR
           when TPLANCAMENTO = 2 then VALOR
           else 0 end)");

QString sqlMovimento(bool extra)
{
    const QString& visaoBanco = kSqlVisaoBanco;
    return QStringLiteral(
               "case when RD = 3 then case when CODCONTA = :conta then -VALOR else VALOR end else %1(%2) end")
        .arg(extra ? QStringLiteral("-") : QString(), visaoBanco);
}

// The rows that count as movements before :data. The date is compared as an
// expression: the engine then reads the rows through the account's index
// instead of the year-wide date index it would otherwise take for a date at
// the end of the year.
QString sqlCondicaoMovimento(bool extra)
{
    return QStringLiteral("RD not in (0, 4) and DATAMOV + 0 < :data") +
           (extra ? QString() : QStringLiteral(" and RETENCAO = 'N'"));
}

const QString kGruposUG = QStringLiteral("(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)");
const QString kContasUG = QStringLiteral("(select CODIGO from TBPCONTAS where GRUPO_CONTA in %1)").arg(kGruposUG);

} // namespace

QString SqlSaldoContaLinhas(bool extra, bool restringirUG)
{
    // Opening rows keep the work group in TPLANCAMENTO.
    const QString aberturaUG = restringirUG ? QStringLiteral(" and TPLANCAMENTO in ") + kGruposUG : QString();
    // Each side is read once, through the index of the column the account is
    // found in (CODCONTA or CHAVE, with DATAMOV): a row that has the account
    // on both sides is read from CODCONTA only. Openings and movements are
    // summed in the same pass.
    auto lado = [&](const QString& onde, const QString& sinalAbertura, const QString& outra) {
        return QStringLiteral("select %1 OUTRA, sum(case when RD = 0 and OE = 0%2 then %3VALOR end) ABERTURA, "
                              "sum(case when %4 then %5 end) MOVIMENTO from TBCAIXA where %6")
            .arg(outra, aberturaUG, sinalAbertura, sqlCondicaoMovimento(extra), sqlMovimento(extra), onde);
    };
    const QString codConta = QStringLiteral("CODCONTA = :conta");
    const QString chave = QStringLiteral("CHAVE = :conta and CODCONTA is distinct from :conta");
    if (!restringirUG)
        return QStringLiteral("select coalesce(sum(ABERTURA), 0) + coalesce(sum(MOVIMENTO), 0) from (%1 union all %2)")
            .arg(lado(codConta, {}, QStringLiteral("0")), lado(chave, QStringLiteral("-"), QStringLiteral("0")));
    // Limited to the managing unit, a movement counts when either of its
    // accounts belongs to the unit's work groups: the account's rows are
    // summed by the other account, and each sum tested once. The other
    // account is grouped as an expression, so the engine sorts the account's
    // rows instead of walking a whole index in its order.
    const QString naUG = QStringLiteral("exists (select 1 from TBPCONTAS p where p.CODIGO in (:conta, s.OUTRA) and "
                                        "p.GRUPO_CONTA in %1)")
                             .arg(kGruposUG);
    return QStringLiteral("select coalesce(sum(ABERTURA), 0) + coalesce(sum(case when %1 then MOVIMENTO end), 0) "
                          "from (%2 group by 1 union all %3 group by 1) s")
        .arg(naUG, lado(codConta, {}, QStringLiteral("CHAVE + 0")),
             lado(chave, QStringLiteral("-"), QStringLiteral("CODCONTA + 0")));
}

QString SqlSaldoConta(bool extra, bool restringirUG)
{
    // From the account's daily sums (TBCAIXA_SALDODIA): a few rows per day.
    const QString coluna = extra ? QStringLiteral("EXTRA") : QStringLiteral("BANCO");
    if (!restringirUG)
        return QStringLiteral("select coalesce(sum(ABERTURA), 0) + coalesce(sum(case when DATAMOV < :data then %1 "
                              "end), 0) from TBCAIXA_SALDODIA where CONTA = :conta")
            .arg(coluna);
    // Limited to the managing unit: openings of the unit's work groups, and
    // a movement when either of its accounts is one of the unit's. With the
    // account itself the unit's, every movement; otherwise the rows found by
    // CHAVE are kept apart by their CODCONTA in the daily sums, and the few
    // found by CODCONTA are read from the rows, by their CHAVE.
    const QString contaNaUG =
        QStringLiteral("exists (select 1 from TBPCONTAS where CODIGO = :conta and GRUPO_CONTA in %1)").arg(kGruposUG);
    return QStringLiteral(
               "select (select coalesce(sum(case when d.GRUPO in %1 then d.ABERTURA end), 0) + "
               "coalesce(sum(case when d.DATAMOV < :data and (u.NA_UG = 1 or d.LADO = 2 and d.OUTRA in %2) "
               "then d.%3 end), 0) from TBCAIXA_SALDODIA d cross join (select case when %4 then 1 else 0 end "
               "NA_UG from RDB$DATABASE) u where d.CONTA = :conta) + "
               "case when %4 then 0 else coalesce((select sum(case when %5 then %6 end) from TBCAIXA "
               "where CODCONTA = :conta and CHAVE in %2), 0) end from RDB$DATABASE")
        .arg(kGruposUG, kContasUG, coluna, contaNaUG, sqlCondicaoMovimento(extra), sqlMovimento(extra));
}

Currency SaldoConta(db::Database& banco, int conta, const QDate& antesDe, bool extra, bool restringirUG,
                    db::Transaction* t)
{
    db::Params p{{"conta", conta}, {"data", antesDe}};
    if (restringirUG)
        p.emplace_back(QStringLiteral("ug"), ctx().UnidadeGestora);
    return banco.value(SqlSaldoConta(extra, restringirUG), p, t).asCurrency();
}

Currency CalcularSaldoConta(int conta, const QString& data, const QString& extra, const QString& restringirUG)
{
    auto dm = modulo();
    const bool ehExtra = sim(extra);
    const bool porUG = ehExtra && restringirUG == QLatin1String("S");
    db::Query& q = dm->sConsulta;
    q.setSql(SqlSaldoConta(ehExtra, porUG));
    q.bind(QStringLiteral("conta"), conta);
    q.bind(QStringLiteral("data"), dataMesPrimeiro(data));
    if (porUG)
        q.bind(QStringLiteral("ug"), ctx().UnidadeGestora);
    struct Fechar {
        db::Query& q;
        ~Fechar() { q.close(); }
    } fechar{q};
    q.open();
    return q.field(0).asCurrency();
}

Currency CalcularSaldoContaPorFonte(int conta, const QString& data, const QString& inverter, const QString& fontes,
                                    const QString& ugs)
{
    Currency saldo;
    for (const SaldoFonte& s : SaldosContaPorFonte(conta, data, inverter, fontes, ugs))
        saldo += s.saldo;
    return saldo;
}

Currency CalcularSaldoExtraPorFonte(int conta, const QString& data, const QString& fontes, const QString& ugs)
{
    Currency saldo;
    for (const SaldoFonte& s : SaldosExtraPorFonte(conta, data, fontes, ugs))
        saldo += s.saldo;
    return saldo;
}

namespace {

// Sums of one query grouped by MMAA (first column the month, second the
// amount), added up to each competência of `meses` as the text comparison
// "mmaa <= :competencia" does. A row without MMAA counts nowhere.
class SomasPorMes {
public:
    // `sql` names the month column {mes} and ends on {agrupar}: for several
    // competências the sums are grouped by month; for one they are a single
    // sum (the engine then needs no sort), labelled with the last month.
    SomasPorMes(db::Query& q, QString sql, const QString& coluna, bool varios, const db::Params& params)
    {
        sql.replace(QStringLiteral("{mes}"), varios ? coluna : QStringLiteral("max(%1)").arg(coluna));
        sql.replace(QStringLiteral("{agrupar}"), varios ? QStringLiteral(" group by ") + coluna : QString());
        q.close();
        q.setSql(sql);
        q.bind(params);
        q.open();
        for (; !q.eof(); q.next())
            if (!q.field(0).isNull())
                somas_[q.field(0).asString()] += q.field(1).asCurrency();
        q.close();
    }
    Currency ate(const QString& competencia) const
    {
        Currency total;
        for (auto it = somas_.begin(); it != somas_.end() && it->first <= competencia; ++it)
            total += it->second;
        return total;
    }

private:
    std::map<QString, Currency> somas_;
};

// The last competência of a list (the query reads up to it).
QString ultima(const QStringList& meses)
{
    QString m;
    for (const QString& c : meses)
        m = std::max(m, c);
    return m;
}

// Closes the module's query on every path.
struct FecharConsulta {
    db::Query& q;
    ~FecharConsulta() { q.close(); }
};

// The bank totals of the scope at the end of each month, read through `q`.
std::vector<Currency> saldosBancos(db::Query& q, const QStringList& meses, int escopo, const QString& ugs)
{
    db::Params p;
    const QString marcUGs = MarcadoresDaLista(QStringLiteral("ug"), CodigosDaLista(ugs), p);

    // The groups of the scope; empty text: every group.
    QString grupos;
    switch (escopo) {
    case 1:
        grupos = QStringLiteral("= :grupo");
        p.emplace_back(QStringLiteral("grupo"), ctx().GrupoTrabalho);
        break;
    case 2:
        grupos = QStringLiteral("not in (select grupo_cont from tbOrgao where incorporado = 'S')");
        break;
    case 3:
        grupos = QStringLiteral("in (select grupo_cont from tbOrgao where und_gestora in (%1))").arg(marcUGs);
        break;
    case 4:
        grupos = QStringLiteral("in (select grupo_cont from tbOrgao where poder not in ('1', '8', '9'))");
        break;
    default:
        break;
    }
    db::Params pContas = escopo == 1 || escopo == 3 ? p : db::Params{};
    // Whether the account in `coluna` is one of the scope's bank accounts.
    const auto eBanco = [&](const QString& coluna) {
        QString r =
            QStringLiteral("exists (select 1 from tbPContas b where b.codigo = %1 and b.tipoConta = '1'").arg(coluna);
        if (escopo >= 1 && escopo <= 3)
            r += QStringLiteral(" and b.grupo_conta ") + grupos;
        return r + u')';
    };

    FecharConsulta fechar{q};

    // Opening rows enter the bank account in CODCONTA and leave the one in
    // CHAVE; they keep their work group in TPLANCAMENTO.
    QString abertura = QStringLiteral("select sum((case when %1 then c.VALOR else 0 end) - (case when %2 then c.VALOR "
                                      "else 0 end)) from tbCaixa c where c.rd = 0 and c.oe = 0")
                           .arg(eBanco(QStringLiteral("c.codconta")), eBanco(QStringLiteral("c.chave")));
    if (escopo == 4)
        abertura += QStringLiteral(" and c.tplancamento ") + grupos;
    q.setSql(abertura);
    q.bind(pContas);
    q.open();
    const Currency saldoAbertura = q.field(0).asCurrency();
    q.close();

    // A transfer counts only across the scope's border; any other row by its
    // effect on the bank.
    QString movimento =
        QStringLiteral("select {mes}, sum(case when c.rd = 3 then (case when %1 and not %2 then -c.VALOR when %2 and "
                       "not %1 then c.VALOR else 0 end) else %3 end) from tbCaixa c where c.mmaa <= :competencia and "
                       "c.rd not in (0, 4) and c.retencao = 'N'")
            .arg(eBanco(QStringLiteral("c.codconta")), eBanco(QStringLiteral("c.chave")), kSqlVisaoBanco);
    db::Params pm = pContas;
    pm.emplace_back(QStringLiteral("competencia"), ultima(meses));
    if (escopo >= 1 && escopo <= 4) {
        // Movements test the account's group only, not its type.
        const QString contas = QStringLiteral("(select codigo from tbPContas where grupo_conta %1)").arg(grupos);
        movimento += QStringLiteral(" and (c.codconta in %1 or c.chave in %1)").arg(contas);
    }
    const SomasPorMes somas(q, movimento + QStringLiteral("{agrupar}"), QStringLiteral("c.mmaa"), meses.size() > 1, pm);

    std::vector<Currency> saldos;
    for (const QString& competencia : meses)
        saldos.push_back(saldoAbertura +
                         (competencia.left(2) != QLatin1String("00") ? somas.ate(competencia) : Currency()));
    return saldos;
}

} // namespace

std::vector<Currency> SaldosBancosPorMes(const QStringList& meses, int escopo, const QString& ugs)
{
    auto dm = modulo();
    return saldosBancos(dm->sConsulta, meses, escopo, ugs);
}

Currency CalcularSaldoBancos(const QString& competencia, int escopo, const QString& ugs)
{
    return SaldosBancosPorMes({competencia}, escopo, ugs).front();
}

Currency CalcularSaldoBancos(db::Database& banco, const QString& competencia, int escopo, const QString& ugs,
                             db::Transaction* t)
{
    db::Query q(banco, t);
    return saldosBancos(q, {competencia}, escopo, ugs).front();
}

std::vector<Currency> SaldosExtraOrcamentariosPorMes(const QStringList& meses, int escopo)
{
    auto dm = modulo();
    Currency abertura;
    db::Dataset& cx = carregar(
        dm->cdsTBCaixa,
        QStringLiteral("select c.VALOR, (select p.EXTRAORC from tbPContas p where p.codigo = c.codconta) EXTRA_CONTA, "
                       "(select p.EXTRAORC from tbPContas p where p.codigo = c.chave) EXTRA_CHAVE from tbCaixa c "
                       "where c.rd = 0 and c.oe = 0"),
        {});
    for (cx.first(); !cx.eof(); cx.next()) {
        const Currency v = cx.value(QStringLiteral("VALOR")).asCurrency();
        if (cx.value(QStringLiteral("EXTRA_CONTA")).asInt() != 0)
            abertura -= v;
        if (cx.value(QStringLiteral("EXTRA_CHAVE")).asInt() != 0)
            abertura += v;
    }
    cx.close();

    db::Params p{{"competencia", ultima(meses)}};
    QString escopoCond;
    if (escopo == 1) {
        escopoCond = QStringLiteral(" and codconta in (select codigo from tbPContas where grupo_conta = :grupo)");
        p.emplace_back(QStringLiteral("grupo"), ctx().GrupoTrabalho);
    } else if (escopo == 2) {
        escopoCond = QStringLiteral(" and codconta in (select codigo from tbPContas where grupo_conta not in "
                                    "(select grupo_cont from tbOrgao where incorporado = 'S'))");
    }
    // Receipts in, their reversals out; payments other than restos a pagar
    // out, their reversals in.
    db::Query& q = dm->sConsulta;
    FecharConsulta fechar{q};
    const SomasPorMes somas(
        q,
        QStringLiteral("select {mes}, sum(case when rd = 1 then valor else -valor end * case when tplancamento = 1 "
                       "then 1 else -1 end) from tbCaixa where mmaa <= :competencia and oe = 2 and "
                       "(rd = 1 or rd = 2 and nemp_rp is null) and tplancamento in (1, 2)") +
            escopoCond + QStringLiteral("{agrupar}"),
        QStringLiteral("mmaa"), meses.size() > 1, p);
    std::vector<Currency> saldos;
    for (const QString& competencia : meses)
        saldos.push_back(abertura + somas.ate(competencia));
    return saldos;
}

Currency CalcularSaldoExtraOrcamentario(const QString& competencia, int escopo)
{
    return SaldosExtraOrcamentariosPorMes({competencia}, escopo).front();
}

namespace {

// Accounts of the work group (1) or not of incorporated bodies (2).
QString escopoConta(int escopo, db::Params& p)
{
    if (escopo == 1) {
        p.emplace_back(QStringLiteral("grupo"), ctx().GrupoTrabalho);
        return QStringLiteral(" and codconta in (select codigo from tbPContas where grupo_conta = :grupo)");
    }
    if (escopo == 2)
        return QStringLiteral(" and codconta in (select codigo from tbPContas where grupo_conta not in "
                              "(select grupo_cont from tbOrgao where incorporado = 'S'))");
    return {};
}

// Entries minus reversals of one payment column, by month.
QString sqlPagamentos(const QString& coluna, const QString& condicao)
{
    return QStringLiteral("select {mes}, sum(case when tplancamento = 1 then %1 else -%1 end) from tbCaixa where "
                          "tplancamento in (1, 2) and %2{agrupar}")
        .arg(coluna, condicao);
}

} // namespace

std::vector<Currency> RestosPagarProcessadosAPagarPorMes(const QStringList& meses, int escopo)
{
    auto dm = modulo();
    const db::Params pc{{"competencia", ultima(meses)}};
    const bool varios = meses.size() > 1;
    const Currency a = ConsultarValor(QStringLiteral("select sum(valor_rp_p) soma_valor from TbRestosAPG"));
    db::Query& q = dm->sConsulta;
    FecharConsulta fechar{q};
    const SomasPorMes cancelados(
        q,
        QStringLiteral("select {mes}, sum(valor) from TbCancel_Restos c where mmaa <= :competencia and exists "
                       "(select 1 from TbRestosAPG r where r.nemp = c.nemp and r.ano = c.ano and "
                       "coalesce(r.valor_rp_p, 0) > 0.00){agrupar}"),
        QStringLiteral("mmaa"), varios, pc);
    db::Params p = pc;
    const QString cond =
        QStringLiteral("mmaa <= :competencia and rd = 2 and oe = 2 and nemp_rp is not null") + escopoConta(escopo, p);
    const SomasPorMes pagos(q, sqlPagamentos(QStringLiteral("vl_pg_rpp"), cond), QStringLiteral("mmaa"), varios, p);
    std::vector<Currency> saldos;
    for (const QString& competencia : meses)
        saldos.push_back(a - cancelados.ate(competencia) - pagos.ate(competencia));
    return saldos;
}

Currency CalcularRestosPagarProcessadosAPagar(const QString& competencia, int escopo)
{
    return RestosPagarProcessadosAPagarPorMes({competencia}, escopo).front();
}

std::vector<Currency> EmpenhosAPagarPorMes(const QStringList& meses, int escopo)
{
    auto dm = modulo();
    db::Params p{{"competencia", ultima(meses)}};
    const bool varios = meses.size() > 1;
    auto filtro = [&](const QString& numero) -> QString {
        if (escopo == 1) {
            // The work group's block of numbers: G000000 < number < (G+1)000000.
            return QStringLiteral(" and %1 > :inicio and %1 < :fim").arg(numero);
        }
        if (escopo == 2)
            return QStringLiteral(" and orgao not in (select codigo from tbOrgao where incorporado = 'S')");
        return {};
    };
    db::Params pe = p;
    if (escopo == 1) {
        const std::int64_t g = ctx().GrupoTrabalho;
        pe.emplace_back(QStringLiteral("inicio"), g * 1000000);
        pe.emplace_back(QStringLiteral("fim"), (g + 1) * 1000000);
    }
    db::Query& q = dm->sConsulta;
    FecharConsulta fechar{q};
    const SomasPorMes empenhados(q,
                                 QStringLiteral("select {mes}, sum(valor) from TbEmpenho where mmaa <= :competencia") +
                                     filtro(QStringLiteral("nemp")) + QStringLiteral("{agrupar}"),
                                 QStringLiteral("mmaa"), varios, pe);
    const SomasPorMes anulados(q,
                               QStringLiteral("select {mes}, sum(valor) from TbEstornoEmp where mmaa <= :competencia") +
                                   filtro(QStringLiteral("empenho")) + QStringLiteral("{agrupar}"),
                               QStringLiteral("mmaa"), varios, pe);
    const QString cond =
        QStringLiteral("mmaa <= :competencia and rd = 2 and oe = 1 and nemp is not null") + escopoConta(escopo, p);
    const SomasPorMes pagos(q, sqlPagamentos(QStringLiteral("vl_emp"), cond), QStringLiteral("mmaa"), varios, p);
    std::vector<Currency> saldos;
    for (const QString& competencia : meses)
        saldos.push_back(empenhados.ate(competencia) - anulados.ate(competencia) - pagos.ate(competencia));
    return saldos;
}

Currency CalcularEmpenhosAPagar(const QString& competencia, int escopo)
{
    return EmpenhosAPagarPorMes({competencia}, escopo).front();
}

namespace {

// The sums of the cash rows by fonte and pair of accounts: a query of
// (TPPAGO, CODCONTA, CHAVE, sums...) rows, each pair's share given by `parte`
// (nothing: the pair is not counted), added up by fonte in the order of
// `fontes`. Openings and movements are read together, through the account's
// indexes for one account (the date compared as an expression, or the engine
// would take the year-wide date index), in one pass over the table for every
// account; which accounts are banks or the units' is then told from a few
// rows of TBPCONTAS instead of a lookup per cash row.
template <class Parte>
std::vector<SaldoFonte> somarPorFonte(db::Query& q, const QString& sql, const db::Params& p, const QStringList& fontes,
                                      Parte parte)
{
    FecharConsulta fechar{q};
    q.close();
    q.setSql(sql);
    q.bind(p);
    q.open();
    std::map<QString, Currency> somas;
    for (; !q.eof(); q.next())
        if (const std::optional<Currency> v = parte(q.field(1).asInt(), q.field(2).asInt(), q))
            somas[q.field(0).asString().trimmed()] += *v;
    q.close();
    std::vector<SaldoFonte> r;
    for (const QString& f : fontes) {
        const auto it = somas.find(f.trimmed());
        if (it == somas.end())
            continue;
        r.push_back({it->first, it->second});
        somas.erase(it);
    }
    return r;
}

// The codes of the accounts of a query of one column.
std::set<int> contas(db::Query& q, const QString& sql, const db::Params& p)
{
    FecharConsulta fechar{q};
    q.close();
    q.setSql(sql);
    q.bind(p);
    q.open();
    std::set<int> r;
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asInt());
    q.close();
    return r;
}

} // namespace

std::vector<SaldoFonte> SaldosContaPorFonte(int conta, const QString& data, const QString& inverter,
                                            const QString& fontes, const QString& ugs)
{
    auto dm = modulo();
    db::Query& q = dm->sConsulta;
    const bool inverte = sim(inverter);
    db::Params p;
    const QStringList codigosFontes = CodigosDaLista(fontes, kLarguraFonte);
    const QString marcFontes = MarcadoresDaLista(QStringLiteral("fonte"), codigosFontes, p);
    QString contaCond;
    // For every account: the bank accounts of any unit, and those of the UGs
    // (a row counts when either of its accounts is one of these).
    std::set<int> bancos, bancosUGs;
    if (conta != 0) {
        contaCond = QStringLiteral(" and (CODCONTA = :conta or CHAVE = :conta)");
        p.emplace_back(QStringLiteral("conta"), conta);
    } else {
        bancos = contas(q, QStringLiteral("select CODIGO from TBPCONTAS where TIPOCONTA = '1'"), {});
        db::Params pu;
        const QString marcUGs = MarcadoresDaLista(QStringLiteral("ug"), CodigosDaLista(ugs), pu);
        bancosUGs = contas(q, contasDasUGs(QStringLiteral("tipoconta = '1'"), marcUGs).mid(1).chopped(1), pu);
    }
    p.emplace_back(QStringLiteral("data"), dataMesPrimeiro(data));
    const auto daConta = [&](int codigo) { return conta != 0 ? codigo == conta : bancos.count(codigo) > 0; };

    // Receipts by their effect on the bank; payments leave the bank gross
    // (retention receipts come back as rows of their own), or inverted by
    // their entry.
    const QString receita =
        QStringLiteral("case when (OE = 2 and TPLANCAMENTO = 1) or (OE = 1 and TPLANCAMENTO = 1 "
                       "and TIPO_LAN_REC = 1) or (OE = 1 and TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) "
                       "then VALOR else -VALOR end");
    const QString pagamento =
        inverte ? QStringLiteral("case when TPLANCAMENTO = 1 then VALOR else -VALOR end")
                : QStringLiteral("case when TPLANCAMENTO = 1 then -1 else 1 end * case when OE = 2 and NEMP_RP is "
                                 "null then VALOR else VL_EMP end");
    const QString sql =
        QStringLiteral("select TPPAGO, CODCONTA, CHAVE, sum(case when RD = 0 then VALOR end), sum(case when RD = 3 "
                       "then VALOR end), sum(case when RD = 1 then %1(%2) when RD = 2 then %3 end) from TBCAIXA "
                       "where TPPAGO in (%4)%5 and (RD = 0 and OE = 0 or RD in (1, 2, 3) and DATAMOV + 0 < :data) "
                       "group by TPPAGO, CODCONTA, CHAVE")
            .arg(inverte ? QStringLiteral("-") : QString(), receita, pagamento, marcFontes, contaCond);
    return somarPorFonte(q, sql, p, codigosFontes, [&](int codConta, int chave, const db::Query& r) {
        std::optional<Currency> v;
        if (conta == 0 && !bancosUGs.count(codConta) && !bancosUGs.count(chave))
            return v;
        const Currency abertura = r.field(3).asCurrency(), transferencia = r.field(4).asCurrency();
        // Between two banks both sides of a transfer apply and it nets to zero.
        v = (daConta(codConta) ? abertura - transferencia : -abertura) + (daConta(chave) ? transferencia : Currency()) +
            r.field(5).asCurrency();
        return v;
    });
}

std::vector<SaldoFonte> SaldosExtraPorFonte(int conta, const QString& data, const QString& fontes, const QString& ugs)
{
    auto dm = modulo();
    db::Query& q = dm->sConsulta;
    db::Params p;
    const QStringList codigosFontes = CodigosDaLista(fontes, kLarguraFonte);
    const QString marcFontes = MarcadoresDaLista(QStringLiteral("fonte"), codigosFontes, p);
    const QString marcUGs = MarcadoresDaLista(QStringLiteral("ug"), CodigosDaLista(ugs), p);
    // The units' bank accounts, through which the extra-budget movements pass.
    db::Params pu;
    const std::set<int> bancosUGs =
        contas(q,
               contasDasUGs(QStringLiteral("tipoconta = '1'"),
                            MarcadoresDaLista(QStringLiteral("ug"), CodigosDaLista(ugs), pu))
                   .mid(1)
                   .chopped(1),
               pu);
    std::set<int> extras;
    QString contaCond;
    if (conta != 0) {
        contaCond = QStringLiteral(" and (CODCONTA = :conta or CHAVE = :conta)");
        p.emplace_back(QStringLiteral("conta"), conta);
    } else {
        extras = contas(q, QStringLiteral("select CODIGO from TBPCONTAS where EXTRAORC = 1"), {});
    }
    p.emplace_back(QStringLiteral("data"), dataMesPrimeiro(data));
    const auto daConta = [&](int codigo) { return conta != 0 ? codigo == conta : extras.count(codigo) > 0; };

    // Openings of the units' work groups; extra-budget movements through the
    // units' banks, a "+" row against the account.
    const QString sql =
        QStringLiteral("select TPPAGO, CODCONTA, CHAVE, sum(case when OE = 0 then VALOR end), sum(case when OE = 2 "
                       "then case when DC = '+' then -1 else 1 end * case when TPLANCAMENTO = 1 then VALOR when "
                       "TPLANCAMENTO = 2 then -VALOR else 0 end end) from TBCAIXA where TPPAGO in (%1)%2 and (RD = 0 "
                       "and OE = 0 and TPLANCAMENTO in (select grupo_cont from tbOrgao where und_gestora in (%3)) or "
                       "OE = 2 and DATAMOV + 0 < :data) group by TPPAGO, CODCONTA, CHAVE")
            .arg(marcFontes, contaCond, marcUGs);
    return somarPorFonte(q, sql, p, codigosFontes, [&](int codConta, int chave, const db::Query& r) {
        std::optional<Currency> v;
        if (daConta(codConta) || daConta(chave)) {
            const Currency abertura = r.field(3).asCurrency();
            v = daConta(codConta) ? abertura : -abertura;
        }
        if (daConta(chave) && bancosUGs.count(codConta))
            v = v.value_or(Currency()) + r.field(4).asCurrency();
        return v;
    });
}

} // namespace tavrin
