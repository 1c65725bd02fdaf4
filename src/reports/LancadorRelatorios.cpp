#include "reports/LancadorRelatorios.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "shell/Faixa.h"

namespace tavrin {

namespace {

using A = AbaRelatorios;

std::vector<ItemRelatorio> montarCatalogo()
{
    // clang-format off
    return {
        {A::Gerencial, 1, "Razão Mensal / Extrato de Contas - Valores Líquidos", "Filtro: 01, 02 e 03", "RadioButton1"},
        {A::Gerencial, 2, "Razão Mensal ou Extrato de Contas - Valores Orçamentários", "Filtro: 01, 02 e 03", "RadioButton2"},
        {A::Gerencial, 3, "Resumo Detalhado da Conta", "Filtro: 01 e 03", "RadioButton13"},
        {A::Gerencial, 4, "Extrato Extraorçamentário", "Filtro: 01, 02 e 03", "RadioButton36"},
        {A::Gerencial, 5, "Relação de Despesas Extraorçamentárias por Conta", "Filtro: 01, 02, 03 ou 09", "RadioButton37"},
        {A::Gerencial, 6, "Conferência Extraorçamentária (Receita/Despesa)", "Filtro: 03 (01 ou 2 opcional)", "RadioButton5"},
        {A::Gerencial, 7, "Transferência de Valores", "Filtro: 01 e 03 (02 opcional)", "RadioButton14"},
        {A::Gerencial, 8, "Comparativo das Transferências Recebidas/Concedidas", "Filtro: 03 (02 opcional)", "RadioButton54"},
        {A::Gerencial, 9, "Conferência de Lançamentos", "Filtro: 01 e 03", "RadioButton3"},
        {A::Gerencial, 10, "Emissão do Diário Financeiro", "Filtro: 03", "RadioButton12"},
        {A::Gerencial, 11, "Consulta por Obra (Quadro de Capital)", "Filtro: Competência e (08 opcional)", "RadioButton33"},
        {A::Gerencial, 12, "Consulta de Licitação", "Filtro: 05, 06 e Competência", "RadioButton34"},
        {A::Gerencial, 13, "Despesas Extraorçamentárias a pagar do exercício", "Filtro: 03 e (01 opcional)", "RadioButton53"},
        {A::Gerencial, 14, "Consulta de Licitação Vencida", "Filtro: sem filtro", "RadioButton56"},
        {A::Gerencial, 15, "Receitas e Despesas por Fonte", "Filtro: Competência", "RadioButton58"},
        {A::Gerencial, 16, "Receitas e Despesas Extraorçamentária por Fonte", "Filtro: 03 e (01 opicional)", "RadioButton59"},
        {A::Gerencial, 17, "Receitas Extraorçamentária por Conta Bancária e Fonte ", "Filtro: 01 e 03", "RadioButton60"},
        {A::Gerencial, 18, "Resumo dos Saldos das Contas Bancárias", "Filtro: 03", "RadioButton61"},
        {A::Gerencial, 19, "Retenção do INSS dos Prestadores de Serviço", "Filtro: 01, 02 e 03", "RadioButton63"},
        {A::Gerencial, 20, "Retenção do INSS dos Prestadores de Serviço - Por Órgão", "Filtro: 01, 02 e 03", "RadioButton64"},
        {A::Gerencial, 21, "Disponibilidade pode Destinação de Recursos (DDR)", "Filtro: Competência", "RadioButton65"},
        {A::ExecucaoOrcamentaria, 1, "Empenhos a Pagar por Unidade Orçamentária", "Filtro: 02 (opcional) e 03", "RadioButton21"},
        {A::ExecucaoOrcamentaria, 2, "Empenhos a Pagar  (Ordem Alfabética)", "Filtro: 03", "RadioButton22"},
        {A::ExecucaoOrcamentaria, 3, "Empenhos por Tipo de Meta", "Filtro: 02 (opcional) e 03", "RadioButton20"},
        {A::ExecucaoOrcamentaria, 4, "Empenhos Anulados", "Filtro: 02, 03", "RadioButton19"},
        {A::ExecucaoOrcamentaria, 5, "Pagamento de Empenhos - Fonte SAGRES", "Filtro: 02 e 03 (opcional 09)", "RadioButton17"},
        {A::ExecucaoOrcamentaria, 6, "Pagamento de Empenhos - Por Órgão e Detalhamento", "Filtro: 01, 02 e 03", "RadioButton41"},
        {A::ExecucaoOrcamentaria, 7, "Pagamento de Empenhos - Por Órgão e Tipo Credor", "Filtro: 01, 02 e 03", "RadioButton18"},
        {A::ExecucaoOrcamentaria, 8, "Despesa por Fornecedor", "Filtro: 02 (opcional) e Competência", "RadioButton30"},
        {A::ExecucaoOrcamentaria, 9, "Despesa Empenhada por Função", "Filtro: 03", "RadioButton29"},
        {A::ExecucaoOrcamentaria, 10, "Despesa por Categoria Econômica - SISTN", "Selecione a Competência", "RadioButton47"},
        {A::ExecucaoOrcamentaria, 11, "Despesa por Função e SubFunção - SISTN", "Selecione a Competência", "RadioButton48"},
        {A::ExecucaoOrcamentaria, 12, "Despesa Mensal por Fornecedor (Média)", "Selecione a Competência", "RadioButton50"},
        {A::ExecucaoOrcamentaria, 13, "Despesa Empenhada - Liquidada - Paga ", "Selecione a Competência", "RadioButton28"},
        {A::ExecucaoOrcamentaria, 14, "Despesas Orçamentárias por Conta", "Filtro: 01, 02, 03 ou 09", "RadioButton27"},
        {A::ExecucaoOrcamentaria, 15, "Consolidado de Despesa por Tipo de Serviço ", "Selecione a Competência", "RadioButton23"},
        {A::ExecucaoOrcamentaria, 16, "Resumo por Nat. Despesa e Tipo de Serviço (SIOPS/SIOPE)", "Selecione a Competência", "RadioButton24"},
        {A::ExecucaoOrcamentaria, 17, "Resumo da Despesa por Ação/Fonte/Nat.Despesa (SIOPS/SIOPE)", "Selecione a Competência", "RadioButton49"},
        {A::ExecucaoOrcamentaria, 18, "Relação de Empenhos (Especificando Filtros)", "Filtro: 02, 03", "RadioButton32"},
        {A::ExecucaoOrcamentaria, 19, "Consolidado por Órgão, Fonte de Pagto, Conta e Nat. da Despesa", "Filtro: 03", "RadioButton31"},
        {A::ExecucaoOrcamentaria, 20, "Conferência de Empenhos de Folha por Código de Agrupamento", "Selecione a Competência", "RadioButton43"},
        {A::ExecucaoOrcamentaria, 21, "Consolidado - Empenhos de Folha por Código de Agrupamento", "Selecione a Competência", "RadioButton44"},
        {A::ExecucaoOrcamentaria, 22, "Relação dos Decretos ", "Filtro: 03", "RadioButton42"},
        {A::Receitas, 1, "Relação de Receitas Orçamentárias ", "Filtro: 01, 02, 03, 04 ou 09", "RadioButton25"},
        {A::Receitas, 2, "Conferência de Retenção Orçamentária", "Filtro: 01 e 03", "RadioButton4"},
        {A::Receitas, 3, "Conferência de Receita (Orçamentária e Extra)", "Filtro: 01 e 03", "RadioButton11"},
        {A::Receitas, 4, "Relação de Receitas Extraorçamentárias por Conta", "Filtro: 01, 02, 03 ou 09", "RadioButton26"},
        {A::Receitas, 5, "Impostos Recolhidos (Todos os Fornecedores)", "Filtro: 03", "RadioButton35"},
        {A::Receitas, 6, "Receitas de Retenção por Fornecedor", "Filtro: 03 e (01 ou 04)", "RadioButton40"},
        {A::Receitas, 7, "Relação das Receitas do Exercício", "Filtro: 03  (01, 02 ou 04 opcional) ", "RadioButton55"},
        {A::RestosAPagar, 1, "Relação de Restos a Pagar (por Ano - opcional)", "Filtro: 07 (opcional)", "RadioButton38"},
        {A::RestosAPagar, 2, "Relação de Restos a Pagar por Ano (Ordem Alfabética)", "Filtro: 07", "RadioButton39"},
        {A::RestosAPagar, 3, "Pagamento de Restos a Pagar - por Órgão e Fonte", "Filtro: 03, (01 ou 02 ou 07 opcionais)", "RadioButton46"},
        {A::RestosAPagar, 4, "Restos a Pagar por Categoria Econômica - SISTN", "Filtro: 07 (opcional) e competência", "RadioButton51"},
        {A::RestosAPagar, 5, "Restos a Pagar para Abertura do Balanço", "", "RadioButton52"},
        {A::EmissaoGuias, 1, "Emissão de Guias de Receitas Orçamentária - por Período", "Filtro: 03", "RadioButton6"},
        {A::EmissaoGuias, 2, "Emissão de Receita Orçamentária - Expecificando o Código", "Filtro: 01, 03 e 04", "RadioButton10"},
        {A::EmissaoGuias, 3, "Emissão de Guias de Receitas Extraorçamentária - por Período", "Filtro: 01 e 03", "RadioButton7"},
        {A::EmissaoGuias, 4, "Emissão de Guias de Despesas Orçamentárias", "Filtro: 03", "RadioButton8"},
        {A::EmissaoGuias, 5, "Emissão de Guias de Despesas Extraorçamentárias", "Filtro: 01 e 03", "RadioButton9"},
        {A::EmissaoGuias, 6, "Emissão de Guias de Despesas Extra de Restos a Pagar", "Filtro: 03", "RadioButton45"},
        {A::EmissaoGuias, 7, "Emissão de Guias de Transferência de Valores", "Filtro: 03", "RadioButton15"},
        {A::EmissaoGuias, 8, "Emissão das Notas de Empenhos por Intervalo", "", "RadioButton16"},
        {A::EmissaoGuias, 9, "Emissão das Liquidações de Empenhos por Intervalo", "Filtro: 03", "RadioButton57"},
        {A::EmissaoGuias, 10, "Emissão das Anulações de Empenhos por Intervalo", "Filtro: 03", "RadioButton62"},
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
    switch (aba) {
    case A::Gerencial:
        return QStringLiteral("GERENCIAL");
    case A::ExecucaoOrcamentaria:
        return QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA");
    case A::Receitas:
        return QStringLiteral("RECEITAS");
    case A::RestosAPagar:
        return QStringLiteral("RESTOS A PAGAR");
    case A::EmissaoGuias:
        return QStringLiteral("EMISSÃO DE GUIAS");
    }
    return {};
}

const std::vector<ItemRelatorio>& catalogoRelatorios()
{
    static const std::vector<ItemRelatorio> c = montarCatalogo();
    return c;
}

const ItemRelatorio* itemRelatorio(const QString& botao)
{
    for (const ItemRelatorio& i : catalogoRelatorios())
        if (i.botao == botao)
            return &i;
    return nullptr;
}

QMap<QString, RamoRelatorio>& ramosRelatorios()
{
    static QMap<QString, RamoRelatorio> r;
    return r;
}

std::optional<QString> perguntarAteValido(const QString& prompt, const QString& inicial,
                                          const std::function<bool(const QString&)>& valida)
{
    for (;;) {
        const std::optional<QString> r = ui().input(kCaptionSistema, prompt, inicial);
        if (!r)
            return std::nullopt;
        if (valida(*r))
            return r;
    }
}

LancadorRelatorios::LancadorRelatorios() : competenciaSalva_(ctx().CompetenciaAtual)
{}

QStringList LancadorRelatorios::competencias() const
{
    QStringList l;
    const QString ano = competenciaSalva_.mid(2, 4);
    for (int mes = 1; mes <= 12; ++mes)
        l << CompletarZeros(mes, 2) + ano;
    return l;
}

int LancadorRelatorios::indiceCompetenciaAtual() const
{
    return competenciaSalva_.left(2).toInt() - 1;
}

QString LancadorRelatorios::rotuloCompetencia() const
{
    return competenciaSalva_.left(2) + QLatin1Char('/') + competenciaSalva_.mid(2, 4);
}

std::pair<QDate, QDate> LancadorRelatorios::periodoDaCompetencia(const Competencia& c)
{
    return {c.primeiroDia(), c.ultimoDia()};
}

void LancadorRelatorios::escolherCompetencia(const QString& mmaaaa)
{
    ctx().CompetenciaAtual = mmaaaa;
}

void LancadorRelatorios::fechar()
{
    ctx().CompetenciaAtual = competenciaSalva_;
    ctx().ImprimirDataHora = false;
}

bool LancadorRelatorios::escopoFixo()
{
    return !ctx().GruposTrabalhoOperador.trimmed().isEmpty();
}

QString LancadorRelatorios::modoPesquisaConta(const QStringList& botoesMarcados)
{
    for (const QString& b : botoesMarcados)
        if (kBotoesContaBancaria.contains(b))
            return QStringLiteral("1");
    return QStringLiteral("2");
}

bool LancadorRelatorios::executar(const QString& botao, ExecucaoRelatorio& execucao)
{
    ctx().ImprimirDataHora = execucao.filtro.imprimirDataHora;
    const auto ramo = ramosRelatorios().constFind(botao);
    if (ramo == ramosRelatorios().constEnd() || !*ramo) {
        ui().info(kMsgRotinaIndisponivel);
        return false;
    }
    (*ramo)(execucao);
    return true;
}

} // namespace tavrin
