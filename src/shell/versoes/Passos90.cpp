// Step to version 90: the groups of the entity's accounts mean the power
// that holds them. The groups a year received before (the first five digits
// of every PCASP account, 2,518 rows) said nothing of the power, and the
// Balanço Financeiro, which reads a bank account's group below '20000' as
// the legislature's, put every bank account under the legislature. The step
// adds the power groups (TBGRUPOPCASP.sql) and takes away the former groups
// that are still as they were shipped and that no account is filed under; a
// group the user wrote over or files an account under stays, and so does
// the group of every saved account. It also adds the parent levels of the
// revenue codes of the 2018-2021 structure (TBReceita_Niveis_V2.sql), which
// the annexes head the revenue codes with. And the deposits' SAGRES code
// also on the expense side, where a withholding account (INSS, ISS) must
// name one before it saves: a year that had it only as revenue left that
// look-up empty.
#include "db/Query.h"
#include "shell/versoes/Passos.h"

#include <QRegularExpression>
#include <map>

namespace tavrin::versoes {

namespace {

const QString kSqlPlano = QStringLiteral("select CODIGO, DESCRICAO from TBCONTABIL_PCASP order by CODIGO");
const QString kSqlGruposSemConta = QStringLiteral(R"(
select g.CODIGO, g.DESCRICAO from TBGRUPOPCASP g
 where not exists (select 1 from TBPCONTAS c where c.GRUPOPCASP = g.CODIGO))");
const QString kSqlApagarGrupo = QStringLiteral("delete from TBGRUPOPCASP where CODIGO = :codigo");

// The text a former group was shipped with: the title of the chart's
// account at its level (the five digits + '0000'), or of the first account
// under it, blanks collapsed, cut to 50 characters without a dangling dash.
QString textoGrupoAntigo(QString titulo)
{
    titulo = titulo.simplified().left(50);
    while (titulo.endsWith(u' ') || titulo.endsWith(u'-'))
        titulo.chop(1);
    return titulo;
}

// The former groups as shipped, by code, from the year's chart.
std::map<QString, QString> gruposAntigos(Atualizador& a, db::Transaction& t)
{
    std::map<QString, QString> porConta;
    db::Query q(a.banco(), &t);
    q.setSql(kSqlPlano);
    q.open();
    for (; !q.eof(); q.next())
        porConta.emplace(q.field(0).asString().trimmed(), q.field(1).asString());
    std::map<QString, QString> grupos;
    for (const auto& [conta, titulo] : porConta) {
        const QString codigo = conta.left(5);
        if (grupos.count(codigo))
            continue;
        const auto nivel = porConta.find(codigo + QStringLiteral("0000"));
        grupos[codigo] = textoGrupoAntigo(nivel != porConta.end() ? nivel->second : titulo);
    }
    return grupos;
}

void apagarGruposAntigos(Atualizador& a, db::Transaction& t)
{
    const std::map<QString, QString> antigos = gruposAntigos(a, t);
    QStringList apagar;
    db::Query q(a.banco(), &t);
    q.setSql(kSqlGruposSemConta);
    q.open();
    for (; !q.eof(); q.next()) {
        const auto i = antigos.find(q.field(0).asString().trimmed());
        if (i != antigos.end() && q.field(1).asString().trimmed() == i->second)
            apagar << i->first;
    }
    for (const QString& codigo : apagar)
        a.exec(t, kSqlApagarGrupo, {{"codigo", codigo}});
}

bool passo90(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(90, [&](db::Transaction& t) {
        apagarGruposAntigos(a, t);
        a.script(t, QStringLiteral("TBGRUPOPCASP.sql"));
        a.script(t, QStringLiteral("TBReceita_Niveis_V2.sql"));
        a.exec(t, QStringLiteral(R"(
insert into TBRECDESP_EXTRA (CODIGO, DESCR, TIPO)
select '10000016', 'Depósitos', 2 from RDB$DATABASE
 where not exists (select 1 from TBRECDESP_EXTRA where CODIGO = '10000016' and TIPO = 2))"));
    });
    return true;
}

} // namespace

void registrarPassos90(std::map<int, PassoVersao>& p)
{
    p[90] = passo90;
}

} // namespace tavrin::versoes
