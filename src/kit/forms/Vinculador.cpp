#include "kit/forms/Vinculador.h"

#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace tavrin {

Vinculador::Vinculador(db::Dataset& dataset, QObject* parent) : QObject(parent), ds_(dataset)
{
    ouvinte_ = ds_.subscribe([this](db::Dataset::Event) {
        if (!escrevendo_)
            atualizar();
    });
}

Vinculador::~Vinculador() = default;

void Vinculador::escrever(const QString& campo, const db::Value& v)
{
    if (!ds_.active())
        return;
    escrevendo_ = true;
    try {
        if (ds_.state() == db::Dataset::State::Browse) {
            if (ds_.isEmpty()) {
                escrevendo_ = false;
                return;
            }
            ds_.edit();
        }
        ds_.setValue(campo, v);
    } catch (...) {
        escrevendo_ = false;
        throw;
    }
    escrevendo_ = false;
}

void Vinculador::ligar(QLineEdit* edit, const QString& campo)
{
    if (auto* m = qobject_cast<EditMascara*>(edit)) {
        ligacoes_.push_back({campo, [m](const db::Value& v) {
                                 QSignalBlocker b(m);
                                 m->definirValor(v.asString().trimmed());
                             }});
        connect(m, &QLineEdit::textEdited, this, [this, m, campo] { escrever(campo, m->valor()); });
    } else if (auto* d = qobject_cast<EditDinheiro*>(edit)) {
        ligacoes_.push_back({campo, [d](const db::Value& v) {
                                 QSignalBlocker b(d);
                                 d->definirValor(v.asCurrency());
                             }});
        connect(d, &QLineEdit::textEdited, this, [this, d, campo] {
            if (const auto c = d->valor())
                escrever(campo, *c);
        });
    } else {
        ligacoes_.push_back({campo, [edit](const db::Value& v) {
                                 QSignalBlocker b(edit);
                                 edit->setText(v.asString());
                             }});
        // Typed text only (not the refresh above); edits that clean their text
        // (upper case, no '|') rewrite it, so the text is taken as it ends up.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, campo] {
            if (edit->isModified())
                escrever(campo, edit->text());
        });
    }
    atualizar();
}

void Vinculador::ligar(QComboBox* combo, const QString& campo)
{
    if (auto* l = qobject_cast<ComboLookup*>(combo)) {
        ligar(l, campo);
        return;
    }
    ligacoes_.push_back({campo, [combo](const db::Value& v) {
                             QSignalBlocker b(combo);
                             combo->setCurrentIndex(combo->findText(v.asString()));
                         }});
    connect(combo, &QComboBox::activated, this, [this, combo, campo] { escrever(campo, combo->currentText()); });
    atualizar();
}

void Vinculador::ligar(ComboLookup* combo, const QString& campo)
{
    ligacoes_.push_back({campo, [combo](const db::Value& v) { combo->definirChave(v); }});
    connect(combo, &ComboLookup::chaveAlterada, this, [this, combo, campo] { escrever(campo, combo->chave()); });
    atualizar();
}

void Vinculador::ligar(GrupoRadio* grupo, const QString& campo, const QStringList& valores)
{
    ligacoes_.push_back({campo, [grupo, valores](const db::Value& v) {
                             QSignalBlocker b(grupo);
                             grupo->definirIndice(int(valores.indexOf(v.asString().trimmed())));
                         }});
    connect(grupo, &GrupoRadio::indiceAlterado, this,
            [this, campo, valores](int i) { escrever(campo, valores.value(i)); });
    atualizar();
}

void Vinculador::ligar(QPlainTextEdit* memo, const QString& campo)
{
    ligacoes_.push_back({campo, [memo](const db::Value& v) {
                             QSignalBlocker b(memo);
                             memo->setPlainText(v.asString());
                         }});
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, campo] { escrever(campo, memo->toPlainText()); });
    atualizar();
}

void Vinculador::ligar(QCheckBox* caixa, const QString& campo, const QString& marcado, const QString& desmarcado)
{
    ligacoes_.push_back({campo, [caixa, marcado](const db::Value& v) {
                             QSignalBlocker b(caixa);
                             caixa->setChecked(v.asString().trimmed() == marcado);
                         }});
    connect(caixa, &QCheckBox::toggled, this,
            [this, campo, marcado, desmarcado](bool on) { escrever(campo, on ? marcado : desmarcado); });
    atualizar();
}

void Vinculador::atualizar()
{
    const bool temRegistro = ds_.active() && (!ds_.isEmpty() || ds_.state() != db::Dataset::State::Browse);
    for (const Ligacao& l : ligacoes_)
        l.mostrar(temRegistro ? ds_.value(l.campo) : db::Value());
}

} // namespace tavrin
