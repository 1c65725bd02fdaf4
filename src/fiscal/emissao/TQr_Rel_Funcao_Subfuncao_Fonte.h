#pragma once
// The print of "Despesas por Função/Subfunção/Fonte" (report 202 by
// fonte), A4 landscape, in the fiscal frame without report or budget line
// and without closing block: lines I, II and III and the função, subfunção
// and fonte rows under their registry captions (a code missing from its
// registry prints no caption), each with its share of the total committed
// (b) and liquidated (d) of the last Anexo II built, and the balances of
// the dotação. Line III in bold on the shaded band.
//
//   TQr_Rel_Funcao_Subfuncao_Fonte rel(banco, sessaoRREO().valores().anexoII);
//   rel.setRows(linhas);   // ordered by SIT
#include "fiscal/anexos/MolduraFiscal.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <QHash>

namespace tavrin {

class TQr_Rel_Funcao_Subfuncao_Fonte : public LayoutFiscal {
public:
    // The totals divide the share columns (a zero total prints "0,00").
    TQr_Rel_Funcao_Subfuncao_Fonte(db::Database& banco, const ValoresAnexoII& totais);

    // The caption of the current row, as the line prints it.
    QString descricao() const { return descricao_; }

private:
    void reportStart() override;

    ValoresAnexoII totais_;
    QHash<QString, QString> fontes_;
    QString descricao_;
    bool primeira_ = true;
};

} // namespace tavrin
