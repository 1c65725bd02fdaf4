#pragma once
// The blocks of contas_anuais.xml that carry the DCASP statements as the
// annual statements last stored them (tbRel_Contabil relatorio 1, 3, 4 and
// 5, whoever computed them): the Balanço Orçamentário (anexo12), the
// Balanço Patrimonial (anexo14), the Variações Patrimoniais (anexo15), the
// Fluxos de Caixa (anexo18), and the Mutações do Patrimônio Líquido
// (anexo19), which the system keeps no data for. A statement never
// computed gives its block with every amount 0.00, not an error.
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "exports/siai/xml/TabelaValoresXML.h"

namespace tavrin {

void GerarXMLAnexo12_BalancoOrcamentario(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo14_BalancoPatrimonial(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo15_VariacoesPatrimoniais(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo18_FluxosCaixa(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo19_MutacoesPatrimonioLiquido(ContextoContasAnuais& c, pugi::xml_node bloco);

// The pairs of anexo15's blocoAA15: stem and the DVP row's REFERENCIA2.
const std::vector<ParXML>& paresVariacoesPatrimoniais();

} // namespace tavrin
