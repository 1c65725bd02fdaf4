#pragma once
// The fixed cells of the SICONFI DCA workbook, one table per exercise year
// it is filled for (2018, 2019, 2020): the account prefix of each row of
// the sheets "DCA-Anexo I-HI" (variações patrimoniais) and "DCA-Anexo I-AB"
// (balance sheet), the financeiro/permanente cells of the balance sheet and
// the cell of the period's result. The years differ only by these tables.
#include <QString>
#include <QStringList>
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
struct ContaDCA {
    QString prefixo;
    int linha = 0;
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

struct AnoDCA {
    int ano = 0;
    std::vector<ContaDCA> contasHI, contasAB; // in the order they are summed
    std::vector<CelulaBlocoDCA> bloco;
    int linhaResultadoHI = 0; // the period's result on "DCA-Anexo I-HI" ...
    int linhaResultadoAB = 0; // ... copied to this row of "DCA-Anexo I-AB"
};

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

} // namespace tavrin
