#pragma once
// A block of a fiscal statement drawn once in a band: a heading row (the
// first caption over the line captions, the others over the value
// columns, their lines split at '\n'), then one row per line with its
// caption and its amounts already formatted. Used by the statements whose
// layout computes its own amounts (RREO Anexos IX and XI).
//
//   double y = quadroFiscal(banda, 2, largura, 70, {"RECEITAS", "PREVISÃO\nATUALIZADA\n(a)"},
//                           {{"RECEITAS DE OPERAÇÕES DE CRÉDITOS (I)", {a.format()}}});
#include "core/Currency.h"
#include "report/Report.h"

#include <QStringList>
#include <vector>

namespace tavrin {

struct LinhaQuadro {
    QString legenda;
    QStringList valores;      // one text per value column ("" or missing: empty cell)
    QStringList rotulos = {}; // a caption over the amount inside its cell (the result lines)
    bool negrito = false;
    QString marca = {}; // a footnote mark after the caption
};

struct FontesQuadro {
    double cabecalho = 8;
    double legenda = 8;
    double valor = 7;
};

// Answers the y below the block.
double quadroFiscal(report::Band& b, double y, double largura, double larguraLegenda, const QStringList& cabecalhos,
                    const std::vector<LinhaQuadro>& linhas, const FontesQuadro& fontes = {});

// An amount as the statements print it: "#,##0.00".
QString valorQuadro(const Currency& v);

} // namespace tavrin
