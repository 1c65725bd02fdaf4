#pragma once
// The batch reprint of the tab "EMISSÃO DE GUIAS": the guides of a period's
// treasury movements (rows 01 to 07), the commitment notes of a number or
// date interval (row 08, handed to the print dialog), and the liquidation
// and annulment documents of a period (rows 09 and 10). Every value of the
// selections is bound; the launcher passes its own values in and keeps them.
//
//   FiltroEmissaoGuias f{inicio, fim, escopo, "21001"};
//   auto e = prepararEmissaoGuias(banco, 3, f, {.retencao = "S"});
//   if (e.relatorio) report::emitir(*e.relatorio, destino, pdfFileName(pasta, e.titulo, competencia, e.conta));
#include "core/ValoresExecucao.h"
#include "report/Report.h"
#include "reports/FiltroExecucao.h"

#include <QDate>
#include <QList>
#include <memory>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

// The launcher's values a row reads.
struct FiltroEmissaoGuias {
    QDate inicio, fim; // filter 03
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0; // of the group scope
    QString contaReduzida; // filter 01: the extra-budget account of rows 03 and 05, the bank account of row 02
    QString codReceita;    // filter 04: the revenue code of row 02
    QString tituloEstado;  // row 09 chooses the invoice types by it
};

// What a row asked the user: the retention answer (rows 01 to 03) and the
// source (row 02; empty: none).
struct RespostasEmissao {
    QString retencao;
    QString fonte;
};

inline constexpr int kLinhasEmissaoGuias = 10;
// "Emissão de Guias de Receitas Orçamentária - por Período", ...
QString legendaEmissaoGuias(int linha);

// The retention question of rows 01 to 03, asked until "S" or "N" (any
// case); answers it in capitals.
QString perguntarRetencaoGuias(int linha);
// Row 02: "Deseja especificar uma fonte de recurso?" and, on Yes, the code
// asked until it has three characters. Empty: no source condition.
QString perguntarFonteGuias();

struct EmissaoPreparada {
    std::unique_ptr<report::Report> relatorio; // null: nothing to output
    QString titulo;                            // the PDF name's title: the row's caption
    QString conta;                             // rows 03 and 05: filter 01 after the competência
};

// Rows 01 to 07, 09 and 10: the rows selected and laid out. Rows 01 to 07
// without a movement produce nothing; rows 09 and 10 without a row give
// the no-movement page under their title.
EmissaoPreparada prepararEmissaoGuias(db::Database& banco, int linha, const FiltroEmissaoGuias& f,
                                      const RespostasEmissao& r = {});
// The select rows 01 to 07, 09 and 10 run, with every value bound (row 08,
// which hands its notes to the print dialog: empty): what a benchmark reads
// bare beside the row.
ConsultaRelatorio sqlEmissaoGuias(int linha, const FiltroEmissaoGuias& f, const RespostasEmissao& r);

// Row 08: the commitments of the interval typed (compared as numbers), or,
// when the interval is not complete, of the dates in `f`; inside the scope.
struct IntervaloEmpenho {
    bool porMes = false;
    QDate inicio, fim;           // "Por Mês"
    int inicial = 0, final_ = 0; // "Por Intervalo de Empenho" (0: not typed)
};
// The choice of notes row 08 prints (their condition), and its numbers.
SelecaoNotasEmpenho selecaoNotasDaEmissao(const IntervaloEmpenho& i, const FiltroEmissaoGuias& f);
QList<int> empenhosDaEmissao(db::Database& banco, const IntervaloEmpenho& i, const FiltroEmissaoGuias& f);

} // namespace tavrin
