#pragma once
// The amounts of the statement blocks of contas_anuais.xml as tables: each
// element names the statement row it is read from (by its key, its
// SEQUENCIA or its place among the rows of its TIPO) and the column. One
// routine writes any such table over the rows of one stored DCASP
// statement (tbRel_Contabil relatorio 1, 3, 4 or 5), read once, of every
// operator: the statement is one set per year database.
//
//   const RelatorioContabil bo(banco, kRelatorioBalancoOrcamentario, "TIPO, SEQUENCIA");
//   escreverValores(no, bo, {{"valorReceitaTributariaPI", porReferencia1("1100000000"), 2}});
#include "core/Currency.h"
#include "db/Database.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace tavrin {

namespace db {
class Database;
class Query;
} // namespace db

// Which row an amount comes from.
struct ChaveLinha {
    enum Tipo { Zero, Referencia1, Referencia2, Sequencia, Posicao, Contas };
    Tipo tipo = Zero;
    QString texto;  // the key, or the TIPO of a place
    int numero = 0; // SEQUENCIA, or the place (1 the first row of the TIPO)
};
inline ChaveLinha porReferencia1(const char* chave)
{
    return {ChaveLinha::Referencia1, QString::fromLatin1(chave)};
}
// The row of a PCASP prefix, or, where the statement has no line of that
// level (the balance sheet keys its lines by two, three, four or nine
// digits), the sum of its nine-digit account lines that begin with it.
inline ChaveLinha porContas(const char* prefixo)
{
    return {ChaveLinha::Contas, QString::fromLatin1(prefixo)};
}
inline ChaveLinha porReferencia2(const char* chave)
{
    return {ChaveLinha::Referencia2, QString::fromLatin1(chave)};
}
inline ChaveLinha porSequencia(int sequencia)
{
    return {ChaveLinha::Sequencia, {}, sequencia};
}
inline ChaveLinha porPosicao(const char* tipo, int posicao)
{
    return {ChaveLinha::Posicao, QString::fromLatin1(tipo), posicao};
}
// A line the system keeps no data for: always 0.00.
inline ChaveLinha zero()
{
    return {};
}

struct LinhaRelatorio {
    QString tipo;
    int sequencia = 0;
    std::optional<QString> referencia1, referencia2;
    QString desc1;
    std::array<Currency, 5> valores{}; // VALOR01 to VALOR05, a null one 0
};

// The rows of one relatorio in the order given (an ORDER BY of its
// columns). A key that several rows share finds the first of them.
class RelatorioContabil {
public:
    RelatorioContabil(db::Database& banco, int relatorio, const char* ordem);
    // Rows of another work table: `sql` selects TIPO, SEQUENCIA, REFERENCIA1,
    // REFERENCIA2, DESC1 and VALOR01 to VALOR05, in that order.
    RelatorioContabil(db::Database& banco, const QString& sql, const db::Params& params);

    const std::vector<LinhaRelatorio>& linhas() const { return linhas_; }
    // The row of the key; null when there is none.
    const LinhaRelatorio* linha(const ChaveLinha& chave) const;
    // Its VALOR0n; 0 when no row has the key (a prefix of accounts: the sum
    // of its account lines).
    Currency valor(const ChaveLinha& chave, int coluna) const;

private:
    void ler(db::Query& q);

    std::vector<LinhaRelatorio> linhas_;
    QHash<QString, int> indice_;
};

struct ValorXML {
    std::string elemento;
    ChaveLinha chave;
    int coluna = 1; // VALOR0n
    bool negado = false;
};
// The current and previous exercise of a row: stem + "Atual" with VALOR01,
// then stem + "Anterior" with VALOR02.
struct ParXML {
    const char* stem;
    ChaveLinha chave;
};
std::vector<ValorXML> paresAtualAnterior(const std::vector<ParXML>& pares);

// One leaf per amount, in the table's order.
void escreverValores(pugi::xml_node pai, const RelatorioContabil& r, const std::vector<ValorXML>& valores);
// A leaf with an amount.
void escreverValor(pugi::xml_node pai, const char* elemento, const Currency& valor);

} // namespace tavrin
