#pragma once
// The Lei 4.320 blocks of contas_anuais.xml: the executed revenue and
// expense by economic category (anexo01), the committed expense by nature
// (anexo02), the work programme by organ and unit (anexo06), the expense by
// function, subfunction and programme (anexo07, anexo08), by organ and
// function (anexo09), the budgeted against the collected revenue (anexo10)
// and the authorised against the executed expense (anexo11).
//
// anexo01 and anexo06 to anexo09 have the budget listings refill the
// operator's work rows of their report code (TBREL01), read them and delete
// them again, also when the block fails; anexo02 reads the monthly update's
// expense totals (TBDESPFOR), anexo10 and anexo11 the budget tables in the
// scope of the last monthly update (TBNOTAS.ULTIMA_ATUALIZACAO).
#include "db/Database.h"
#include "exports/siai/xml/ContasAnuaisXML.h"

namespace tavrin {

void GerarXMLAnexo01_CategoriaEconomica(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo02_EspecificacaoDespesa(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo06_ProgramaTrabalho(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo07_FuncaoProgramaPA(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo08_FuncaoProgramaOV(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo09_OrgaoFuncao(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo10_ReceitaOrcadaArrecadada(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo11_DespesaAutorizadaRealizada(ContextoContasAnuais& c, pugi::xml_node bloco);

// anexo09's amount elements, one per government function, in writing order.
struct FuncaoAnexo09 {
    const char* funcao;
    const char* elemento;
};
const std::vector<FuncaoAnexo09>& funcoesAnexo09();

// A name the registry lacks.
inline const QString kSemNomeXML = QStringLiteral(" - ");
// A column's text without the blanks of its CHAR width; empty when null.
QString textoCampo(const db::Value& v);

// The report codes of the work rows each listing block refills and deletes.
inline const QString kRelAnexo01 = QStringLiteral("402");
inline const QString kRelAnexo06 = QStringLiteral("403");
inline const QString kRelAnexo07 = QStringLiteral("404");
inline const QString kRelAnexo08 = QStringLiteral("405");
inline const QString kRelAnexo09 = QStringLiteral("406");

} // namespace tavrin
