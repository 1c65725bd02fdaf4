#pragma once
// An existing Excel workbook (.xlsx) filled in place: numbers written into
// cells of sheets found by name, the formulas of chosen sheets recomputed,
// and the package saved whole or not at all.
//
// A written cell keeps its style; a formula it held is removed, with its
// entry in the calculation chain. Rows and cells are created in order where
// the sheet has none. Saving writes a new package to a temporary name in
// the workbook's folder, every part that was not changed copied as it was,
// then renames it over the original: a failure leaves the workbook the
// user chose as it was, and no temporary file behind.
//
//   PlanilhaEditavel p = PlanilhaEditavel::abrir(caminho);
//   p.escreverNumero("DCA-Anexo I-HI", 25, 2, valor);
//   const QStringList erros = p.recalcular({"DCA-Anexo I-HI"});
//   p.salvar();
//
// A sheet the workbook lacks fails at its first write or read (XlsxError
// naming it), not at open.
#include "core/Currency.h"
#include "office/XlsxReader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin::office {

// A sheet the workbook lacks: %1 its name.
inline const QString kMsgFolhaAusente = QStringLiteral("A planilha não tem a folha \"%1\".");

class PlanilhaEditavel {
public:
    // Throws XlsxError when the file is not a readable workbook.
    static PlanilhaEditavel abrir(const QString& caminho);
    ~PlanilhaEditavel();
    PlanilhaEditavel(PlanilhaEditavel&&) noexcept;
    PlanilhaEditavel& operator=(PlanilhaEditavel&&) noexcept;

    QStringList folhas() const;

    // Sets cell (linha, coluna) of `folha` to the amount, as exact decimal text.
    void escreverNumero(const QString& folha, int linha, int coluna, Currency valor);
    // The number the cell holds (a formula's last computed value included);
    // nullopt for an empty cell, one that holds no number, or a formula the
    // last recalculation could not compute (its stored value is stale).
    std::optional<Currency> lerNumero(const QString& folha, int linha, int coluna);

    // Recomputes every formula cell of `folhasRecalculadas` (the others are
    // read at their stored values), stores the values, and asks Excel to
    // compute the whole workbook again when it opens it. Returns one line
    // per formula it could not compute ("'Folha'!B12: reason"); those cells
    // keep what they held. Sheets the workbook lacks are skipped.
    QStringList recalcular(const QStringList& folhasRecalculadas);

    // Writes the workbook over the original. `antesDeSubstituir`, when given,
    // runs with the complete temporary file before the rename; what it throws
    // fails the save like any write error.
    void salvar(const std::function<void(const QString& temporario)>& antesDeSubstituir = {});

private:
    struct Dados;
    explicit PlanilhaEditavel(std::unique_ptr<Dados> d);
    std::unique_ptr<Dados> d_;
};

} // namespace tavrin::office
