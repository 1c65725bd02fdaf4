#pragma once
// What the competência's deletion takes that no interchange file brings
// back: the columns a record lacks (a commitment's or a restos a pagar's CO,
// the chart's balances, an appropriation's specialty...) and the
// procurements' contracts, which the participants' file stands for with a
// contract 1.
// Read before the deletion and written back after the readers, into the
// rows of the same key the files brought again, so that a month imported
// over the year that holds it keeps what the files cannot carry. A row the
// year did not hold keeps what the reader and the table's defaults gave it.
#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin::intercambio {

class ColunasMantidas {
public:
    // The rows of the competência ("MMAAAA") the deletion will take, with
    // their key and the columns their file does not carry.
    static ColunasMantidas ler(db::Database& banco, db::Transaction& transacao, const QString& competencia);

    // Writes the kept columns back into the rows whose key the readers
    // stored again, and a participant's contracts in place of the one the
    // reader made for it. Returns the rows written back.
    int restaurar(db::Database& banco, db::Transaction& transacao) const;

    // The columns of `tabela` its file `arquivo` does not carry (computed
    // columns apart), in the table's order.
    static QStringList colunasForaDoArquivo(db::Database& banco, db::Transaction& transacao, const QString& arquivo,
                                            const QString& tabela);

private:
    struct Tabela {
        QString tabela;
        QStringList chave;                          // the key the rows are found by again
        QStringList colunas;                        // the columns written back
        std::vector<std::vector<db::Value>> linhas; // key values, then the columns
    };
    std::vector<Tabela> tabelas_;
    // The participants of the competência's procurements (NUMERO,
    // TIPOLICI, UND_GESTORA, FORNECEDOR) and their contracts, whole.
    std::vector<std::vector<db::Value>> participantes_;
    QStringList colunasContrato_;
    std::vector<std::vector<db::Value>> contratos_;
};

} // namespace tavrin::intercambio
