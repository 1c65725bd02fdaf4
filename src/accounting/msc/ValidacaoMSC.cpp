#include "accounting/msc/ValidacaoMSC.h"

#include "db/Database.h"

#include <QStringList>

namespace tavrin {

namespace {

// The columns and the tags that keep them; an empty DC or ES goes with
// them.
struct ColunasMSC {
    QStringList colunas;
    QStringList tags;
    bool vazioVaiJunto;
};
const ColunasMSC kColunas[] = {
    {{"MSC_PO"}, {"PO"}, false},
    {{"MSC_FP"}, {"FP"}, false},
    {{"MSC_DC"}, {"DC"}, true},
    {{"MSC_FR"}, {"FR"}, false},
    {{"MSC_CF", "MSC_CO"}, {"CO", "CF"}, false},
    {{"MSC_NR"}, {"NR"}, false},
    {{"MSC_ND"}, {"ND"}, false},
    {{"MSC_FS"}, {"FS"}, false},
    {{"MSC_AI"}, {"AI"}, false},
    {{"MSC_ES"}, {"ES"}, true},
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

// The statement for one group of columns. The tags are constants of this
// table, never outside input; the year travels bound.
QString sqlColuna(const ColunasMSC& c)
{
    QStringList sets, preenchidas;
    for (const QString& col : c.colunas) {
        sets << col + QStringLiteral(" = null");
        preenchidas << QStringLiteral("l.") + col + QStringLiteral(" is not null");
    }
    const QString naoMarca = QStringLiteral("not (") + marca(c.tags) + u')';
    const QString sql =
        QStringLiteral(R"(
update TBLANCONTABIL l set %1
 where ((%2) and (
       exists (select 1 from TBTEMPLATE_MSC t
                where t.ANO = :ano and t.VERSAO = 1 and t.CODIGO = l.CONTABIL and %3)
    or (l.CONTABIL = '211110201'
        and exists (select 1 from TBTEMPLATE_MSC t
                     where t.ANO = :ano and t.VERSAO = 1 and t.CODIGO = '211110101' and %3)
        and exists (select 1 from TBLANCONTABIL o where o.CONTABIL = '211110101'))))%4)")
            .arg(sets.join(QStringLiteral(", ")), preenchidas.join(QStringLiteral(" or ")), naoMarca,
                 c.vazioVaiJunto ? QStringLiteral(" or l.") + c.colunas[0] + QStringLiteral(" = ''") : QString());
    return sql;
}

// A permanent line, or one without source, carries neither source nor
// complement.
const QString kSqlSemFonte = QStringLiteral(R"(
update TBLANCONTABIL set MSC_FR = null, MSC_CF = null, MSC_CO = null
 where (MSC_FP = '2' or MSC_FR is null) and (MSC_FR is not null or MSC_CF is not null or MSC_CO is not null))");

} // namespace

void validarInformacoesComplementaresMSC(db::Database& banco, int ano, const ProgressoArquivo& progresso)
{
    const int total = int(std::size(kColunas)) + 1;
    int passo = 0;
    const auto avancar = [&] {
        if (progresso)
            progresso(passo, total);
    };
    avancar();
    banco.atomically([&](db::Transaction& t) {
        for (const ColunasMSC& c : kColunas) {
            banco.execute(sqlColuna(c), {{"ano", QString::number(ano)}}, &t);
            ++passo;
            avancar();
        }
        banco.execute(kSqlSemFonte, {}, &t);
        ++passo;
        avancar();
    });
}

} // namespace tavrin
