// The grouped grid's bar: a filter typed and applied, an order by a click on
// a title, a column hidden through the chooser, a grouping chosen; and the
// window's layout checks.
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/GradeAgrupada.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

std::shared_ptr<report::MemoryRowSource> linhas()
{
    auto m = std::make_shared<report::MemoryRowSource>(QStringList{"NEMP", "ORGAO", "VL_EMP"});
    m->addRow({3, "02001", *Currency::parse(u"30,00")});
    m->addRow({1, "03001", *Currency::parse(u"10,00")});
    m->addRow({2, "02001", *Currency::parse(u"20,00")});
    return m;
}

QString celula(const GradeAgrupada& g, int linha, int coluna)
{
    const auto* m = g.tabela()->model();
    return m->data(m->index(linha, coluna)).toString();
}

TEST(GradeAgrupada, TheBarFiltersOrdersGroupsAndChoosesColumns)
{
    GradeAgrupada g({ColunaVisao("NEMP"), ColunaVisao("ORGAO"), ColunaVisao("VL_EMP", {}, "Emp R$ ")});
    g.setLinhas(linhas());
    g.resize(900, 400);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    EXPECT_TRUE(conferirLeiaute(&g).isEmpty()) << conferirLeiaute(&g).join('\n').toStdString();

    // A click on a title orders by it; a second click the other way.
    g.tabela()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(celula(g, 0, 0), QStringLiteral("1"));
    g.tabela()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(celula(g, 0, 0), QStringLiteral("3"));

    auto* coluna = g.findChild<QComboBox*>("cbColunaFiltro");
    auto* operador = g.findChild<QComboBox*>("cbOperadorFiltro");
    coluna->setCurrentIndex(coluna->findData("VL_EMP"));
    operador->setCurrentIndex(int(OperadorGrade::Maior));
    g.findChild<QLineEdit*>("edValorFiltro")->setText("15");
    int avisos = 0;
    QObject::connect(&g, &GradeAgrupada::filtroAlterado, [&] { ++avisos; });
    g.findChild<QPushButton*>("btFiltrar")->click();
    EXPECT_EQ(avisos, 1);
    ASSERT_EQ(g.visao().condicoes().size(), 1u);
    EXPECT_EQ(g.visao().condicoes()[0].descricao(), QStringLiteral("VL_EMP > 15"));
    EXPECT_EQ(g.tabela()->model()->rowCount(), 2);

    auto* agrupar = g.findChild<QComboBox*>("cbAgrupar1");
    agrupar->setCurrentIndex(agrupar->findData("ORGAO"));
    EXPECT_EQ(celula(g, 0, 0).trimmed(), QStringLiteral("[-] ORGAO: 02001  Emp R$ 50,00"));
    g.tabela()->clicked(g.tabela()->model()->index(0, 0)); // folds the group
    EXPECT_EQ(g.tabela()->model()->rowCount(), 1);

    // The chooser hides a column from the grid and its footer.
    auto* menu = g.findChild<QToolButton*>("btColunas")->menu();
    menu->actions()[1]->setChecked(false);
    EXPECT_EQ(g.tabela()->model()->columnCount(), 2);
    EXPECT_EQ(g.rodape()->columnCount(), 2);

    g.findChild<QPushButton*>("btLimparFiltro")->click();
    EXPECT_TRUE(g.visao().condicoes().empty());
    EXPECT_EQ(avisos, 2);
}

} // namespace
