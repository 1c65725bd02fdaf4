#pragma once
// The expense committed up to the competência by government function and
// source of funds, net of the annulments registered up to the competência,
// in the print scope of the last monthly update; rows kept in TBREL01 for
// the layout TQr_Rel_LOA_Funcao_e_Fonte.
//
//   GerarDemonstrativoFuncaoFonte(banco, "421", "122021", escopo, ctx().CpfOperador, ctx().VersaoFonte);
//   // then read "select * from TBREL01 where REL = '421' and OPERADOR = :cpf order by FUNCAO, FONTE"
#include "shell/EscopoImpressao.h"

#include <QString>

namespace tavrin {

namespace db {
class Database;
}

// One row per função and fonte that has commitments: TIPO "0001", SIT the
// running number, FUNCAO, FONTE, DESC0 / DESC1 their descriptions (blank
// for a code the registry lacks) and VALOR01 = committed − annulled.
// Replaces the operator's rows of `rel`, in one transaction.
void GerarDemonstrativoFuncaoFonte(db::Database& banco, const QString& rel, const QString& competencia,
                                   const EscopoPacote& escopo, const QString& operador,
                                   const QString& versaoFonte = {});

} // namespace tavrin
