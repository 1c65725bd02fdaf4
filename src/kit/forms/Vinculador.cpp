/*
 * Ties form widgets to the fields of a dataset, both ways. Each ligar stores a binding (how to
 * show a value and, for texts, how to apply the column's size), connects the widget's signal to
 * escrever and refreshes. Dataset events lead to atualizar, which shows the record in every bound
 * widget; what the operator enters goes through escrever into the dataset. Two guards keep these
 * paths from feeding each other: escrevendo_ stops the refresh while a write is under way, and
 * signal blockers keep most refreshes from being taken for input.
 */
#include "kit/forms/Vinculador.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "kit/forms/Aplicacao.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditData.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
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
    // Back in Browse, or closed, the dataset has no edit pending, so the mark of change falls.
    // Events raised by escrever's own edit() and setValue() skip the refresh, which would
    // otherwise rewrite the widget under the operator's cursor.
    ouvinte_ = ds_.subscribe([this](db::Dataset::Event) {
        if (ds_.state() == db::Dataset::State::Browse || !ds_.active())
            alterado_ = false;
        if (!escrevendo_)
            atualizar();
    });
}

Vinculador::~Vinculador() = default;

// 0 means no limit to apply: the field is unknown or is not of a character type.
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
        // The first change to a record being browsed opens it for editing. With no record there is
        // nothing to open and the value is dropped; a record being inserted is no longer in Browse
        // and goes straight to setValue.
        if (ds_.state() == db::Dataset::State::Browse) {
            if (ds_.isEmpty()) {
                escrevendo_ = false;
                return false;
            }
            ds_.edit();
        }
        ds_.setValue(campo, v);
    } catch (...) {
        // Lowered before the message, so dataset events that arrive while it is shown refresh the
        // widgets again.
        escrevendo_ = false;
        ui().warning(textoDoErro(std::current_exception()));
        atualizar();
        return false;
    }
    escrevendo_ = false;
    alterado_ = true;
    return true;
}

// The kind of edit picks the branch: masked, money, then any other. `zeros` counts only in the
// last one, where it is the width a number is padded to.
void Vinculador::ligar(QLineEdit* edit, const QString& campo, int zeros)
{
    editsConferidos_.emplace_back(edit);
    if (auto* m = qobject_cast<EditMascara*>(edit)) {
        // The mask fixes the length; a date field travels as a date, shown and typed "dd/MM/yyyy".
        ligacoes_.push_back({campo,
                             [this, m, campo](const db::Value& v) {
                                 QSignalBlocker b(m);
                                 if (campoDeData(campo)) {
                                     // A date typed wrong stays for the operator to mend
                                     // while the record is edited (the field holds none).
                                     const auto* data = qobject_cast<const EditData*>(m);
                                     // Without this return, the null that a half-typed date writes
                                     // would come back on the next refresh and wipe the digits. In
                                     // Browse the record is shown whatever was typed.
                                     if (data && !data->legivel() && v.isNull() &&
                                         ds_.state() != db::Dataset::State::Browse)
                                         return;
                                     // The mask takes bare digits: 5 March 2024 goes in as
                                     // "05032024", and a null or invalid date empties the edit.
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
        ligacoes_.push_back({campo,
                             [d](const db::Value& v) {
                                 QSignalBlocker b(d);
                                 d->definirValor(v.asCurrency());
                             },
                             {}});
        connect(d, &QLineEdit::textEdited, this, [this, d, campo] {
            // While the text gives no amount nothing is written, and the field keeps its last
            // value; conferir puts the edit to the check before a save.
            if (const auto c = d->valor())
                escrever(campo, *c);
        });
    } else {
        // The form's own limit stays when it is the smaller one. A text edit
        // of the kit keeps what is typed past it and says so (EditTexto).
        auto* texto = qobject_cast<EditTexto*>(edit);
        if (texto && !texto->semCorte())
            texto = nullptr;
        // Taken once, before any column narrows it, so that later limits start from the form's own
        // and not from the last one applied. 32767 is QLineEdit's default maximum, used here when
        // the kit's edit sets none.
        const int limiteDoForm = texto ? (texto->limite() > 0 ? texto->limite() : 32767) : edit->maxLength();
        ligacoes_.push_back({campo,
                             [edit, zeros](const db::Value& v) {
                                 QSignalBlocker b(edit);
                                 // With zeros = 4 the value 27 shows as "0027"; a null is not
                                 // padded, or it would read as a number.
                                 edit->setText(zeros > 0 && !v.isNull()
                                                   ? QStringLiteral("%1").arg(v.asInteger(), zeros, 10, QChar(u'0'))
                                                   : v.asString());
                             },
                             [edit, texto, limiteDoForm](int tamanho) {
                                 // A form limit of 40 over a column of 30 gives 30; when the size
                                 // is 0 the limit goes back to 40.
                                 const int limite = tamanho > 0 ? std::min(limiteDoForm, tamanho) : limiteDoForm;
                                 if (texto) {
                                     if (texto->limite() != limite)
                                         texto->definirLimite(limite);
                                 } else if (edit->maxLength() != limite) {
                                     edit->setMaxLength(limite);
                                 }
                             }});
        // Typed text only (not the refresh above); edits that clean their text
        // (upper case, no '|') rewrite it, so the text is taken as it ends up.
        // A text longer than the field is not written: the save refuses it
        // naming the field (conferir), and the field keeps what fitted.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, texto, campo] {
            // Typing raises the modified flag and setText() lowers it, which is how the two are
            // told apart here.
            if (edit->isModified() && (!texto || texto->cabe()))
                escrever(campo, edit->text());
        });
    }
    atualizar();
}

// Only the asking matters, and the values read are dropped. Edits destroyed since they were bound
// read as null and are skipped, as are disabled ones, which the operator cannot mend. Masked edits
// other than dates have no check here.
void Vinculador::conferir() const
{
    for (const QPointer<QLineEdit>& e : editsConferidos_) {
        if (!e || !e->isEnabled())
            continue;
        if (const auto* d = qobject_cast<const EditDinheiro*>(e.data()))
            d->valorConferido();
        else if (const auto* t = qobject_cast<const EditTexto*>(e.data()))
            t->textoConferido();
        else if (const auto* m = qobject_cast<const EditData*>(e.data()))
            m->dataConferida();
    }
}

void Vinculador::ligar(QComboBox* combo, const QString& campo)
{
    // A lookup list passed as a plain QComboBox must still take the key's path, or its displayed
    // text would be written in place of its key.
    if (auto* l = qobject_cast<ComboLookup*>(combo)) {
        ligar(l, campo);
        return;
    }
    ligacoes_.push_back({campo,
                         [combo](const db::Value& v) {
                             QSignalBlocker b(combo);
                             // A value not in the list gives -1, which leaves the list with
                             // nothing selected.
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

// `valores` runs parallel to the radio buttons: with {"A", "B", "C"}, a field holding "B" selects
// index 1, and choosing index 2 writes "C". A value outside the list gives index -1. The order of
// both must stay the same.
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
    // The size is shared between two closures: each refresh stores the column's present size, and
    // the handler below reads it when the text changes.
    ligacoes_.push_back({campo,
                         [memo](const db::Value& v) {
                             QSignalBlocker b(memo);
                             memo->setPlainText(v.asString());
                         },
                         [tamanho](int n) { *tamanho = n; }});
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, campo, tamanho] {
        // With a size of 10 and a text of 14, positions 10 to 14 are selected and removed. The
        // blocker keeps the removal from calling this handler again, and the cut text is then
        // written once, below.
        if (*tamanho > 0 && memo->toPlainText().size() > *tamanho) {
            QSignalBlocker b(memo);
            QTextCursor c(memo->document());
            c.setPosition(*tamanho);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            memo->moveCursor(QTextCursor::End);
        }
        // Unlike the line edits, a memo does not tell typing from text set by other code: outside
        // the refresh, both are written.
        escrever(campo, memo->toPlainText());
    });
    atualizar();
}

void Vinculador::ligar(QCheckBox* caixa, const QString& campo, const QString& marcado, const QString& desmarcado)
{
    ligacoes_.push_back({campo,
                         [caixa, marcado](const db::Value& v) {
                             QSignalBlocker b(caixa);
                             // Any value other than `marcado`, null included, shows as unchecked.
                             // Showing it writes nothing, so the field keeps that value until the
                             // box is toggled.
                             caixa->setChecked(v.asString().trimmed() == marcado);
                         },
                         {}});
    connect(caixa, &QCheckBox::toggled, this,
            [this, campo, marcado, desmarcado](bool on) { escrever(campo, on ? marcado : desmarcado); });
    atualizar();
}

void Vinculador::atualizar()
{
    // An empty dataset still has a record to show while one is being inserted, as its state is
    // then not Browse.
    const bool temRegistro = ds_.active() && (!ds_.isEmpty() || ds_.state() != db::Dataset::State::Browse);
    for (const Ligacao& l : ligacoes_) {
        // The limit goes first: a text of 20 set while an earlier limit of 10 still held would be
        // cut, even if the column now takes 30.
        if (l.limitar)
            l.limitar(tamanhoDoCampo(ds_, l.campo));
        // A field the dataset does not have (not open yet) shows empty.
        const bool existe = ds_.fieldIndex(l.campo) >= 0;
        // Every `mostrar` must cope with a null value, as this is how widgets are emptied when
        // there is no record or no such field.
        l.mostrar(temRegistro && existe ? ds_.value(l.campo) : db::Value());
    }
}

} // namespace tavrin
