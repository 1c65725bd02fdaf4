// Step to version 83: the standard restos-a-pagar liquidation rules (event
// 25) of the debt elements and the court judgments debited the class
// account 300000000, which takes no entries; a liquidation with no
// consolidated debt registered left its debit there, and the journal rebuild
// now refuses a rule naming such an account. The standard rules still as
// they were shipped (PADRAO 'S', that debit) take the liability the payment
// extinguishes, as the rules a new year database loads: the contract debts
// the short-term loan contracts in liquidation, the securities debts the
// short-term securities debt, the court judgments the suppliers'
// judicial-decision liability. A user's own rule stays as the user made it.
// A standard rule whose corrected twin (same event, reference and accounts)
// the year already has goes instead, or both would post; a year whose chart
// lacks the new account keeps its rule, which the rebuild then names.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

struct Correcao {
    const char* referencia;
    const char* debito;
};

const Correcao kCorrecoes[] = {{"71", "212110201"}, {"72", "212110101"}, {"73", "212110201"}, {"74", "212110101"},
                               {"76", "212110101"}, {"77", "212110201"}, {"91", "213110900"}};

const QString kSqlApagarRepetidas = QStringLiteral(R"(
delete from TBEVENTO_CONTABIL r
 where r.EVENTO = 25 and r.REFERENCIA = :ref and r.CONTA_DEB = '300000000' and r.PADRAO = 'S'
   and exists (select 1 from TBEVENTO_CONTABIL e
                where e.EVENTO = 25 and e.REFERENCIA = :ref and e.CONTA_DEB = :conta
                  and e.CONTA_CRED = r.CONTA_CRED))");
const QString kSqlCorrigir = QStringLiteral(R"(
update TBEVENTO_CONTABIL set CONTA_DEB = :conta
 where EVENTO = 25 and REFERENCIA = :ref and CONTA_DEB = '300000000' and PADRAO = 'S'
   and exists (select 1 from TBCONTABIL_PCASP p where p.CODIGO = :conta))");

bool passo83(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(83, [&](db::Transaction& t) {
        for (const Correcao& c : kCorrecoes) {
            const db::Params p{{"ref", QString::fromLatin1(c.referencia)}, {"conta", QString::fromLatin1(c.debito)}};
            a.exec(t, kSqlApagarRepetidas, p);
            a.exec(t, kSqlCorrigir, p);
        }
    });
    return true;
}

} // namespace

void registrarPassos83(std::map<int, PassoVersao>& p)
{
    p[83] = passo83;
}

} // namespace tavrin::versoes
