#pragma once
// "Relacionamento de Contas": the previous exercise's accounts of one kind
// in a grid whose third column takes the open exercise's account each one
// becomes, pre-filled where code and description are the same; the open
// exercise's accounts below, with the chart window to register missing
// ones. The pairs are read by the import that opened it, once it closes.
#include "interchange/RelacionamentoContas.h"
#include "kit/forms/Janela.h"

#include <vector>

class QGroupBox;
class QPushButton;
class QTableWidget;

namespace tavrin {

namespace db {
class Database;
}

class TFormStringGridRelacionamentoPContas : public JanelaModal {
    Q_OBJECT
public:
    TFormStringGridRelacionamentoPContas(TipoRelacionamento tipo, std::vector<ContaRelacionavel> anteriores,
                                         db::Database& atual, QWidget* parent = nullptr);

    // RelacionamentoContas: the pairs in grid order; empty when cancelled.
    const std::vector<ParContas>& relacionamento() const { return pares_; }

    QTableWidget* StringGrid = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;      // "&Plano de Contas"
    QPushButton* SpeedButton1 = nullptr; // "Continuar"
    QPushButton* SpeedButton2 = nullptr; // "Cancelar"

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void preencherGradeRelacionamento();
    void planoContas();
    // Enter: the last row continues, any other moves down.
    void enter();

    TipoRelacionamento tipo_;
    std::vector<ContaRelacionavel> anteriores_;
    std::vector<ContaRelacionavel> atuais_;
    db::Database& atual_;
    std::vector<ParContas> pares_;
    QGroupBox* grupoAnterior_ = nullptr;
    QGroupBox* grupoAtual_ = nullptr;
    bool cancelado_ = false;
    bool fechando_ = false;
};

} // namespace tavrin
