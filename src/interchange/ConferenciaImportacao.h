#pragma once
// What the import holds every row and every month to, whatever program wrote
// the files: no text longer than its column, no amount past its column's
// precision, no negative amount where the windows store none, and, once the
// last reader has stored its rows, every commitment and every restos a pagar
// the month moves within the balances the windows keep. And the account a run
// gives of a set that carries no record of its export, which nothing can
// check against what was exported.
#include "core/Currency.h"
#include "db/Column.h"
#include "db/Database.h"
#include "db/Value.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <optional>
#include <utility>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::intercambio {

// An exact numeric column's NUMERIC(precisao, escala); 0 for any other.
struct LimiteNumerico {
    int precisao = 0;
    int escala = 0;
};

// The exact numeric columns of a table, by column name (upper case).
std::map<QString, LimiteNumerico> limitesNumericosTabela(db::Database& banco, db::Transaction& transacao,
                                                         const QString& tabela);

// The largest amount a NUMERIC(p, s) column holds (9.999.999.999.999,99 for
// NUMERIC(15,2)); nothing when the money type itself is the narrower limit.
std::optional<Currency> maiorValorColuna(const LimiteNumerico& limite);

// Why a field's value cannot be stored in its column, or an empty text: a
// text with more characters than the column holds, an amount past the
// column's precision. The database would refuse the first in its own words
// and could not store the second; no file rule may skip either.
QString campoForaDaColuna(const QString& coluna, const QString& texto, const db::Value& valor, const db::Column& tipo,
                          const LimiteNumerico& limite);

// Why a row of the file carries an amount that no window stores, or an
// empty text: a negative commitment, annulment, liquidation and its
// reversal, restos a pagar liquidation or cancellation and reconciliation
// item, and negative amounts of a cash row that pays a commitment or a
// restos a pagar (a reversal of payment is stored positive, marked by its
// kind of entry); a commitment or a liquidation of zero; a payment of a
// commitment or of a restos a pagar whose net (VALOR) is above its gross
// (VL_EMP); and a budget receipt, an
// extra-budget receipt or expense or a transfer of a negative or zero
// amount (their windows take only an amount above zero); a withholding
// above the gross of the payment it is withheld from.
QString valorNegativoImportado(QStringView arquivo, const db::Params& linha);

// Why a cash row is of a kind no treasury window writes, or an empty text:
// an RD/OE pair none writes (they write 0/0, 1/1, 1/2, 2/1, 2/2, 3/3, 4/4,
// 4/5 and 4/6); a side (DC) against its kind ("+" a receipt, RD 1, "-"
// every other row); a commitment's payment without its commitment; a
// commitment (NEMP) or a restos a pagar (NEMP_RP) named by a row that
// neither pays it (RD 2: its payment, or the payment over of what was
// withheld from it) nor withholds from its payment (a receipt that is not a
// withholding, RETENCAO "S"); a withholding (RETENCAO "S") that is no
// receipt.
QString movimentoSemJanela(QStringView arquivo, const db::Params& linha);

// The first line of a file of `tabela` whose MMAA is not the competência
// ("MMAAAA"), and the refusal the reader gives it; nothing when every row
// is of the competência.
std::optional<std::pair<int, QString>> linhaDeOutraCompetencia(const QString& tabela, const QByteArray& bytes,
                                                               const QString& competencia);

// After the last reader, in the run's transaction: the first commitment
// the competência ("MMAAAA") moves (its own row, an annulment, a
// liquidation, a liquidation reversal or a payment of the month) whose
// liquidations, net of reversals, pass what was committed less what was
// annulled, or whose payments, net of reversals, pass its liquidations or
// go below zero; then the first restos a pagar the month moves whose
// payments, net of reversals, go below zero or whose processed or
// unprocessed balance went below zero. The balances are those the
// annulment, the liquidation and the cancellation windows read. Before
// them, a reversal of a payment of the month that names no payment (its
// link is found again after the readers). After them, the rules the
// commitment and the payment windows hold each row to: a commitment of the
// month above the free balance its appropriation had on its date (the
// commitment window's balance: the credits up to that date less the
// commitments of the earlier months and those of the month saved before
// it, net of annulments); a payment of the month above what its
// commitment had liquidated up to the payment's date; a payment whose net
// and withholdings do not make its gross (the payment window's grid).
// Empty when every one fits. With the set's folder and managing unit, the
// refusal names the file and line of the month's row that broke the rule
// (for a commitment, the row after which its balances went wrong and
// stayed so; for a restos a pagar, the month's last row lowering the
// balance named); a liquidation reversal above what was liquidated is
// named as such.
QString saldoForaDoEmpenho(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                           const QString& pasta = {}, const QString& unidadeGestora = {});

// The files whose writer may write one row more than once: the law, the
// organ, the programme, the action and the appropriation of each special
// or extraordinary credit decree are written once per decree, and the
// reader keeps the first. A bank account's fonte pair is a link, not a
// movement: written twice it is still one link, stored once. In every other
// file a line met again is a copy gone wrong, and the set is refused.
bool linhasRepetidasPeloEscritor(QStringView arquivo);

// The table of the year database each file of the set fills.
QString tabelaBancoIntercambio(QStringView arquivo);

// The rows of every table the set fills, by table.
std::map<QString, qint64> linhasTabelasIntercambio(db::Database& banco, db::Transaction& transacao);

// Whether the folder holds the record of the set's export (kArquivoConferencia).
bool conjuntoComConferencia(const QString& pasta, const QString& unidadeGestora, const QString& competencia);

// Asked before a set without that record is imported; %1 the record's name.
inline const QString kPerguntaSemConferencia = QStringLiteral(
    "A pasta não traz o registro da exportação (%1): não há como conferir os arquivos com o que a exportação "
    "gravou, e um arquivo esvaziado, cortado ou com linhas trocadas depois dela seria lido como está.\r\n\r\n"
    "Ao final, a importação mostrará, arquivo por arquivo, as linhas que a exclusão da competência tirou e as "
    "linhas lidas do arquivo, para que você as confira.\r\n\r\nDeseja importar os arquivos assim mesmo?");

// One file's line of that account. A file whose rows replace the
// competência's: the file, the competência's rows it replaced, the rows read
// from it; when the two differ, kLinhaArquivoDiferente instead.
inline const QString kLinhaArquivoSubstituido =
    QStringLiteral("%1: %2 linha(s) da competência substituída(s) pelas %3 linha(s) lidas do arquivo");
inline const QString kLinhaArquivoDiferente =
    QStringLiteral("%1: DIFERENÇA - a competência tinha %2 linha(s) e o arquivo trouxe %3: confira este arquivo");
// A file whose table the import keeps (the registries, the suppliers): the
// rows it read, added where missing, the table's own kept.
inline const QString kLinhaArquivoMantido = QStringLiteral(
    "%1: %2 linha(s) lida(s) do arquivo; linhas mantidas: a importação não exclui as linhas desta tabela");
// A file whose table the import deletes in part and fills again from it
// (linhasRepostasNaImportacao): the rows read, the table's rows before and
// after the run; when some row of the table before is gone after it,
// kLinhaArquivoNaoReposto instead, with those the file did not bring back.
inline const QString kLinhaArquivoReposto =
    QStringLiteral("%1: %2 linha(s) lida(s) do arquivo; a tabela tinha %3 linha(s) e ficou com %4: o arquivo trouxe "
                   "de volta todas as que a importação exclui");
inline const QString kLinhaArquivoNaoReposto =
    QStringLiteral("%1: DIFERENÇA - a tabela tinha %2 linha(s) e ficou com %3: a importação excluiu %4 que o arquivo, "
                   "com %5 linha(s), não trouxe de volta; confira este arquivo");

// The run's last line after such a set; %1 the record's name.
inline const QString kImportacaoConcluidaSemConferencia = QStringLiteral(
    "Importação concluída sem conferência: a pasta não traz o registro da exportação (%1). Confira acima, arquivo "
    "por arquivo, as linhas substituídas e as lidas.");

// The rows of the competência ("MMAAAA") of every table whose file carries
// the competência's rows, by table.
std::map<QString, qint64> linhasCompetenciaIntercambio(db::Database& banco, db::Transaction& transacao,
                                                       const QString& competencia);

// Whether the import keeps every row of the file's table (adding those
// missing), instead of replacing the competência's.
bool linhasMantidasNaImportacao(QStringView arquivo);

// Whether the import deletes rows of the file's table that have no
// competência and counts on the file to bring them back: every amendment
// (their file carries the table whole), the fontes and revenue codes of the
// competência's accounts, the appropriations of its "E" and "X" decrees.
bool linhasRepostasNaImportacao(QStringView arquivo);

// The keys of the rows of each of those tables, by table, as the readers
// match them.
using ChavesTabelas = std::map<QString, QSet<QString>>;
ChavesTabelas chavesTabelasRepostas(db::Database& banco, db::Transaction& transacao);

// The per-file lines of a run over a set without the record: every file
// the readers read (those in `naoLidos` left out, an absent optional one
// too). `daCompetencia` the competência's rows before the run, `antes` and
// `depois` the table rows around the deletion, for a file whose table has
// no competência (the participants, the receipts); `chavesAntes` and
// `chavesFim` the keys of chavesTabelasRepostas() before the deletion and
// after the readers.
QStringList relatorioSemConferencia(const QString& pasta, const QString& unidadeGestora, const QString& competencia,
                                    const std::map<QString, qint64>& daCompetencia,
                                    const std::map<QString, qint64>& antes, const std::map<QString, qint64>& depois,
                                    const ChavesTabelas& chavesAntes, const ChavesTabelas& chavesFim,
                                    const QStringList& naoLidos);

// The line under a month whose amounts do not fit the balances of its
// appropriations and commitments.
inline const QString kErroSaldosImportacao =
    QStringLiteral("E R R O - Os valores dos arquivos não cabem nos saldos das dotações e dos empenhos: nada foi "
                   "importado nem excluído!");

} // namespace tavrin::intercambio
