#pragma once
// The nine ZELP tables as the year database fills them: every row read,
// turned into the ZELP's columns with the substitutions of the first load
// (and their log lines), and checked against what the ZELP accepts, so a
// run that would fail half-way is refused before anything is sent.
//
//   for (const TabelaZelp& t : lerTabelasZelp(BancoAno())) ...t.problemas...
#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

struct TabelaZelp {
    QString titulo;          // "# Exportando: " + titulo
    QString nome;            // the OK and error lines ("Programas" for the programmes)
    QString tabela;          // the ZELP table
    bool identidade = false; // its key is an identity column written as read
    QStringList colunas;
    std::vector<std::vector<db::Value>> linhas;
    QStringList avisos;    // substitution lines, in the order read
    QStringList problemas; // rows the ZELP would refuse, by key

    QString insercao() const; // "insert into T (a, b) values (?, ?)"
};

// The tables in the order of the load (the deletes run in the reverse one).
std::vector<TabelaZelp> lerTabelasZelp(db::Database& ano);

} // namespace tavrin
