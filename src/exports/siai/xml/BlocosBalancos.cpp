// The budget and patrimonial balance sheets (anexo12 and anexo14): every
// amount a column of a stored statement row, found by its key.
#include "exports/siai/xml/BlocosDCASP.h"

#include "db/Database.h"
#include "exports/siai/xml/TabelaValoresXML.h"
#include "office/DocumentoXML.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <algorithm>

namespace tavrin {

namespace {

// anexo12: a group of the statement gives one element per column suffix of
// its sub-block.
struct Sufixo {
    const char* sufixo;
    int coluna;
};
struct GrupoA12 {
    const char* prefixo;
    ChaveLinha chave;
    bool soAtualizadaRealizada = false; // the carried-over resources: PA and RR only
};

std::vector<ValorXML> valoresGrupos(const std::vector<GrupoA12>& grupos, const std::vector<Sufixo>& sufixos)
{
    std::vector<ValorXML> v;
    for (const GrupoA12& g : grupos)
        for (const Sufixo& s : sufixos)
            if (!g.soAtualizadaRealizada || std::string_view(s.sufixo) != "PI")
                v.push_back({std::string(g.prefixo) + s.sufixo, g.chave, s.coluna});
    return v;
}

const std::vector<Sufixo> kSufixosReceita{{"PI", 2}, {"PA", 4}, {"RR", 5}};
const std::vector<Sufixo> kSufixosDespesa{{"DI", 1}, {"DA", 2}, {"DE", 3}, {"DL", 4}, {"DP", 5}};
const std::vector<Sufixo> kSufixosRPNP{{"NPIEA", 1}, {"NPIDEA", 2}, {"NPL", 3}, {"NPP", 4}, {"NPC", 5}};
const std::vector<Sufixo> kSufixosRPP{{"PIEA", 1}, {"PIDEA", 2}, {"PP", 4}, {"PC", 5}};

// The credit operations are found by SEQUENCIA: the four share the key "O.C.".
const std::vector<GrupoA12> kReceitasAteNota{
    {"valorReceitaTributaria", porReferencia1("1100000000")},
    {"valorReceitaContribuicao", porReferencia1("1200000000")},
    {"valorReceitaPatrimonial", porReferencia1("1300000000")},
    {"valorReceitaAgropecuaria", porReferencia1("1400000000")},
    {"valorReceitaIndustrial", porReferencia1("1500000000")},
    {"valorReceitaServicos", porReferencia1("1600000000")},
    {"valorTransfereciasCorrentes", porReferencia1("1700000000")},
    {"valorOutrasReceitasCorrentes", porReferencia1("1900000000")},
    {"valorReceitaOperacaoCredito", porReferencia1("2100000000")},
    {"valorReceitaAlienacaoBens", porReferencia1("2200000000")},
    {"valorReceitaAmortizacoesEmprestimos", porReferencia1("2300000000")},
    {"valorTransfereciasCapital", porReferencia1("2400000000")},
    {"valorOutrasReceitasCapital", porReferencia1("2900000000")},
    {"valorArrecadadosExerciciosAnteriores", porReferencia1("9999000000"), true},
    {"valorOperacoesCreditoInternasMobiliaria", porSequencia(19)},
    {"valorOperacoesCreditoInternasContratual", porSequencia(20)},
    {"valorOperacoesCreditoExternasMobiliaria", porSequencia(22)},
};
const std::vector<GrupoA12> kReceitasAposNota{
    {"valorOperacoesCreditoExternasContratual", porSequencia(23)},
    {"valorSuperavitFinanceiro", porReferencia1("SP FIN"), true},
    {"valorreaberturaCreditosAdicionais", porReferencia1("R.C.A."), true},
};
const std::vector<GrupoA12> kDespesas{
    {"valorPessoalEncargosSociais", porReferencia1("3100000000")},
    {"valorJurosEncargosDivida", porReferencia1("3200000000")},
    {"valorOutrasDespesasCorrentes", porReferencia1("3300000000")},
    {"valorInvestimentos", porReferencia1("4400000000")},
    {"valorInversoesFinanceiras", porReferencia1("4500000000")},
    {"valorAmortizacaoDivida", porReferencia1("4600000000")},
    {"valorReservaContingencia", porReferencia1("9990000000")},
    {"valorReservaRPPS", porReferencia1("9970000000")},
    {"valorAmortizacaoDividaInternaMobiliaria", porReferencia1("D.M.I.")},
    {"valorAmortizacaoDividaInternaOutrasDividas", porReferencia1("O.D.I.")},
    {"valorAmortizacaoDividaExternaMobiliaria", porReferencia1("D.M.E")},
    {"valorAmortizacaoDividaExternaOutrasDividas", porReferencia1("O.D.E.")},
};
// Restos a pagar não processados and processados.
const std::vector<GrupoA12> kRPNP{
    {"valorPessoalEncargosSociais", porReferencia1("RPNP310000")},
    {"valorJurosEncargosDivida", porReferencia1("RPNP320000")},
    {"valorOutrasDespesasCorrentes", porReferencia1("RPNP330000")},
    {"valorInvestimentos", porReferencia1("RPNP440000")},
    {"valorInversoesFinanceiras", porReferencia1("RPNP450000")},
    {"valorAmortizacaoDivida", porReferencia1("RPNP460000")},
};
const std::vector<GrupoA12> kRPP{
    {"valorPessoalEncargosSociais", porReferencia1("RPP3100000")},
    {"valorJurosEncargosDivida", porReferencia1("RPP3200000")},
    {"valorOutrasDespesasCorrentes", porReferencia1("RPP3300000")},
    {"valorInvestimentos", porReferencia1("RPP4400000")},
    {"valorInversoesFinanceiras", porReferencia1("RPP4500000")},
    {"valorAmortizacaoDivida", porReferencia1("RPP4600000")},
};

const QString kSqlApagarRel01Anexo01 = QStringLiteral("delete from TBREL01 where REL = '402' and OPERADOR = :operador");

// anexo14, blocoAA14: assets, liabilities and net equity. The statement
// keys its lines by two, three, four or nine digits: a seven-digit line of
// the court's layout sums the accounts under it, or it would always be
// zero beside a balance sheet that holds the amount.
const std::vector<ParXML> kBalancoA14{
    {"valorACCaixaEquivalentesCaixa", porReferencia1("111")},
    {"valorACCreditosCurtoPrazo", porReferencia1("112")},
    {"valorACCreditosTributariosReceber", porReferencia1("1121")},
    {"valorACClientes", porReferencia1("1122")},
    {"valorACCreditosTransferenciasReceber", porReferencia1("1123")},
    {"valorACEmprestimosFinanciamentosConcedidos", porReferencia1("1124")},
    {"valorACDividaAtivaTributaria", porReferencia1("1125")},
    {"valorACDividaAtivaNaoTributaria", porReferencia1("1126")},
    {"valorACDemaisCreditosValoresCurtoPrazo", porReferencia1("113")},
    {"valorACInvestimentosAplicacoesTemporariasCurtoPrazo", porReferencia1("114")},
    {"valorACEstoques", porReferencia1("115")},
    {"valorACVPDPagasAntecipadamente", porReferencia1("119")},
    {"valorACAtivoNaoCirculanteMantidoParaVenda", porReferencia1("116")},
    {"valorACAjustePerdasCreditosCurtoPrazo", porReferencia1("1139")},
    {"valorANCRLPCreditosLongoPrazo", porReferencia1("121")},
    {"valorANCRLPCreditosTributariosReceber", porContas("1211101")},
    {"valorANCRLPClientes", porContas("1211102")},
    {"valorANCRLPEmprestimosFinanciamentosConcedidos", porContas("1211103")},
    {"valorANCRLPDividaAtivaTributaria", porContas("1211104")},
    {"valorANCRLPDividaAtivaNaoTributaria", porContas("1211105")},
    {"valorANCRLPDemaisCreditosValoresLongoPrazo", porReferencia1("1212")},
    {"valorANCRLPInvestimentosAplicacoesTemporariasLongoPrazo", porReferencia1("1213")},
    {"valorANCRLPEstoques", porReferencia1("1214")},
    {"valorANCRLPVPDPagasAntecipadamente", porReferencia1("1219")},
    {"valorANCRLPAjustePerdasCreditosLongoPrazo", porContas("1211199")},
    {"valorANCInvParticipacoesPermanentes", porReferencia1("1221")},
    {"valorANCInvParticipacoesAvaliadasMetodoEquivalenciaPatrimonial", porContas("1221101")},
    {"valorANCInvParticipacoesAvaliadasMetodoCusto", porContas("1221102")},
    {"valorANCInvPropriedadesInvestimento", porReferencia1("1222")},
    {"valorANCInvInvestimentosRPPSLongoPrazo", porReferencia1("1223")},
    {"valorANCInvDemaisInvestimentosPermanentes", porReferencia1("1227")},
    {"valorANCInvReducaoValorRecuperavelInvestimentosPermanentes", porReferencia1("1229")},
    {"valorANCInvReducaoValorRecuperavelParticipacoesPermanentes", zero()},
    {"valorANCInvDepreciacaoAcumuladaPropriedadesInvestimento", zero()},
    {"valorANCInvReducaoValorRecuperavelPropriedadesInvestimento", zero()},
    {"valorANCInvReducaoValorRecuperavelInvestimentosRPPS", zero()},
    {"valorANCImoBensMoveis", porReferencia1("1231")},
    {"valorANCImoBensImoveis", porReferencia1("1232")},
    {"valorANCImoDepreciacaoExaustaoAmortizacaoBensMoveis", porContas("1238101")},
    {"valorANCImoReducaoValorRecuperavelBensMoveis", porContas("1239101")},
    {"valorANCImoDepreciacaoExaustaoAmortizacaoBensImoveis", porContas("1238102")},
    {"valorANCImoReducaoValorRecuperavelBensImoveis", porContas("1239102")},
    {"valorANCIntSoftwares", zero()},
    {"valorANCIntMarcasDireitosPatentesIndustriais", zero()},
    {"valorANCIntDireitosUsoImoveis", zero()},
    {"valorANCIntOutros", zero()},
    {"valorANCIntAmortizacaoAcumuladaSoftwares", zero()},
    {"valorANCIntReducaoValorRecuperavelSoftwares", zero()},
    {"valorANCIntAmortizacaoAcumuladaMarcasDireitosPatentesIndustriais", zero()},
    {"valorANCIntReducaoValorRecuperavelMarcasDireitosPatentesIndustriais", zero()},
    {"valorANCIntAmortizacaoAcumuladaDireitosUsoImoveis", zero()},
    {"valorANCIntReducaoValorRecuperavelDireitosUsoImoveis", zero()},
    {"valorANCDiferido", zero()},
    {"valorPCPessoalPagar", porReferencia1("2111")},
    {"valorPCBeneficiosPrevidenciariosPagar", porReferencia1("2112")},
    {"valorPCBeneficiosAssistenciaisPagar", porReferencia1("2113")},
    {"valorPCEncargosSociaisPagar", porReferencia1("2114")},
    {"valorPCEmprestimosFinanciamentosCurtoPrazo", porReferencia1("212")},
    {"valorPCFornecedoresContasPagarCurtoPrazo", porReferencia1("213")},
    {"valorPCObrigacoesFiscaisCurtoPrazo", porReferencia1("214")},
    {"valorPCProvisoesCurtoPrazo", porReferencia1("217")},
    {"valorPCProvisoesRiscostTrabalhistaCurtoPrazo", zero()},
    {"valorPCProvisoesRiscosFiscaisCurtoPrazo", zero()},
    {"valorPCProvisoesRiscosCiveisCurtoPrazo", zero()},
    {"valorPCProvisoesRiscosDecorrentesContratosPPPCurtoPrazo", zero()},
    {"valorPCOutrasProvisoesCurtoPrazo", zero()},
    {"valorPCDemaisObrigacoesCurtoPrazo", porReferencia1("218")},
    {"valorPNCPessoalPagar", porReferencia1("2211")},
    {"valorPNCBeneficiosPrevidenciariosPagar", porReferencia1("2212")},
    {"valorPNCBeneficiosAssistenciaisPagar", porReferencia1("2213")},
    {"valorPNCEncargosSociaisPagar", porReferencia1("2214")},
    {"valorPNCEmprestimosFinanciamentosLongoPrazo", porReferencia1("222")},
    {"valorPNCFornecedoresContasPagarLongoPrazo", porReferencia1("223")},
    {"valorPNCObrigacoesFiscaisLongoPrazo", porReferencia1("224")},
    {"valorPNCProvisoesLongoPrazo", porReferencia1("227")},
    {"valorPNCProvisoesRiscostTrabalhistaLongoPrazo", porReferencia1("2271")},
    {"valorPNCProvisoesMatematicasPrevidenciariasLongoPrazo", porReferencia1("2272")},
    {"valorPNCProvisoesRiscosFiscaisLongoPrazo", porReferencia1("2273")},
    {"valorPNCProvisoesRiscosCiveisLongoPrazo", porReferencia1("2274")},
    {"valorPNCProvisoesRiscosDecorrentesContratosPPPLongoPrazo", porReferencia1("2275")},
    {"valorPNCOutrasProvisoesLongoPrazo", porReferencia1("2279")},
    {"valorPNCDemaisObrigacoesLongoPrazo", porReferencia1("228")},
    {"valorPNCResultadoDiferido", porReferencia1("229")},
    {"valorPLPatrimonioCapitalSocial", porReferencia1("231")},
    {"valorPLAdiantamentoFuturoAumentoCapital", porReferencia1("232")},
    {"valorPLReservasCapital", porReferencia1("233")},
    {"valorPLAjustesAvaliacaoPatrimonialAumento", porReferencia1("234")},
    {"valorPLReservasLucros", porReferencia1("235")},
    {"valorPLDemaisReservas", porReferencia1("236")},
    {"valorPLResultadosAcumulados", porReferencia1("237")},
    {"valorPLAjustesExerciciosAnterioresGanho", zero()},
    {"valorPLAcoesCotasTesouraria", porReferencia1("239")},
    {"valorPLAjustesAvaliacaoPatrimonialDiminuicao", zero()},
    {"valorPLAjustesExerciciosAnterioresPerda", zero()},
};
// blocoCA14: compensation accounts of potential acts.
const std::vector<ParXML> kCompensacaoA14{
    {"valorCCAPAGarantiasContraGarantiasRecebidas", porReferencia1("8111")},
    {"valorCCAPADireitosConveniadosOutrosInstrumentosCongeneres", porReferencia1("8112")},
    {"valorCCAPADireitosContratuais", porReferencia1("8113")},
    {"valorCCAPAOutrosAtosPotenciaisAtivos", porReferencia1("8119")},
    {"valorCCAPPGarantiasContraGarantiasConcedidas", porReferencia1("8121")},
    {"valorCCAPPObrigacoesConveniadasOutrosInstrumentosCongeneres", porReferencia1("8122")},
    {"valorCCAPPObrigacoesContratuais", porReferencia1("8123")},
    {"valorCCAPPOutrosAtosPotenciaisPassivos", porReferencia1("8129")},
};
// blocoBA14: the four summary rows, in the statement's order.
const char* const kResumoA14[] = {"valorAtivoFinanceiro", "valorAtivoPermanente", "valorPassivoFinanceiro",
                                  "valorPassivoPermanente"};

} // namespace

void GerarXMLAnexo12_BalancoOrcamentario(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const RelatorioContabil bo(c.banco, kRelatorioBalancoOrcamentario, "TIPO, SEQUENCIA");
    pugi::xml_node dados = bloco.append_child("anexoDados12");
    pugi::xml_node receitas = dados.append_child("blocoAReceitasA12");
    escreverValores(receitas, bo, valoresGrupos(kReceitasAteNota, kSufixosReceita));
    receitas.append_child("notaOperacoesCreditoExternasContratual").append_attribute("numeroNota") = "1";
    escreverValores(receitas, bo, valoresGrupos(kReceitasAposNota, kSufixosReceita));
    escreverValores(dados.append_child("blocoADespesasA12"), bo, valoresGrupos(kDespesas, kSufixosDespesa));
    escreverValores(dados.append_child("blocoBA12"), bo, valoresGrupos(kRPNP, kSufixosRPNP));
    escreverValores(dados.append_child("blocoCA12"), bo, valoresGrupos(kRPP, kSufixosRPP));
    // Work rows of the anexo01 block that a failure there may have left.
    c.banco.execute(kSqlApagarRel01Anexo01, {{"operador", c.p.operador}});
}

void GerarXMLAnexo14_BalancoPatrimonial(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const RelatorioContabil bp(c.banco, kRelatorioBalancoPatrimonial, "TIPO, SEQUENCIA");
    pugi::xml_node dados = bloco.append_child("anexoDados14");
    escreverValores(dados.append_child("blocoAA14"), bp, paresAtualAnterior(kBalancoA14));

    // The summary rows are the TIPO "03" rows keyed by the empty text; one
    // missing reads 0.00.
    std::vector<const LinhaRelatorio*> resumo;
    for (const LinhaRelatorio& l : bp.linhas())
        if (l.tipo == u"03" && l.referencia1 && l.referencia1->trimmed().isEmpty())
            resumo.push_back(&l);
    pugi::xml_node b = dados.append_child("blocoBA14");
    for (std::size_t i = 0; i < std::size(kResumoA14); ++i) {
        const LinhaRelatorio* l = i < resumo.size() ? resumo[i] : nullptr;
        escreverValor(b, (std::string(kResumoA14[i]) + "Atual").c_str(), l ? l->valores[0] : Currency());
        escreverValor(b, (std::string(kResumoA14[i]) + "Anterior").c_str(), l ? l->valores[1] : Currency());
    }

    escreverValores(dados.append_child("blocoCA14"), bp, paresAtualAnterior(kCompensacaoA14));

    // The fontes in the order of their codes; "990" takes in the row after
    // it (when it is the last, its own amounts alone).
    std::vector<const LinhaRelatorio*> fontes;
    for (const LinhaRelatorio& l : bp.linhas())
        if (l.tipo == u"05" && l.referencia2)
            fontes.push_back(&l);
    std::stable_sort(fontes.begin(), fontes.end(), [](const LinhaRelatorio* a, const LinhaRelatorio* b) {
        return *a->referencia2 < *b->referencia2;
    });
    pugi::xml_node lista = dados.append_child("fontesRecursosA14");
    for (std::size_t i = 0; i < fontes.size(); ++i) {
        const LinhaRelatorio& f = *fontes[i];
        Currency atual = f.valores[0], anterior = f.valores[1];
        if (*f.referencia2 == u"990" && i + 1 < fontes.size()) {
            ++i;
            atual += fontes[i]->valores[0];
            anterior += fontes[i]->valores[1];
        }
        pugi::xml_node fonte = lista.append_child("fonteRecursosA14");
        folhaXML(fonte, "codigoFonte", u'1' + *f.referencia2 + QStringLiteral("0000"));
        folhaXML(fonte, "nomeFonte", f.desc1);
        escreverValor(fonte, "valorexercicioatual", atual);
        escreverValor(fonte, "valorexercicioanterior", anterior);
    }
}

} // namespace tavrin
