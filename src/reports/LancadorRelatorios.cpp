/*
 * Holds the catalogue of reports, the registry of the functions that produce them and the launcher
 * that runs one by its radio button's name. That name is the key shared by the catalogue, the
 * registry and the list of bank account reports. The launcher works on the shared context: it
 * saves the competência when constructed, may replace it when the user picks another, sets the
 * date and time flag on each run, and puts things back in fechar(). A run looks the button up in
 * the registry, not in the catalogue, so a report can be listed without being runnable.
 */
#include "reports/LancadorRelatorios.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "shell/Faixa.h"

namespace tavrin {

namespace {

using Aba = AbaRelatorios;

// Entries stand in screen order, and the row number restarts at 1 on each tab. Button numbers do
// not follow the rows: row 3 of the first tab is RadioButton13. Each button name must stay unique,
// because itemRelatorio returns the first match and the registry holds one branch per name. The
// filter hint is display text; executar does not check that those filters are filled in.
std::vector<ItemRelatorio> montarCatalogo()
{
    // clang-format off
    return {
        {Aba::Gerencial, 1, "Razão Mensal / Extrato de Contas - Valores Líquidos", "Filtro: 01, 02 e 03", "RadioButton1"},
        {Aba::Gerencial, 2, "Razão Mensal ou Extrato de Contas - Valores Orçamentários", "Filtro: 01, 02 e 03", "RadioButton2"},
        {Aba::Gerencial, 3, "Resumo Detalhado da Conta", "Filtro: 01 e 03", "RadioButton13"},
        {Aba::Gerencial, 4, "Extrato Extraorçamentário", "Filtro: 01, 02 e 03", "RadioButton36"},
        {Aba::Gerencial, 5, "Relação de Despesas Extraorçamentárias por Conta", "Filtro: 01, 02, 03 ou 09", "RadioButton37"},
        {Aba::Gerencial, 6, "Conferência Extraorçamentária (Receita/Despesa)", "Filtro: 03 (01 ou 2 opcional)", "RadioButton5"},
        {Aba::Gerencial, 7, "Transferência de Valores", "Filtro: 01 e 03 (02 opcional)", "RadioButton14"},
        {Aba::Gerencial, 8, "Comparativo das Transferências Recebidas/Concedidas", "Filtro: 03 (02 opcional)", "RadioButton54"},
        {Aba::Gerencial, 9, "Conferência de Lançamentos", "Filtro: 01 e 03", "RadioButton3"},
        {Aba::Gerencial, 10, "Emissão do Diário Financeiro", "Filtro: 03", "RadioButton12"},
        {Aba::Gerencial, 11, "Consulta por Obra (Quadro de Capital)", "Filtro: Competência e (08 opcional)", "RadioButton33"},
        {Aba::Gerencial, 12, "Consulta de Licitação", "Filtro: 05, 06 e Competência", "RadioButton34"},
        {Aba::Gerencial, 13, "Despesas Extraorçamentárias a pagar do exercício", "Filtro: 03 e (01 opcional)", "RadioButton53"},
        {Aba::Gerencial, 14, "Consulta de Licitação Vencida", "Filtro: sem filtro", "RadioButton56"},
        {Aba::Gerencial, 15, "Receitas e Despesas por Fonte", "Filtro: Competência", "RadioButton58"},
        {Aba::Gerencial, 16, "Receitas e Despesas Extraorçamentária por Fonte", "Filtro: 03 e (01 opicional)", "RadioButton59"},
        {Aba::Gerencial, 17, "Receitas Extraorçamentária por Conta Bancária e Fonte ", "Filtro: 01 e 03", "RadioButton60"},
        {Aba::Gerencial, 18, "Resumo dos Saldos das Contas Bancárias", "Filtro: 03", "RadioButton61"},
        {Aba::Gerencial, 19, "Retenção do INSS dos Prestadores de Serviço", "Filtro: 01, 02 e 03", "RadioButton63"},
        {Aba::Gerencial, 20, "Retenção do INSS dos Prestadores de Serviço - Por Órgão", "Filtro: 01, 02 e 03", "RadioButton64"},
        {Aba::Gerencial, 21, "Disponibilidade pode Destinação de Recursos (DDR)", "Filtro: Competência", "RadioButton65"},
        {Aba::ExecucaoOrcamentaria, 1, "Empenhos a Pagar por Unidade Orçamentária", "Filtro: 02 (opcional) e 03", "RadioButton21"},
        {Aba::ExecucaoOrcamentaria, 2, "Empenhos a Pagar  (Ordem Alfabética)", "Filtro: 03", "RadioButton22"},
        {Aba::ExecucaoOrcamentaria, 3, "Empenhos por Tipo de Meta", "Filtro: 02 (opcional) e 03", "RadioButton20"},
        {Aba::ExecucaoOrcamentaria, 4, "Empenhos Anulados", "Filtro: 02, 03", "RadioButton19"},
        {Aba::ExecucaoOrcamentaria, 5, "Pagamento de Empenhos - Fonte SAGRES", "Filtro: 02 e 03 (opcional 09)", "RadioButton17"},
        {Aba::ExecucaoOrcamentaria, 6, "Pagamento de Empenhos - Por Órgão e Detalhamento", "Filtro: 01, 02 e 03", "RadioButton41"},
        {Aba::ExecucaoOrcamentaria, 7, "Pagamento de Empenhos - Por Órgão e Tipo Credor", "Filtro: 01, 02 e 03", "RadioButton18"},
        {Aba::ExecucaoOrcamentaria, 8, "Despesa por Fornecedor", "Filtro: 02 (opcional) e Competência", "RadioButton30"},
        {Aba::ExecucaoOrcamentaria, 9, "Despesa Empenhada por Função", "Filtro: 03", "RadioButton29"},
        {Aba::ExecucaoOrcamentaria, 10, "Despesa por Categoria Econômica - SISTN", "Selecione a Competência", "RadioButton47"},
        {Aba::ExecucaoOrcamentaria, 11, "Despesa por Função e SubFunção - SISTN", "Selecione a Competência", "RadioButton48"},
        {Aba::ExecucaoOrcamentaria, 12, "Despesa Mensal por Fornecedor (Média)", "Selecione a Competência", "RadioButton50"},
        {Aba::ExecucaoOrcamentaria, 13, "Despesa Empenhada - Liquidada - Paga ", "Selecione a Competência", "RadioButton28"},
        {Aba::ExecucaoOrcamentaria, 14, "Despesas Orçamentárias por Conta", "Filtro: 01, 02, 03 ou 09", "RadioButton27"},
        {Aba::ExecucaoOrcamentaria, 15, "Consolidado de Despesa por Tipo de Serviço ", "Selecione a Competência", "RadioButton23"},
        {Aba::ExecucaoOrcamentaria, 16, "Resumo por Nat. Despesa e Tipo de Serviço (SIOPS/SIOPE)", "Selecione a Competência", "RadioButton24"},
        {Aba::ExecucaoOrcamentaria, 17, "Resumo da Despesa por Ação/Fonte/Nat.Despesa (SIOPS/SIOPE)", "Selecione a Competência", "RadioButton49"},
        {Aba::ExecucaoOrcamentaria, 18, "Relação de Empenhos (Especificando Filtros)", "Filtro: 02, 03", "RadioButton32"},
        {Aba::ExecucaoOrcamentaria, 19, "Consolidado por Órgão, Fonte de Pagto, Conta e Nat. da Despesa", "Filtro: 03", "RadioButton31"},
        {Aba::ExecucaoOrcamentaria, 20, "Conferência de Empenhos de Folha por Código de Agrupamento", "Selecione a Competência", "RadioButton43"},
        {Aba::ExecucaoOrcamentaria, 21, "Consolidado - Empenhos de Folha por Código de Agrupamento", "Selecione a Competência", "RadioButton44"},
        {Aba::ExecucaoOrcamentaria, 22, "Relação dos Decretos ", "Filtro: 03", "RadioButton42"},
        {Aba::Receitas, 1, "Relação de Receitas Orçamentárias ", "Filtro: 01, 02, 03, 04 ou 09", "RadioButton25"},
        {Aba::Receitas, 2, "Conferência de Retenção Orçamentária", "Filtro: 01 e 03", "RadioButton4"},
        {Aba::Receitas, 3, "Conferência de Receita (Orçamentária e Extra)", "Filtro: 01 e 03", "RadioButton11"},
        {Aba::Receitas, 4, "Relação de Receitas Extraorçamentárias por Conta", "Filtro: 01, 02, 03 ou 09", "RadioButton26"},
        {Aba::Receitas, 5, "Impostos Recolhidos (Todos os Fornecedores)", "Filtro: 03", "RadioButton35"},
        {Aba::Receitas, 6, "Receitas de Retenção por Fornecedor", "Filtro: 03 e (01 ou 04)", "RadioButton40"},
        {Aba::Receitas, 7, "Relação das Receitas do Exercício", "Filtro: 03  (01, 02 ou 04 opcional) ", "RadioButton55"},
        {Aba::RestosAPagar, 1, "Relação de Restos a Pagar (por Ano - opcional)", "Filtro: 07 (opcional)", "RadioButton38"},
        {Aba::RestosAPagar, 2, "Relação de Restos a Pagar por Ano (Ordem Alfabética)", "Filtro: 07", "RadioButton39"},
        {Aba::RestosAPagar, 3, "Pagamento de Restos a Pagar - por Órgão e Fonte", "Filtro: 03, (01 ou 02 ou 07 opcionais)", "RadioButton46"},
        {Aba::RestosAPagar, 4, "Restos a Pagar por Categoria Econômica - SISTN", "Filtro: 07 (opcional) e competência", "RadioButton51"},
        {Aba::RestosAPagar, 5, "Restos a Pagar para Abertura do Balanço", "", "RadioButton52"},
        {Aba::EmissaoGuias, 1, "Emissão de Guias de Receitas Orçamentária - por Período", "Filtro: 03", "RadioButton6"},
        {Aba::EmissaoGuias, 2, "Emissão de Receita Orçamentária - Expecificando o Código", "Filtro: 01, 03 e 04", "RadioButton10"},
        {Aba::EmissaoGuias, 3, "Emissão de Guias de Receitas Extraorçamentária - por Período", "Filtro: 01 e 03", "RadioButton7"},
        {Aba::EmissaoGuias, 4, "Emissão de Guias de Despesas Orçamentárias", "Filtro: 03", "RadioButton8"},
        {Aba::EmissaoGuias, 5, "Emissão de Guias de Despesas Extraorçamentárias", "Filtro: 01 e 03", "RadioButton9"},
        {Aba::EmissaoGuias, 6, "Emissão de Guias de Despesas Extra de Restos a Pagar", "Filtro: 03", "RadioButton45"},
        {Aba::EmissaoGuias, 7, "Emissão de Guias de Transferência de Valores", "Filtro: 03", "RadioButton15"},
        {Aba::EmissaoGuias, 8, "Emissão das Notas de Empenhos por Intervalo", "", "RadioButton16"},
        {Aba::EmissaoGuias, 9, "Emissão das Liquidações de Empenhos por Intervalo", "Filtro: 03", "RadioButton57"},
        {Aba::EmissaoGuias, 10, "Emissão das Anulações de Empenhos por Intervalo", "Filtro: 03", "RadioButton62"},
    };
    // clang-format on
}

// The reports that read a bank account in filter 01: its search lists bank accounts.
const QStringList kBotoesContaBancaria{"RadioButton1",  "RadioButton2",  "RadioButton13", "RadioButton5",
                                       "RadioButton14", "RadioButton3",  "RadioButton41", "RadioButton18",
                                       "RadioButton27", "RadioButton25", "RadioButton55", "RadioButton10",
                                       "RadioButton60"};

} // namespace

QString legendaAba(AbaRelatorios aba)
{
    // Without a default case, a compiler can warn when a new tab is added to the enum but not
    // given a caption here.
    switch (aba) {
    case Aba::Gerencial:
        return QStringLiteral("GERENCIAL");
    case Aba::ExecucaoOrcamentaria:
        return QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA");
    case Aba::Receitas:
        return QStringLiteral("RECEITAS");
    case Aba::RestosAPagar:
        return QStringLiteral("RESTOS A PAGAR");
    case Aba::EmissaoGuias:
        return QStringLiteral("EMISSÃO DE GUIAS");
    }
    return {};
}

const std::vector<ItemRelatorio>& catalogoRelatorios()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid between calls.
    static const std::vector<ItemRelatorio> c = montarCatalogo();
    return c;
}

// Searches by exact, case-sensitive name and returns null when no entry has it, so callers must
// test the result. The pointer refers to the shared catalogue and must not be deleted.
const ItemRelatorio* itemRelatorio(const QString& botao)
{
    for (const ItemRelatorio& i : catalogoRelatorios())
        if (i.botao == botao)
            return &i;
    return nullptr;
}

QMap<QString, RamoRelatorio>& ramosRelatorios()
{
    // A local static exists by the time any caller receives the reference, so branches can be
    // registered whatever the start-up order. Assigning to a name already present replaces its
    // branch.
    static QMap<QString, RamoRelatorio> r;
    return r;
}

// Every round offers `inicial` again, not the rejected answer. With anoFiltroValido as the check,
// "21" repeats the question, while "2021" or an empty answer is returned.
std::optional<QString> perguntarAteValido(const QString& prompt, const QString& inicial,
                                          const std::function<bool(const QString&)>& valida)
{
    for (;;) {
        const std::optional<QString> r = ui().input(kCaptionSistema, prompt, inicial);
        // Cancel is tested before the check, so `valida` receives only real answers. An empty
        // string counts as an answer, which lets callers tell "left blank" from "gave up".
        if (!r)
            return std::nullopt;
        if (valida(*r))
            return r;
    }
}

// Takes a copy, so later changes to the context do not alter it. The launcher must therefore be
// constructed before anything calls escolherCompetencia, or fechar() would bring back the wrong
// month.
LancadorRelatorios::LancadorRelatorios() : competenciaSalva_(ctx().CompetenciaAtual)
{}

QStringList LancadorRelatorios::competencias() const
{
    QStringList l;
    // The format is MMAAAA: "122021" yields the year "2021", and the list runs from "012021" to
    // "122021". The year comes from the saved value, so choosing another month does not change the
    // list.
    const QString ano = competenciaSalva_.mid(2, 4);
    for (int mes = 1; mes <= 12; ++mes)
        l << CompletarZeros(mes, 2) + ano;
    return l;
}

// Turns the month into a zero-based position in competencias(): "122021" gives 11. A saved value
// that does not begin with a month number gives -1, which is no position in that list.
int LancadorRelatorios::indiceCompetenciaAtual() const
{
    return competenciaSalva_.left(2).toInt() - 1;
}

QString LancadorRelatorios::rotuloCompetencia() const
{
    return competenciaSalva_.left(2) + QLatin1Char('/') + competenciaSalva_.mid(2, 4);
}

// Reads the month from its argument, not from the context, so the result is the same before and
// after escolherCompetencia.
std::pair<QDate, QDate> LancadorRelatorios::periodoDaCompetencia(const Competencia& c)
{
    return {c.primeiroDia(), c.ultimoDia()};
}

// Stores the text unchecked, so pass it in the MMAAAA form that competencias() produces. The
// change is visible to all code that reads the context, and lasts until another choice or
// fechar().
void LancadorRelatorios::escolherCompetencia(const QString& mmaaaa)
{
    ctx().CompetenciaAtual = mmaaaa;
}

// The class has no destructor that does this, so whoever owns the launcher must call it on
// closing. Calling it twice is harmless, as it writes the same values again. The date and time
// flag goes to false whatever it was before the launcher opened.
void LancadorRelatorios::fechar()
{
    ctx().CompetenciaAtual = competenciaSalva_;
    ctx().ImprimirDataHora = false;
}

bool LancadorRelatorios::escopoFixo()
{
    // A list holding only spaces counts as no list, and so as no limit.
    return !ctx().GruposTrabalhoOperador.trimmed().isEmpty();
}

// One bank account report among the marked buttons is enough for "1", whatever the others are; an
// empty list gives "2".
QString LancadorRelatorios::modoPesquisaConta(const QStringList& botoesMarcados)
{
    for (const QString& b : botoesMarcados)
        if (kBotoesContaBancaria.contains(b))
            return QStringLiteral("1");
    return QStringLiteral("2");
}

// A true result means that a branch was called, not that anything was printed: the branch returns
// nothing, and it may end early when the user cancels one of its questions. An exception from the
// branch passes straight through.
bool LancadorRelatorios::executar(const QString& botao, ExecucaoRelatorio& execucao)
{
    // Set before the branch runs, so that code reading the context during the run sees this run's
    // choice. It stays set afterwards, even when no branch is found, until the next run or
    // fechar().
    ctx().ImprimirDataHora = execucao.filtro.imprimirDataHora;
    // constFind leaves the registry unchanged, whereas operator[] would insert an empty branch for
    // an unknown name.
    const auto ramo = ramosRelatorios().constFind(botao);
    // Two cases count as unavailable: no entry for the button, and an entry holding an empty
    // function. Calling the latter would throw std::bad_function_call. The end test must come
    // first, because the end iterator cannot be dereferenced.
    if (ramo == ramosRelatorios().constEnd() || !*ramo) {
        ui().info(kMsgRotinaIndisponivel);
        return false;
    }
    (*ramo)(execucao);
    return true;
}

} // namespace tavrin
