#pragma once
// The fixed cells of the SICONFI DCA workbook, one table per exercise year
// it is filled for (2018, 2019, 2020): the account prefix of each row of
// the sheets "DCA-Anexo I-HI" (variações patrimoniais) and "DCA-Anexo I-AB"
// (balance sheet), the financeiro/permanente cells of the balance sheet and
// the cell of the period's result. The years differ only by these tables.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace tavrin {

inline const QString kFolhaDCA_AB = QStringLiteral("DCA-Anexo I-AB");
inline const QString kFolhaDCA_C = QStringLiteral("DCA-Anexo I-C");
inline const QString kFolhaDCA_D = QStringLiteral("DCA-Anexo I-D");
inline const QString kFolhaDCA_E = QStringLiteral("DCA-Anexo I-E");
inline const QString kFolhaDCA_F = QStringLiteral("DCA-Anexo I-F");
inline const QString kFolhaDCA_G = QStringLiteral("DCA-Anexo I-G");
inline const QString kFolhaDCA_HI = QStringLiteral("DCA-Anexo I-HI");
// The seven sheets the workbook recomputes after the filling.
QStringList folhasDCA();

// Every amount of the sheets I-HI and I-AB goes to this column.
inline constexpr int kColunaValorDCA = 2;

// One row of a sheet: the balance of the journal lines whose account begins
// with `prefixo`. Linha 0: the year's sheet has no row for the prefix.
// `rotulo`: the code the workbook labels the row with, when it numbers the
// group otherwise than the year's chart (empty: `prefixo`).
struct ContaDCA {
    QString prefixo;
    int linha = 0;
    QString rotulo;
};

// One financeiro/permanente cell of the balance sheet: the journal lines of
// the groups (account prefixes), of the MSC attribute `msc` ('1' financeiro,
// '2' permanente), assets as debits minus credits, liabilities as credits
// minus debits, with or without the year's excluded five-digit groups.
struct CelulaBlocoDCA {
    int linha = 0;
    QStringList grupos;
    QChar msc;
    bool ativo = true;
    bool comExclusoes = false;
};

// The columns of "DCA-Anexo I-C": the gross revenue of every listed code,
// the FUNDEB deduction and the other deductions of a few codes.
inline constexpr int kColunaReceitaBrutaDCA = 2;
inline constexpr int kColunaDeducaoFundebDCA = 4;
inline constexpr int kColunaOutrasDeducoesDCA = 5;

struct AnoDCA {
    int ano = 0;
    std::vector<ContaDCA> contasHI, contasAB; // in the order they are summed
    // "DCA-Anexo I-C": the revenue codes (STN prefixes) in writing order,
    // then the codes whose deductions of kinds 4 and 5 go to column 5 and
    // those whose FUNDEB deduction goes to column 4, on their code's row.
    std::vector<ContaDCA> receitas, deducoesOutras, deducoesFundeb;
    // "DCA-Anexo I-D": the natureza prefixes of the expense, in row order;
    // a code whose amounts are added to a row of the list (0: none).
    std::vector<ContaDCA> despesas;
    ContaDCA despesaSomada;
    // "DCA-Anexo I-F": the natureza prefixes of the restos a pagar, in row
    // order, and a code whose amounts are added to a row of the list.
    std::vector<ContaDCA> restos;
    ContaDCA restoSomado;
    // Codes the year's sheet has no row for: an amount is only named.
    QStringList receitasSemLinha, despesasSemLinha;
    std::vector<CelulaBlocoDCA> bloco;
    int linhaResultadoHI = 0; // the period's result on "DCA-Anexo I-HI" ...
    int linhaResultadoAB = 0; // ... copied to this row of "DCA-Anexo I-AB"
    // The code the workbook labels a row of I-HI or I-AB with, by the prefix
    // the row sums, where the workbook numbers the group otherwise than the
    // year's chart.
    std::map<QString, QString> rotulos;
};

// One row of "DCA-Anexo I-E" and "DCA-Anexo I-G" (the same in every year):
// the commitments of a função and one subfunção, or of the função and none
// of `excluidas`, never of modalidade 91; or, `intra`, those of modalidade
// 91 of every função.
struct LinhaFuncaoDCA {
    QString funcao, subfuncao;
    QStringList excluidas;
    bool intra = false;
    int linha = 0;
};
const std::vector<LinhaFuncaoDCA>& linhasFuncaoDCA();
// The função and subfunção that no row of those sheets takes.
inline const QString kFuncaoSemLinhaDCA = QStringLiteral("28");
inline const QString kSubfuncaoSemLinhaDCA = QStringLiteral("122");

// The tables of `ano`, or nullptr for a year the workbook is not filled for.
const AnoDCA* anoDCA(int ano);

// Five-digit groups that 2018 and 2019 leave out of the financeiro/permanente
// cells of assets and of liabilities.
const QStringList& exclusoesAtivoDCA();
const QStringList& exclusoesPassivoDCA();

// "31: 31111>25; 31212-31215>32-35\n..." to its rows in order: a-b>r-s maps
// the consecutive prefixes a to b to the consecutive rows r to s. Throws
// std::invalid_argument on a malformed entry or ranges of different sizes.
std::vector<ContaDCA> expandirMapaDCA(const char* texto);

// "111201|28|28|28; 1114011-1114012|39-40|39-40|39-40; 1138|-|-|72" to the
// codes and rows of one column after the first (the year's), "-" where the
// year has no row. Throws std::invalid_argument on a malformed entry.
std::vector<ContaDCA> expandirTabelaDCA(const char* texto, int coluna);

// "23-24: 3120, 3130; 30: 3140" to the codes on consecutive rows. Throws
// std::invalid_argument when a run's rows and codes differ in number.
std::vector<ContaDCA> expandirLinhasDCA(const char* texto);

} // namespace tavrin
