#pragma once
// What the list of a field that takes a code offers, declared once: the
// picker lists the rows it offers, and the save rules refuse a code it
// would not offer, in the same words on every road (the window's save, the
// month's import, the generator's check).
#include "db/Database.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

// A column the offered rows hold: one of `valores` (texts compared trimmed),
// or, with none given, any text at all (not null, not blank).
struct ExigenciaOferta {
    QString coluna;
    QStringList valores = {};
};

struct OfertaCodigos {
    QString tabela;       // "TBPCONTAS"
    QString colunaCodigo; // the column the field stores: "CODIGO"
    // The column bound to what the field is chosen for (the work group of a
    // bank account, the account of a fonte link): compared with the value
    // the road knows, not judged when it knows none.
    QString colunaVinculo;
    std::vector<ExigenciaOferta> exigencias;
    // What the list offers, as a user reads it after "o campo oferece ...".
    QString oferece;

    // The condition over `tabela` (columns prefixed with `alias.` when given)
    // that a picker's query adds; the link compared with the parameter
    // `:vinculo` when `comVinculo`.
    QString condicaoSql(const QString& alias = {}, bool comVinculo = true) const;
    // The columns a row must bring to be judged.
    QStringList colunas() const;
    // Whether `linha` (columns by upper-case name) is offered; `vinculo`: the
    // link's value, none: not judged.
    bool ofereceLinha(const db::Params& linha, const std::optional<db::Value>& vinculo) const;
};

// The work group's active bank accounts: "Conta" of every cash-entry window,
// the bank of a payment, each bank side of a transfer, a reconciliation
// item's account (link: GRUPO_CONTA, the work group).
const OfertaCodigos& ofertaContasBancarias();
// The extra-budget accounts of the receipts and expenses ("Conta Extra
// Orç."): Extraorçamentária 1 to 3 of the chart.
const OfertaCodigos& ofertaContasExtraorcamentarias();
// The fontes a bank account holds now ("Fonte Recurso", "FT Recurso"): its
// active links of TBTPPAGO (link: PCONTAS, the account).
const OfertaCodigos& ofertaFontesDaConta();

// The refusal of a code the list does not offer: `legenda` the field's
// caption, `codigo` as typed; `existe` false when the table lacks it.
QString msgCodigoForaDaOferta(const QString& legenda, const QString& codigo, const OfertaCodigos& lista, bool existe);

} // namespace tavrin
