#pragma once
// The prints of Anexo VIII, "DEMONSTRATIVO DAS RECEITAS E DESPESAS COM
// MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO – MDE" (report 207), A4 portrait
// in the RREO frame. They compute nothing: the builder writes every line,
// total and percentage, and the layout chooses, group by group (TIPO), the
// captions and which amounts print, from a table of the groups.
//
//   TQr_Rel_BalOrc_MDE_AnexoVIII rel(banco, c.parametros.texto("ANO_ATUA"));   // up to 2020: twelve groups
//   TQr_Rel_BalOrc_MDE_AnexoVIII_11ED rel(banco);                             // from 2021: sixteen groups
//   rel.setRows(linhas);   // the operator's 207 rows, by SEQUENCIA and TIPO
//
// A TIPO the table does not know keeps the header of the group before it.
// The closing block starts its note from the fixed notes of the edition's
// layout and appends the explanatory note of the month ("AVIII").
#include "fiscal/anexos/MolduraFiscal.h"

#include <memory>

namespace tavrin {

inline const QString kTituloAnexoVIII =
    QStringLiteral("DEMONSTRATIVO DAS RECEITAS E DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO – MDE");

class TQr_Rel_BalOrc_MDE_AnexoVIII : public LayoutFiscal {
public:
    // `anoAtual`: TBINFOR_REORGF.ANO_ATUA, in the caption of the restos a pagar cancelled.
    TQr_Rel_BalOrc_MDE_AnexoVIII(db::Database& banco, const QString& anoAtual);

protected:
    void reportStart() override;

private:
    void aplicarGrupo(report::Band& cabecalho);

    struct Partes;
    std::shared_ptr<Partes> partes_;
};

class TQr_Rel_BalOrc_MDE_AnexoVIII_11ED : public LayoutFiscal {
public:
    explicit TQr_Rel_BalOrc_MDE_AnexoVIII_11ED(db::Database& banco);

private:
    void aplicarGrupo(report::Band& cabecalho);
    void aplicarLinha();

    struct Partes;
    std::shared_ptr<Partes> partes_;
};

} // namespace tavrin
