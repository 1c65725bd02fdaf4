#pragma once
// Binds edits to the fields of one dataset, the way data-aware controls do:
// what the operator types goes into the current record (the dataset enters
// edit state by itself), and moving the cursor or reloading refreshes every
// bound widget. Posting stays with the form's "Gravar".
//
// A bound edit takes at most as many characters as its text field holds
// (a memo too); a masked edit over a date field shows and writes the date.
// A value the field refuses never leaves the binder as an error: the
// operator sees the reason and the edit shows the field's value again.
//
//   Vinculador v(ds);
//   v.ligar(editCnpj, "CNPJ");          // an EditMascara stores the digits only
//   v.ligar(grupoPoder, "TIPO", {"1", "2"});
//   v.ligar(checkControle, "CONTROLE_EMPENHO", "S", "N");
#include "db/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tavrin {

class ComboLookup;
class EditDinheiro;
class GrupoRadio;

class Vinculador : public QObject {
    Q_OBJECT
public:
    explicit Vinculador(db::Dataset& dataset, QObject* parent = nullptr);
    ~Vinculador() override;

    // A line edit; an EditMascara stores its text without literals, an
    // EditDinheiro its amount. A plain edit with `zeros` shows an integer
    // with that many digits, zeros at the left ("0004").
    void ligar(QLineEdit* edit, const QString& campo, int zeros = 0);
    // A plain combo: the field holds the chosen item's text.
    void ligar(QComboBox* combo, const QString& campo);
    // A lookup combo: the field holds the chosen row's key.
    void ligar(ComboLookup* combo, const QString& campo);
    // A radio group: the field holds valores[index]; an unknown value chooses none.
    void ligar(GrupoRadio* grupo, const QString& campo, const QStringList& valores);
    void ligar(QPlainTextEdit* memo, const QString& campo);
    void ligar(QCheckBox* caixa, const QString& campo, const QString& marcado, const QString& desmarcado);

    // Reads every bound field of the current record into its widget (and
    // the fields' sizes into the edits' limits).
    void atualizar();
    // The operator typed into the record being edited (cleared when the
    // dataset posts, cancels or reloads).
    bool alterado() const { return alterado_; }
    // Before the form posts: a bound money edit whose text is no amount
    // (the field keeps the last amount that could be read), a text edit
    // holding more than its field or a date edit holding no date refuses the
    // save naming the field (EditDinheiro::valorConferido,
    // EditTexto::textoConferido, EditData::dataConferida throw), in the order
    // they were bound.
    void conferir() const;

    // Characters a text field holds; 0 for any other field or an unknown one.
    static int tamanhoDoCampo(const db::Dataset& ds, const QString& campo);

private:
    struct Ligacao {
        QString campo;
        std::function<void(const db::Value&)> mostrar;
        std::function<void(int)> limitar; // the field's size, 0 for none
    };
    bool escrever(const QString& campo, const db::Value& v);
    bool campoDeData(const QString& campo) const;

    db::Dataset& ds_;
    db::Subscription ouvinte_;
    std::vector<Ligacao> ligacoes_;
    std::vector<QPointer<QLineEdit>> editsConferidos_;
    bool escrevendo_ = false;
    bool alterado_ = false;
};

} // namespace tavrin
