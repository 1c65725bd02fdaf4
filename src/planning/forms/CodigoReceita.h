#pragma once
// "Código*" of the PPA and LOA revenue forecasts: beside the code edit, the
// list of the codes the form offers ("code - description", chosen with the
// mouse, each following the other) and "..." that opens the revenue
// registry and, back from it, reloads the list on the code shown.
//
//   auto* c = new CodigoReceita(codigo_, banco, versao, true, manutencao_);
//   form->addRow("Código*", c->linha());
#include <QObject>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace tavrin {

namespace db {
class Database;
class Dataset;
} // namespace db

class ComboLookup;

class CodigoReceita : public QObject {
    Q_OBJECT
public:
    // `loa`: the LOA's list (only the codes its save accepts).
    CodigoReceita(QLineEdit* codigo, db::Database& banco, const QString& versaoReceita, bool loa, QWidget* pai);
    ~CodigoReceita() override;

    QHBoxLayout* linha() const { return linha_; }
    ComboLookup* lista() const { return lista_; }
    QPushButton* cadastro() const { return cadastro_; }
    void setEnabled(bool habilitado);

private:
    void recarregar();

    QLineEdit* codigo_;
    std::unique_ptr<db::Dataset> codigos_;
    QString versao_;
    bool loa_;
    ComboLookup* lista_;
    QPushButton* cadastro_;
    QHBoxLayout* linha_;
};

} // namespace tavrin
