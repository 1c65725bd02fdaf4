#pragma once
// The registers of the MANAD file, each declared with its fields in the order
// of the line: the register code, then "|" before every field; a "|", CR or
// LF inside a text becomes a blank; dates DDMMAAAA, amounts with two decimals
// and a comma. Fields without a source in this system are empty.
#include "core/DelimitedLayout.h"

namespace tavrin::manad {

constexpr FormatoDelimitado kFormato{.quebras = FormatoDelimitado::Quebra::BrancoPorCaractere,
                                     .arredondamento = Rounding::HalfEven};

inline DelimitedLayout registro(const char* codigo, std::vector<CampoDelimitado> campos)
{
    campos.insert(campos.begin(), {"REG", Kind::Code, constant(codigo)});
    return {QString::fromLatin1(codigo), kFormato, std::move(campos)};
}
inline CampoDelimitado vazio(const char* nome)
{
    return {nome, Kind::Text, constant({})};
}
inline CampoDelimitado fixo(const char* nome, const char* texto)
{
    return {nome, Kind::Code, constant(texto)};
}
inline CampoDelimitado texto(const char* nome, const char* coluna)
{
    return {nome, Kind::Text, column(coluna)};
}
inline CampoDelimitado numero(const char* nome, const char* coluna, int digitos = 0)
{
    return {nome, Kind::Number, column(coluna), {}, digitos};
}
inline CampoDelimitado valor(const char* nome, const char* coluna)
{
    return {nome, Kind::Money, column(coluna), QStringLiteral(",")};
}
inline CampoDelimitado data(const char* nome, const char* coluna)
{
    return {nome, Kind::Date, column(coluna), QStringLiteral("ddMMyyyy")};
}

// The opening register of a block (whether it has data) and its closing one
// (its lines, this one included).
inline DelimitedLayout abertura(const char* codigo)
{
    return registro(codigo, {texto("IND_MOV", "IND_MOV")});
}
inline DelimitedLayout encerramento(const char* codigo)
{
    return registro(codigo, {numero("QTD_LIN", "QTD_LIN")});
}

inline const DelimitedLayout k0000 = registro("0000", {
                                                          texto("NOME", "RAZSOC"),
                                                          texto("CNPJ", "CNPJ"),
                                                          vazio("CPF"),
                                                          vazio("CEI"),
                                                          vazio("NIT"),
                                                          texto("UF", "UF"),
                                                          vazio("IE"),
                                                          texto("COD_MUN", "CODMUNICIPIO"),
                                                          vazio("IM"),
                                                          vazio("SUFRAMA"),
                                                          fixo("IND_CENTR", "1"),
                                                          texto("DT_INI", "DT_INI"),
                                                          texto("DT_FIN", "DT_FIN"),
                                                          fixo("COD_VER", "003"),
                                                          texto("COD_FIN", "COD_FIN"),
                                                          fixo("IND_ED", "2"),
                                                      });
inline const DelimitedLayout k0100 = registro("0100", {
                                                          texto("NOME", "NOME"),
                                                          texto("CARGO", "CARGO"),
                                                          texto("DT_INI", "DT_INI"),
                                                          texto("DT_FIN", "DT_FIN"),
                                                          vazio("NIT"),
                                                          texto("CPF", "CPF"),
                                                          texto("FONE", "FONE"),
                                                          vazio("FAX"),
                                                          texto("EMAIL", "EMAIL"),
                                                      });

// The classification of a commitment, L050's first ten fields.
inline std::vector<CampoDelimitado> classificacaoL050()
{
    return {texto("COD_ORG", "ORGAO"),      texto("COD_UN_ORC", "UNIDADE"),
            texto("COD_FUN", "FUNCAO"),     texto("COD_SUBFUN", "SUBFUNCAO"),
            texto("COD_PROGR", "PROGRAMA"), vazio("COD_SUBPROGR"),
            texto("COD_PROJ_ATIV", "ACAO"), texto("COD_CTA", "NDESP"),
            texto("COD_REC_VINC", "FONTE"), vazio("COD_CONT_REC")};
}
inline DelimitedLayout l050()
{
    std::vector<CampoDelimitado> c = classificacaoL050();
    c.insert(c.end(),
             {numero("NUM_EMP", "NEMP", 7), data("DT_EMP", "DATA"), valor("VL_EMP", "VALOR"),
              texto("IND_DEB_CRED", "DC"), numero("COD_CREDOR", "CODCREDOR", 5), texto("HIST_EMP", "HISTORICO")});
    return registro("L050", std::move(c));
}
inline const DelimitedLayout kL050 = l050();

// A liquidation's code with seven digits; a reversal's as it is.
inline DelimitedLayout l100(int digitosCodigo)
{
    return registro("L100", {numero("NUM_EMP", "EMPENHO", 7), numero("NUM_LIQUID", "CODIGO", digitosCodigo),
                             data("DT_LIQUID", "DATA"), valor("VL_LIQUID", "VALOR"), texto("IND_DEB_CRED", "DC"),
                             texto("HIST_LIQUID", "HISTORICO")});
}
inline const DelimitedLayout kL100 = l100(7);
inline const DelimitedLayout kL100Estorno = l100(0);

inline const DelimitedLayout kL150 = registro("L150", {
                                                          numero("NUM_EMP", "NEMP", 7),
                                                          numero("NUM_PGTO", "CODIGO", 6),
                                                          data("DT_PGTO", "DATAMOV"),
                                                          valor("VL_PGTO", "VL_EMP"),
                                                          texto("IND_DEB_CRED", "DC"),
                                                          texto("HIST_PGTO", "HISTORICO"),
                                                          texto("COD_CTA_DEB", "PCASP_CONTA"),
                                                          texto("COD_UN_ORC_DEB", "UNIDADE"),
                                                          texto("COD_CTA_CRED", "PCASP_CHAVE"),
                                                          texto("COD_UN_ORC_CRED", "UNIDADE"),
                                                      });
inline const DelimitedLayout kL200 = registro("L200", {
                                                          texto("EXERC", "ANO"),
                                                          texto("COD_REC", "CODIGO"),
                                                          texto("COD_UN_ORC", "UNIDADE"),
                                                          valor("VL_REC_ORC", "VALORLEI"),
                                                          valor("VL_REC_REAL", "VALORATMES"),
                                                          fixo("COD_REC_VINC", "000"),
                                                          texto("DESC_REC", "DESCR"),
                                                          texto("IND_TIPO", "TIPO"),
                                                          texto("NIVEL", "NIVEL"),
                                                      });
inline const DelimitedLayout kL250 = registro("L250", {
                                                          texto("EXERC", "ANO"),
                                                          texto("COD_ORG", "ORGAO"),
                                                          texto("COD_UN_ORC", "UNIDADE"),
                                                          texto("COD_FUN", "FUNCAO"),
                                                          texto("COD_SUBFUN", "SUBFUNCAO"),
                                                          texto("COD_PROGR", "PROGRAMA"),
                                                          vazio("COD_SUBPROGR"),
                                                          texto("COD_PROJ_ATIV", "ACAO"),
                                                          vazio("COD_SUBPROJ_ATIV"),
                                                          texto("COD_CTA", "NDESP"),
                                                          texto("COD_REC_VINC", "FONTE"),
                                                          valor("VL_DOT_INI", "VL_LEIATUAL"),
                                                          // No monetary update of appropriations in municipal budgets.
                                                          fixo("VL_DOT_ATU", "0,00"),
                                                          valor("VL_DOT_SUP", "VALOR_SUP"),
                                                          valor("VL_DOT_ESP", "VALOR_ESP"),
                                                          valor("VL_DOT_EXT", "VALOR_EXT"),
                                                          valor("VL_DOT_RED", "VALOR_ANU"),
                                                          vazio("VL_SUP_REC_VINC"),
                                                          vazio("VL_RED_REC_VINC"),
                                                          valor("VL_EMP", "EMPENHADO"),
                                                          valor("VL_LIQUID", "LIQUIDADO"),
                                                          valor("VL_PGTO", "PAGO"),
                                                          vazio("VL_LMTE_EMP"),
                                                      });
inline const DelimitedLayout kL300 = registro("L300", {
                                                          texto("NUM_ATO", "NUMERO"),
                                                          data("DT_ATO", "DATA"),
                                                          valor("VL_CRED", "VALOR"),
                                                          valor("VL_REC", "VALOR_ORIGEM"),
                                                          texto("IND_TIPO_CRED", "ESPECIE"),
                                                          texto("IND_ORIG_REC", "ORIGEM"),
                                                      });
inline const DelimitedLayout kL350 = registro("L350", {
                                                          texto("EXERC", "ANO"),
                                                          texto("COD_ORG", "CODIGO"),
                                                          texto("NOM_ORG", "DESCR"),
                                                      });
inline const DelimitedLayout kL400 = registro("L400", {
                                                          texto("EXERC", "ANO"),
                                                          texto("COD_ORG", "CODIGO"),
                                                          texto("COD_UN_ORC", "UNIDADE"),
                                                          texto("NOM_UN_ORC", "DESCR"),
                                                          texto("IND_TIPO", "PODER"),
                                                          texto("CNPJ", "CNPJ"),
                                                      });
// Functions, subfunctions and programmes: the year, the code and its name.
inline DelimitedLayout tabelaCodigos(const char* codigo)
{
    return registro(codigo, {texto("EXERC", "ANO"), texto("COD", "CODIGO"), texto("NOM", "DESCR")});
}
inline const DelimitedLayout kL450 = tabelaCodigos("L450");
inline const DelimitedLayout kL500 = tabelaCodigos("L500");
inline const DelimitedLayout kL550 = tabelaCodigos("L550");
inline const DelimitedLayout kL650 = registro("L650", {
                                                          texto("EXERC", "ANO"),
                                                          texto("COD_PROJ_ATIV", "CODIGO"),
                                                          texto("NOM_PROJ_ATIV", "DESCR"),
                                                          fixo("IND_PROJ_ATIV", "02"),
                                                      });
inline const DelimitedLayout kL700 = registro("L700", {
                                                          texto("EXERC", "ANO"),
                                                          texto("COD_CTA", "CODIGO"),
                                                          texto("NOM_CTA", "DESCR"),
                                                          texto("IND_CTA", "TIPO"),
                                                          texto("NIVEL", "NIVEL"),
                                                      });
inline const DelimitedLayout kL750 = registro("L750", {
                                                          texto("EXERC", "ANO"),
                                                          numero("COD_CREDOR", "CODIGO", 5),
                                                          texto("NOM_CREDOR", "NOME"),
                                                          texto("IND_PES", "TIPOCREDOR"),
                                                          texto("CNPJ", "CNPJ"),
                                                          texto("CPF", "CPF"),
                                                          texto("NIT", "PISPASEP"),
                                                          texto("END", "RUA"),
                                                          texto("MUN", "CIDADE"),
                                                          texto("UF", "UF"),
                                                          texto("CEP", "CEP_MANAD"),
                                                          vazio("FONE"),
                                                      });
inline const DelimitedLayout kL800 = registro("L800", {
                                                          texto("EXERC", "ANO"),
                                                          texto("COD_CTA", "NDESP"),
                                                          numero("COD_CREDOR", "CODCREDOR", 5),
                                                          numero("NUM_EMP", "NEMP", 7),
                                                          texto("IND_OBRA", "TIPO_OBRA"),
                                                          vazio("COD_CEI"),
                                                          texto("DESC_OBRA", "DESCRICAO"),
                                                      });

// Block 9: a register code and its lines; the block's and the file's lines.
inline const DelimitedLayout k9900 = registro("9900", {texto("REG_BLC", "REG_BLC"), numero("QTD_LIN", "QTD_LIN")});
inline const DelimitedLayout k9990 = encerramento("9990");
inline const DelimitedLayout k9999 = encerramento("9999");

} // namespace tavrin::manad
