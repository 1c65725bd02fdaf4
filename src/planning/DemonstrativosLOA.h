#pragma once
// Builders of the budget listings kept in the report work table TBREL01: the
// appropriations of one budget year summed by organ and nature, by organ,
// function, subfunction, programme and action, by function and programme
// (split by action type or by resource bond), by organ and function, and the
// statement of revenue and expense by economic category.
//
// Each run replaces the operator's rows of its report code, and only those,
// in one transaction: a rerun replaces them, another operator's rows stay,
// and a failure leaves the earlier rows as they were.
//
//   GerarDemonstrativoOrgaoFuncaoPrograma(banco, "108", "2022", kModoProposta, ctx().CpfOperador);
//   // then read "select * from TBREL01 where REL = '108' and OPERADOR = :cpf order by REL, TIPO, SIT"
#include <QString>

namespace tavrin {

namespace db {
class Database;
}

// The amount of an appropriation: the proposal (the budget's annexes) or
// the amount committed up to the competência (the annual balance).
inline constexpr int kModoProposta = 1;
inline constexpr int kModoExecutado = 2;

// ORGAO and NDESP at the levels category, group, modality, element and full
// code; with tresNiveis only category, group and modality.
void GerarDemonstrativoDespesaOrgaoNatureza(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                            bool tresNiveis, const QString& operador);
// FUNCAO, SUBFUNCAO, PROGRAMA and ACAO with "..." / "...." placeholders;
// VALOR01 projects, VALOR02 activities, VALOR03 special operations.
void GerarDemonstrativoOrgaoFuncaoPrograma(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                           const QString& operador);
// FUNCAO, SUBFUNCAO and PROGRAMA with "666" / "6666" placeholders, by action type.
void GerarDemonstrativoFuncaoProgramaPA(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                        const QString& operador);
// The same levels, by resource bond: VALOR01 ordinary, VALOR02 bound, VALOR03 programme "0000".
void GerarDemonstrativoFuncaoProgramaOV(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                        const QString& operador);
// TIPO "0001", ORGAO and FUNCAO with their descriptions in DESC0 and DESC1.
void GerarDemonstrativoOrgaoFuncao(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                   const QString& operador);
// The nineteen fixed lines of revenue and expense by economic category. In
// the executed mode the revenue is the monthly update's (TBRECFOR) with the
// categories gross: a deduction receipt of an ordinary code (TIPO_LAN_REC 3,
// 4, 5) collected up to `competencia` (MMAAAA; December of `ano` when not
// given) is moved to line 9000000000 with the deduction codes.
void GerarDemonstrativoCategoriaEconomica(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                          const QString& operador);
void GerarDemonstrativoCategoriaEconomica(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                          const QString& operador, const QString& competencia);

// The value column of an amount by its programme and its action's type:
// programme "0000" or type "E" (special operations) VALOR03, "P" (projects)
// VALOR01, "A" (activities) VALOR02; any other type none (the amount adds
// nothing). The budget listings and the executed function/programme
// statement share it.
QString colunaProjetoAtividade(const QString& programa, const QString& tipoAcao);

// Caption of line 019 (revenue origin 2.5), which the statement leaves to us.
inline const QString kDescOutrasReceitasCapital = QStringLiteral("OUTRAS RECEITAS DE CAPITAL");

} // namespace tavrin
