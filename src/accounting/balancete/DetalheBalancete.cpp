// The detail rows of the trial balance: beneath the cash accounts, one row
// per PCASP group of bank accounts followed by one per bank account; beneath
// 213110199, one per extra-budget account. Each block comes from one grouped
// query over the managing units chosen, so a group row is the sum of the
// bank rows under it and the rows add up to the account they detail.
#include "accounting/balancete/LinhasBalancete.h"

#include "db/Query.h"

namespace tavrin::balancete {

namespace {

const QString kSqlBancos = QStringLiteral(R"(
select p.GRUPOPCASP, g.DESCRICAO, p.CODIGO, p.DESCRICAO, %1
  from TBLANCONTABIL l
  join TBPCONTAS p on p.CODIGO = l.PCONTAS
  join TBGRUPOPCASP g on g.CODIGO = p.GRUPOPCASP
 where l.MMAA <= :fim and l.CONTABIL starting with :conta and p.TIPOCONTA = '1'
   and l.UND_GESTORA in (:unidades) and %2
 group by p.GRUPOPCASP, g.DESCRICAO, p.CODIGO, p.DESCRICAO
 order by p.GRUPOPCASP, g.DESCRICAO, p.CODIGO)");

// Lines without an extra-budget account (null or 0) make one row.
const QString kSqlExtra = QStringLiteral(R"(
select coalesce(l.PCONTAS_EXTRA, 0) CODIGO, %1
  from TBLANCONTABIL l
 where l.CONTABIL = :conta and l.MMAA <= :fim and l.UND_GESTORA in (:unidades) and %2
 group by coalesce(l.PCONTAS_EXTRA, 0)
 order by 1)");

std::vector<std::vector<db::Value>> abrir(db::Database& banco, const QString& sql, const QString& conta,
                                          const Competencia& competencia, const QStringList& unidades)
{
    db::Query q(banco);
    q.setSql(sql.arg(somasDiario(), semEncerramento()));
    q.bind(QStringLiteral("fim"), competencia.mmaaaa());
    q.bind(QStringLiteral("conta"), conta);
    std::vector<db::Value> lista;
    for (const QString& u : unidades)
        lista.emplace_back(u);
    q.bindList(QStringLiteral("unidades"), std::move(lista));
    q.open();
    return q.takeRows();
}

LinhaBalancete linhaDetalhe(const QString& conta, const QString& natureza)
{
    LinhaBalancete l;
    l.tipo = conta.left(1);
    l.referencia1 = conta;
    l.referencia2 = natureza;
    return l;
}

QString codigoSit(std::int64_t codigo)
{
    return codigo == 0 ? kSitContaEscrituracao : QString::number(codigo).rightJustified(5, QLatin1Char('0'));
}

} // namespace

std::vector<LinhaBalancete> detalheBancos(db::Database& banco, const QString& conta, const QString& natureza,
                                          const Competencia& competencia, const QStringList& unidades)
{
    const auto lidas = abrir(banco, kSqlBancos, conta, competencia, unidades);
    std::vector<LinhaBalancete> linhas;
    ValoresBalancete somasGrupo{};
    std::size_t linhaGrupo = 0;
    QString grupo;
    for (const auto& r : lidas) {
        const QString g = r[0].asString();
        if (linhas.empty() || g != grupo) {
            grupo = g;
            somasGrupo = {};
            linhaGrupo = linhas.size();
            LinhaBalancete l = linhaDetalhe(conta, natureza);
            l.desc1 = r[1].asString();
            linhas.push_back(l);
        }
        const ValoresBalancete somas = lerSomas(r, 4);
        for (int i = 0; i < 6; ++i)
            somasGrupo[i] += somas[i];
        linhas[linhaGrupo].valores = valoresBalancete(somasGrupo, natureza);
        LinhaBalancete l = linhaDetalhe(conta, natureza);
        l.sit = codigoSit(r[2].asInteger());
        l.desc1 = r[3].asString();
        l.valores = valoresBalancete(somas, natureza);
        linhas.push_back(l);
    }
    return linhas;
}

std::vector<LinhaBalancete> detalheExtra(db::Database& banco, const QString& conta, const QString& natureza,
                                         const QString& descricao, const Competencia& competencia,
                                         const QStringList& unidades)
{
    const auto lidas = abrir(banco, kSqlExtra, conta, competencia, unidades);
    std::vector<LinhaBalancete> linhas;
    for (const auto& r : lidas) {
        const std::int64_t codigo = r[0].asInteger();
        LinhaBalancete l = linhaDetalhe(conta, natureza);
        l.sit = codigoSit(codigo);
        l.desc1 = descricao + QStringLiteral(" (") + (codigo == 0 ? QString() : QString::number(codigo)) +
                  QStringLiteral(")");
        l.valores = valoresBalancete(lerSomas(r, 1), natureza);
        linhas.push_back(l);
    }
    return linhas;
}

} // namespace tavrin::balancete
