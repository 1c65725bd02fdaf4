// "Gerar Planilha RP" on two year databases of 2014 and 2015 (copies of the
// generated year, their commitments relabelled to the year) and on none:
// headers in row 2, the unpaid commitments from row 3 ordered by year and
// number, the fully paid ones left out, the formulas of AE to AG, and the
// closing message either way.
#include "AnoAnteriorImportacaoTeste.h"
#include "ScriptedInteraction.h"

#include "interchange/PlanilhaRestosAPagar.h"
#include "office/XlsxReader.h"

#include <QFile>

namespace tavrin::test {

namespace {

class PlanilhaRestosAPagar : public AnosImportacaoAnterior {
protected:
    ParametrosPlanilhaRP parametrosPlanilha()
    {
        ParametrosPlanilhaRP p;
        p.conexaoAtual = BancoAno().connection();
        p.cabecalho = {QStringLiteral("PREFEITURA DE TESTE"), QStringLiteral("032022"), QStringLiteral("12345678909"),
                       QDate(2022, 3, 15)};
        p.arquivo = pasta_->path() + QStringLiteral("PlanilhaRP.xlsx");
        p.abrir = [this](const QString& f) { abertos_ << f; };
        return p;
    }
    // The generated year copied as the database of `ano`, its commitments of that year.
    void criarAno(int ano)
    {
        const QString pasta = pasta_->path() + QStringLiteral("Dados01/%1/").arg(ano);
        QDir().mkpath(pasta);
        anterior_.disconnect();
        ASSERT_TRUE(QFile::copy(pasta2021_ + QStringLiteral("DBKVEL.FDB"), pasta + QStringLiteral("DBKVEL.FDB")));
        anterior_.connect(pasta2021_ + QStringLiteral("DBKVEL.FDB"));
        db::Database b;
        b.connect(pasta + QStringLiteral("DBKVEL.FDB"));
        b.execute(QStringLiteral("update TBEMPENHO set ANOLOA = :a"), {{"a", QString::number(ano)}});
    }
    QStringList abertos_;
};

// Commitments with an unpaid balance, by the same rule written here.
const QString kSqlEmAbertoPlanilha = QStringLiteral(
    "select NEMP, VALOR from TBEMPENHO e where e.VALOR - coalesce((select sum(a.VALOR) from TBESTORNOEMP a where "
    "a.EMPENHO = e.NEMP), 0) - coalesce((select sum(iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP)) from TBCAIXA c "
    "where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)), 0) > 0 order by NEMP");

TEST_F(PlanilhaRestosAPagar, ListsTheUnpaidCommitmentsOfTheYearsFoundWithTheirFormulas)
{
    criarAno(2014);
    criarAno(2015);
    const QStringList emAberto = linhasConsulta(anterior_, kSqlEmAbertoPlanilha);
    ASSERT_FALSE(emAberto.isEmpty());
    const QStringList todos = linhasConsulta(anterior_, QStringLiteral("select NEMP from TBEMPENHO order by NEMP"));
    ASSERT_GT(todos.size(), emAberto.size()); // some are paid in full
    {
        ScriptedInteraction s;
        gerarPlanilhaRPComMensagens(parametrosPlanilha());
        EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Confira as informações geradas na planilha.")});
    }
    ASSERT_EQ(abertos_, QStringList{parametrosPlanilha().arquivo});
    const office::Workbook wb = office::Workbook::open(abertos_.front());
    const office::Sheet& f = wb.sheet(0);
    EXPECT_EQ(f.text(QStringLiteral("A1")), QStringLiteral("PREFEITURA DE TESTE"));
    EXPECT_EQ(f.text(QStringLiteral("A2")), QStringLiteral("NEMP"));
    EXPECT_EQ(f.text(QStringLiteral("AG2")), QStringLiteral("VALOR_RP_NAO_PROCESSADO"));
    EXPECT_EQ(f.text(QStringLiteral("N2")), QString());
    ASSERT_EQ(f.lastRow(), 2 + 2 * emAberto.size());
    // 2014's rows, then 2015's, each by number; every one still owed.
    for (int i = 0; i < 2 * emAberto.size(); ++i) {
        const int r = 3 + i;
        const QStringList esperado = emAberto[i % emAberto.size()].split(u'|');
        EXPECT_EQ(f.text(r, 1), esperado[0]) << r;
        EXPECT_EQ(f.text(r, 2), i < emAberto.size() ? QStringLiteral("2014") : QStringLiteral("2015")) << r;
        EXPECT_EQ(Currency::parse(f.text(r, 24)), Currency::parse(esperado[1])) << r;
        EXPECT_EQ(f.text(r, 22), QStringLiteral("032022"));
        EXPECT_EQ(f.formula(r, 31), QStringLiteral("=(X%1-Y%1)-AC%1").arg(r));
        EXPECT_EQ(f.formula(r, 32), QStringLiteral("=AA%1-AC%1").arg(r));
        EXPECT_EQ(f.formula(r, 33), QStringLiteral("=(X%1-Y%1)-AA%1").arg(r));
    }
    EXPECT_EQ(f.formula(QStringLiteral("AE3")), QStringLiteral("=(X3-Y3)-AC3"));
    EXPECT_EQ(f.formula(QStringLiteral("X3")), QString());
}

TEST_F(PlanilhaRestosAPagar, WithNoYearFoundOnlyTheHeadersAndTheMessage)
{
    ScriptedInteraction s;
    gerarPlanilhaRPComMensagens(parametrosPlanilha());
    EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Confira as informações geradas na planilha.")});
    ASSERT_EQ(abertos_.size(), 1);
    const office::Workbook wb = office::Workbook::open(abertos_.front());
    EXPECT_EQ(wb.sheet(0).lastRow(), 2);
    EXPECT_EQ(wb.sheet(0).text(QStringLiteral("X2")), QStringLiteral("VALOR_EMP"));
    EXPECT_EQ(QDir(pasta_->path()).entryList(QStringList{QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden),
              QStringList());
}

} // namespace

} // namespace tavrin::test
