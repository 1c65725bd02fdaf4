#pragma once
// Expense by organ and function (LOA Anexo IX, annual balance Anexo IX):
// each organ's heading, one line per function with its amount, the organ's
// total and the grand total. The descriptions come with the rows (DESC0
// the organ's, DESC1 the function's).
#include "planning/relatorios/AnexosOrcamentoLOA.h"

namespace tavrin {

// A listing of two levels over TBREL01 rows: a heading per group code with
// its description, one line per row with its code, description and
// VALOR01, the group's total and the grand total.
struct RotulosDoisNiveisLOA {
    QString documento, cabecalho;          // layout name, caption of the description column
    QString grupo, colunaGrupo, descGrupo; // "Órgão:", ORGAO, DESC0
    QString linha, colunaLinha, descLinha; // "Função:", FUNCAO, DESC1
    QString totalGrupo;                    // "Total do Órgão R$"
};

class AnexoDoisNiveisLOA : public AnexoOrcamentoLOA {
protected:
    AnexoDoisNiveisLOA(db::Database& banco, bool assinaturas, const RotulosDoisNiveisLOA& rotulos);
    void reportStart() override;

private:
    Currency somaGrupo_, somaGeral_;
};

class TQr_Rel_LOA_Orgao_e_Funcao : public AnexoDoisNiveisLOA {
public:
    TQr_Rel_LOA_Orgao_e_Funcao(db::Database& banco, bool assinaturas);
};

} // namespace tavrin
