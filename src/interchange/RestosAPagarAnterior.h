#pragma once
// The restos a pagar of the new exercise from the previous one's database:
// its open restos a pagar with that year's cancellations, liquidations and
// payments added, and its commitments with an unpaid balance, each split into
// its processed and unprocessed part. One transaction on the current year.
//
//   importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
#include "core/Currency.h"
#include "interchange/RotinaAnoAnterior.h"

#include <QStringList>
#include <stdexcept>

namespace tavrin {

namespace db {
class Database;
}

// A failure while the register is built (caption "Aviso"), and while it is
// written (caption TAVRIN, error icon).
inline const QString kMsgErroImportacaoRestos = QStringLiteral("Erro na importação!");
inline const QString kMsgErroGravacaoRestos = QStringLiteral("Erro na importação dos Restos a Pagar.");
inline const QString kMsgRestosImportados =
    QStringLiteral("Importação dos Restos a Pagar Realizado. Por favor confira as informações e os valores importados "
                   "antes de fazer os pagamentos!");

struct PartesRestoAPagar {
    Currency processado;    // VALOR_RP_P: liquidated, not paid
    Currency naoProcessado; // VALOR_RP_NP: not liquidated
};

// E committed, C cancelled, L liquidated, P paid; together they are E - C - P.
// Of C, `cp` cancelled liquidated amounts: it leaves the processed part
// (L - P - cp), the rest of C the unprocessed part. A processed part above
// the open balance (liquidated beyond the net commitment) is the balance.
PartesRestoAPagar dividirRestoAPagar(Currency e, Currency c, Currency l, Currency p, Currency cp = Currency());

// A refusal of the import, one line per row at fault, each naming the row
// and what to do: while the register is built from the previous year (a
// kept row that no longer fits, a debt that could not come), or while it is
// written (a row the database refused). Nothing of the import stays.
class RecusaRestosAPagar : public std::runtime_error {
public:
    enum class Etapa { Montagem, Gravacao };
    explicit RecusaRestosAPagar(QStringList linhas, Etapa etapa = Etapa::Montagem)
        : std::runtime_error(linhas.join(u'\n').toStdString()), linhas_(std::move(linhas)), etapa_(etapa)
    {}
    const QStringList& linhas() const { return linhas_; }
    Etapa etapa() const { return etapa_; }

private:
    QStringList linhas_;
    Etapa etapa_;
};

struct ResultadoRestosAPagar {
    int mantidos = 0;        // rows moved this year, kept with their amounts recomputed
    int dividasTrazidas = 0; // consolidated debts brought from the previous year
    // The previous year's debts no resto names that could not be brought,
    // each with why ("Dívida Consolidada 0003 (...): o credor ...").
    QStringList dividasNaoTrazidas;
};

// Rebuilds tbRestosAPG from `anterior`. `limpezaCompleta` first deletes the
// exercise's restos a pagar payments, cancellations and liquidations;
// otherwise each row is deleted on its own, and one the database keeps
// (paid, liquidated or cancelled in this exercise) stays with its
// registration and gets only its amounts from the previous year. The
// consolidated debts the year lacks come first (DividasAnoAnterior.h).
// Throws RecusaRestosAPagar when a kept row no longer fits what the
// previous year leaves open (its balances as the cancellation window reads
// them, whole and by part) or a resto names a debt that could not come,
// and on any failure, with nothing changed.
ResultadoRestosAPagar importarRestosAPagar(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p,
                                           bool limpezaCompleta);

// The liabilities and years of the register's open restos that have no
// restos account in the chart to open and move under ("PCASP - Restos a
// Pagar de AAAA"), in order.
QStringList restosSemConta(db::Database& banco);

// The organs of the register's open restos the year lacks, as "Órgão
// <código> - Restos a Pagar de <ano>", in order: the journal cannot place
// their lines until each is registered.
QStringList restosSemOrgao(db::Database& banco);
// Followed by the lines of restosSemOrgao.
inline const QString kMsgRestosSemOrgao =
    QStringLiteral("Os Restos a Pagar abaixo são de órgãos que este exercício não tem: cadastre cada órgão, com a sua "
                   "Unidade Gestora, em Tabelas → Tabelas → \"Poder e Unidade Orçamentária\" antes de gerar os "
                   "Lançamentos Contábeis.");

// "Restos a Pagar - AAAA": the question, the "IMPORT_RP" backup, the
// previous year, the January clearing questions, the import, the restos
// without an account (restosSemConta), those of an organ the year lacks
// (restosSemOrgao) and its message.
void importarRestosAPagarComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p);

} // namespace tavrin
