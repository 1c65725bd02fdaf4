#pragma once
// A lookup combo: lists the `campoLista` texts of a list dataset and holds
// the `campoChave` value of the chosen row (the record id travels beside its
// line, never read back from the text).
//
//   ComboLookup orgao;  orgao.configurar(cdsOrgao, "CODIGO", "DESCRICAO");
//   orgao.definirChave("02001");  orgao.chave().asString();
#include "db/Dataset.h"

#include <QComboBox>
#include <vector>

namespace tavrin {

class ComboLookup : public QComboBox {
    Q_OBJECT
public:
    explicit ComboLookup(QWidget* parent = nullptr);
    ~ComboLookup() override;

    // `comCodigo`: each line reads "key - text", for lists whose codes the
    // operator knows by heart (accounts, revenue natures).
    void configurar(db::Dataset& lista, const QString& campoChave, const QString& campoLista, bool comCodigo = false);
    // Re-reads the list dataset (done by itself when the dataset reloads).
    void recarregar();
    // Null when nothing is chosen.
    db::Value chave() const;
    // Chooses the row with this key; nothing chosen when none has it.
    void definirChave(const db::Value& chave);

signals:
    void chaveAlterada();

private:
    db::Dataset* lista_ = nullptr;
    db::Subscription ouvinte_;
    QString campoChave_, campoLista_;
    bool comCodigo_ = false;
    std::vector<db::Value> chaves_;
};

} // namespace tavrin
