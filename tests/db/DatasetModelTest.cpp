#include "core/Currency.h"
#include "db/forms/DatasetModel.h"

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::db;

namespace {

struct ExposedDelegate : GridDelegate {
    using GridDelegate::GridDelegate;
    using GridDelegate::initStyleOption;
};

} // namespace

TEST(DatasetModel, GridColoursFormatsAndPickColumns)
{
    int argc = 1;
    char name[] = "db_forms_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    Dataset ds(QStringLiteral("cdsLista"));
    ds.addField(QStringLiteral("CODIGO"), FieldType::Integer).setLabel(QStringLiteral("Código"));
    ds.addField(QStringLiteral("VALOR"), FieldType::Currency).setLabel(QStringLiteral("Valor"));
    ds.addField(QStringLiteral("INTERNO"), FieldType::Integer).setVisible(false);
    ds.addField(QStringLiteral("SEL"), FieldType::String, 1).setCheckBox();
    ds.addField(QStringLiteral("DATA"), FieldType::Date);
    ds.createDataset();
    for (int i = 1; i <= 3; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("CODIGO"), i);
        ds.setValue(QStringLiteral("VALOR"), Currency::fromCents(123456 * i));
        ds.setValue(QStringLiteral("SEL"), i == 2 ? "S" : "N");
        ds.setValue(QStringLiteral("DATA"), QDate(2021, 3, i));
        ds.post();
    }
    DatasetModel m(ds);
    ASSERT_EQ(m.columnCount(), 4); // INTERNO hidden
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("SEL"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("1.234,56"));
    EXPECT_EQ(m.data(m.index(2, 3)).toString(), QStringLiteral("03/03/2021"));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Odd record numbers (1 and 3) painted #E6F2FF, the others left to the window colour.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xE6, 0xF2, 0xFF));
    EXPECT_FALSE(m.data(m.index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.data(m.index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xE6, 0xF2, 0xFF));

    // The pick column is a check box; ticking it writes "S" into the row.
    EXPECT_TRUE(m.flags(m.index(0, 2)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(m.data(m.index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m.data(m.index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(m.data(m.index(0, 2)).isValid());
    ASSERT_TRUE(m.setData(m.index(0, 2), int(Qt::Checked), Qt::CheckStateRole));
    ds.first();
    EXPECT_EQ(ds.value(QStringLiteral("SEL")).asString(), QStringLiteral("S"));

    // New rows reach the grid.
    ds.append();
    ds.setValue(QStringLiteral("CODIGO"), 4);
    ds.post();
    EXPECT_EQ(m.rowCount(), 4);

    // The selected cell: grey with black text.
    ExposedDelegate d;
    QStyleOptionViewItem opt;
    opt.state |= QStyle::State_Selected;
    d.initStyleOption(&opt, m.index(0, 0));
    EXPECT_EQ(opt.palette.color(QPalette::Highlight), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(opt.palette.color(QPalette::HighlightedText), QColor(Qt::black));
}

namespace {

// A grid over five codes, rows 1 and 3 selected and the current cell on row 3.
struct Grade {
    Dataset ds{QStringLiteral("cdsCodigos")};
    std::unique_ptr<DatasetModel> model;
    QTableView view;
    Grade()
    {
        ds.addField(QStringLiteral("CODIGO"), FieldType::Integer);
        ds.addField(QStringLiteral("NOME"), FieldType::String, 20);
        ds.createDataset();
        for (int i : {10, 20, 30, 40, 50}) {
            ds.append();
            ds.setValue(QStringLiteral("CODIGO"), i);
            ds.setValue(QStringLiteral("NOME"), QStringLiteral("Nome %1").arg(i));
            ds.post();
        }
        ds.setIndexFieldNames(QStringLiteral("CODIGO"));
        model = std::make_unique<DatasetModel>(ds);
        view.setModel(model.get());
        view.setSelectionMode(QAbstractItemView::MultiSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.selectRow(1);
        view.selectRow(3);
        view.selectionModel()->setCurrentIndex(model->index(3, 1), QItemSelectionModel::NoUpdate);
        ds.setRecNo(4);
    }
    std::vector<int> selecionadas() const
    {
        std::vector<int> out;
        for (const auto& i : view.selectionModel()->selectedRows())
            out.push_back(i.row());
        std::sort(out.begin(), out.end());
        return out;
    }
    QString nomeNaLinha(int r) const { return model->data(model->index(r, 1)).toString(); }
};

} // namespace

TEST(DatasetModel, CurrentRowAndSelectionSurviveAPost)
{
    int argc = 1;
    char name[] = "db_forms_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    { // a changed name: the row stays where it is, and so do current cell and selection
        Grade g;
        g.ds.edit();
        g.ds.setValue(QStringLiteral("NOME"), QStringLiteral("Outro"));
        g.ds.post();
        EXPECT_EQ(g.view.currentIndex(), g.model->index(3, 1));
        EXPECT_EQ(g.selecionadas(), (std::vector<int>{1, 3}));
        EXPECT_EQ(g.nomeNaLinha(3), QStringLiteral("Outro"));
        // a post without changes leaves everything as it was
        g.ds.edit();
        g.ds.post();
        EXPECT_EQ(g.view.currentIndex(), g.model->index(3, 1));
        EXPECT_EQ(g.selecionadas(), (std::vector<int>{1, 3}));
    }
    { // a new code moves the row in the index order: current cell and selection go with it
        Grade g;
        g.ds.edit();
        g.ds.setValue(QStringLiteral("CODIGO"), 5);
        g.ds.post();
        EXPECT_EQ(g.ds.recNo(), 1);
        EXPECT_EQ(g.view.currentIndex(), g.model->index(0, 1));
        EXPECT_EQ(g.nomeNaLinha(0), QStringLiteral("Nome 40"));
        // rows 0..2 moved down one: the one selected before (code 20) is now row 2
        EXPECT_EQ(g.selecionadas(), (std::vector<int>{0, 2}));
        EXPECT_EQ(g.nomeNaLinha(2), QStringLiteral("Nome 20"));
    }
    { // an inserted row: the others keep their selection where they went
        Grade g;
        g.ds.append();
        g.ds.setValue(QStringLiteral("CODIGO"), 15);
        g.ds.setValue(QStringLiteral("NOME"), QStringLiteral("Novo"));
        g.ds.post();
        EXPECT_EQ(g.model->rowCount(), 6);
        EXPECT_EQ(g.nomeNaLinha(1), QStringLiteral("Novo"));
        EXPECT_EQ(g.selecionadas(), (std::vector<int>{2, 4}));
        EXPECT_EQ(g.view.currentIndex(), g.model->index(4, 1));
    }
    { // other changes (a new order) still reset the grid
        Grade g;
        g.ds.setIndexFieldNames(QStringLiteral("NOME"));
        EXPECT_EQ(g.model->rowCount(), 5);
        EXPECT_TRUE(g.selecionadas().empty());
    }
}

// A grid is a child widget, freed after the members of its form: its model may outlive the dataset.
TEST(DatasetModel, ModelFreedAfterItsDatasetLeavesItAlone)
{
    auto ds = std::make_unique<Dataset>(QStringLiteral("cdsLista"));
    ds->addField(QStringLiteral("CODIGO"), FieldType::Integer);
    ds->createDataset();
    auto model = std::make_unique<DatasetModel>(*ds);
    const std::weak_ptr<const void> vida = ds->lifetime();
    ds.reset();
    EXPECT_TRUE(vida.expired());
    model.reset(); // must not touch the freed dataset
}
