#pragma once
// The statement check: the month's cash movements of one bank account set
// against its imported statement lines (tbConfConciliacao), written as rows
// of the report work table tbRel_Contabil for the report code and operator:
// SIT "00" opening balance, "01" movements found on the statement, "02"
// movements missing from it, "03" statement lines missing from the books,
// "04" closing balance, each with the ledger and the statement side.
//
// A movement is matched by one statement line at most: a second equal line
// looks for a second equal movement, and stays "03" when there is none.
#include "core/Currency.h"

#include <QString>

namespace tavrin {

namespace db {
class Database;
}

constexpr int kRelatorioConferenciaExtrato = 999;

extern const QString kPerguntaContaConferencia;
extern const QString kMsgFalhaConferencia;
QString tituloConferenciaExtrato(const QString& competencia);

struct ResultadoConferenciaExtrato {
    bool ok = false;
    Currency saldoAnterior; // SaldoAnteriorConta
    QString erro;           // the failure, when not ok
};

// Writes the rows in one transaction (deleting the operator's earlier rows
// of the code there); a failure leaves none of the code for the operator.
ResultadoConferenciaExtrato conferirExtrato(db::Database& banco, int relatorio, const QString& codigoConta,
                                            const QString& competencia, const QString& operador);

// Deletes the operator's rows of the code.
void apagarConferencia(db::Database& banco, int relatorio, const QString& operador);

// Ledger direction of a cash movement for the account: "D" money in, "C"
// money out (a transfer by its side; otherwise DC, TPLANCAMENTO, OE and
// TIPO_LAN_REC, as the bank balance counts it).
QString direcaoMovimento(int conta, int rd, int oe, int codConta, int chave, const QString& dc, int tpLancamento,
                         int tipoLanRec);

} // namespace tavrin
