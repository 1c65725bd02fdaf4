#pragma once
// The rows of the education and health application statements of the
// execution screen (TBREL01, report "800", one operator): month by month up
// to the competência, the budget receipts of the revenue codes that finance
// the area and the expense of the commitments charged to it, each under a
// group code (TIPO).
//
//   kind 1  education, teachers (FUNDEB receipts; liquidations, função 12)
//   kind 2  education, MDE (taxes, transfers and FUNDEB deductions;
//           liquidations of subfunções 361/365/366/367)
//   kind 3  health, SUS (SUS transfers; liquidations, função 10)
//   kind 4  health, own resources (taxes and transfers; commitments,
//           função 10, fonte 211, categories 3 and 4 without 319001/319003)
//
// Rows are summed in memory by (TIPO, SIT, REFERENCIA1) and written in one
// transaction after the operator's old rows are deleted.
//
//   GerarAplicacaoRecursosEducacaoSaude(banco, 2, cpf, "042021", "1");
#include "core/Currency.h"

#include <QString>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kRelatorioAplicacao = QStringLiteral("800");

// One row of the statement.
struct LinhaAplicacao {
    QString tipo;        // group code
    QString sit;         // "0" + month: "001" .. "012"
    QString referencia1; // revenue code, or the commitment number in seven digits
    QString referencia2; // MMAAAA of the receipt or expense
    QString desc0;       // revenue description or creditor name; empty when the code has none
    Currency valor;
};

// The fonte group of an expense: 1 and 111 "01", 14 and 211-219 "14", 18 and
// 112 "18", 19, 113 and 114 "19", any other "00".
QString grupoFonteAplicacao(const QString& fonte);

// The statement's rows in TIPO, SIT, REFERENCIA1 order, nothing written.
std::vector<LinhaAplicacao> linhasAplicacaoRecursos(db::Database& banco, int tipo, const QString& competencia,
                                                    const QString& versaoReceita);

// Replaces the operator's "800" rows by those of the kind (1 to 4).
void GerarAplicacaoRecursosEducacaoSaude(db::Database& banco, int tipo, const QString& cpf, const QString& competencia,
                                         const QString& versaoReceita);

// Fills the execution screen's hook with the routine above (the revenue
// version from the working context).
void ligarAplicacaoRecursosEducacaoSaude();

} // namespace tavrin
