#include "kit/forms/LarguraColunas.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace tavrin {

namespace {

// Columns wider than the grid shows, which would all fit at the widths of
// their titles: the widest give up what is missing, none below its title,
// so no column starts out of sight while the contents fit in what is left.
void caberNaLargura(const QTableView* grade, QHeaderView* h, int largura)
{
    std::vector<int> titulo(h->count(), 0), atual(h->count(), 0);
    long total = 0, minimo = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        atual[c] = h->sectionSize(c);
        titulo[c] = std::min(atual[c], larguraMinimaColuna(grade, h, c));
        total += atual[c];
        minimo += titulo[c];
    }
    if (total <= largura || minimo > largura)
        return;
    // The largest cap L with sum(max(titulo, min(atual, L))) <= largura.
    auto soma = [&](int limite) {
        long s = 0;
        for (int c = 0; c < h->count(); ++c)
            s += std::max(titulo[c], std::min(atual[c], limite));
        return s;
    };
    int baixo = 0, alto = kLarguraMaximaColuna;
    while (baixo < alto) {
        const int meio = (baixo + alto + 1) / 2;
        if (soma(meio) <= largura)
            baixo = meio;
        else
            alto = meio - 1;
    }
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c) && atual[c] > std::max(titulo[c], baixo))
            h->resizeSection(c, std::max(titulo[c], baixo));
}

} // namespace

int larguraMinimaColuna(const QAbstractItemView* lista, const QHeaderView* cabecalho, int coluna)
{
    const int conteudo =
        std::min(std::max(lista->sizeHintForColumn(coluna), cabecalho->sectionSizeHint(coluna)), kLarguraMaximaColuna);
    return std::min(conteudo, std::max(cabecalho->sectionSizeHint(coluna), kLarguraMinimaAjuste));
}

namespace {

// Starts the fitting again when the grid is shown.
class FiltroExibicao : public QObject {
public:
    FiltroExibicao(QObject* pai, QTimer* vez) : QObject(pai), vez_(vez) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            vez_->start();
        return QObject::eventFilter(o, e);
    }

private:
    QTimer* vez_;
};

} // namespace

void ajustarColunas(QTableView* grade)
{
    if (!grade->model())
        return;
    grade->resizeColumnsToContents();
    QHeaderView* h = grade->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        if (h->sectionSize(c) > kLarguraMaximaColuna)
            h->resizeSection(c, kLarguraMaximaColuna);
    // Before the grid is laid out its width is not the one it will show.
    if (grade->isVisible())
        caberNaLargura(grade, h, grade->viewport()->width());
}

void ajustarColunasAoConteudo(QTableView* grade)
{
    QAbstractItemModel* m = grade->model();
    if (!m)
        return;
    auto* vez = new QTimer(grade);
    vez->setSingleShot(true);
    vez->setInterval(0);
    QObject::connect(vez, &QTimer::timeout, grade, [grade] { ajustarColunas(grade); });
    const auto agendar = [vez] { vez->start(); };
    QObject::connect(m, &QAbstractItemModel::modelReset, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::columnsInserted, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::dataChanged, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::headerDataChanged, vez, agendar);
    // Shown, the grid has the width its columns must fit in.
    grade->installEventFilter(new FiltroExibicao(grade, vez));
    ajustarColunas(grade);
}

} // namespace tavrin
