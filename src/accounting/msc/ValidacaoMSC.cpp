#include "accounting/msc/ValidacaoMSC.h"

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

// The statement for one group of columns: it walks the template's accounts
// that do not keep them (and 211110201 after 211110101) and reaches their
// lines through the journal's account index, instead of testing every line
// of the year. The tags are constants of this table, never outside input;
// the year travels bound.
QString sqlColuna(const ColunasMSC& c)
{
    QStringList sets, preenchidas;
    for (const QString& col : c.colunas) {
        sets << col + QStringLiteral(" = null");
        preenchidas << QStringLiteral("l.") + col + QStringLiteral(" is not null");
    }
    const QString naoMarca = QStringLiteral("not (") + marca(c.tags) + u')';
    return QStringLiteral(R"(
merge into TBLANCONTABIL l
using (select t.CODIGO from TBTEMPLATE_MSC t
        where t.ANO = :ano and t.VERSAO = 1 and %3
       union
       select cast('211110201' as varchar(10)) from TBTEMPLATE_MSC t
        where t.ANO = :ano and t.VERSAO = 1 and t.CODIGO = '211110101' and %3
          and exists (select 1 from TBLANCONTABIL o where o.CONTABIL = '211110101')) s
   on l.CONTABIL = s.CODIGO
 when matched and (%2) then update set %1)")
        .arg(sets.join(QStringLiteral(", ")), preenchidas.join(QStringLiteral(" or ")), naoMarca);
}

// An empty DC or ES is no item, on any account.
const QString kSqlVazios = QStringLiteral(R"(
update TBLANCONTABIL set MSC_DC = nullif(MSC_DC, ''), MSC_ES = nullif(MSC_ES, '')
 where MSC_DC = '' or MSC_ES = '')");

// A permanent line, or one without source, carries neither source nor
// complement.
const QString kSqlSemFonte = QStringLiteral(R"(
update TBLANCONTABIL set MSC_FR = null, MSC_CF = null, MSC_CO = null
 where (MSC_FP = '2' or MSC_FR is null) and (MSC_FR is not null or MSC_CF is not null or MSC_CO is not null))");

} // namespace

void validarInformacoesComplementaresMSC(db::Database& banco, int ano, const ProgressoArquivo& progresso)
{
    const int total = int(std::size(kColunas)) + 2;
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
        for (const QString& sql : {kSqlSemFonte, kSqlVazios}) {
            banco.execute(sql, {}, &t);
            ++passo;
            avancar();
        }
    });
}

} // namespace tavrin
