/*
 * Builds the ribbon's command table once and answers the questions asked of it: which tabs there
 * are, which row belongs to an action and which rows are drop-downs. The table is made on first
 * use and does not change afterwards, so the lookups are plain scans over shared rows and can hand
 * out pointers to them. Row order carries meaning, since it gives the order of the tabs and
 * decides which row wins when several share an action name. Rows refer to each other by text
 * alone: a drop-down's entries name its caption, within the same tab and group.
 */
#include "shell/Faixa.h"

#include <algorithm>

namespace tavrin {

namespace {

// Each tab's text is both its caption and the key by which its rows are matched, so the rows use
// these constants instead of repeating the literal. The text of kExecucao also stands in the
// header as kAbaInicial, the tab active after start-up, and the two have to be changed together.
const QString kTabelas = QStringLiteral("Tabelas");
const QString kPlanejamento = QStringLiteral("Planejamento Orçamentário");
const QString kExecucao = QStringLiteral("Execução Orçamentária");
const QString kRelatorios = QStringLiteral("Relatórios");
const QString kRreo = QStringLiteral("RREO e RGF");
const QString kGerencial = QStringLiteral("Gerencial");
const QString kManutencao = QStringLiteral("Manutenção");

// Data-module sets shared by several actions.
const QStringList kPlanejamentoDM = {"DMCadastro", "dmCadastroPPA_LOA", "dmRelatorios"};
// Action2 uses this set as it stands, while ActionRelatorios and Action3 extend it through mais(),
// so a module added here reaches all three windows.
const QStringList kRelatoriosDM = {"dmCadastroPPA_LOA", "DMCadastro",      "dmRelatorios",  "DMTBNotas",   "DMExe",
                                   "dmFinanceiro",      "dmRelFinanceiro", "dmFornec",      "dmConsultas", "dmRREOeRGF",
                                   "dmGrupos",          "dmRemanejamento", "dmRestoAPagar", "dmEventos",   "dmEmpresa"};

// Returns the first list followed by the second. The first is taken by value, so the shared set
// passed in stays as it was: kPlanejamentoDM with "dmLDO" gives four modules, and kPlanejamentoDM
// still has three. Duplicates are not removed, so pass only names the set lacks.
QStringList mais(QStringList a, const QStringList& b)
{
    return a << b;
}

// kTodos and kMenos6 are lists of exceptions, the other two lists of admitted levels. The
// difference shows with a number outside 1 to 7: level 8 passes kTodos and kMenos6 but is refused
// by kSo1 and kSo12. Within the range, kMenos6 refuses 6 alone, and kSo12 refuses 3 and above.
const Niveis kTodos = Niveis::todos();
const Niveis kMenos6 = Niveis::todosMenos(6);
const Niveis kSo1 = Niveis::so({1});
const Niveis kSo12 = Niveis::so({1, 2});

// Rows are filled by position, and the first five fields are all strings, so swapping two of them
// still compiles. Levels are set row by row: the "PPA" button is open to all levels while its
// entries admit only level 1. An entry's drop-down column must repeat the button's caption
// exactly, in the same tab and group. Action names are keys, whatever their spelling:
// "ActionNovoExecicio" and "ActionNovoExercicio" are two different commands, and making them equal
// would leave the second out of reach of comandoDaAcao.
std::vector<ComandoFaixa> montar()
{
    // Also stands for the missing group of the closing rows; abreLista relies on an empty
    // drop-down column to recognise a row on the ribbon itself.
    const QString E; // no drop-down / no window
    // Each of the seven tabs ends with a row of this caption, and all of them carry the action
    // "Sair".
    const QString sair = QStringLiteral("Sair");
    // clang-format off
    return {
        // tab, group, caption, drop-down, action, levels, data modules, window
        {kTabelas, "Tabelas", "Informações da Unidade Gestora", E, "ActionEmpresa", kTodos, {}, "TFrmCad_Empresa"},
        {kTabelas, "Tabelas", "Tabelas", E, "ActionTabelas", kMenos6, {}, "TfrmTabelas"},
        {kTabelas, "Plano de Contas", "Contas Contábeis STN", E, "ActionContasContabeisSTN", kSo1, {"dmFinanceiro"}, "TFrmContabilPCASP"},
        {kTabelas, "Plano de Contas", "Plano de Contas", E, "ActionPlanoDeContas", kSo1,
         {"dmFinanceiro", "dmRelFinanceiro", "DMCadastro", "DMTBNotas", "dmEmpresa", "DMExe"}, "TFrmPContas"},
        {kTabelas, "Plano de Contas", "Contas Contábeis RPPS", E, "ContasContabeisRPPS", kSo1, {"dmFinanceiro"}, "TFrmContasContabilRPPS"},
        {kTabelas, "Segurança", "Segurança P. Contas", E, "SegurancaPContas", kSo1, {"DMTBNotas"}, E},
        {kTabelas, "Exercício Anterior", "Receitas do Exercicio Anterior", E, "ActionRecExerAnterior", kSo12,
         {"DMCadastro", "dmRREOeRGF", "dmEmpresa"}, "TFrmCadRecAnt"},
        {kTabelas, "Exercício Anterior", "Despesas do Execicio Anterior", E, "ActionDespExerAnterior", kSo12,
         {"DMCadastro", "dmRREOeRGF"}, "TFrmCadDesAnt"},
        {kTabelas, E, sair, E, "Sair", kTodos, {}, E},

        {kPlanejamento, "Planejamento", "LDO", E, "ActionLDO", kTodos, {}, E},
        {kPlanejamento, "Planejamento", "Infomações Complementares", "LDO", "ActionInfoComplementar", kSo1, {"dmLDO"}, "TFrmCadComplemenrLDO"},
        {kPlanejamento, "Planejamento", "Relatórios", "LDO", "ActionsLDORelatorios", kSo1, mais(kPlanejamentoDM, {"dmLDO"}), "TFrmLDO"},
        {kPlanejamento, "Planejamento", "PPA", E, "ActionPPA", kTodos, {}, E},
        {kPlanejamento, "Planejamento", "Competência", "PPA", "ActionPPACompetencia", kSo1, kPlanejamentoDM, "TTelaLaPPA"},
        {kPlanejamento, "Planejamento", "Receitas Previstas", "PPA", "ActionPPAReceitasPrevistas", kSo1, kPlanejamentoDM, "TReceitaNovo"},
        {kPlanejamento, "Planejamento", "Despesas Previstas", "PPA", "ActionPPADespesasPrevistas", kSo1, kPlanejamentoDM, "TDespesaNovo"},
        {kPlanejamento, "Planejamento", "Relatórios", "PPA", "ActionPPAEmissão", kSo1, mais(kPlanejamentoDM, {"dmRelFinanceiro"}), "TTelaLaPPA"},
        {kPlanejamento, "Planejamento", "LOA", E, "ActionLOA", kTodos, {}, E},
        {kPlanejamento, "Planejamento", "Competência", "LOA", "ActionLOACompetencia", kSo1, mais(kPlanejamentoDM, {"dmRelFinanceiro"}), "TTelaLOA"},
        {kPlanejamento, "Planejamento", "Receitas Previstas", "LOA", "ActionLOARecPrevistas", kSo1, mais(kPlanejamentoDM, {"dmEmpresa"}), "TReceitaLOANovo"},
        {kPlanejamento, "Planejamento", "Despesas Previstas", "LOA", "ActionLOADespPrevistas", kSo1, kPlanejamentoDM, "TLOADespesaNovo"},
        {kPlanejamento, "Planejamento", "Evolução da Receita", "LOA", "ActionLOAEvoReceita", kSo1, kPlanejamentoDM, "TReceitaANTLOANovo"},
        {kPlanejamento, "Planejamento", "Evolução da Despesa", "LOA", "ActionLOAEvolDespesa", kSo1, kPlanejamentoDM, "TReceitaANTLOANovo"},
        {kPlanejamento, "Planejamento", "Relatórios", "LOA", "ActionLOAEmissao", kSo1, kPlanejamentoDM, "TTelaLOA"},
        {kPlanejamento, "Planejamento", "CMD/MBA", E, "CMDMBA", kTodos, {}, E},
        {kPlanejamento, "Planejamento", "Percentuais", "CMD/MBA", "ActionPercentuais", kSo1, {"dmCadastroPPA_LOA"}, "TFrmPercentuais"},
        {kPlanejamento, "Planejamento", "Relatórios", "CMD/MBA", "ActionCMDMBARelatorios", kTodos, kPlanejamentoDM, "TFrmRelatoriosCMDMBA"},
        {kPlanejamento, "Execução Orçamentária ", "Autorização de Empenho", E, "Aut_Empenho", kSo12, {"dmEmpresa"}, "TFrmCad_AutorEmpenho"},
        {kPlanejamento, "Execução Orçamentária ", "Reserva Orçamentária", E, "ReservaOrc", kSo12,
         {"dmFinanceiroAux", "dmCadastroPPA_LOA", "DMCadastro", "dmGrupos"}, "TFrmReservaOrcamentaria"},
        {kPlanejamento, E, sair, E, "Sair", kTodos, {}, E},

        {kExecucao, "Execução", "Abertura do Exercício ", E, "ActionPreparacao", kSo1, {}, "TTelaExecucao"},
        {kExecucao, "Execução", "Execução Orçamentária", E, "ActionManutencaoDosDados", kMenos6, {}, "TTelaExecucao"},
        {kExecucao, "Execução", "Atualização", E, "ActionAtualizacao", Niveis::so({1, 2, 3, 5, 7}), {}, "TTelaExecucao"},
        {kExecucao, "Execução", "Consultas Diversas", E, "Consulta", kTodos, {}, "TTelaExecucao"},
        {kExecucao, "Execução", "E&xportar SAGRES", E, "ActionGerarSagresCaptura", kTodos, {}, "TTelaExecucao"},
        {kExecucao, "Execução", "Exp&ortar SIAI", E, "Action1", kTodos, {}, "TFrmSiaiRN"},
        {kExecucao, "Execução", "Arquivos Externos", E, "ActionArqExternos", kMenos6, {}, "TTelaExecucao"},
        {kExecucao, "Execução", "Rotinas Gerenciais", E, "ActionRotGerenciais", kTodos, {}, E},
        {kExecucao, "Execução", "Fornecedores", E, "ActionFornecedores", kTodos, {"dmFornec", "dmFinanceiro"}, "TFrmFornecedor"},
        {kExecucao, "Restos a Pagar", "Cadastro de Restos a Pagar", E, "ActionRP", kSo1,
         {"DMExe", "dmRestoAPagar", "dmFornec", "DMCadastro", "dmFinanceiro"}, "TfrmCadRestosAPg"},
        {kExecucao, "Restos a Pagar", "Liquidação de Restos a Pagar", E, "ActionLiquidacaoRP", kTodos,
         {"dmRestoAPagar", "dmFornec", "dmFinanceiro", "dmRelFinanceiro"}, "TFrmLiquidacao_RP"},
        {kExecucao, "Restos a Pagar", "Cancelamento de Restos a Pagar", E, "ActionCancelRP", kSo12,
         {"DMExe", "dmRestoAPagar", "dmFornec", "DMCadastro", "dmRelFinanceiro"}, "TfrmCanRestosAPg"},
        {kExecucao, E, sair, E, "Sair", kTodos, {}, E},

        {kRelatorios, "Pesquisa ", "Pesquisa de Relatórios", E, "acPesquisaRelatorios", kTodos, {}, E},
        {kRelatorios, "Relatórios e Limites", "Gerenciais", E, "ActionRelatorios", kTodos, mais(kRelatoriosDM, {"dmFinanceiroAux"}), "TFrmRelatorios"},
        {kRelatorios, "Relatórios e Limites", "Balanço Mensal", E, "Action2", kSo12, kRelatoriosDM, "TFrmBalMensal"},
        {kRelatorios, "Relatórios e Limites", "Balanço Anual", E, "Action3", kSo12, mais(kRelatoriosDM, {"dmAnoAnterior", "dmSiai"}), "TFrmBalancoAnual"},
        {kRelatorios, "Relatórios e Limites", "Limites Legais", E, "ActionLimitesLegais", kSo1,
         {"dmRREOeRGF", "dmRelatorios", "DMCadastro", "dmFinanceiro", "dmRelFinanceiro", "dmRestoAPagar", "DMExe", "dmFinanceiroAux"},
         "TFrmRelatoriosConferencia"},
        {kRelatorios, E, sair, E, "Sair", kTodos, {}, E},

        {kRreo, "Informações Complementares", "Informações da Saúde", E, "ActionComplemenSaude", kSo12,
         {"dmRREOeRGF", "DMCadastro", "dmRelFinanceiro"}, "TFrmCadComplemenrSaude"},
        {kRreo, "Informações Complementares", "Informações da Educação", E, "ActionComplemenEduc", kSo12,
         {"dmRREOeRGF", "DMCadastro"}, "TFrmCadComplemenrEduc"},
        {kRreo, "Informações Complementares", "Informações do RPPS", E, "ActionComplemenPrevPropria", kSo12,
         {"dmRREOeRGF", "DMCadastro"}, "TFrmCadComplemenrPrevPropria"},
        {kRreo, "Informações Complementares", "Informações Gerais", E, "ActionDadosGerais", kSo12, {"dmRREOeRGF"}, "TFrmCadReoRgfDadosGerais"},
        {kRreo, "Relatórios", "Relatórios RREO/RGF", E, "Impressão", kSo12,
         {"dmCadastroPPA_LOA", "dmRREOeRGF", "dmRelatorios", "DMCadastro", "dmFinanceiro", "dmRelFinanceiro", "dmRestoAPagar", "DMExe", "dmFinanceiroAux"},
         "TFrmRelatoriosReoRgf"},
        {kRreo, E, sair, E, "Sair", kTodos, {}, E},

        {kGerencial, "Gráficos", "Evolução da Receita/Despesa", E, "acReceitaDespesa", kTodos, {}, "TGraficoEvolucaoReceitaDespesa"},
        {kGerencial, "Gráficos", "Disponibilidade Financeira", E, "acDisponibilidadeFinanceira", kTodos, {}, "TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar"},
        {kGerencial, "Consultas", "Despesa Orçamentária", E, "EmpenhosGeral", kTodos, {}, "TFrmCXGridEmpenhos"},
        {kGerencial, "Consultas", "Liquidação Desp. Orçamentária", E, "Liquidacao", kTodos, {}, "TFrmCXGridLiquidacao"},
        {kGerencial, "Consultas", "Pagamento Desp. Orçamentária", E, "PagamentoDO", kTodos, {}, "TFrmCXGridDO"},
        {kGerencial, "Consultas", "Despesa Extraorçamentária", E, "DespesaExtra", kTodos, {}, "TFrmCXGridDE"},
        {kGerencial, "Consultas", "Receita Orcamentária", E, "ReceitaOrcamentaria", kTodos, {}, "TFrmCXGridRO"},
        {kGerencial, "Consultas", "Receita Extraorçamentária", E, "ReceitaExtra", kTodos, {}, "TFrmCXGridRE"},
        {kGerencial, "Consultas", "Transferência", E, "Action5", kTodos, {}, "TFrmCXGridTransf"},
        {kGerencial, "Consultas", "Restos a Pagar", E, "RestosaPagar", kTodos, {}, "TFrmCXGridRP"},
        {kGerencial, "Consultas", "Dotação Orçamentária", E, "DotacaoOrcamentaria", kTodos, {}, "TFrmCXGridDotacaoOrcamentaria"},
        {kGerencial, "Consultas", "Decretos", E, "Descreto", kTodos, {}, "TFrmCXGridDecreto"},
        {kGerencial, "Consultas", "Lançamentos Contábeis", E, "LancamentosContabeis", kTodos, {}, "TFrmCXGridLancamentosContabeis"},
        {kGerencial, "Planilhas", "Planilhas XLS", E, "Financeiro", kSo1, {}, "TFrmPlanilhas"},
        {kGerencial, E, sair, E, "Sair", kTodos, {}, E},

        {kManutencao, "Manutenção", "Suporte Quintaleva", E, "ActionSuporte", kTodos, {}, E},
        {kManutencao, "Manutenção", "Exportar ZELP", E, "ExportarZELP", kTodos, {}, "TFrmZELP"},
        {kManutencao, "Manutenção", "Backup", E, "ActionBackup", kTodos, {}, "TFrmBakcup"},
        {kManutencao, "Informações do Exercício Anterior", "Importar PPA/LOA do Município (Exercício Anterior)", E,
         "ActionImportarOrcamento", kSo1, {}, "TFrmOutrosExercicios"},
        {kManutencao, "Informações do Exercício Anterior", "Importar Informações do Exercício Anterior", E,
         "ActionNovoExecicio", kSo1, {}, "TFrmOutrosExercicios"},
        {kManutencao, "Exercício Seguinte", "Habilitar Exercício Seguinte", E, "ActionNovoExercicio", kSo1, {}, "TFrmOutrosExercicios"},
        {kManutencao, "Auditoria", "Auditoria de Log", E, "Action6", kSo1, {}, "TFrmAuditoria"},
        {kManutencao, E, sair, E, "Sair", kTodos, {}, E},
    };
    // clang-format on
}

} // namespace

const std::vector<ComandoFaixa>& comandosFaixa()
{
    // Built on the first call and kept until the program ends, which is what keeps the pointers
    // from comandoDaAcao valid. The table copies the constants above, which are themselves set up
    // at program start, so this must not be called from the initialiser of a global in another
    // source file: they might still be empty.
    static const std::vector<ComandoFaixa> comandos = montar();
    return comandos;
}

// Takes each tab at its first appearance, so moving a tab's first row ahead of another tab's moves
// the tab too. The result starts with "Tabelas" and ends with "Manutenção", seven in all. The list
// is built anew on each call.
QStringList abasFaixa()
{
    QStringList abas;
    for (const ComandoFaixa& c : comandosFaixa())
        if (!abas.contains(c.aba))
            abas << c.aba;
    return abas;
}

// Finds the row by the exact action name, without the "Execute" of its handler. The first match
// wins: "Sair" gives the row of the "Tabelas" tab, although the other tabs have one too. The
// pointer leads into the shared table, so the caller must not delete it, and must test it for null
// when the name may be unknown.
const ComandoFaixa* comandoDaAcao(const QString& acao)
{
    for (const ComandoFaixa& c : comandosFaixa())
        if (c.acao == acao)
            return &c;
    return nullptr;
}

// Finds out from the other rows whether this one is a drop-down, as no field says so. "LDO" is
// one, because two rows of its tab and group name it as their list; "Autorização de Empenho" is
// not, because none does. Operator levels play no part in the answer.
bool abreLista(const ComandoFaixa& c)
{
    // A row that is itself inside a drop-down is ruled out at once, so lists go only one level
    // deep.
    return c.lista.isEmpty() &&
           std::any_of(comandosFaixa().begin(), comandosFaixa().end(), [&c](const ComandoFaixa& s) {
               // Tab and group are compared as well, so an equal caption elsewhere does not count.
               // Renaming a button without its entries makes this false, and the button is then
               // treated as an ordinary command.
               return s.aba == c.aba && s.grupo == c.grupo && s.lista == c.legenda;
           });
}

} // namespace tavrin
