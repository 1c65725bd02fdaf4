#pragma once
// The links between rows that the interchange files do not carry: the
// reconciliation item a carried item was copied from (TBCONCILIACAO.
// CODIGO_ORIGEM) and the cash movement a reversal reverses (TBCAIXA.
// ESTORNO_ID). The readers give every row a code and an ID of the receiving
// database, so a link written by the sender would name another row here;
// after the readers each link is found again by matching, one source for one
// copy, one reversed movement for one reversal. A set from any installation
// (or an older version's) is served alike.
#include "db/Database.h"
#include "interchange/ImportacaoIntercambio.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tavrin::intercambio {

// What the thirty-one records cannot say and one more file of a month's set
// carries ("<UG>VINCULOS<MMAAAA>.txt", written by the month's export beside
// the record of what it wrote): each reversal's reversed movement, and the
// restos a pagar year (ANO_RP) of each account of the month. The readers of
// the thirty-one files never open it, so a set with it reads as before in
// any installation; a set without it (an older version's, another
// program's) is linked by matching alone. Windows-1252 text, CR LF after
// every line, every field followed by "|":
//   ESTORNO|<reversal>|<MMAA>|<reversed>|<CODIGO>|<DATAMOV>|
//     the reversal's record in the month's CAIXA file (1 for the first),
//     and the movement it reverses: its month, its record in that month's
//     CAIXA file, its code and its date (dd/MM/yyyy) where it was written;
//   ANO_RP|<CODIGO>|<ANO_RP>|
//     an account of the month's PCONTAS file (five digits) and its year;
//   CO_RESTOS|<NEMP>|<ANO>|<CO>|, CO_EMPENHO|<NEMP>|<CO>|
//     a restos a pagar (a commitment) of the month's RESTOSAPG (EMPENHO)
//     file and its CO, which that file does not carry, as the sender holds
//     it ("0000" too).
// A month's CAIXA file holds its rows by date, code and ID: the record of a
// row in it is its place in that order, which the import of that file keeps
// (its codes grow in the file's order, its IDs too), so the same place finds
// the same movement in the year that sent it and in every year that
// imported its month.
inline const QString kArquivoVinculos = QStringLiteral("VINCULOS");

// The movement a reversal reverses, as the set (or the year, before the
// deletion takes it) tells it.
struct PistaEstorno {
    QString mmaa;      // its month ("MMAAAA")
    int posicao = 0;   // its place in that month's rows by date, code and ID (0: not known)
    qint64 codigo = 0; // its code where the link was read (0: not known)
    QDate data;        // its date (invalid: not known)
};

struct VinculoEstornoArquivo {
    int posicao = 0; // the reversal's record in the month's CAIXA file
    PistaEstorno estornado;
};

struct VinculosConjunto {
    std::vector<VinculoEstornoArquivo> estornos;
    std::map<qint64, QString> anosRestos;                   // account code -> ANO_RP
    std::map<std::pair<qint64, QString>, QString> coRestos; // (NEMP, ANO) -> CO
    std::map<qint64, QString> coEmpenhos;                   // NEMP -> CO
};

// The file's lines (without their line end), and what a file's bytes say;
// std::runtime_error with the line and why when a line is none of the two
// kinds.
QStringList linhasVinculos(const VinculosConjunto& vinculos);
VinculosConjunto lerVinculos(const QByteArray& bytes);

// The links of the month `competencia` of the year database, in the
// snapshot the export reads: every reversal of the month's cash rows and
// the movement it names, and every account of the month with its ANO_RP.
VinculosConjunto vinculosCompetencia(db::Database& banco, db::Transaction& transacao, const QString& competencia);

// The set's file, read before anything is deleted. When the set carries the
// record of its export, a file the record names must be there as exported
// (one it does not name belongs to another export and is left unread);
// without the record, the file is read when it is there. The fault found,
// named as the other files' are.
std::optional<FalhaArquivoImportacao> lerVinculosConjunto(const QString& pasta, const QString& unidadeGestora,
                                                          const QString& competencia, VinculosConjunto& vinculos);

// Before the deletion of the competência: the reversals of other months
// whose reversed movement the deletion takes, by their ID, with what tells
// that movement among the rows the files bring back.
std::map<qint64, PistaEstorno> pistasEstornosDeOutrosMeses(db::Database& banco, db::Transaction& transacao,
                                                           const QString& competencia);

// After the readers: the set's reversals (their records found among the
// competência's rows, which the readers stored in the file's order), by
// their ID here.
std::map<qint64, PistaEstorno> pistasEstornosDoConjunto(db::Database& banco, db::Transaction& transacao,
                                                        const QString& competencia, const VinculosConjunto& vinculos);

// The set's ANO_RP given to the accounts of the competência that hold none
// (a year that did not hold the account); then the restos a pagar accounts
// of the competência (EXTRAORC 4 or 5) still without one, as the line the
// run shows under its files, or an empty text.
QString anosRestosDoConjunto(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                             const VinculosConjunto& vinculos);

// The set's CO written into the competência's restos a pagar and
// commitments of the same number (and year): the sender's, also over what
// the year held.
void coDoConjunto(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                  const VinculosConjunto& vinculos);

// The line under a run whose restos a pagar accounts came without their
// year; %1 their codes.
inline const QString kContasRestosSemAno = QStringLiteral(
    "ATENÇÃO - Conta(s) de restos a pagar sem o ano de inscrição (ANO_RP), que os arquivos não trazem: %1. Informe o "
    "ano de cada uma em Tabelas → \"Plano de Contas\"; sem ele, os lançamentos dessas contas saem sem o ano de "
    "inscrição dos restos a pagar.");

// The line under a reversal that the files do not tie to one movement: %1
// its code here, %2 its date, %3 its amount, %4 the codes of the equal
// movements it may reverse, %5 the one it was linked to.
inline const QString kEstornoAmbiguo = QStringLiteral(
    "ATENÇÃO - O estorno de código %1 (%2, R$ %3) pode ser de qualquer um dos movimentos iguais de códigos %4, que "
    "os arquivos não distinguem: ficou ligado ao de código %5. Confira qual deles foi estornado.");

// Every item of the competência (MMAAAA) with no source, and every item
// whose source the import removed, is given the first equal item (account,
// cheque, document, type, value and document date) of the month before
// that no other copy names: of several, the one of the copy's description,
// else the first in code order; an item without such an equal stays without
// a source (it was typed, not carried). Returns the items linked.
int religarCopiasConciliacao(db::Database& banco, db::Transaction& transacao, const QString& competencia);

// Every reversal of the competência with no reversed movement, and every
// reversal whose reversed movement the import removed, is given the
// movement it reverses: the entry of the same side (RD) and kind (OE), on
// the same accounts (a transfer's reversal has them crossed), of the same
// commitment, parcel and restos a pagar, of the competência or before, that
// no other reversal names; of those, first what the reversal repeats of its
// own movement (a transfer's history under its prefix, the document, the
// cheque, the automatic-debit document), then the one of the same amount,
// of the same creditor, and the latest up to the reversal's date. A budget revenue's reversal names its
// receipt in COMPLEMENTO, never in ESTORNO_ID, and is left as it is.
// Before all of it, what `pistas` tells of a reversal's movement: its date;
// after what the reversal repeats (its fonte, its resource, detail and
// year, an extra-budget movement's reference month and year too), its place
// in its month and its code. A reversal left with equal movements that
// nothing of the above tells apart is linked to the first and described in
// `ambiguos` (kEstornoAmbiguo). Returns the reversals linked.
int religarEstornosCaixa(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                         const std::map<qint64, PistaEstorno>& pistas = {}, QStringList* ambiguos = nullptr);

} // namespace tavrin::intercambio
