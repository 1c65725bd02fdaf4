#include "accounting/lancamentos/AlinhamentoMSC.h"

#include "db/Database.h"
#include "db/Query.h"

#include <functional>

namespace tavrin {

namespace {

// The column groups, each with its bit in MSC_VALIDADO, its columns and
// the tags that keep them.
struct ColunasMSC {
    QString grupo;
    int item;
    QStringList colunas;
    QStringList tags;
};
const ColunasMSC kColunas[] = {
    {"PO", kItemMscPO, {"MSC_PO"}, {"PO"}},
    {"FP", kItemMscFP, {"MSC_FP"}, {"FP"}},
    {"DC", kItemMscDC, {"MSC_DC"}, {"DC"}},
    {"FR", kItemMscFR, {"MSC_FR"}, {"FR"}},
    {"CO", kItemMscCO, {"MSC_CF", "MSC_CO"}, {"CO", "CF"}},
    {"NR", kItemMscNR, {"MSC_NR"}, {"NR"}},
    {"ND", kItemMscND, {"MSC_ND"}, {"ND"}},
    {"FS", kItemMscFS, {"MSC_FS"}, {"FS"}},
    {"AI", kItemMscAI, {"MSC_AI"}, {"AI"}},
    {"ES", kItemMscES, {"MSC_ES"}, {"ES"}},
};

// The account whose lines also follow another account's template, while
// that one has lines.
const QString kContaQueSegue = QStringLiteral("211110201");

// Whether the template row t marks one of `tags`, reading IC1 to IC7 up to
// the first empty one.
QString marca(const QStringList& tags)
{
    QStringList literais;
    for (const QString& t : tags)
        literais << u'\'' + t + u'\'';
    const QString lista = literais.join(QStringLiteral(", "));
    QString s = QStringLiteral("coalesce(t.IC7, '') in (%1)").arg(lista);
    for (int i = 6; i >= 1; --i)
        s = QStringLiteral("coalesce(t.IC%1, '') in (%2) or (coalesce(t.IC%1, '') <> '' and (%3))")
                .arg(i)
                .arg(lista, s);
    return s;
}

// The values a line ends with, given what each column holds once the
// template has had its say (`mantida`): a permanent line, or one without
// source, loses the source and its complement; an empty DC or ES is no item.
QStringList atribuicoes(const std::function<QString(const QString&)>& mantida)
{
    const QString semFonte = QStringLiteral("(%1 = '2' or %2 is null)").arg(mantida("MSC_FP"), mantida("MSC_FR"));
    QStringList sets;
    for (const ColunasMSC& c : kColunas)
        for (const QString& col : c.colunas) {
            QString valor = mantida(col);
            if (col == u"MSC_FR" || col == u"MSC_CF" || col == u"MSC_CO")
                valor = QStringLiteral("iif(%1, null, %2)").arg(semFonte, valor);
            else if (col == u"MSC_DC" || col == u"MSC_ES")
                valor = QStringLiteral("nullif(%1, '')").arg(valor);
            if (valor != col)
                sets << col + QStringLiteral(" = ") + valor;
        }
    return sets;
}

// Each template account's items (and 211110201's with what 211110101's
// template does not keep): one flag per column group and their sum, the
// mark. The tags are constants of this table, never outside input; the
// year travels bound.
QString sqlItensPorConta()
{
    QStringList marcas, minimos, soma;
    for (const ColunasMSC& c : kColunas) {
        const QString k = QStringLiteral("K_") + c.grupo;
        marcas << QStringLiteral("iif(%1, 1, 0) %2").arg(marca(c.tags), k);
        minimos << QStringLiteral("min(m.%1) %1").arg(k);
        soma << QStringLiteral("min(m.%1) * %2").arg(k).arg(c.item);
    }
    return QStringLiteral(R"((select m.CODIGO, %1, %2 MASCARA from (
         select t.CODIGO, %3 from TBTEMPLATE_MSC t where t.ANO = :ano and %4
         union all
         select cast('%5' as varchar(10)), %3 from TBTEMPLATE_MSC t
          where t.ANO = :ano and %4 and t.CODIGO = '211110101'
            and exists (select 1 from TBLANCONTABIL o where o.CONTABIL = '211110101')) m
       group by m.CODIGO))")
        .arg(minimos.join(QStringLiteral(", ")), soma.join(QStringLiteral(" + ")), marcas.join(QStringLiteral(", ")),
             kVersaoTemplateMSC, kContaQueSegue);
}

// The lines of the template's accounts whose mark is not their account's
// items now get the columns their items keep, and the mark. Over the
// journal, the lines are read in the order they are stored, matched to the
// accounts by a hash join (the account compared as an expression, which no
// index serves): reached account by account through the account index, the
// same data pages came back again and again. One account's lines are
// reached through that index.
QString sqlTemplate(const QString& alcance, bool umaConta)
{
    QStringList sets = atribuicoes([](const QString& col) {
        for (const ColunasMSC& c : kColunas)
            if (c.colunas.contains(col))
                return QStringLiteral("iif(s.K_%1 = 1, l.%2, null)").arg(c.grupo, col);
        return col;
    });
    sets << QStringLiteral("MSC_VALIDADO = s.MASCARA");
    return QStringLiteral(R"(
merge into TBLANCONTABIL l
using %1 s
   on l.CONTABIL%2 = s.CODIGO and l.MSC_VALIDADO is distinct from s.MASCARA%3
 when matched then update set %4)")
        .arg(sqlItensPorConta(), umaConta ? QString() : QStringLiteral(" || ''"),
             alcance.isEmpty() ? QString() : QStringLiteral(" and l.") + alcance, sets.join(QStringLiteral(", ")));
}

// The lines not brought in line yet that the template's pass left: those of
// the accounts it does not list, which keep their items.
QString sqlForaDoTemplate(const QString& alcance)
{
    QStringList sets = atribuicoes([](const QString& col) { return col; });
    sets << QStringLiteral("MSC_VALIDADO = %1").arg(kTodosItensMSC);
    return QStringLiteral("update TBLANCONTABIL set %1 where MSC_VALIDADO is null%2")
        .arg(sets.join(QStringLiteral(", ")), alcance.isEmpty() ? QString() : QStringLiteral(" and ") + alcance);
}

} // namespace

ItensMscPorConta itensMscPorConta(db::Database& banco, int ano, db::Transaction* t)
{
    ItensMscPorConta r;
    db::Query q(banco, t);
    q.setSql(QStringLiteral("select s.CODIGO, s.MASCARA from %1 s").arg(sqlItensPorConta()));
    q.bind(QStringLiteral("ano"), QString::number(ano));
    q.open();
    for (; !q.eof(); q.next())
        r.itens.insert(q.field(0).asString().trimmed(), q.field(1).asInt());
    r.pendentes.insert(kContaQueSegue);
    return r;
}

QStringList sqlAlinhamentoMSC(const QString& alcance, bool umaConta)
{
    return {sqlTemplate(alcance, umaConta), sqlForaDoTemplate(alcance)};
}

int alinharPendentesMSC(db::Database& banco, db::Transaction& t, const ItensMscPorConta& itens, int ano)
{
    int linhas = 0;
    for (const QString& conta : itens.pendentes)
        for (const QString& sql : sqlAlinhamentoMSC(QStringLiteral("CONTABIL = :conta"), true)) {
            db::Params p{{QStringLiteral("conta"), conta}};
            if (sql.contains(u":ano"))
                p.push_back({QStringLiteral("ano"), QString::number(ano)});
            linhas += banco.execute(sql, p, &t);
        }
    return linhas;
}

} // namespace tavrin
