#pragma once
// "Cadastro de Reservas Orçamentárias": the list of reservations with its
// searches, and the maintenance tab where a reservation is typed against an
// appropriation found by reduced code (or picked with F5) or by action,
// nature and source. The rules are CadastroReservaOrc's.
#include "execution/ReservaOrcamentaria.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class ComboLookup;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class TDMCadastro;
class Vinculador;
namespace report {
class Report;
}

class TFrmReservaOrcamentaria : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmReservaOrcamentaria(QWidget* parent = nullptr);
    ~TFrmReservaOrcamentaria() override;

    CadastroReservaOrc& cadastro() { return *cad_; }
    // Where the voucher goes; the preview by default (tests write a PDF).
    std::function<void(report::Report&)> emitirComprovante;
    // The reduced-code pick; the dialog by default.
    std::function<QString()> selecionarCodigo;

    void done(int r) override;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void mostrarLista();
    void mostrarManutencao();
    void atualizarRotulos();
    void codigoReduzidoF5();
    void localizarCodigo();
    void localizarClassificacao();
    void imprimir();

    std::unique_ptr<CadastroReservaOrc> cad_;
    std::shared_ptr<TDMCadastro> cadastroDm_;
    QTabWidget* paginas_;
    QWidget *lista_, *manutencao_;
    GradeDataset* grade_;
    Vinculador* vinculo_;
    QLineEdit *codigo_, *acao_, *ndesp_, *fonte_, *processo_;
    ComboLookup *listaAcao_, *listaNDesp_, *listaFonte_;
    QPushButton *f5_, *incluir_, *alterar_;
    QLabel *orgao_, *dotacao_, *saldo_;
    EditDinheiro *valorReserva_, *valorLiberado_;
    EditMascara* data_;
    QPlainTextEdit* justificativa_;
};

} // namespace tavrin
