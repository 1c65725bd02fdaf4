#pragma once
// The one way journal lines are written during a rebuild: pair by pair,
// in the rebuild's transaction, through one insert statement the connection
// keeps for the run. It holds the month's three counters:
//   - NUMERO, one per line, from the month's block (MM000001 on; the opening
//     and closing run from MM900001);
//   - DIARIO_FIN, one per source document (novoDocumento);
//   - PAR, one per pair: every pair takes the next value, whatever generator
//     writes it.
// Both accounts of a pair are checked before either line is written: an
// account that is not a nine-digit code, a summary account of the year's
// chart (one that takes no entries) or an account the chart lacks stops the
// generator, naming the account and the source row that novoDocumento
// announced: no line of the pair is written.
//
// Given each account's MSC items (ItensMscPorConta), it writes every line
// already in line with the MSC template, with the items it kept as the
// line's mark (MSC_VALIDADO), as the MSC validation would leave it; the
// pending accounts' lines go as they come, without a mark, for the rebuild
// to bring in line once the journal is written. Without them, the lines
// carry the columns as the generators give them and no mark.
#include "accounting/lancamentos/ParLancamento.h"
#include "db/Query.h"

#include <QString>
#include <cstdint>

namespace tavrin {

class FontesLancamentos;

class EscritorLancamentos {
public:
    // `apenasAberturaEncerramento`: the opening and closing run, whose lines
    // are numbered from MM900001 and PAR 90000, and which writes only opening
    // and closing pairs (the movement lines it did not delete stay as they are).
    EscritorLancamentos(db::Database& banco, db::Transaction& t, const FontesLancamentos& fontes, int ano,
                        bool apenasAberturaEncerramento, const ItensMscPorConta* itensMsc = nullptr);

    // Restarts the counters for month `mes` (1 to 12) of the exercise.
    void iniciarMes(int mes);
    const QString& mmaa() const { return mmaa_; }

    // A new source document: the next DIARIO_FIN; `origem` names its row in a
    // failure ("TBLIQUIDACAO CODIGO 57").
    void novoDocumento(const QString& origem);
    const QString& origem() const { return origem_; }
    // Names the source row without a new DIARIO_FIN: for a generator whose
    // every pair is a document of its own.
    void nomearOrigem(const QString& origem) { origem_ = origem; }
    void limparOrigem() { origem_.clear(); }

    // Both lines of a pair, or a failure: a line the database refuses fails
    // the whole rebuild, which is then rolled back.
    void escreverPar(const ParLancamento& par);

private:
    void escreverLinha(const ParLancamento& par, const LadoPar& lado, int dc);

    const FontesLancamentos& fontes_;
    int ano_;
    bool aberturaEncerramento_;
    const ItensMscPorConta* itensMsc_;
    QString mmaa_;
    QString origem_;
    std::int64_t numero_ = 0, diario_ = 0, limite_ = 0;
    int par_ = 1;
    db::Query insercao_; // the run's one insert, prepared once in its transaction
};

} // namespace tavrin
