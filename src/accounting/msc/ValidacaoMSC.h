#pragma once
// Brings the MSC columns of the journal into line with the year's template
// before an MSC file is made: on the lines of every account the template
// lists, the complementary items its tags (read up to the first empty IC) do
// not mark become NULL; the template tag CO (CF in older templates) marks
// the complement, MSC_CO and MSC_CF together. Lines of 211110201 also lose
// what the template of 211110101 does not mark, while 211110101 has lines.
// Then a permanent line (MSC_FP "2") or one without source loses the source
// and its complement, and empty DC and ES become NULL. Accounts the template
// does not list keep their columns.
//
// Each line keeps in MSC_VALIDADO the items its account's template kept when
// its columns were last brought in line (one bit per tag, PO 1 to ES 512;
// all ten for an account the template does not list); a line written since,
// or one whose columns anything else changed (a trigger takes the mark off),
// has none. Bringing a line in line again under the same items changes
// nothing, so a run rewrites only the lines whose mark is not what their
// account's template gives now: those written since the last run, those of
// an account whose template row changed, and 211110201's when 211110101
// gains or loses its lines. Every line rewritten gets its new mark.
//
// The whole journal, or the lines a monthly MSC of a competência reads (its
// MMAA up to the competência's; the December file and the closing one read
// the whole journal): lines after the competência are left for the run that
// reads them.
//
// Two set-based statements (the template's accounts through a join with
// their items, then the lines of the accounts it does not list), in one
// transaction: a failure leaves the journal as it was and throws db::DbError.
// A run that rewrote lines then clears their old versions
// (recolherVersoesAntigasDiario).
//
// Every journal rebuild writes its lines already in line and marked
// (GeracaoLancamentos.h), so the validation after one, whoever made it,
// finds nothing to rewrite.
#include "accounting/lancamentos/AlinhamentoMSC.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/InformacoesMSC.h"
#include "accounting/msc/ArquivoMSC.h"
#include "core/Competencia.h"

namespace tavrin {

namespace db {
class Database;
}

// The whole journal. Answers how many lines it rewrote.
int validarInformacoesComplementaresMSC(db::Database& banco, int ano, const ProgressoArquivo& progresso = {});
// The lines the monthly MSC of `competencia` reads; in December the whole
// journal (the closing MSC reads it all).
int validarInformacoesComplementaresMSC(db::Database& banco, const Competencia& competencia,
                                        const ProgressoArquivo& progresso = {});

// The journal rebuilt up to the competência (mode "2"), its lines in line
// with the year's template and marked, as every rebuild writes them.
ResultadoGeracao gerarLancamentosValidadosMSC(db::Database& banco, const Competencia& competencia);

} // namespace tavrin
