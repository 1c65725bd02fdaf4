#pragma once
// Persistent field lists of the year-database tables whose rows several data
// modules show with calculated fields of their own (a dataset with declared
// fields reads only those, so these carry every column of the table).
#include "db/DataModule.h"

#include <vector>

namespace tavrin {

inline const std::vector<db::FieldSpec>& CamposTBRestosAPG()
{
    using T = db::FieldType;
    static const std::vector<db::FieldSpec> campos{
        {"NEMP", T::Integer},
        {"ANO", T::String, 4},
        {"ORGAO", T::FixedChar, 5},
        {"FUNCAO", T::FixedChar, 2},
        {"SUBFUNCAO", T::FixedChar, 3},
        {"PROGRAMA", T::FixedChar, 4},
        {"ACAO", T::FixedChar, 4},
        {"NDESP", T::FixedChar, 10},
        {"FONTE", T::FixedChar, 3},
        {"SUBELEMENTO", T::String, 3},
        {"DATA", T::Date},
        {"FORNECEDOR", T::String, 14},
        {"HISTORICO", T::String, 255},
        {"TPCRED", T::String, 1},
        {"NUMEROOBRA", T::String, 8},
        {"TPMETA", T::String, 1},
        {"NUMEROLICI", T::String, 9},
        {"TPEMPENHO", T::String, 1},
        {"MMAA", T::String, 6},
        {"DATACAD", T::Date},
        {"VALOR_EMP", T::Currency},
        {"VALOR_EMP_EXERC_ANT", T::Currency},
        {"VALOR_PG_ANT", T::Currency},
        {"VALOR_PG_EXERC_ANT", T::Currency},
        {"VALOR_LIQ_ANT", T::Currency},
        {"VALOR_LIQ_EXERC_ANT", T::Currency},
        {"VALOR_CANC_ANT", T::Currency},
        {"VALOR_CANC_EXERC_ANT", T::Currency},
        {"VALOR_RP_P", T::Currency},
        {"VALOR_RP_NP", T::Currency},
        {"OPERADOR", T::String, 11},
        {"DIVIDACONSOLIDADA", T::Integer},
        {"SUBELEMENTO_STN", T::String, 2},
        {"DETALHE_FT", T::String, 4},
        {"INSC_SEM_DISPONIB", T::String, 1},
        {"CO", T::String, 4},
        {"FONTE_ANT", T::String, 3},
    };
    return campos;
}

inline const std::vector<db::FieldSpec>& CamposTBCaixa()
{
    using T = db::FieldType;
    static const std::vector<db::FieldSpec> campos{
        {"CODIGO", T::Integer},
        {"CHAVE", T::Integer},
        {"CODCONTA", T::Integer},
        {"TPLANCAMENTO", T::Integer},
        {"CODRECEITA", T::String, 10},
        {"DATAMOV", T::Date},
        {"VALOR", T::Currency},
        {"FORNECEDOR", T::String, 14},
        {"RD", T::Integer},
        {"OE", T::Integer},
        {"DC", T::String, 1},
        {"DOC", T::String, 40},
        {"VL_EMP", T::Currency},
        {"HISTORICO", T::String, 255},
        {"RETENCAO", T::String, 1},
        {"CHEQUE", T::String, 6},
        {"SITCHEQUE", T::String, 1},
        {"DTLIBERACAO", T::Date},
        {"TPPAGO", T::String, 3},
        {"DATANF", T::Date},
        {"NUMERONF", T::String, 15},
        {"SERIENF", T::String, 12},
        {"PARCELA", T::Integer},
        {"NEMP", T::Integer},
        {"MMAA", T::String, 6},
        {"DATACAD", T::Date},
        {"NEMP_RP", T::Integer},
        {"ANO_RP", T::String, 4},
        {"COMPLEMENTO", T::String, 50},
        {"VIBINSS", T::Currency},
        {"VIBIRRF", T::Currency},
        {"VIBRPPS", T::Currency},
        {"DOC_DEBAUT", T::String, 11},
        {"ORIGINALRETIFIC", T::Integer},
        {"COMPETENCIA_REF", T::String, 6},
        {"OPERADOR", T::String, 11},
        {"VL_PG_RPP", T::Currency},
        {"VL_PG_RPNP", T::Currency},
        {"ANO_REF_EXTRA", T::String, 4},
        {"TIPO_LAN_REC", T::Integer},
        {"NOME_EMITENTE", T::String, 15},
        {"ATRIBUTO_SF_DEB", T::String, 1},
        {"ATRIBUTO_SF_CRED", T::String, 1},
        {"FT_EXERCICIO", T::Integer},
        {"DETALHE_FT", T::String, 4},
        {"ID", T::Integer},
        {"ESTORNO_ID", T::Integer},
        {"CO", T::String, 4},
        {"FONTEORIGEM", T::String, 3},
        {"REF_EXTRA", T::Integer},
        {"ID_ANT", T::Integer},
        {"ANO_RD_EXTRA", T::String, 4},
    };
    return campos;
}

// VALOR_RP ("Valor Inscr. RP R$") = VALOR_RP_P + VALOR_RP_NP, kept in the rows.
void DeclararValorRP(db::Dataset& ds, const QString& rotulo = QStringLiteral("Valor Inscr. RP R$"));

} // namespace tavrin
