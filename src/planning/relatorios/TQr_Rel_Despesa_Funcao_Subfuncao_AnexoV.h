#pragma once
// Anexo V: the subfunctions under each function with the function's total and the grand total.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

inline const QString kMsgCodigoNaoEncontrado = QStringLiteral("Erro: Código não encontrado em Tabela");

class TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV : public LayoutPPA {
public:
    TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV();

protected:
    void reportStart() override { funcao_ = total_ = {}; }

private:
    Valores funcao_{}, total_{};
};

} // namespace tavrin
