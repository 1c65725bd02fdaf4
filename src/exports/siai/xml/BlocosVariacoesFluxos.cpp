// The patrimonial variations (anexo15), the cash flows (anexo18) and the
// changes in net equity (anexo19).
#include "exports/siai/xml/BlocosDCASP.h"

#include "exports/siai/xml/TabelaValoresXML.h"
#include "office/DocumentoXML.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

namespace tavrin {

namespace {

// anexo15, blocoAA15: the groups of class 4 then class 3, by their nine-digit
// code padded with zeros.
const std::vector<ParXML> kVariacoesA15{
    {"valorVPAImpostos", porReferencia2("411000000")},
    {"valorVPATaxas", porReferencia2("412000000")},
    {"valorVPAContribuicoesMelhoria", porReferencia2("413000000")},
    {"valorVPAContribuicoesSociais", porReferencia2("421000000")},
    {"valorVPAContribuicoesIntervencaoDominioEconomico", porReferencia2("422000000")},
    {"valorVPAContribuicaoIluminacaoPublica", porReferencia2("423000000")},
    {"valorVPAContribuicoesInteresseCategoriasProfissionais", porReferencia2("424000000")},
    {"valorVPAVendaMercadorias", porReferencia2("431000000")},
    {"valorVPAVendaProdutos", porReferencia2("432000000")},
    {"valorVPAExploracaoBensDireitosPrestacaoServicos", porReferencia2("433000000")},
    {"valorVPAJurosEncargosEmprestimosFinanciamentosConcedidos", porReferencia2("441000000")},
    {"valorVPAJurosEncargosMora", porReferencia2("442000000")},
    {"valorVPAVariacoesMonetariasCambiais", porReferencia2("443000000")},
    {"valorVPADescontosFinanceirosObtidos", porReferencia2("444000000")},
    {"valorVPARemuneracaoDepositosbancariosAplicacoesFinanceiras", porReferencia2("445000000")},
    {"valorVPAOutrasVariacoesPatrimoniaisAumentativasFinanceiras", porReferencia2("449000000")},
    {"valorVPATransferenciasRecebidasIntragovernamentais", porReferencia2("451000000")},
    {"valorVPATransferenciasRecebidasIntergovernamentais", porReferencia2("452000000")},
    {"valorVPATransferenciasRecebidasInstituicoesPrivadas", porReferencia2("453000000")},
    {"valorVPATransferenciasRecebidasInstituicoesMultigovernamentais", porReferencia2("454000000")},
    {"valorVPATransferenciasRecebidasConsorciosPublicos", porReferencia2("455000000")},
    {"valorVPATransferenciasRecebidasExterior", porReferencia2("456000000")},
    {"valorVPAExecucaoOrcamentariaDelegada", porReferencia2("457000000")},
    {"valorVPATransferenciasRecebidaspessoasfisicas", porReferencia2("458000000")},
    {"valorVPAOutrasTransferenciasDelegacoesRecebidas", porReferencia2("459000000")},
    {"valorVPAReavaliacaoAtivos", porReferencia2("461000000")},
    {"valorVPAGanhosAlienacao", porReferencia2("462000000")},
    {"valorVPAGanhosIncorporacaoAtivosDescobertasNascimentos", porReferencia2("463000000")},
    {"valorVPAGanhosDesincorporacaoPassivos", porReferencia2("464000000")},
    {"valorVPAReversaoReducaoValorRecuperavel", porReferencia2("465000000")},
    {"valorVPAvariacaoPatrimonialAumentativaClassificar", porReferencia2("491000000")},
    {"valorVPAResultadoPositivoParticipacoes", porReferencia2("492000000")},
    {"valorVPAReversaoProvisoesAjustesPerdas", porReferencia2("497000000")},
    {"valorVPADiversasVariacoesPatrimoniaisAumentativas", porReferencia2("499000000")},
    {"valorVPDRemumeracaoPessoal", porReferencia2("311000000")},
    {"valorVPDEncargosPatronais", porReferencia2("312000000")},
    {"valorVPDBeneficiosPessoal", porReferencia2("313000000")},
    {"valorVPDOutrasPessoalEncargos", porReferencia2("319000000")},
    {"valorVPDAposentadoriasReformas", porReferencia2("321000000")},
    {"valorVPDPensoes", porReferencia2("322000000")},
    {"valorVPDBeneficiosPrestacaoContinuada", porReferencia2("323000000")},
    {"valorVPDBeneficiosEventuais", porReferencia2("324000000")},
    {"valorVPDpoliticasPublicasTransferenciaRenda", porReferencia2("325000000")},
    {"valorVPDOutrosBeneficiosPrevidenciariosAssistenciais", porReferencia2("329000000")},
    {"valorVPDUsoMaterialConsumo", porReferencia2("331000000")},
    {"valorVPDServicos", porReferencia2("332000000")},
    {"valorVPDDepreciacaoAmortizacaoExaustao", porReferencia2("333000000")},
    {"valorVPDJurosEncargosEmprestimosFinanciamentosObtidos", porReferencia2("341000000")},
    {"valorVPDJurosEncargosMora", porReferencia2("342000000")},
    {"valorVPDVariacoesMonetariasCambiais", porReferencia2("343000000")},
    {"valorVPDDescontosFinanceirosConcedidos", porReferencia2("344000000")},
    {"valorVPDOutrasVariacoesPatrimoniaisDiminutivasFinanceiras", porReferencia2("349000000")},
    {"valorVPDTransferenciasConcedidasIntragovernamentais", porReferencia2("351000000")},
    {"valorVPDTransferenciasConcedidasIntergovernamentais", porReferencia2("352000000")},
    {"valorVPDTransferenciasConcedidasInstituicoesPrivadas", porReferencia2("353000000")},
    {"valorVPDTransferenciasConcedidasInstituicoesMultigovernamentais", porReferencia2("354000000")},
    {"valorVPDTransferenciasConcedidasConsorciosPublicos", porReferencia2("355000000")},
    {"valorVPDTransferenciasConcedidasExterior", porReferencia2("356000000")},
    {"valorVPDExecucaoOrcamentariaDelegada", porReferencia2("357000000")},
    {"valorVPDOutrasTransferenciasDelegacoesConcedidas", porReferencia2("359000000")},
    {"valorVPDReavaliacaoReducaoValorRecuperavel", porReferencia2("361000000")},
    {"valorVPDPerdasAlienacao", porReferencia2("362000000")},
    {"valorVPDPerdasInvoluntarias", porReferencia2("363000000")},
    {"valorVPDIncorporacaoPassivos", porReferencia2("364000000")},
    {"valorVPDDesincorporacaoAtivos", porReferencia2("365000000")},
    {"valorVPDImpostosTaxasContribuicoesMelhoria", porReferencia2("371000000")},
    {"valorVPDContribuicoes", porReferencia2("372000000")},
    {"valorVPDCustosMercadoriasVendidas", porReferencia2("381000000")},
    {"valorVPDCustosProdutosVendidos", porReferencia2("382000000")},
    {"valorVPDCustosServicosPrestados", porReferencia2("383000000")},
    {"valorVPDOutrasPremiacoes", porReferencia2("391000000")},
    {"valorVPDOutrasResultadonegAtivoParticipacoes", porReferencia2("392000000")},
    {"valorVPDOutrasIncentivos", porReferencia2("394000000")},
    {"valorVPDOutrasSubvencoesEconomicas", porReferencia2("395000000")},
    {"valorVPDOutrasParticipacoesContribuicoes", porReferencia2("396000000")},
    {"valorVPDOutrasConstituicaoProvisoes", porReferencia2("397000000")},
    {"valorVPDDiversasVariacoesPatrimoniaisDiminutivas", porReferencia2("399000000")},
};
// blocoBA15: the qualitative variations, always zero.
const std::vector<ParXML> kQualitativasA15{
    {"valorVPQIncorporacaoAtivo", zero()},
    {"valorVPQDesincorporacaoPassivo", zero()},
    {"valorVPQIncorporacaoPassivo", zero()},
    {"valorVPQDesincorporacaoAtivo", zero()},
};

// anexo18. The rows of a TIPO by their place in it (TIPO "01" places equal
// their SEQUENCIA); a place the statement lacks reads 0.00.
const std::vector<ParXML> kReceitasA18{
    {"valorReceitaTributaria", porPosicao("01", 3)},
    {"valorReceitaContribuicoes", porPosicao("01", 4)},
    {"valorReceitaPatrimonial", porPosicao("01", 5)},
    {"valorReceitaAgropecuaria", porPosicao("01", 6)},
    {"valorReceitaIndustrial", porPosicao("01", 7)},
    {"valorReceitaServicos", porPosicao("01", 8)},
    {"valorRemuneracaoDisponibilidades", porPosicao("01", 9)},
    {"valorOutrasReceitasDerivadasOriginarias", porPosicao("01", 10)},
};
const std::vector<ParXML> kTransferenciasA18{
    {"valorTransferenciasRecebidasIntergovernamentaisUniao", porPosicao("03", 3)},
    {"valorTransferenciasRecebidasIntergovernamentaisEstadosDF", porPosicao("03", 4)},
    {"valorTransferenciasRecebidasIntergovernamentaisMunicipios", porPosicao("03", 5)},
    {"valorTransferenciasRecebidasIntragovernamentais", porPosicao("03", 6)},
    {"valorTransferenciasRecebidasOutras", porPosicao("03", 7)},
    {"valorTransferenciasConcedidasIntergovernamentaisUniao", porPosicao("03", 11)},
    {"valorTransferenciasConcedidasIntergovernamentaisEstadosDF", porPosicao("03", 12)},
    {"valorTransferenciasConcedidasIntergovernamentaisMunicipios", porPosicao("03", 13)},
    {"valorTransferenciasConcedidasIntragovernamentais", porPosicao("03", 14)},
    {"valorTransferenciasConcedidasOutras", porPosicao("03", 15)},
};
// By function code, not by place, so a function table with other rows
// shifts nothing.
const std::vector<ParXML> kFuncoesA18{
    {"valorDesembolsosPessoalDemaisLegislativa", porReferencia1("FUNCAO01")},
    {"valorDesembolsosPessoalDemaisJudiciaria", porReferencia1("FUNCAO02")},
    {"valorDesembolsosPessoalDemaisEssencialJustica", porReferencia1("FUNCAO03")},
    {"valorDesembolsosPessoalDemaisAdministracao", porReferencia1("FUNCAO04")},
    {"valorDesembolsosPessoalDemaisDefesaNacional", porReferencia1("FUNCAO05")},
    {"valorDesembolsosPessoalDemaisSegurancaPublica", porReferencia1("FUNCAO06")},
    {"valorDesembolsosPessoalDemaisRelacoesExteriores", porReferencia1("FUNCAO07")},
    {"valorDesembolsosPessoalDemaisAssistenciaSocial", porReferencia1("FUNCAO08")},
    {"valorDesembolsosPessoalDemaisPrevidenciaSocial", porReferencia1("FUNCAO09")},
    {"valorDesembolsosPessoalDemaisSaude", porReferencia1("FUNCAO10")},
    {"valorDesembolsosPessoalDemaisTrabalho", porReferencia1("FUNCAO11")},
    {"valorDesembolsosPessoalDemaisEducacao", porReferencia1("FUNCAO12")},
    {"valorDesembolsosPessoalDemaisCultura", porReferencia1("FUNCAO13")},
    {"valorDesembolsosPessoalDemaisDireitosCidadania", porReferencia1("FUNCAO14")},
    {"valorDesembolsosPessoalDemaisUrbanismo", porReferencia1("FUNCAO15")},
    {"valorDesembolsosPessoalDemaisHabitacao", porReferencia1("FUNCAO16")},
    {"valorDesembolsosPessoalDemaisSaneamento", porReferencia1("FUNCAO17")},
    {"valorDesembolsosPessoalDemaisGestaoAmbiental", porReferencia1("FUNCAO18")},
    {"valorDesembolsosPessoalDemaisCienciaTecnologia", porReferencia1("FUNCAO19")},
    {"valorDesembolsosPessoalDemaisAgricultura", porReferencia1("FUNCAO20")},
    {"valorDesembolsosPessoalDemaisOrganizacaoAgraria", porReferencia1("FUNCAO21")},
    {"valorDesembolsosPessoalDemaisIndustria", porReferencia1("FUNCAO22")},
    {"valorDesembolsosPessoalDemaisComercioServicos", porReferencia1("FUNCAO23")},
    {"valorDesembolsosPessoalDemaisComunicacoes", porReferencia1("FUNCAO24")},
    {"valorDesembolsosPessoalDemaisEnergia", porReferencia1("FUNCAO25")},
    {"valorDesembolsosPessoalDemaisTransporte", porReferencia1("FUNCAO26")},
    {"valorDesembolsosPessoalDemaisDesportoLazer", porReferencia1("FUNCAO27")},
    {"valorDesembolsosPessoalDemaisEncargosEspeciais", porReferencia1("FUNCAO28")},
};
const std::vector<ParXML> kJurosA18{
    {"valorJurosCorrecaoMonetariaDividaInterna", porPosicao("05", 1)},
    {"valorJurosCorrecaoMonetariaDividaExterna", porPosicao("05", 2)},
    {"valorOutrosEncargosDivida", porPosicao("05", 3)},
};
// The last pair, the initial cash, has its previous exercise only. The
// other operating payments are their own row (16), not the heading above
// them (12), which carries every operating payment: the personnel, debt
// charges and transfers granted the court already has from blocks B, C and
// D would be counted twice.
const std::vector<ParXML> kDemaisA18{
    {"valorOutrosIngressosOperacionais", porSequencia(11)},
    {"valorOutrosDesembolsosOperacionais", porSequencia(16)},
    {"valorFluxosCaixaInvestimentoIngressosAlienacaoBens", porSequencia(21)},
    {"valorFluxosCaixaInvestimentoIngressosAmortizacao", porSequencia(22)},
    {"valorFluxosCaixaInvestimentoIngressosOutros", porSequencia(23)},
    {"valorFluxosCaixaInvestimentoDesembolsosAquisicaoAtivo", porSequencia(25)},
    {"valorFluxosCaixaInvestimentoDesembolsosConcessaoEmprestimos", porSequencia(26)},
    {"valorFluxosCaixaInvestimentoDesembolsosOutros", porSequencia(27)},
    {"valorFluxosCaixaFinanciamentoIngressosOperacoesCredito", porSequencia(32)},
    {"valorFluxosCaixaFinanciamentoIngressosIntegralizacaoCapital", porSequencia(33)},
    {"valorFluxosCaixaFinanciamentoIngressosTransferenciasCapital", zero()},
    {"valorFluxosCaixaFinanciamentoIngressosOutros", porSequencia(34)},
    {"valorFluxosCaixaFinanciamentoDesembolsosAmortizacao", porSequencia(36)},
    {"valorFluxosCaixaFinanciamentoDesembolsosOutros", porSequencia(37)},
};

// anexo19: the components of net equity, each with the same children.
const char* const kComponentesA19[] = {"capitalSocialA19",        "adiantamentoAumentoCapitalA19",
                                       "reservaCapitalA19",       "ajustesAvaliacaoPatrimonialA19",
                                       "reservasLucrosA19",       "demaisReservasA19",
                                       "resultadosAcumuladosA19", "acoesTesourariaA19"};
// Nine of the previous exercise, eight of the current one: there is no
// opening balance of the current exercise.
const char* const kFilhosA19[] = {"saldoInicialExercicioAnterior",
                                  "ajustesExerciciosAnterioresAnterior",
                                  "aumentoCapitalAnterior",
                                  "resgateAcoesAnterior",
                                  "jurosCapitalProprioAnterior",
                                  "resultadoExercicioAnterior",
                                  "ajustesAvaliacaoPatrimonialAnterior",
                                  "constituicaoReservasAnterior",
                                  "dividendosDistribuirAnterior",
                                  "ajustesExerciciosAnterioresAtual",
                                  "aumentoCapitalAtual",
                                  "resgateAcoesAtual",
                                  "jurosCapitalProprioAtual",
                                  "resultadoExercicioAtual",
                                  "ajustesAvaliacaoPatrimonialAtual",
                                  "constituicaoReservasAtual",
                                  "dividendosDistribuirAtual"};

} // namespace

const std::vector<ParXML>& paresVariacoesPatrimoniais()
{
    return kVariacoesA15;
}

void GerarXMLAnexo15_VariacoesPatrimoniais(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const RelatorioContabil dvp(c.banco, kRelatorioVariacoesPatrimoniais, "TIPO, REFERENCIA2, SEQUENCIA");
    pugi::xml_node dados = bloco.append_child("anexoDados15");
    escreverValores(dados.append_child("blocoAA15"), dvp, paresAtualAnterior(kVariacoesA15));
    escreverValores(dados.append_child("blocoBA15"), dvp, paresAtualAnterior(kQualitativasA15));
}

void GerarXMLAnexo18_FluxosCaixa(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const RelatorioContabil dfc(c.banco, kRelatorioFluxosCaixa, "TIPO, SEQUENCIA");
    pugi::xml_node dados = bloco.append_child("anexoDados18");
    escreverValores(dados.append_child("blocoAA18"), dfc, paresAtualAnterior(kReceitasA18));
    escreverValores(dados.append_child("blocoBA18"), dfc, paresAtualAnterior(kTransferenciasA18));
    escreverValores(dados.append_child("blocoCA18"), dfc, paresAtualAnterior(kFuncoesA18));
    escreverValores(dados.append_child("blocoDA18"), dfc, paresAtualAnterior(kJurosA18));
    pugi::xml_node e = dados.append_child("blocoEA18");
    escreverValores(e, dfc, paresAtualAnterior(kDemaisA18));
    escreverValores(e, dfc, {{"valorCaixaEquivalentesCaixaInicialAnterior", porSequencia(43), 2}});
}

void GerarXMLAnexo19_MutacoesPatrimonioLiquido(ContextoContasAnuais&, pugi::xml_node bloco)
{
    pugi::xml_node dados = bloco.append_child("anexoDados19");
    for (const char* componente : kComponentesA19) {
        pugi::xml_node n = dados.append_child(componente);
        for (const char* filho : kFilhosA19)
            escreverValor(n, filho, Currency());
    }
}

} // namespace tavrin
