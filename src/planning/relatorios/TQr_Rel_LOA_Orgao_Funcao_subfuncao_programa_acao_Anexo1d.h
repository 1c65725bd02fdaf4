#pragma once
// Expense by organ, function, subfunction, programme and action (LOA Anexo
// I D, annual balance Anexo VI by programme): one page per organ, the
// function, subfunction and programme lines in bold over the action lines,
// projects, activities and special operations in three columns; the
// function lines make the organ's total. A code the registry lacks prints a
// blank line and counts nothing.
#include "planning/relatorios/AnexosOrcamentoLOA.h"

#include <array>

namespace tavrin {

class TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d : public AnexoOrcamentoLOA {
public:
    TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d(db::Database& banco, bool assinaturas);

protected:
    void reportStart() override;

private:
    QHash<QString, QString> funcoes_, subfuncoes_, programas_, acoes_;
    Currency somaOrgao_;
};

} // namespace tavrin
