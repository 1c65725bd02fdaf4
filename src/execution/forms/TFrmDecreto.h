#pragma once
// "Cadastro de Decreto": the decrees of the competência (first tab) and the
// lines of one decree with the line panel (maintenance tab). The rules are
// those of execution/Decreto.h and execution/TelaDecreto.h; this window only
// gathers the line and shows the answers. Also the decree-number
// reservation window and the window of a new appropriation's kind.
#include "db/Dataset.h"
#include "execution/Decreto.h"
#include "execution/TelaDecreto.h"
#include "kit/forms/Janela.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tavrin {

class ComboLookup;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class TdmFinanceiro;

// Opens the decree form modally (the execution screen's "Decreto (F1)" and
// the commitment form's decree buttons); level 4 opens nothing.
void abrirDecreto(QWidget* dono);

class TFrmDecreto : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmDecreto(QWidget* parent = nullptr);
    ~TFrmDecreto() override;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void recarregarPrimeiraAba();
    void exibirDecreto(const QString& numero);
    void incluirLinha();
    void alterarLinha();
    void excluirLinha();
    void gravar();
    void encerrarEdicao();
    void voltar();
    void sairValor();
    void localizarCodigo(const QString& codigo);
    void sairNumero();
    void sairData();
    void sairFonte();
    void mostrarDotacao(const Dotacao& d);
    void limparChaves();
    void habilitarChaves(bool sim);
    void mostrarSaldoChaves();
    void mostrarSaldoDecreto();
    void imprimirDecreto();
    void imprimirInformacoes();
    LinhaDecreto linhaDaTela() const;
    LinhaDecreto linhaDoRegistro() const;

    ContextoDecreto ctx_;
    std::shared_ptr<TdmFinanceiro> dm_;
    db::Database& banco_;
    bool diario_ = false;
    bool podeSair_ = true;
    std::optional<ModoDecreto> modo_;
    std::optional<LinhaDecreto> anterior_;
    // The value the sources of the line cover, and whether that cover is
    // the form's own proposal (a new line, all under annulment) rather than
    // one the operator typed or the saved line's.
    Currency valorCoberto_;
    bool coberturaProposta_ = true;
    QString numeroAtual_;

    QTabWidget* paginas_;
    QWidget *lista_, *manutencao_, *painelLinha_;
    GradeDataset *grade_, *gradeLinhas_;
    QLabel *competencia_, *ultimo_, *totais_, *lei_, *saldo_;
    // The seven appropriation fields: the code typed and the list naming it.
    std::array<QLineEdit*, 7> chaves_{};
    std::array<ComboLookup*, 7> nomes_{};
    std::array<std::unique_ptr<db::Dataset>, 7> listas_{};
    QPushButton* f5_ = nullptr;
    QLineEdit *consulta_, *numero_, *codigo_;
    EditMascara* data_;
    QComboBox *tipo_, *leis_, *ordem_;
    EditDinheiro *valor_, *sf_, *ea_, *ad_, *oc_;
    QPushButton *gravar_, *cancelar_;
    QWidget* operacoes_;
};

// "Reservar Número de Decreto".
class TUnitReservarNDecreto : public JanelaModal {
    Q_OBJECT
public:
    explicit TUnitReservarNDecreto(TdmFinanceiro& dm, QWidget* parent = nullptr);
};

// "Cadastro Ficha Orçamentária": the kind of a new appropriation (no cancel).
TipoFicha escolherTipoFicha(QWidget* parent);

} // namespace tavrin
