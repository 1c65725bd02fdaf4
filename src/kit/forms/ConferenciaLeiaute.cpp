#include "kit/forms/ConferenciaLeiaute.h"

#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/Janela.h"
#include "kit/forms/LarguraColunas.h"
#include "kit/forms/ListaLegendas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace tavrin {

namespace {

QString nomeDe(const QWidget* w)
{
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return w->objectName();
    QString texto;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        texto = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        texto = g->title();
    const QString classe = QString::fromLatin1(w->metaObject()->className());
    return texto.isEmpty() ? classe : classe + QStringLiteral(" \"") + texto + u'"';
}

// A caption as the operator reads it: no accelerator, no colon or star, one case.
QString normalizado(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.simplified();
    while (!t.isEmpty() && (t.back() == QLatin1Char(':') || t.back() == QLatin1Char('*') || t.back().isSpace()))
        t.chop(1);
    return t.toCaseFolded();
}

bool temLetra(const QString& t)
{
    for (QChar c : t)
        if (c.isLetter())
            return true;
    return false;
}

// The text a label paints, when it is plain text on lines of its own.
bool textoSimples(const QLabel* l)
{
    return !l->wordWrap() && l->pixmap().isNull() && l->textFormat() != Qt::RichText &&
           !(l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

bool ehCampo(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// The titled group a caption belongs to (null: the window itself). The
// same caption in two groups reads apart by its group ("Receitas" of the
// general regime and of the own regime).
const QGroupBox* grupoDe(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (const auto* g = qobject_cast<const QGroupBox*>(p); g && !g->title().trimmed().isEmpty())
            return g;
    return nullptr;
}

// Inside another field (the edit of a combo or of a spin box): checked with it.
bool parteDeCampo(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (ehCampo(p))
            return true;
    return false;
}

} // namespace

QStringList conferirLeiaute(QWidget* janela)
{
    QStringList problemas;
    const QString nomeJanela = nomeDe(janela);
    auto falha = [&](const QWidget* w, const QString& o_que) {
        problemas << nomeJanela + QStringLiteral(": ") + nomeDe(w) + QStringLiteral(": ") + o_que;
    };
    if (janela->isWindow()) {
        // A maximized window takes the screen it is on: what it cannot go below must fit.
        const bool tela = janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        const QSize tamanho = tela ? janela->minimumSizeHint().expandedTo(janela->minimumSize()) : janela->size();
        if (tamanho.width() > kLarguraMaximaJanela || tamanho.height() > kAlturaMaximaJanela)
            problemas << nomeJanela +
                             QStringLiteral(": janela maior que %1x%2 (%3x%4): role o corpo (CorpoRolavel) ou use abas")
                                 .arg(kLarguraMaximaJanela)
                                 .arg(kAlturaMaximaJanela)
                                 .arg(tamanho.width())
                                 .arg(tamanho.height());
        // Where it stands: a window grown after it was placed may reach past
        // the screen's edge although its size would fit.
        if (!tela && janela->isVisible() && janela->screen()) {
            const QRect quadro = janela->frameGeometry();
            const QRect area = janela->screen()->availableGeometry();
            if (posicaoNaTela(quadro.topLeft(), quadro.size(), area) != quadro.topLeft())
                problemas << nomeJanela + QStringLiteral(": janela além da tela (em %1,%2, %3x%4; tela %5x%6)")
                                              .arg(quadro.left())
                                              .arg(quadro.top())
                                              .arg(quadro.width())
                                              .arg(quadro.height())
                                              .arg(area.width())
                                              .arg(area.height());
        }
    }
    QMap<std::pair<const QGroupBox*, QString>, const QWidget*> legendas;
    auto legenda = [&](const QWidget* w, const QString& texto) {
        if (!temLetra(texto))
            return; // values (amounts, dates) may repeat
        if (rotuloMarcaObrigatorio(texto) && texto.trimmed() != rotuloObrigatorio(texto).trimmed())
            falha(w, QStringLiteral("o \"*\" de obrigatório escrito de outro modo: \"") + texto + u'"');
        const std::pair chave{grupoDe(w, janela), normalizado(texto)};
        if (const QWidget* outro = legendas.value(chave))
            falha(w, QStringLiteral("rótulo igual ao de ") + nomeDe(outro) + QStringLiteral(": \"") + texto + u'"');
        else
            legendas.insert(chave, w);
    };
    const QList<QWidget*> todos = janela->findChildren<QWidget*>();
    for (const QWidget* w : todos) {
        if (!w->isVisibleTo(janela) || w->window() != janela)
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            // The text of a caption list's line is named with its box.
            if (!(l->buddy() && l->buddy()->property(kPropriedadeLegenda).isValid()))
                legenda(l, l->text());
            if (textoSimples(l)) {
                const QFontMetrics fm = l->fontMetrics();
                int maior = 0;
                for (const QString& linha : l->text().split(QLatin1Char('\n')))
                    maior = std::max(maior, fm.horizontalAdvance(l->buddy() ? QString(linha).remove(u'&') : linha));
                if (maior > l->contentsRect().width() - 2 * l->margin() - l->indent() && maior > 0)
                    falha(l,
                          QStringLiteral("rótulo cortado (%1 de %2 px): \"").arg(maior).arg(l->contentsRect().width()) +
                              l->text() + u'"');
            }
        } else if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
            const QVariant inteira = c->property(kPropriedadeLegenda);
            legenda(c, inteira.isValid() ? inteira.toString() : c->text());
            if (c->width() < c->sizeHint().width())
                falha(c, QStringLiteral("texto cortado: \"") + c->text() + u'"');
        } else if (const auto* r = qobject_cast<const QRadioButton*>(w)) {
            if (r->width() < r->sizeHint().width())
                falha(r, QStringLiteral("texto cortado: \"") + r->text() + u'"');
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            if (rotuloMarcaObrigatorio(g->title()) && g->title().trimmed() != rotuloObrigatorio(g->title()).trimmed())
                falha(g, QStringLiteral("o \"*\" de obrigatório escrito de outro modo: \"") + g->title() + u'"');
        }
        if (ehCampo(w) && !parteDeCampo(w, janela)) {
            const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
            if (r.width() > janela->width() || r.right() >= janela->width() + 1 || r.left() < 0)
                falha(w, QStringLiteral("campo além da janela (x %1, largura %2; janela %3)")
                             .arg(r.left())
                             .arg(r.width())
                             .arg(janela->width()));
        }
        // A list's column starting past the window's edge shows nothing of
        // its values where the window stands. A list too wide for its place
        // even with each column at its least width (larguraMinimaColuna)
        // scrolls by design; one whose columns would all fit (or that cannot
        // scroll sideways) has them sized past the edge.
        const QHeaderView* cabecalho = nullptr;
        const QAbstractItemView* rolagem = nullptr;
        if (const auto* t = qobject_cast<const QTableView*>(w)) {
            cabecalho = t->horizontalHeader();
            rolagem = t;
        } else if (const auto* t = qobject_cast<const QTreeView*>(w)) {
            cabecalho = t->header();
            rolagem = t;
        }
        if (cabecalho && cabecalho->model() && cabecalho->isVisibleTo(janela)) {
            int titulos = 0;
            for (int i = 0; i < cabecalho->count(); ++i)
                if (!cabecalho->isSectionHidden(i))
                    titulos += larguraMinimaColuna(rolagem, cabecalho, i);
            const bool cabem = titulos <= cabecalho->viewport()->width() ||
                               rolagem->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
            for (int i = 0; cabem && i < cabecalho->count(); ++i) {
                if (cabecalho->isSectionHidden(i) || cabecalho->sectionSize(i) == 0)
                    continue;
                const int x =
                    cabecalho->viewport()->mapTo(janela, QPoint(cabecalho->sectionViewportPosition(i), 0)).x();
                if (x >= janela->width())
                    falha(w, QStringLiteral("coluna além da janela: \"") +
                                 cabecalho->model()->headerData(i, Qt::Horizontal).toString() +
                                 QStringLiteral("\" começa em x %1; janela %2").arg(x).arg(janela->width()));
            }
        }
        if (w->property(kPropriedadeObrigatorio).toBool()) {
            bool marcado = false;
            for (const QLabel* l : janela->findChildren<QLabel*>())
                if (l->buddy() == w && rotuloMarcaObrigatorio(l->text()))
                    marcado = true;
            if (const auto* g = qobject_cast<const QGroupBox*>(w))
                marcado = marcado || rotuloMarcaObrigatorio(g->title());
            if (!marcado)
                falha(w, QStringLiteral("campo obrigatório sem \"*\" no rótulo"));
        }
    }
    return problemas;
}

} // namespace tavrin
