#pragma once
// The commitments by função, subfunção and programa, split into two classes
// and a remainder, kept in TBREL01 for the operator under one of three codes:
// "132" projects / activities (the action's type), "133" ordinary / bound
// resources (the appropriation's OV), "134" fiscal / social-security budget
// (its FS); VALOR03 holds programme "0000" and special operations (action
// type "E"). Levels: SIT "001" the function (SUBFUNCAO "666", PROGRAMA
// "6666"), "002" the subfunction (PROGRAMA "6666"), "003" the programme.
//
// Each commitment counts once: committed = its VALOR less the sum of its
// annulments, paid = its budget payments of the period net of their
// reversals. A run replaces the operator's rows of the code in one
// transaction; other operators' rows stay.
//
//   GerarFuncaoSubfuncaoPrograma(banco, 1, "132", 1, "032021", cpf);
#include "db/Database.h"

#include <QString>

namespace tavrin {

// periodo: 1 commitments dated up to the competência's month, 2 dated in it,
// 3 payments dated up to it, 4 payments dated in it; valor: 1 committed net
// of annulments, any other the paid amount. Returns 0.
int GerarFuncaoSubfuncaoPrograma(db::Database& banco, int periodo, const QString& relatorio, int valor,
                                 const QString& competencia, const QString& operador);

} // namespace tavrin
