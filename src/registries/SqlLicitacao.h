#pragma once
// The statements that the participant form and the TCE import both run on a
// bidding's participants, contracts and addenda: one text, so both write the
// rows the same way.

namespace tavrin {

inline constexpr auto kSqlSomaParticipantes = R"(
select sum(VALOR) as SOMA, count(*) as QUANTOS from TBLICIFORNEC
 where UND_GESTORA = :ug and NUMERO = :numero and TIPOLICI = :tipo)";

inline constexpr auto kSqlInserirParticipante = R"(
insert into TBLICIFORNEC (NUMERO, TIPOLICI, UND_GESTORA, FORNECEDOR, VALOR, DATA)
values (:numero, :tipo, :ug, :fornecedor, :valor, :data))";

inline constexpr auto kSqlInserirContrato = R"(
insert into TBCONTRATO (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, OPERADOR, DATACAD)
values (:contrato, :numero, :tipo, :ug, :fornecedor, :data, :valor, :operador, :datacad))";

inline constexpr auto kSqlInserirAditivo = R"(
insert into TBADITIVOLICI (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, OPERADOR, DATACAD)
values (:aditivo, :numero, :tipo, :ug, :fornecedor, :data, :valor, :operador, :datacad))";

} // namespace tavrin
