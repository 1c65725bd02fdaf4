#pragma once
// The two datasets of the budget execution statement (Anexo III, the same
// with a field filter, and the statement of liquidated expense): one row per
// appropriation with its figures up to the competência, and one with the
// figures of the competência's month alone, plus the organ and action
// descriptions the layout prints.
//
// A commitment counts when it was registered up to the competência (or in
// the month); annulments, payments and their reversals count by their own
// month, for commitments registered up to the competência. The print scope
// restricts the commitments and, except in the liquidated statement, the
// appropriations; every value is bound.
//
//   auto dados = consultaAnexoIII(banco, {"032021", escopo, VarianteAnexoIII::Geral});
//   TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral rel(false);  rel.setDados(dados);
#include "db/Database.h"
#include "execution/ExtratoFornecedor.h"
#include "report/RowSource.h"
#include "shell/EscopoImpressao.h"

#include <QHash>
#include <memory>
#include <optional>

namespace tavrin {

enum class VarianteAnexoIII {
    Geral,     // Anexo III: paid and reversed payments
    Liquidada, // liquidated expense: liquidations and their reversals in the paid columns
};

struct ParametrosAnexoIII {
    QString competencia; // MMAAAA
    EscopoPacote escopo;
    VarianteAnexoIII variante = VarianteAnexoIII::Geral;
    // The field dialog's choice ("Seleção do Campo"): a column of the
    // appropriation and the code it equals (NDESP: begins with).
    std::optional<FiltroExtrato> campo;
};

struct DadosAnexoIII {
    // ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_LEIATUAL,
    // SEQUENCIA, VL_EMP, VL_ANUEMP, VL_PAG, VL_ESTPAG, VALOR_SUP, VALOR_ESP,
    // VALOR_EXT, VALOR_ANU, VALOR_REMANDEB, VALOR_REMANCRED (nulls where no
    // row is summed), by the seven keys.
    std::shared_ptr<report::MemoryRowSource> acumulado;
    // The seven keys and VL_EMP, VL_ANUEMP, VL_PAG, VL_ESTPAG of the month.
    std::shared_ptr<report::MemoryRowSource> mes;
    QHash<QString, QString> orgaos, acoes; // CODIGO -> DESCR
};

// The field filter names a column the appropriation does not have.
inline const QString kMsgCampoForaDaDotacao = QStringLiteral("Campo sem coluna na dotação: %1");

// Throws std::invalid_argument (kMsgCampoForaDaDotacao) for a field other
// than ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP and FONTE.
DadosAnexoIII consultaAnexoIII(db::Database& banco, const ParametrosAnexoIII& p);

// The condition of the field filter on the appropriation alias d (empty without one).
QString condicaoCampoDotacao(const std::optional<FiltroExtrato>& campo, db::Params& params);

} // namespace tavrin
