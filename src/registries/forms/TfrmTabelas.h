#pragma once
// "Tabelas": the door to the table registries. Lists the nineteen tables,
// opens the registry window of the chosen one and prints or previews the
// listing of the ten that have one. While it is open it owns the data
// modules the registries use; they are freed when it closes.
//
//   TfrmTabelas f(this);  f.exibir();
#include "kit/forms/Janela.h"
#include "registries/TabelasSistema.h"

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;

namespace tavrin {

// The data modules of higher areas the hub holds while it is open, beside
// its own: the program adds them where it wires those areas in.
std::vector<std::function<std::shared_ptr<void>()>>& modulosTabelas();

class TfrmTabelas : public JanelaModal {
public:
    explicit TfrmTabelas(QWidget* parent = nullptr);
    ~TfrmTabelas() override;

    // The chosen option (1 to 19), 0 when none.
    int opcao() const;
    void escolher(int numero);
    // "0" printer, "1" preview, "2" the PDF file pdf; false when the option has no listing.
    bool emitirListagem(const QString& destino, const QString& pdf = {});
    void acessarTabela();

protected:
    void done(int r) override;

private:
    void liberarModulos();
    std::vector<OpcaoTabela> opcoes_;
    QButtonGroup* grupo_ = nullptr;
    std::vector<std::shared_ptr<void>> modulos_;
};

} // namespace tavrin
