#pragma once
// The LDO's complementary information: the rows of the fiscal annexes kept in
// tbLDO (one set per report code), typed by the user and read by the SIAI
// annex files A29_ to A37_ and the ldo.xml remittance. Each annex is a table
// of rows and columns: the rows of a fixed annex are known by their
// (GRUPO, SEQUENCIA) and a caption; the revenue waivers are rows the user
// adds. Amounts and percentages are typed in the Brazilian format
// ("1.234,56"); a blank amount is kept as never entered (null).
//
//   const AnexoLdo& a = *anexoLdo(kRelLdoRiscos);
//   auto linhas = lerAnexoLdo(banco, a);
//   linhas[0].textos[0] = "1.500,00";
//   if (auto recusa = gravarAnexoLdo(banco, a, linhas)) ui().error(*recusa);
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// The report codes the window keeps.
inline constexpr int kRelLdoRiscos = 1;
inline constexpr int kRelLdoMetas = 2;
inline constexpr int kRelLdoAvaliacao = 3;
inline constexpr int kRelLdoComparadas = 4;
inline constexpr int kRelLdoPatrimonio = 5;
inline constexpr int kRelLdoAlienacao = 6;
inline constexpr int kRelLdoRpps = 7;
inline constexpr int kRelLdoRenuncia = 8;
inline constexpr int kRelLdoMargem = 9;
inline constexpr int kRelLdoIndices = 99;

// A column of an annex: the tbLDO column it is kept in, its caption, and for
// a text its largest length (0: an amount or a percentage).
struct ColunaLdo {
    QString campo;
    QString titulo;
    int tamanho = 0;
    bool texto() const { return tamanho > 0; }
};

struct LinhaAnexoLdo {
    int grupo = 1, sequencia = 0;
    QString rotulo;
};

struct AnexoLdo {
    int relatorio = 0;
    QString titulo;
    std::vector<ColunaLdo> colunas;
    std::vector<LinhaAnexoLdo> linhas; // empty: the user adds the rows (grupo 1, numbered in order)
    bool livre() const { return linhas.empty(); }
};

// The annexes in the window's order, and one by its report code (nullptr
// for another).
const std::vector<AnexoLdo>& anexosLdo();
const AnexoLdo* anexoLdo(int relatorio);

// A row as the window shows it: its key, caption and one text per column.
struct LinhaDigitadaLdo {
    int grupo = 1, sequencia = 0;
    QString rotulo;
    QStringList textos;
};

// The stored rows of the annex as texts ("1.234,56"; blank when never
// entered): every fixed row (blank when the table lacks it), or the
// waivers in their order.
std::vector<LinhaDigitadaLdo> lerAnexoLdo(db::Database& banco, const AnexoLdo& anexo);

// %1 the column, %2 the row, %3 what was typed.
inline const QString kMsgValorLdoInvalido =
    QStringLiteral("Valor inválido em \"%1\" na linha \"%2\": \"%3\". Digite o valor como 1.234,56.");
// %1 the column, %2 the row, %3 the largest length.
inline const QString kMsgTextoLdoLongo = QStringLiteral("O texto de \"%1\" na linha \"%2\" passa de %3 caracteres.");
inline const QString kMsgInformacoesLdoGravadas = QStringLiteral("Informações Complementares da LDO gravadas.");

// The first fault of the typed rows (an amount that is not one, or one with
// more than two decimals; a text longer than its column); nothing when
// every row may be saved.
std::optional<QString> conferirAnexoLdo(const AnexoLdo& anexo, const std::vector<LinhaDigitadaLdo>& linhas);

// A page of the window: its annex and the rows typed on it.
struct PaginaLdo {
    const AnexoLdo* anexo = nullptr;
    std::vector<LinhaDigitadaLdo> linhas;
};
// The first page at fault: its index among the pages given, the row and the
// column (from 0, among the annex's columns) of the cell, and the refusal.
struct RecusaPaginasLdo {
    std::size_t pagina = 0;
    int linha = 0, coluna = 0;
    QString mensagem;
};
// %1 the page (the annex's title), %2 the fault of its cell.
inline const QString kMsgPaginaLdoRecusada = QStringLiteral("Página \"%1\": %2\rNenhuma página foi gravada.");
// Checks every page, then saves them all in one transaction, each as
// gravarAnexoLdo does; a page at fault saves none (kMsgPaginaLdoRecusada).
std::optional<RecusaPaginasLdo> gravarPaginasLdo(db::Database& banco, const std::vector<PaginaLdo>& paginas);

// Checks, then saves the annex's rows in one transaction: each fixed row
// updated in place (its other columns kept) or added; the waivers replaced
// by the typed rows that are not blank. The refusal when a row is at fault:
// then nothing is saved.
std::optional<QString> gravarAnexoLdo(db::Database& banco, const AnexoLdo& anexo,
                                      const std::vector<LinhaDigitadaLdo>& linhas);

} // namespace tavrin
