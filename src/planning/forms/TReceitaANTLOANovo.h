#pragma once
// The revenue or expense history printed by the LOA evolution annexes
// (TBRECEITAANTLOA), one kind per opening: the list with its searches and
// "Atualizar valores", and the maintenance of one code with its six years.
// The kind comes from TipoHistoricoLOA ("1" revenue, "2" expense); the rules
// are HistoricoLOA's.
#include "planning/forms/JanelaPlanejamento.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;

namespace tavrin {

class EditDinheiro;

class TReceitaANTLOANovo : public JanelaPlanejamento {
    Q_OBJECT
public:
    explicit TReceitaANTLOANovo(QWidget* parent = nullptr);
    // Puts back the revenue version in use before a rebuild changed it.
    ~TReceitaANTLOANovo() override;

    int tipo() const { return tipo_; }

private:
    void recarregar();
    void editar(bool inclusao);
    void gravar();
    QLineEdit* codigoDoTipo() const;
    void mostrarDescricoes();

    int tipo_;
    int anoLoa_;
    int exercicio_;
    QString versaoReceitaAnterior_;
    bool inclusao_ = true;
    QLineEdit *porCodigo_, *porDescricao_;
    QLineEdit *codigoReceita_, *codigoDespesa_;
    QLabel *descricaoReceita_, *descricaoDespesa_;
    std::array<EditDinheiro*, 6> valores_{}; // VL_ANO04 .. VL_PROPOSTA
};

} // namespace tavrin
