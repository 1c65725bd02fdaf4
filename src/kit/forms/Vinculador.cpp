#include "kit/forms/Vinculador.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "kit/forms/Aplicacao.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace tavrin {

Vinculador::Vinculador(db::Dataset& dataset, QObject* parent) : QObject(parent), ds_(dataset)
{
    ouvinte_ = ds_.subscribe([this](db::Dataset::Event) {
        if (ds_.state() == db::Dataset::State::Browse || !ds_.active())
            alterado_ = false;
        if (!escrevendo_)
            atualizar();
    });
}

Vinculador::~Vinculador() = default;

int Vinculador::tamanhoDoCampo(const db::Dataset& ds, const QString& campo)
{
    const int i = ds.fieldIndex(campo);
    if (i < 0)
        return 0;
    const db::Field& f = ds.fieldAt(i);
    return f.type == db::FieldType::String || f.type == db::FieldType::FixedChar ? f.size : 0;
}

bool Vinculador::campoDeData(const QString& campo) const
{
    const int i = ds_.fieldIndex(campo);
    return i >= 0 && (ds_.fieldAt(i).type == db::FieldType::Date || ds_.fieldAt(i).type == db::FieldType::DateTime);
}

// Runs from the widgets' signals, inside Qt's event handling: nothing may
// leave it as an exception. A refused value is explained and the widgets
// show the record again.
bool Vinculador::escrever(const QString& campo, const db::Value& v)
{
    if (!ds_.active())
        return false;
    escrevendo_ = true;
    try {
        if (ds_.state() == db::Dataset::State::Browse) {
            if (ds_.isEmpty()) {
                escrevendo_ = false;
                return false;
            }
            ds_.edit();
        }
        ds_.setValue(campo, v);
    } catch (...) {
        escrevendo_ = false;
        ui().warning(textoDoErro(std::current_exception()));
        atualizar();
        return false;
    }
    escrevendo_ = false;
    alterado_ = true;
    return true;
}

void Vinculador::ligar(QLineEdit* edit, const QString& campo, int zeros)
{
    if (auto* m = qobject_cast<EditMascara*>(edit)) {
        // The mask fixes the length; a date field travels as a date, shown and typed "dd/MM/yyyy".
        ligacoes_.push_back({campo,
                             [this, m, campo](const db::Value& v) {
                                 QSignalBlocker b(m);
                                 if (campoDeData(campo)) {
                                     const QDate d = v.asDate();
                                     m->definirValor(d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString());
                                 } else {
                                     m->definirValor(v.asString().trimmed());
                                 }
                             },
                             {}});
        connect(m, &QLineEdit::textEdited, this, [this, m, campo] {
            if (!campoDeData(campo)) {
                escrever(campo, m->valor());
                return;
            }
            // A date not fully typed (or no date at all) holds no value yet.
            const QDate d = QDate::fromString(m->valor(), QStringLiteral("ddMMyyyy"));
            escrever(campo, d.isValid() ? db::Value(d) : db::Value());
        });
    } else if (auto* d = qobject_cast<EditDinheiro*>(edit)) {
        dinheiros_.emplace_back(d);
        ligacoes_.push_back({campo,
                             [d](const db::Value& v) {
                                 QSignalBlocker b(d);
                                 d->definirValor(v.asCurrency());
                             },
                             {}});
        connect(d, &QLineEdit::textEdited, this, [this, d, campo] {
            if (const auto c = d->valor())
                escrever(campo, *c);
        });
    } else {
        // The form's own limit stays when it is the smaller one.
        const int limiteDoForm = edit->maxLength();
        ligacoes_.push_back({campo,
                             [edit, zeros](const db::Value& v) {
                                 QSignalBlocker b(edit);
                                 edit->setText(zeros > 0 && !v.isNull()
                                                   ? QStringLiteral("%1").arg(v.asInteger(), zeros, 10, QChar(u'0'))
                                                   : v.asString());
                             },
                             [edit, limiteDoForm](int tamanho) {
                                 const int limite = tamanho > 0 ? std::min(limiteDoForm, tamanho) : limiteDoForm;
                                 if (edit->maxLength() != limite)
                                     edit->setMaxLength(limite);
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

void Vinculador::conferir() const
{
    for (const QPointer<EditDinheiro>& d : dinheiros_)
        if (d)
            d->valorConferido();
}

void Vinculador::ligar(QComboBox* combo, const QString& campo)
{
    if (auto* l = qobject_cast<ComboLookup*>(combo)) {
        ligar(l, campo);
        return;
    }
    ligacoes_.push_back({campo,
                         [combo](const db::Value& v) {
                             QSignalBlocker b(combo);
                             combo->setCurrentIndex(combo->findText(v.asString()));
                         },
                         {}});
    connect(combo, &QComboBox::activated, this, [this, combo, campo] { escrever(campo, combo->currentText()); });
    atualizar();
}

void Vinculador::ligar(ComboLookup* combo, const QString& campo)
{
    ligacoes_.push_back({campo, [combo](const db::Value& v) { combo->definirChave(v); }, {}});
    connect(combo, &ComboLookup::chaveAlterada, this, [this, combo, campo] { escrever(campo, combo->chave()); });
    atualizar();
}

void Vinculador::ligar(GrupoRadio* grupo, const QString& campo, const QStringList& valores)
{
    ligacoes_.push_back({campo,
                         [grupo, valores](const db::Value& v) {
                             QSignalBlocker b(grupo);
                             grupo->definirIndice(int(valores.indexOf(v.asString().trimmed())));
                         },
                         {}});
    connect(grupo, &GrupoRadio::indiceAlterado, this,
            [this, campo, valores](int i) { escrever(campo, valores.value(i)); });
    atualizar();
}

void Vinculador::ligar(QPlainTextEdit* memo, const QString& campo)
{
    // A memo over a VARCHAR column holds no more than the column.
    auto tamanho = std::make_shared<int>(0);
    ligacoes_.push_back({campo,
                         [memo](const db::Value& v) {
                             QSignalBlocker b(memo);
                             memo->setPlainText(v.asString());
                         },
                         [tamanho](int n) { *tamanho = n; }});
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, campo, tamanho] {
        if (*tamanho > 0 && memo->toPlainText().size() > *tamanho) {
            QSignalBlocker b(memo);
            QTextCursor c(memo->document());
            c.setPosition(*tamanho);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            memo->moveCursor(QTextCursor::End);
        }
        escrever(campo, memo->toPlainText());
    });
    atualizar();
}

void Vinculador::ligar(QCheckBox* caixa, const QString& campo, const QString& marcado, const QString& desmarcado)
{
    ligacoes_.push_back({campo,
                         [caixa, marcado](const db::Value& v) {
                             QSignalBlocker b(caixa);
                             caixa->setChecked(v.asString().trimmed() == marcado);
                         },
                         {}});
    connect(caixa, &QCheckBox::toggled, this,
            [this, campo, marcado, desmarcado](bool on) { escrever(campo, on ? marcado : desmarcado); });
    atualizar();
}

void Vinculador::atualizar()
{
    const bool temRegistro = ds_.active() && (!ds_.isEmpty() || ds_.state() != db::Dataset::State::Browse);
    for (const Ligacao& l : ligacoes_) {
        if (l.limitar)
            l.limitar(tamanhoDoCampo(ds_, l.campo));
        // A field the dataset does not have (not open yet) shows empty.
        const bool existe = ds_.fieldIndex(l.campo) >= 0;
        l.mostrar(temRegistro && existe ? ds_.value(l.campo) : db::Value());
    }
}

} // namespace tavrin
