#pragma once
// The journal's MSC columns in line with the year's MSC template
// (TBTEMPLATE_MSC): on the lines of every account the template lists, the
// complementary items its tags (read up to the first empty IC) do not mark
// become NULL; the template tag CO (CF in older templates) marks the
// complement, MSC_CO and MSC_CF together. Lines of 211110201 also lose what
// the template of 211110101 does not mark, while 211110101 has lines. Then
// a permanent line (MSC_FP "2") or one without source loses the source and
// its complement, and empty DC and ES become NULL. Accounts the template
// does not list keep their columns. Each line brought in line keeps in
// MSC_VALIDADO the items its account's template kept (one bit per tag, PO 1
// to ES 512; all ten for an account the template does not list).
//
// The journal rebuild writes its lines so (EscritorLancamentos) and, before
// it commits, brings in line the lines of 211110201, whose items depend on
// the journal written; the MSC validation (accounting/msc/ValidacaoMSC.h)
// runs the same statements over the lines it reads.
#include "accounting/lancamentos/InformacoesMSC.h"

#include <QString>
#include <QStringList>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// The version of the template a year follows, as a condition on
// TBTEMPLATE_MSC aliased `t` (parameter :ano): the latest one loaded. A
// reload of the year's template (2020's second edition) comes under a
// higher VERSAO and supersedes the first, and a year database created
// after it holds only that one.
inline const QString kVersaoTemplateMSC =
    QStringLiteral("t.VERSAO = (select max(v.VERSAO) from TBTEMPLATE_MSC v where v.ANO = :ano)");

// Each account's items in the year's template, as the alignment keeps
// them (211110201's pending: whether 211110101 has lines is known once the
// journal is written).
ItensMscPorConta itensMscPorConta(db::Database& banco, int ano, db::Transaction* t = nullptr);

// The two set-based statements that bring lines in line and mark them
// (parameter :ano, and those of `alcance`): the template's accounts, then
// the lines of the accounts it does not list. Each rewrites only the lines
// whose mark is not what their account's template gives now. `alcance` is a
// further condition on the lines (columns unqualified, e.g. "MMAA <=
// :competencia"), empty for the whole journal; `umaConta`: `alcance` names
// one account, reached through the account index rather than by reading
// the journal whole.
QStringList sqlAlinhamentoMSC(const QString& alcance, bool umaConta = false);

// Brings in line, in `t`, the lines of the accounts the rebuild wrote
// pending (211110201). Answers how many it rewrote.
int alinharPendentesMSC(db::Database& banco, db::Transaction& t, const ItensMscPorConta& itens, int ano);

} // namespace tavrin
