#include "kit/forms/GradeCampos.h"

#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpacerItem>
#include <QTextEdit>

#include <algorithm>

namespace tavrin {

namespace {

// Room of an edit's frame and margins around its text.
constexpr int kMolduraEdit = 16;
// Room of a list's frame and its arrow.
constexpr int kMolduraLista = 44;
// An edit without a limit of characters (32767 is Qt's "none").
constexpr int kSemLimite = 32767;

int largura(const QWidget* w, int caracteres, bool digitos)
{
    const QFontMetrics fm = w->fontMetrics();
    const int porCaractere = fm.horizontalAdvance(digitos ? QLatin1Char('0') : QLatin1Char('X'));
    return porCaractere * std::max(caracteres, 2) + kMolduraEdit;
}

// Digits typed into the mask, its literals too ("99/99/9999" takes 10).
int caracteresDaMascara(const QString& mascara)
{
    return int(mascara.section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('!')).size());
}

} // namespace

QString rotuloObrigatorio(const QString& rotulo)
{
    QString t = rotulo;
    while (!t.isEmpty() && (t.back().isSpace() || t.back() == QLatin1Char('*')))
        t.chop(1);
    return t + QLatin1Char('*');
}

bool rotuloMarcaObrigatorio(const QString& rotulo)
{
    return rotulo.trimmed().endsWith(QLatin1Char('*'));
}

int larguraDoConteudo(const QWidget* campo)
{
    if (const auto* d = qobject_cast<const EditDinheiro*>(campo))
        return largura(d, kCaracteresDinheiro, true);
    if (const auto* m = qobject_cast<const EditMascara*>(campo))
        return largura(m, caracteresDaMascara(m->mascara()), true);
    if (const auto* t = qobject_cast<const EditTexto*>(campo); t && t->limite() > 0)
        return largura(t, t->limite(), t->validator());
    if (const auto* e = qobject_cast<const QLineEdit*>(campo)) {
        if (!e->inputMask().isEmpty())
            return largura(e, caracteresDaMascara(e->inputMask()), true);
        if (e->maxLength() >= kSemLimite)
            return kLarguraMaximaCampo;
        return largura(e, e->maxLength(), qobject_cast<const EditCodigo*>(e) || e->validator());
    }
    if (const auto* c = qobject_cast<const QComboBox*>(campo)) {
        int maior = 0;
        const QFontMetrics fm = c->fontMetrics();
        for (int i = 0; i < c->count(); ++i)
            maior = std::max(maior, fm.horizontalAdvance(c->itemText(i)));
        // A list still empty (a lookup read later) takes a middle width.
        return maior > 0 ? maior + kMolduraLista : kLarguraMaximaCampo / 2;
    }
    if (qobject_cast<const QPlainTextEdit*>(campo) || qobject_cast<const QTextEdit*>(campo))
        return kLarguraMaximaCampo;
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(campo))
        return s->sizeHint().width();
    return 0;
}

void ajustarLargura(QWidget* campo)
{
    const int w = std::min(larguraDoConteudo(campo), kLarguraMaximaCampo);
    if (w <= 0)
        return;
    if (w <= 2 * kLarguraMinimaCampo) {
        campo->setFixedWidth(w);
        return;
    }
    campo->setMinimumWidth(kLarguraMinimaCampo);
    campo->setMaximumWidth(w);
    QSizePolicy p = campo->sizePolicy();
    p.setHorizontalPolicy(QSizePolicy::Expanding);
    campo->setSizePolicy(p);
}

GradeCampos::GradeCampos(QWidget* secao, int pares) : GradeCampos(new QGridLayout(secao), secao, pares)
{
    // The rows keep together at the top of their section.
    linhaFolga_ = 0;
    moverFolga();
}

GradeCampos::GradeCampos(QGridLayout* grade, QWidget* secao, int pares)
    : QObject(secao), grade_(grade), secao_(secao), pares_(std::max(pares, 1))
{
    for (int p = 0; p < pares_; ++p) {
        grade_->setColumnStretch(2 * p, 0);
        grade_->setColumnStretch(2 * p + 1, 100);
    }
    // Width the fields do not take (each stops at its contents) stays at the
    // right, so the captions keep beside their fields; the fields take the
    // spare width first, up to their contents.
    grade_->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2 * pares_);
    grade_->setColumnStretch(2 * pares_, 1);
    secao_->installEventFilter(this);
}

QLabel* GradeCampos::rotulo(const QString& texto)
{
    auto* l = new QLabel(rotuloMarcaObrigatorio(texto) ? rotuloObrigatorio(texto) : texto.trimmed(), secao_);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void GradeCampos::posicionar(QLabel* r, int ocupa)
{
    ocupa = std::clamp(ocupa, 1, pares_);
    if (par_ + ocupa > pares_)
        quebrarLinha();
    // The caption fills its cell: every caption of the column starts at its x.
    grade_->addWidget(r, linha_, 2 * par_);
    par_ += ocupa;
}

QLabel* GradeCampos::adicionar(const QString& texto, QWidget* campo, int ocupa)
{
    QLabel* r = rotulo(texto);
    const int coluna = 2 * (par_ + std::clamp(ocupa, 1, pares_) > pares_ ? 0 : par_) + 1;
    posicionar(r, ocupa);
    const int vai = 2 * std::clamp(ocupa, 1, pares_) - 1;
    grade_->addWidget(campo, linha_, coluna, 1, vai);
    r->setBuddy(campo);
    if (qobject_cast<QPlainTextEdit*>(campo) || qobject_cast<QTextEdit*>(campo) || qobject_cast<QGroupBox*>(campo))
        r->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (rotuloMarcaObrigatorio(texto))
        campo->setProperty(kPropriedadeObrigatorio, true);
    campos_ << campo;
    ajustarLargura(campo);
    if (par_ >= pares_)
        quebrarLinha();
    moverFolga();
    return r;
}

QLabel* GradeCampos::adicionarObrigatorio(const QString& texto, QWidget* campo, int ocupa)
{
    return adicionar(rotuloObrigatorio(texto), campo, ocupa);
}

QLabel* GradeCampos::adicionar(const QString& texto, QLayout* campos, int ocupa)
{
    QLabel* r = rotulo(texto);
    const int coluna = 2 * (par_ + std::clamp(ocupa, 1, pares_) > pares_ ? 0 : par_) + 1;
    posicionar(r, ocupa);
    grade_->addLayout(campos, linha_, coluna, 1, 2 * std::clamp(ocupa, 1, pares_) - 1);
    if (auto* caixa = qobject_cast<QBoxLayout*>(campos))
        caixa->addStretch();
    bool primeiro = true;
    for (int i = 0; i < campos->count(); ++i)
        if (QWidget* w = campos->itemAt(i)->widget()) {
            // The first widget is the field the caption names (a code before its description).
            if (primeiro) {
                r->setBuddy(w);
                if (rotuloMarcaObrigatorio(texto))
                    w->setProperty(kPropriedadeObrigatorio, true);
            }
            primeiro = false;
            campos_ << w;
            ajustarLargura(w);
        }
    if (par_ >= pares_)
        quebrarLinha();
    moverFolga();
    return r;
}

void GradeCampos::adicionarLinha(QWidget* w)
{
    if (par_ > 0)
        quebrarLinha();
    grade_->addWidget(w, linha_, 0, 1, 2 * pares_);
    quebrarLinha();
}

void GradeCampos::adicionarLinha(QLayout* l)
{
    if (par_ > 0)
        quebrarLinha();
    grade_->addLayout(l, linha_, 0, 1, 2 * pares_);
    quebrarLinha();
}

void GradeCampos::quebrarLinha()
{
    if (par_ == 0 && grade_->itemAtPosition(linha_, 0) == nullptr)
        return;
    ++linha_;
    par_ = 0;
    moverFolga();
}

void GradeCampos::moverFolga()
{
    // The spare height goes below the last row.
    if (linhaFolga_ < 0 || linhaFolga_ == linha_ + 1)
        return;
    grade_->setRowStretch(linhaFolga_, 0);
    linhaFolga_ = linha_ + 1;
    grade_->setRowStretch(linhaFolga_, 1);
}

bool GradeCampos::eventFilter(QObject* alvo, QEvent* evento)
{
    // The limits of the edits are known once the binder read the fields.
    if (alvo == secao_ && evento->type() == QEvent::Show)
        ajustarTudo();
    return QObject::eventFilter(alvo, evento);
}

void GradeCampos::ajustarTudo()
{
    for (QWidget* w : campos_)
        ajustarLargura(w);
}

} // namespace tavrin
