#include "accounting/msc/ValidacaoMSC.h"

#include "accounting/msc/TemplateMSC.h"

#include "db/Database.h"

#include <QStringList>

namespace tavrin {

namespace {

// The columns and the tags that keep them.
struct ColunasMSC {
    QStringList colunas;
    QStringList tags;
};
const ColunasMSC kColunas[] = {
    {{"MSC_PO"}, {"PO"}},
    {{"MSC_FP"}, {"FP"}},
    {{"MSC_DC"}, {"DC"}},
    {{"MSC_FR"}, {"FR"}},
    {{"MSC_CF", "MSC_CO"}, {"CO", "CF"}},
    {{"MSC_NR"}, {"NR"}},
    {{"MSC_ND"}, {"ND"}},
    {{"MSC_FS"}, {"FS"}},
    {{"MSC_AI"}, {"AI"}},
    {{"MSC_ES"}, {"ES"}},
};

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

// One pass over the journal: each template account (and 211110201 with
// what 211110101's template does not keep) gets a mark per column group,
// and its lines lose the columns left unmarked. A freshly rebuilt journal
// carries items on almost every line, so one statement per column would
// rewrite most lines several times over. The lines are read in the order
// they are stored, matched to the marks by a hash join (the account compared
// as an expression, which no index serves): reached account by account
// through the account index, the same data pages came back again and again,
// and right after a rebuild each of those visits was a page written. The
// tags are constants of this table, never outside input; the year travels
// bound.
QString sqlTemplate()
{
    QStringList marcas, minimos, sets, algum;
    for (const ColunasMSC& c : kColunas) {
        const QString k = QStringLiteral("K_") + c.colunas[0].mid(4);
        marcas << QStringLiteral("iif(%1, 1, 0) %2").arg(marca(c.tags), k);
        minimos << QStringLiteral("min(m.%1) %1").arg(k);
        for (const QString& col : c.colunas) {
            sets << QStringLiteral("%1 = iif(s.%2 = 1, l.%1, null)").arg(col, k);
            algum << QStringLiteral("(s.%1 = 0 and l.%2 is not null)").arg(k, col);
        }
    }
    return QStringLiteral(R"(
merge into TBLANCONTABIL l
using (select m.CODIGO, %1 from (
         select t.CODIGO, %2 from TBTEMPLATE_MSC t where t.ANO = :ano and %5
         union all
         select cast('211110201' as varchar(10)), %2 from TBTEMPLATE_MSC t
          where t.ANO = :ano and %5 and t.CODIGO = '211110101'
            and exists (select 1 from TBLANCONTABIL o where o.CONTABIL = '211110101')) m
       group by m.CODIGO) s
   on l.CONTABIL || '' = s.CODIGO
 when matched and (%3) then update set %4)")
        .arg(minimos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")), algum.join(QStringLiteral(" or ")),
             sets.join(QStringLiteral(", ")), kVersaoTemplateMSC);
}

// A permanent line, or one without source, carries neither source nor
// complement (read after the template's pass); an empty DC or ES is no
// item, on any account. One pass over the journal for both: they change
// different columns and neither reads what the other changes.
const QString kSemFonte = QStringLiteral(
    "(MSC_FP = '2' or MSC_FR is null) and (MSC_FR is not null or MSC_CF is not null or MSC_CO is not null)");
const QString kSqlSemFonteEVazios =
    QStringLiteral("update TBLANCONTABIL set MSC_FR = iif(%1, null, MSC_FR), MSC_CF = iif(%1, null, MSC_CF), "
                   "MSC_CO = iif(%1, null, MSC_CO), MSC_DC = nullif(MSC_DC, ''), MSC_ES = nullif(MSC_ES, '') "
                   "where (%1) or MSC_DC = '' or MSC_ES = ''")
        .arg(kSemFonte);

} // namespace

void validarInformacoesComplementaresMSC(db::Database& banco, int ano, const ProgressoArquivo& progresso)
{
    const QString comandos[] = {sqlTemplate(), kSqlSemFonteEVazios};
    int passo = 0;
    const auto avancar = [&] {
        if (progresso)
            progresso(passo, int(std::size(comandos)));
    };
    avancar();
    banco.atomically([&](db::Transaction& t) {
        for (const QString& sql : comandos) {
            banco.execute(sql, sql.contains(u":ano") ? db::Params{{"ano", QString::number(ano)}} : db::Params{}, &t);
            ++passo;
            avancar();
        }
    });
}

} // namespace tavrin
