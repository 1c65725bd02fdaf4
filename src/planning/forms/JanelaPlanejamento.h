#pragma once
// What the four planning entry windows share: a list tab and a maintenance
// tab, only one shown at a time, a grid over a dataset of dmCadastroPPA_LOA
// and the button rows.
#include "kit/forms/Janela.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QHBoxLayout;
class QComboBox;

namespace tavrin {

class GradeDataset;
class TdmCadastroPPA_LOA;
namespace db {
class Dataset;
}

class JanelaPlanejamento : public JanelaModal {
    Q_OBJECT
public:
    using Lista = std::function<db::Dataset&(TdmCadastroPPA_LOA&)>;
    JanelaPlanejamento(const QString& nome, const QString& titulo, const Lista& lista, QWidget* parent);
    // The list's shared dataset gets its default text back.
    ~JanelaPlanejamento() override;

protected:
    void mostrarLista();
    void mostrarManutencao();
    QPushButton* botao(QHBoxLayout* linha, const QString& texto, const QString& nome);
    // First, prior, next and last over the list ("Primeiro", "Anterior",
    // "Proximo", "Ultimo"; named "nav" + the hint), put at `posicao` of the
    // list tab.
    void adicionarNavegador(int posicao);
    // The list's columns the grid's cap cut (the description) take the room
    // the grid has to spare, once its columns are fitted to their contents.
    void darSobraAsColunasCortadas();

    std::shared_ptr<TdmCadastroPPA_LOA> dm_;
    QTabWidget* paginas_;
    QWidget *lista_, *manutencao_;
    QVBoxLayout *layoutLista_, *layoutManutencao_;
    QHBoxLayout *botoesLista_, *botoesManutencao_;
    GradeDataset* grade_;
    db::Dataset* listaDados_ = nullptr;
};

// The four kinds of revenue entry, with the kind as item data.
void preencherTiposLancamento(QComboBox* c);
// The same four as the options of a radio group, in order, and the kind of
// each option (1, 3, 4, 5) and back (-1 for no kind of the list).
QStringList rotulosTiposLancamento();
int tipoLancamentoDaOpcao(int opcao);
int opcaoDoTipoLancamento(int tipo);

} // namespace tavrin
