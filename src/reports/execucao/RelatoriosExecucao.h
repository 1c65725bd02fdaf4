#pragma once
// The branches of the launcher's tab "EXECUÇÃO ORÇAMENTÁRIA" built so far:
// their titles, their questions, and the selection each hands to its query
// function. Registered in the launcher's table by radio button.
#include "reports/LancadorRelatorios.h"

namespace tavrin {

// Prompts and titles of these branches.
inline const QString kMsgEspecificarFiltro = QStringLiteral("Deseja Especificar Filtro?");
inline const QString kPromptOrdemEmpenhos =
    QStringLiteral("Ordenar por: \r1 - Número de Empenho\r2 - Data\r3 - Fornecedor\r4 - Valor");
inline const QString kPromptFiltrarFornecedor = QStringLiteral("Deseja filtrar por fornecedor?\r\rN - Não\rS - Sim");
inline const QString kPromptTipoEmpenho =
    QStringLiteral("Informe o Tipo do Empenho:\r1 - Ordinário\r2 - Estimado\r3 - Global\r4 - Todos");
inline const QString kPromptAgrupar = QStringLiteral("Como deseja agrupar?\r\r1 - Órgão\r2 - Fornecedor\r");
inline const QString kPromptMetaCovid = QStringLiteral(
    "Informe o Tipo da Meta:\r0 - Despesas Covid (PFEC-Art. 5º, I) \r1 - Despesas Covid (PFEC-Art. 5º, II) \r2 - "
    "Despesas Covid (PFEC-Art. 2º) \r3 - Despesas Covid (PFEC-Art. 9º)\r4 - Obras \r5 - Combustível\r6 - Pessoal "
    "\r7 - Outras \r8 - Adiantamentos \r9 - Despesa COVID-19 ");
inline const QString kPromptMetaAnterior = QStringLiteral(
    "Informe o Tipo da Meta:\r0 - Todos \r1 - Serviço \r2 - Transferência \r3 - Equipamento\r4 - Obras \r5 - "
    "Combustível\r6 - Pessoal \r7 - Outras \r8 - Adiantamentos \r9 - Despesa COVID-19 ");

inline const QString kTituloRelacaoEmpenhos = QStringLiteral("RELAÇÃO DOS EMPENHOS");
inline const QString kTituloRelacaoEmpenhosFornecedor = QStringLiteral("RELAÇÃO DOS EMPENHOS - FILTRO POR FORNECEDOR");
inline const QString kTituloEmpenhosAPagar = QStringLiteral("RELAÇÃO DE EMPENHOS A PAGAR POR UNIDADE ORÇAMENTÁRIA");
inline const QString kTituloEmpenhosAPagarAlfa =
    QStringLiteral("RELAÇÃO DE EMPENHOS A PAGAR DO EXERCÍCIO ATUAL (ORDEM ALFABÉTICA)");
inline const QString kTituloEmpenhosMeta = QStringLiteral("RELAÇÃO DE EMPENHOS POR TIPO DE META");
inline const QString kTituloEmpenhosAnulados = QStringLiteral("RELAÇÃO DE EMPENHOS ANULADOS");
inline const QString kTituloDecretos = QStringLiteral("RELAÇÃO DOS DECRETOS");

// The answer to the type-of-commitment prompt: '1' to '3', nullopt for all
// (4, or an answer that is not a whole number); a whole number outside the
// list is no answer (the prompt comes again).
std::optional<std::optional<QString>> tipoEmpenhoDaResposta(const QString& resposta);
// The answer to the type-of-goal prompt for an exercise year: the TPMETA
// condition and the title's suffix; a whole number outside 0 to 9 is no answer.
struct MetaEscolhida {
    std::optional<QString> tipoMeta;
    QString sufixo;
};
std::optional<MetaEscolhida> metaDaResposta(const QString& resposta, int ano);

// Registers the commitment and decree lists in ramosRelatorios().
void registrarRelatoriosExecucao();

} // namespace tavrin
