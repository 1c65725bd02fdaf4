#include "statements/balanco/BalancoAnual.h"

#include "accounting/layouts/anexos/ConsultasAnexos.h"
#include "accounting/layouts/anexos/ConsultasTesouraria.h"
#include "accounting/layouts/anexos/TQrRel_ReceitaPrevistaArrecadada.h"
#include "accounting/layouts/anexos/TQr_Emi_TermoDeConferenciaBancaria.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoII_ResumoGeraldaDespesa.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/TravaPlanoContas.h"
#include "planning/DemonstrativosLOA.h"
#include "planning/EmissaoLOA.h"
#include "report/DbRowSources.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagar.h"
#include "shell/ListaCodigos.h"
#include "statements/bens/AnexoXXI_BensIncorporados.h"
#include "statements/bens/TQr_Emi_Balanco_Despesas_Capital.h"
#include "statements/bens/TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21.h"
#include "statements/dcasp/layouts/RelatorioDCASP.h"
#include "statements/divida/AnexosDividaFlutuante.h"
#include "statements/divida/LayoutsDivida.h"
#include "statements/balanco/AnexosOrcamentoBalanco.h"
#include "statements/lei4320/PassosLei4320.h"

#include <array>
#include <stdexcept>

namespace tavrin {

namespace {

using A = AbaBalanco;
using T = TipoPassoBalanco;
using S = SubtituloBalanco;

// clang-format off
constexpr std::array<PassoBalanco, 34> kRelatorios{{
    {1,  A::Geral, "CheckBox1",  "Anexo I      - Demonstrativo da Receita e Despesa Segundo a Categoria Econômica", T::Relatorio, "DEMONSTRATIVO DA RECEITA E DESPESA SEGUNDO A CATEGORIA ECONÔMICA", S::ExercicioJunto, "402", "REL, TIPO, SIT", "TQr_Rel_LOA_AnexoI", true, true, false, true},
    {2,  A::Geral, "CheckBox2",  "Anexo II     - Especificação da Receita", T::Relatorio, "ANEXO II - ESPECIFICAÇÃO DA RECEITA - LEI 4320 de 1964", S::Nenhum, "", "CODIGO", "TQr_Emi_EspecificacaoDaReceita", false, false, false, false},
    {3,  A::Geral, "CheckBox3",  "Anexo II     - Especificação da Despesa Empenhada", T::Relatorio, "ANEXO II - ESPECIFICAÇÃO DA DESPESA EMPENHADA - LEI 4320 de 1964", S::Nenhum, "", "CODIGO", "TQr_Emi_AnexoII_ResumoGeraldaDespesa", false, false, false, false},
    {4,  A::Geral, "CheckBox4",  "Anexo VI    - Especificação da Despesa por Órgão", T::Relatorio, "ANEXO VI - ESPECIFICAÇÃO DA DESPESA POR ÓRGÃO - LEI 4320 de 1964", S::ExercicioJunto, "401", "REL, TIPO, SIT", "TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA", true, true, false, true},
    {5,  A::Geral, "CheckBox5",  "Anexo VI    - Despesa por Órgão, Função, SubFunção e Programa (P,A)", T::Relatorio, "ANEXO VI - DESPESA POR ÓRGÃO, FUNÇÃO, SUBFUNÇÃO E PROGRAMA", S::ExercicioJunto, "403", "ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO", "TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d", true, true, false, true},
    {6,  A::Geral, "CheckBox6",  "Anexo VII   - Demonstrativo de Função, SubFunção e Programa (P,A)", T::Relatorio, "ANEXO VII - DEMONSTRATIVO DE FUNÇÃO, SUBFUNÇÃO E PROGRAMA (P,A)", S::ExercicioJunto, "404", "REL, TIPO, SIT", "TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A", true, true, false, true},
    {7,  A::Geral, "CheckBox7",  "Anexo VIII  - Demonstrativo de Função, SubFunção e Programa (V,S)", T::Relatorio, "ANEXO VIII - DEMONSTRATIVO DE FUNÇÃO, SUBFUNÇÃO E PROGRAMA (V,S)", S::ExercicioJunto, "405", "REL, TIPO, SIT", "TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A", true, true, false, true},
    {8,  A::Geral, "CheckBox8",  "Anexo IX    - Demonstrativo da Despesa por Órgão e Função Consolidado", T::Relatorio, "ANEXO IX - DEMONSTRATIVO DA DESPESA POR ÓRGÃO E FUNÇÃO CONSOLIDADO", S::ExercicioJunto, "406", "TIPO, ORGAO, FUNCAO", "TQr_Rel_LOA_Orgao_e_Funcao", true, true, false, true},
    {9,  A::Geral, "CheckBox9",  "Anexo X     - Comparativo da Receita Orçada com Arrecadada", T::Relatorio, "COMPARATIVO DA RECEITA ORÇADA COM ARRECADADA", S::ExercicioSemAcento, "", "", "TQrRel_ReceitaPrevistaArrecadada", false, false, false, false},
    {10, A::Geral, "CheckBox10", "Anexo XI    - Comparativo da Despesa Autorizada com Realizada", T::Relatorio, "ANEXO XI - COMPARATIVO DA DESPESA AUTORIZADA COM REALIZADA - LEI 4320 de 1964", S::ExercicioSemAcento, "", "ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE", "TQr_Emi_DemonstrativoExecOrcGeral", false, false, false, false},
    {11, A::Geral, "CheckBox11", "Anexo XII   - Balanço Orçamentário", T::Relatorio, "BALANÇO ORÇAMENTÁRIO - ANEXO 12 - Lei 4320 de 1964", S::Exercicio, "416", "TIPO, SIT", "TQr_Rel_Balanco_Orcamentario_ANEXO12", true, true, false, false},
    {13, A::Geral, "CheckBox13", "Anexo XIV  - Balanço Patrimonial", T::Relatorio, "BALANÇO PATRIMONIAL - ANEXO 14 - Lei 4320 de 1964", S::Exercicio, "415", "TIPO, SIT", "TQr_Rel_Balanco_Patrimonial_ANEXO14", true, true, false, false},
    {15, A::Geral, "CheckBox15", "Anexo XVI  - Demonstrativo da Dívida Fundada Interna", T::Relatorio, "DEMONSTRATIVO DA DÍVIDA FUNDADA INTERNA - ANEXO 16", S::UnidadesDivida, "", "ANO, CONTABIL_PCASP, NUMERO", "TQr_Rel_Divida_Fundada_Interna", true, false, true, false},
    {16, A::Geral, "CheckBox16", "Anexo XVI  - Demonstrativo da Dívida Fundada Externa", T::Relatorio, "DEMONSTRATIVO DA DÍVIDA FUNDADA EXTERNA - ANEXO 16", S::Exercicio, "", "CONTABIL_PCASP", "TQr_Rel_Divida_Fundada_Externa", true, false, false, false},
    {17, A::Geral, "CheckBox17", "Anexo XVII - Demonstrativo da Dívida Flutuante", T::Relatorio, "DEMONSTRATIVO DA DÍVIDA FLUTUANTE - ANEXO 17", S::UnidadesDivida, "419", "TIPO, REFERENCIA2, SIT", "TQr_Rel_Divida_Flutuante_Anexo17", true, true, true, false},
    {18, A::Geral, "CheckBox18", "Anexo XVIII- Demonstrativo da Despesa de Capital", T::Relatorio, "ANEXO XVIII - QUADRO DEMONSTRATIVO DA DESPESA DE CAPITAL - LEI 4320 de 1964", S::ExercicioSemAcento, "", "NDESP, NUMEROOBRA, NUMEROBENS, NEMP", "TQr_Emi_Balanco_Despesas_Capital", false, false, false, false},
    {19, A::Geral, "CheckBox19", "Anexo XIX  - Consolidado Segundo Natureza Econômica", T::Relatorio, "ANEXO XIX - CONSOLIDADO SEGUNDO NATUREZA ECONÔMICA - LEI 4320 de 1964", S::ExercicioSemAcento, "", "CODIGO", "TQr_Emi_ConsolidadoSegundoNaturezaEconomica", false, false, false, false},
    {20, A::Geral, "CheckBox20", "Anexo XX   - Demonstrativo de Origem e Aplicação de Recursos Não Consignados no Orçamento", T::Relatorio, "ANEXO XX - DEMOSTRATIVO DE ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO - LEI 4320 de 1964", S::UnidadesAnexoXX, "489", "TIPO, SIT", "TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento", false, true, true, false},
    {21, A::Geral, "CheckBox21", "Anexo XXI  - Demonstrativo dos Bens Móveis, Imóveis \"Incorp. e Mod ou Baixados\"", T::Relatorio, "ANEXO XXI  - DEMONSTRATIVO DOS BENS MÓVEIS, IMÓVEIS INCORP. E MOD. OU BAIXADOS", S::Exercicio, "420", "TIPO, REFERENCIA1, DESC0, REFERENCIA2", "TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21", true, true, false, false},
    {22, A::Geral, "CheckBox22", "Anexo XXII - Restos a Pagar", T::Relatorio, "ANEXO XXII - RESTOS A PAGAR", S::Exercicio, "", "ORGAO, DATA, NEMP", "TQr_Emi_RelacaoDosEmpenhosAPagar", false, false, false, false},
    {23, A::Geral, "CheckBox23", "Anexo XVI  - Termo de Conferência e Disponibilidade de Tesouraria", T::Relatorio, "ANEXO XVI - TERMO DE CONFERÊNCIA E DISPONIBILIDADE DE TESOURARIA", S::Nenhum, "", "CODIGO", "TQr_Emi_TermoDeConferenciaBancaria", false, false, false, false},
    {24, A::Geral, "CheckBox37", "Anexo        - Despesa por Função , Fonte", T::Relatorio, "DEMONSTRATIVO DA DESPESA POR FUNÇÃO E FONTE", S::ExercicioJunto, "421", "FUNCAO, FONTE", "TQr_Rel_LOA_Funcao_e_Fonte", true, true, false, true},
    {25, A::Rpps,  "CheckBox24", "Anexo XIII  - Balanço Finaceiro", T::Relatorio, "BALANÇO FINANCEIRO DO RPPS - ANEXO 13 - ART. 103 da Lei 4320 de 1964", S::Periodo, "414", "TIPO, SIT", "TQr_Rel_Balanco_Financeiro_ANEXO13", true, true, false, false},
    {26, A::Rpps,  "CheckBox26", "Anexo XII   - Balanço Orçamentário", T::Relatorio, "BALANÇO ORÇAMENTÁRIO DO RPPS - ANEXO 12 - ART. 102 da Lei 4320 de 1964", S::Periodo, "417", "TIPO, SIT", "TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS", true, true, false, false},
    {27, A::Rpps,  "CheckBox27", "Anexo XV   - Demonstrativo das Variações Patrimoniais", T::Relatorio, "DEMONSTRAÇÃO DAS VARIAÇÕES PATRIMONIAIS DO RPPS - ANEXO 15 - ART. 104 da Lei 4320 de 1964", S::Periodo, "421", "TIPO, SIT", "TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS", true, true, false, false},
    {28, A::Rpps,  "CheckBox25", "Anexo XIV  - Balanço Patrimonial", T::Relatorio, "BALANÇO PATRIMONIAL DO RPPS - ANEXO 14 - ART. 105 da Lei 4320 de 1964", S::Periodo, "422", "TIPO, SIT", "TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS", true, true, false, false},
    {29, A::Rpps,  "CheckBox38", "SIAI - Demonstrativo de Recolhimento das Contribuições previdenciárias RGPS", T::Rgps, "", S::Nenhum, "", "", "TFrmSIAI_RGPS", false, false, false, false},
    {30, A::Mcasp, "CheckBox28", "Atualizar Informações para Impressão", T::Mcasp, "", S::Nenhum, "", "", "", false, false, true, false},
    {31, A::Mcasp, "CheckBox29", "Balanço Orçamentário", T::Dcasp, "BALANÇO ORÇAMENTÁRIO - Anexo 12 Lei 4.320 de 1964", S::Referencia3Orcamento, "1", "TIPO, SEQUENCIA", "TQr_Balanco_Orcamentario", true, false, false, false},
    {32, A::Mcasp, "CheckBox30", "Balanço Financeiro", T::Dcasp, "BALANÇO FINANCEIRO - Anexo 13 Lei 4.320 de 1964", S::Referencia3, "2", "TIPO, SEQUENCIA", "TQr_Balanco_Financeiro", true, false, false, false},
    {33, A::Mcasp, "CheckBox31", "Balanço Patrimonial ", T::Dcasp, "BALANÇO PATRIMONIAL - Anexo 14 Lei 4.320 de 1964", S::Referencia3, "3", "TIPO, SEQUENCIA", "TQr_Balanco_Patrimonial", true, false, false, false},
    {34, A::Mcasp, "CheckBox32", "Demonstrativos das Variações Patrimoniais", T::Dcasp, "DEMONSTRATIVO DAS VARIAÇÕES PATRIMONIAIS - Anexo 15 Lei 4.320 de 1964", S::Referencia3, "4", "TIPO, REFERENCIA2, SEQUENCIA", "TQr_Balanco_DemonstrativoVariacoesPatrimoniais", true, false, false, false},
    {35, A::Mcasp, "CheckBox33", "Demonstração dos Fluxos de Caixa", T::Dcasp, "DEMONSTRAÇÃO DOS FLUXOS DE CAIXA - Lei 4.320 de 1964", S::Referencia3, "5", "TIPO, SEQUENCIA", "TQr_Balanco_DemonstracaoFluxoCaixa", true, false, false, false},
    // The DMPL has no rows of its own: its layout prints whatever the statements hold.
    {36, A::Mcasp, "CheckBox34", "Demonstração das Mutações do Patrimônio Líquido ", T::Dcasp, "DEMONSTRAÇÃO DAS MULTAÇÕES DO PATRIMÔNIO LÍQUIDO - Lei 4.320 de 1964", S::Dmpl, "", "", "TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido", true, false, false, false},
}};

constexpr std::array<CaixaBalanco, 37> kCaixas{{
    {A::Geral, "CheckBox1",  "Anexo I      - Demonstrativo da Receita e Despesa Segundo a Categoria Econômica", true},
    {A::Geral, "CheckBox2",  "Anexo II     - Especificação da Receita", true},
    {A::Geral, "CheckBox3",  "Anexo II     - Especificação da Despesa Empenhada", true},
    {A::Geral, "CheckBox4",  "Anexo VI    - Especificação da Despesa por Órgão", true},
    {A::Geral, "CheckBox5",  "Anexo VI    - Despesa por Órgão, Função, SubFunção e Programa (P,A)", true},
    {A::Geral, "CheckBox6",  "Anexo VII   - Demonstrativo de Função, SubFunção e Programa (P,A)", true},
    {A::Geral, "CheckBox7",  "Anexo VIII  - Demonstrativo de Função, SubFunção e Programa (V,S)", true},
    {A::Geral, "CheckBox8",  "Anexo IX    - Demonstrativo da Despesa por Órgão e Função Consolidado", true},
    {A::Geral, "CheckBox9",  "Anexo X     - Comparativo da Receita Orçada com Arrecadada", true},
    {A::Geral, "CheckBox10", "Anexo XI    - Comparativo da Despesa Autorizada com Realizada", true},
    {A::Geral, "CheckBox11", "Anexo XII   - Balanço Orçamentário", false},
    {A::Geral, "CheckBox12", "Anexo XIII  - Balanço Finaceiro", false},
    {A::Geral, "CheckBox13", "Anexo XIV  - Balanço Patrimonial", false},
    {A::Geral, "CheckBox14", "Anexo XV   - Demonstrativo das Variações Patrimoniais", false},
    {A::Geral, "CheckBox15", "Anexo XVI  - Demonstrativo da Dívida Fundada Interna", true},
    {A::Geral, "CheckBox16", "Anexo XVI  - Demonstrativo da Dívida Fundada Externa", true},
    {A::Geral, "CheckBox17", "Anexo XVII - Demonstrativo da Dívida Flutuante", true},
    {A::Geral, "CheckBox18", "Anexo XVIII- Demonstrativo da Despesa de Capital", true},
    {A::Geral, "CheckBox19", "Anexo XIX  - Consolidado Segundo Natureza Econômica", true},
    {A::Geral, "CheckBox20", "Anexo XX   - Demonstrativo de Origem e Aplicação de Recursos Não Consignados no Orçamento", true},
    {A::Geral, "CheckBox21", "Anexo XXI  - Demonstrativo dos Bens Móveis, Imóveis \"Incorp. e Mod ou Baixados\"", true},
    {A::Geral, "CheckBox22", "Anexo XXII - Restos a Pagar", true},
    {A::Geral, "CheckBox23", "Anexo XVI  - Termo de Conferência e Disponibilidade de Tesouraria", true},
    {A::Geral, "CheckBox37", "Anexo        - Despesa por Função , Fonte", true},
    // The pension-fund annexes can be ticked from the start.
    {A::Rpps,  "CheckBox26", "Anexo XII   - Balanço Orçamentário", true},
    {A::Rpps,  "CheckBox24", "Anexo XIII  - Balanço Finaceiro", true},
    {A::Rpps,  "CheckBox25", "Anexo XIV  - Balanço Patrimonial", true},
    {A::Rpps,  "CheckBox27", "Anexo XV   - Demonstrativo das Variações Patrimoniais", true},
    {A::Rpps,  "CheckBox38", "SIAI - Demonstrativo de Recolhimento das Contribuições previdenciárias RGPS", true},
    {A::Mcasp, "CheckBox28", "Atualizar Informações para Impressão", true},
    {A::Mcasp, "CheckBox35", "\"ZERAR\" valores do exercício anterior", true},
    {A::Mcasp, "CheckBox29", "Balanço Orçamentário", true},
    {A::Mcasp, "CheckBox30", "Balanço Financeiro", true},
    {A::Mcasp, "CheckBox31", "Balanço Patrimonial ", true},
    {A::Mcasp, "CheckBox32", "Demonstrativos das Variações Patrimoniais", true},
    {A::Mcasp, "CheckBox33", "Demonstração dos Fluxos de Caixa", true},
    {A::Mcasp, "CheckBox34", "Demonstração das Mutações do Patrimônio Líquido ", true},
}};
// clang-format on

QString caixaNumero(int n)
{
    return QStringLiteral("CheckBox%1").arg(n);
}

QString texto(const char* s)
{
    return QString::fromUtf8(s);
}

// The incorporated bodies' organs, for the scope "managing units without incorporations".
constexpr auto kOrgaosIncorporados = "(select CODIGO from TBORGAO where INCORPORADO = 'S')";

} // namespace

std::span<const PassoBalanco> passosBalancoAnual()
{
    return kRelatorios;
}

const PassoBalanco* passoBalancoAnual(int numero)
{
    for (const PassoBalanco& p : kRelatorios)
        if (p.numero == numero)
            return &p;
    return nullptr;
}

const PassoBalanco* passoDaCaixa(const QString& caixa)
{
    for (const PassoBalanco& p : kRelatorios)
        if (caixa == QLatin1String(p.caixa))
            return &p;
    return nullptr;
}

std::span<const CaixaBalanco> caixasBalancoAnual()
{
    return kCaixas;
}

QStringList caixasMarcarTodos()
{
    QStringList l;
    for (int n = 1; n <= 23; ++n)
        if (n < 11 || n > 14)
            l << caixaNumero(n);
    return l;
}

QStringList caixasDesmarcarTodos()
{
    QStringList l;
    for (int n = 1; n <= 23; ++n)
        l << caixaNumero(n);
    return l;
}

FiltrosEscopoBalanco filtrosEscopoBalanco(int ultimaAtualizacao, int grupoTrabalho, const QString& unidadeGestora)
{
    if (ultimaAtualizacao == 99)
        return {};
    if (ultimaAtualizacao == 98)
        return {QStringLiteral(" and codConta in (select codigo from tbPcontas where grupo_conta not in (select "
                               "grupo_cont from tborgao where incorporado = 'S' ) ) "),
                QStringLiteral(" and chave in (select codigo from tbPcontas where grupo_conta not in (select "
                               "grupo_cont from tborgao where incorporado = 'S' ) ) "),
                QStringLiteral(" and grupo_conta not in (select grupo_cont from tborgao where incorporado = 'S' ) "),
                QStringLiteral(" and e.orgao not in (select codigo from tborgao where incorporado = 'S' ) "),
                QStringLiteral(" and und_gestora not in (select und_gestora from tborgao where incorporado = 'S' )")};
    const QString g = QString::number(grupoTrabalho);
    // The managing unit is a text of the unit's registry: a quote in it is doubled, never ends the literal.
    QString ug = unidadeGestora;
    ug.replace(QLatin1Char('\''), QStringLiteral("''"));
    return {QStringLiteral(" and codconta in (select codigo from tbPContas where grupo_conta = ") + g +
                QStringLiteral(") "),
            QStringLiteral(" and chave in (select codigo from tbPContas where grupo_conta = ") + g +
                QStringLiteral(") "),
            QStringLiteral(" and grupo_conta = ") + g + QLatin1Char(' '),
            QStringLiteral(" and e.nemp > ") + g + QStringLiteral("000000 and e.nemp < ") +
                QString::number(grupoTrabalho + 1) + QStringLiteral("000000 "),
            QStringLiteral(" and und_gestora = '") + ug + QStringLiteral("' ")};
}

QString filtroEmpenhoGrupo(int grupoTrabalho)
{
    return QStringLiteral(" and nemp > ") + QString::number(grupoTrabalho) + QStringLiteral("000000 and nemp < ") +
           QString::number(grupoTrabalho + 1) + QStringLiteral("000000");
}

EscopoProgramaBalanco& escopoProgramaBalanco()
{
    static EscopoProgramaBalanco e;
    return e;
}

PedidoBalancoAnual pedidoBalancoAnual(const QSet<QString>& marcados, const ContextoTrabalho& c)
{
    PedidoBalancoAnual p;
    p.marcados = marcados;
    p.competencia = c.CompetenciaAtual;
    p.operador = c.CpfOperador;
    p.ultimaAtualizacao = c.UltimaAtualizacao;
    p.grupoTrabalho = c.GrupoTrabalho;
    p.unidadeGestora = c.UnidadeGestora;
    if (!c.VersaoReceita.isEmpty())
        p.versaoReceita = c.VersaoReceita;
    return p;
}

QString tituloPassoBalanco(const PassoBalanco& p)
{
    return texto(p.titulo);
}

namespace {

// REFERENCIA3 of the first row of a DCASP statement; nullopt when it has no rows.
std::optional<QString> referencia3(db::Database& banco, const PassoBalanco& p)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select first 1 REFERENCIA3 from TBREL_CONTABIL where RELATORIO = :relatorio order by ") +
             texto(p.ordem));
    q.bind(QStringLiteral("relatorio"), QString::fromLatin1(p.rel).toInt());
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.field(0).asString();
}

} // namespace

QString subtituloPassoBalanco(db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e)
{
    const QString ano = e.pedido.ano();
    const QString mes = e.pedido.mes();
    switch (p.subtitulo) {
    case S::Nenhum:
        return {};
    case S::ExercicioJunto:
        return QStringLiteral("EXERCÍCIO:") + ano;
    case S::Exercicio:
        return QStringLiteral("EXERCÍCIO: ") + ano;
    case S::ExercicioSemAcento:
        return QStringLiteral("EXERCICIO: ") + ano;
    case S::Periodo:
        return mes == QLatin1String("01")
                   ? QStringLiteral("PERÍODO: 01/") + ano
                   : QStringLiteral("PERÍODO: 01/") + ano + QStringLiteral(" à ") + mes + QLatin1Char('/') + ano;
    case S::UnidadesDivida:
        return e.codigosUnidades.isEmpty()
                   ? QStringLiteral("EXERCÍCIO: ") + ano
                   : QStringLiteral("EXERCÍCIO: ") + ano + QStringLiteral(" - Unidade Gestora(") +
                         e.unidades.join(QStringLiteral(", ")) + QLatin1Char(')');
    case S::UnidadesAnexoXX:
        return QStringLiteral("EXERCICIO: ") + ano + QStringLiteral(" (") + RotuloUnidades(e.unidades) +
               QLatin1Char(')');
    case S::Referencia3:
        return referencia3(banco, p).value_or(QString());
    case S::Referencia3Orcamento:
        return QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL ") + referencia3(banco, p).value_or(QString());
    case S::Dmpl:
        // The period line of the statements the DMPL goes with: the first of them that holds rows.
        for (int n = 31; n <= 35; ++n)
            if (auto r = referencia3(banco, *passoBalancoAnual(n)))
                return *r;
        return {};
    }
    return {};
}

SelecaoPasso selecaoPassoBalanco(const PassoBalanco& p, const ExecucaoPasso& e)
{
    const PedidoBalancoAnual& pd = e.pedido;
    const EscopoPacote escopo = escopoUltimaAtualizacao(pd.ultimaAtualizacao, pd.grupoTrabalho, pd.unidadeGestora);
    const QString ordem = QStringLiteral(" order by ") + texto(p.ordem);
    SelecaoPasso s;
    if (p.tipo == T::Dcasp) {
        if (*p.rel) {
            s.sql = QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :relatorio") + ordem;
            s.params.emplace_back(QStringLiteral("relatorio"), QString::fromLatin1(p.rel).toInt());
        }
        return s;
    }
    if (*p.rel) {
        s.sql = QStringLiteral("select * from TBREL01 where REL = :rel and OPERADOR = :operador") + ordem;
        s.params.emplace_back(QStringLiteral("rel"), QString::fromLatin1(p.rel));
        s.params.emplace_back(QStringLiteral("operador"), pd.operador);
        return s;
    }
    switch (p.numero) {
    case 2:
        s.sql = QStringLiteral("select * from TBRECFOR where VALORATMES <> 0") + ordem;
        break;
    case 3:
        s.sql = QStringLiteral("select * from TBDESPFOR where REL = '200' and (VLEMPMES + VLEMPATEMES) <> 0") + ordem;
        break;
    case 10: {
        QString escopoOrgao;
        if (escopo.escopo == EscopoImpressao::GrupoTrabalho) {
            escopoOrgao = QStringLiteral(" and ORGAO in (select CODIGO from TBORGAO where GRUPO_CONT = :grupo)");
            s.params.emplace_back(QStringLiteral("grupo"), pd.grupoTrabalho);
        } else if (escopo.escopo == EscopoImpressao::UG) {
            escopoOrgao = QStringLiteral(" and ORGAO not in ") + QLatin1String(kOrgaosIncorporados);
        }
        s.sql = QStringLiteral("select * from TBLOADESPESAS where ANOLOA = :ano") + escopoOrgao + ordem;
        s.params.emplace_back(QStringLiteral("ano"), pd.ano());
        break;
    }
    case 15:
        // The units the dialog answered, each one bound.
        s.sql = QStringLiteral("select * from TBDIVIDACONSOLIDADA where UND_GESTORA in (") +
                MarcadoresDaLista(QStringLiteral("unidade"), e.unidades, s.params) + QLatin1Char(')') + ordem;
        break;
    case 16:
        s.sql = QStringLiteral("select * from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 2) = '22'") + ordem;
        break;
    case 18: {
        s.sql = QStringLiteral("select * from TBEMPENHO where MMAA <= :competencia and substring(NDESP from 1 for 1) "
                               "= '4'") +
                escopo.empenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO"), s.params) + ordem;
        s.params.emplace_back(QStringLiteral("competencia"), pd.competencia);
        break;
    }
    case 19:
        s.sql = QStringLiteral("select * from TBDESPFOR where REL = '200' and (VLEMPMES + VLEMPATEMES) <> 0 and "
                               "substring(CODIGO from 5 for 2) <> '00' and substring(CODIGO from 7 for 4) = '0000'") +
                ordem;
        break;
    default:
        break;
    }
    return s;
}

std::shared_ptr<report::MemoryRowSource> linhasPassoBalanco(db::Database& banco, const PassoBalanco& p,
                                                            const ExecucaoPasso& e)
{
    const SelecaoPasso s = selecaoPassoBalanco(p, e);
    if (s.sql.isEmpty())
        return std::make_shared<report::MemoryRowSource>();
    db::Query q(banco);
    q.setSql(s.sql);
    q.bind(s.params);
    q.open();
    return report::copyRows(q);
}

QMap<int, ConstrutorBalanco>& construtoresBalancoAnual()
{
    static QMap<int, ConstrutorBalanco> m = [] {
        QMap<int, ConstrutorBalanco> c;
        using Gerar = void (*)(db::Database&, const QString&, const QString&, int, const QString&);
        const auto anexo = [](Gerar gerar) {
            return [gerar](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
                gerar(banco, QString::fromLatin1(p.rel), e.pedido.ano(), kModoExecutado, e.pedido.operador);
            };
        };
        c.insert(1, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            GerarDemonstrativoCategoriaEconomica(banco, QString::fromLatin1(p.rel), e.pedido.ano(), kModoExecutado,
                                                 e.pedido.operador, e.pedido.competencia);
        });
        c.insert(4, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            GerarDemonstrativoDespesaOrgaoNatureza(banco, QString::fromLatin1(p.rel), e.pedido.ano(), kModoExecutado,
                                                   false, e.pedido.operador);
        });
        c.insert(5, anexo(GerarDemonstrativoOrgaoFuncaoPrograma));
        c.insert(6, anexo(GerarDemonstrativoFuncaoProgramaPA));
        c.insert(7, anexo(GerarDemonstrativoFuncaoProgramaOV));
        c.insert(8, anexo(GerarDemonstrativoOrgaoFuncao));
        c.insert(21, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            const PedidoBalancoAnual& pd = e.pedido;
            GerarAnexoXXI_BensIncorporadosBaixados(
                banco, QString::fromLatin1(p.rel), pd.competencia, pd.operador,
                escopoUltimaAtualizacao(pd.ultimaAtualizacao, pd.grupoTrabalho, pd.unidadeGestora));
        });
        c.insert(17, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            GerarAnexo17_DividaFlutuante(banco, QString::fromLatin1(p.rel), e.unidades, e.pedido.competencia,
                                         e.pedido.operador);
        });
        c.insert(20, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            GerarAnexoXX_RecursosNaoConsignados(banco, QString::fromLatin1(p.rel), e.unidades, e.pedido.competencia,
                                                e.pedido.operador);
        });
        c.insert(24, construirDespesaFuncaoFonteBalanco);
        for (const PassoLei4320& l : passosLei4320())
            c.insert(l.numero, [l](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
                l.gerar(banco, QString::fromLatin1(p.rel), e.pedido.ano(), e.pedido.operador);
            });
        return c;
    }();
    return m;
}

namespace {

template <class L>
std::unique_ptr<report::FramedReport> comLinhas(std::unique_ptr<L> layout,
                                                std::shared_ptr<report::MemoryRowSource> linhas)
{
    if (linhas->rowCount() == 0)
        return nullptr;
    layout->setRows(std::move(linhas));
    return layout;
}

Competencia competenciaDe(const PedidoBalancoAnual& p)
{
    const auto c = Competencia::deMMAAAA(p.competencia);
    if (!c)
        throw std::runtime_error(QStringLiteral("Competência inválida: %1").arg(p.competencia).toStdString());
    return *c;
}

} // namespace

QMap<int, FabricaLayoutBalanco>& layoutsBalancoAnual()
{
    static QMap<int, FabricaLayoutBalanco> m = [] {
        QMap<int, FabricaLayoutBalanco> f;
        f.insert(1, layoutAnexoOrcamentoBalanco);
        f.insert(2, layoutEspecificacaoReceitaBalanco);
        f.insert(4, layoutAnexoOrcamentoBalanco);
        f.insert(5, layoutAnexoOrcamentoBalanco);
        f.insert(6, layoutAnexoOrcamentoBalanco);
        f.insert(7, layoutAnexoOrcamentoBalanco);
        f.insert(8, layoutAnexoOrcamentoBalanco);
        f.insert(10, layoutAnexoXIBalanco);
        f.insert(19, layoutAnexoXIXBalanco);
        f.insert(24, layoutAnexoOrcamentoBalanco);
        f.insert(3, [](db::Database& banco, const PassoBalanco&, const ExecucaoPasso&) {
            return comLinhas(std::make_unique<TQr_Emi_AnexoII_ResumoGeraldaDespesa>(),
                             consultaResumoGeralDespesa(banco));
        });
        // Anexo X prints even with nothing forecast nor collected.
        f.insert(9, [](db::Database& banco, const PassoBalanco&, const ExecucaoPasso& e) {
            const PedidoBalancoAnual& p = e.pedido;
            auto layout = std::make_unique<TQrRel_ReceitaPrevistaArrecadada>();
            layout->setDados(consultaReceitaPrevistaArrecadada(
                banco, competenciaDe(p),
                escopoUltimaAtualizacao(p.ultimaAtualizacao, p.grupoTrabalho, p.unidadeGestora), p.versaoReceita));
            return std::unique_ptr<report::FramedReport>(std::move(layout));
        });
        f.insert(18, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            return comLinhas(std::make_unique<TQr_Emi_Balanco_Despesas_Capital>(
                                 cadastrosDespesasCapital(banco, e.pedido.competencia)),
                             linhasPassoBalanco(banco, p, e));
        });
        f.insert(21, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            const PedidoBalancoAnual& pd = e.pedido;
            return comLinhas(
                std::make_unique<TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21>(cadastrosAnexoXXI(
                    banco, escopoUltimaAtualizacao(pd.ultimaAtualizacao, pd.grupoTrabalho, pd.unidadeGestora))),
                linhasPassoBalanco(banco, p, e));
        });
        f.insert(15, [](db::Database& banco, const PassoBalanco&, const ExecucaoPasso& e) {
            return layoutDividaFundadaInterna(banco, e.unidades, e.pedido.competencia);
        });
        f.insert(16, [](db::Database& banco, const PassoBalanco&, const ExecucaoPasso&) {
            return layoutDividaFundadaExterna(banco);
        });
        f.insert(17, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            return layoutDividaFlutuante(linhasPassoBalanco(banco, p, e));
        });
        f.insert(20, [](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
            return layoutRecursosNaoConsignados(banco, linhasPassoBalanco(banco, p, e));
        });
        f.insert(22, [](db::Database& banco, const PassoBalanco&, const ExecucaoPasso& e) {
            const Competencia c = competenciaDe(e.pedido);
            SelecaoEmpenhosAPagar s;
            s.inicio = QDate(c.ano(), 1, 1);
            s.fim = c.ultimoDia();
            s.competencia = c.mmaaaa();
            s.escopo = e.opcaoAnexoXXII == 2   ? EscopoImpressao::GrupoTrabalho
                       : e.opcaoAnexoXXII == 3 ? EscopoImpressao::UG
                                               : EscopoImpressao::Incorporacoes;
            s.grupoTrabalho = e.pedido.grupoTrabalho;
            // The year-end list goes without the "Histórico:" lines.
            return comLinhas(std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagar>(false, false),
                             consultaEmpenhosAPagar(banco, s));
        });
        f.insert(23, [](db::Database& banco, const PassoBalanco&, const ExecucaoPasso& e) {
            const PedidoBalancoAnual& p = e.pedido;
            const TermoConferencia t = consultaTermoConferencia(
                banco, competenciaDe(p),
                escopoUltimaAtualizacao(p.ultimaAtualizacao, p.grupoTrabalho, p.unidadeGestora));
            if (t.contas == 0)
                return std::unique_ptr<report::FramedReport>();
            auto layout = std::make_unique<TQr_Emi_TermoDeConferenciaBancaria>();
            layout->setDados(t);
            return std::unique_ptr<report::FramedReport>(std::move(layout));
        });
        // The DCASP statements (31 to 36) print the rows the last update stored.
        for (const PassoBalanco& p : kRelatorios)
            if (p.tipo == T::Dcasp && layoutsDCASP().contains(QString::fromLatin1(p.layout)))
                f.insert(p.numero, [fabrica = layoutsDCASP().value(QString::fromLatin1(p.layout))](
                                       db::Database& banco, const PassoBalanco& passo, const ExecucaoPasso& e) {
                    return fabrica(banco, linhasPassoBalanco(banco, passo, e));
                });
        for (const PassoLei4320& l : passosLei4320())
            f.insert(l.numero, [l](db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e) {
                return comLinhas(l.layout(), linhasPassoBalanco(banco, p, e));
            });
        return f;
    }();
    return m;
}

std::unique_ptr<report::FramedReport> layoutPadraoBalanco(db::Database& banco, const PassoBalanco& p,
                                                          const ExecucaoPasso& e)
{
    const auto it = layoutsBalancoAnual().constFind(p.numero);
    if (it == layoutsBalancoAnual().constEnd() || !*it)
        return nullptr;
    return (*it)(banco, p, e);
}

QString arquivoPDFBalanco(const QString& pasta, const QString& titulo)
{
    return arquivoPDFLOA(pasta, titulo, QStringLiteral("PCA"));
}

QString arquivoPDFBalancoCompetencia(const QString& pasta, const QString& titulo, const QString& competencia)
{
    return arquivoPDFLOA(pasta, titulo, competencia);
}

AtualizacaoMCASP& atualizacaoMCASP()
{
    static AtualizacaoMCASP f;
    return f;
}

GeradorXMLContasAnuais& GerarXMLContasAnuais()
{
    static GeradorXMLContasAnuais f;
    return f;
}

bool zerarExercicioAnterior(db::Database& banco, int relatorio)
{
    QStringList colunas;
    if (relatorio == 2)
        colunas = {QStringLiteral("VALOR02"), QStringLiteral("VALOR04")};
    else if (relatorio >= 3 && relatorio <= 5)
        colunas = {QStringLiteral("VALOR02")};
    if (colunas.isEmpty())
        return true;
    // The statements are shared by every operator: the rows are not zeroed while another user rebuilds them.
    TravaPlanoContas trava(banco);
    if (!trava.obtida())
        return false;
    banco.atomically([&](db::Transaction& t) {
        for (const QString& c : colunas)
            banco.execute(QStringLiteral("update TBREL_CONTABIL set %1 = 0.00 where RELATORIO = :relatorio and %1 <> "
                                         "0.00")
                              .arg(c),
                          {{"relatorio", relatorio}}, &t);
    });
    return true;
}

namespace {

constexpr auto kSqlApagarRel01 = R"(
delete from TBREL01 where REL = :rel and OPERADOR = :operador)";

class Execucao {
public:
    Execucao(db::Database& banco, PedidoBalancoAnual& pedido, const SaidaBalancoAnual& saida,
             const PassosBalancoAnual& passos, const FabricaLayoutBalanco& fabrica)
        : banco_(banco), pedido_(pedido), saida_(saida), passos_(passos), fabrica_(fabrica)
    {}

    QStringList arquivos;

    void executar(const PassoBalanco& p)
    {
        const QString caixa = QString::fromLatin1(p.caixa);
        switch (p.tipo) {
        case T::Rgps:
            if (passos_.gradeRGPS)
                passos_.gradeRGPS();
            break;
        case T::Mcasp:
            if (const AtualizacaoMCASP& atualizar = atualizacaoMCASP())
                atualizar(banco_, pedido_.competencia, pedido_.operador, {passos_.espera, passos_.escolherUnidades});
            break;
        case T::Dcasp:
            dcasp(p);
            break;
        case T::Relatorio:
            relatorio(p);
            break;
        }
        pedido_.marcados.remove(caixa);
    }

private:
    void semMovimento(const QString& titulo)
    {
        // The page under the report's title, without its subtitle.
        report::TQr_Emi_SemMovimentacao pagina(titulo);
        enviar(pagina, arquivoPDFBalancoCompetencia(pedido_.pasta, titulo, pedido_.competencia));
    }

    void enviar(report::Report& r, const QString& arquivo)
    {
        saida_(r, arquivo);
        arquivos << arquivo;
    }

    void imprimir(const PassoBalanco& p, const ExecucaoPasso& e)
    {
        std::unique_ptr<report::FramedReport> layout = fabrica_ ? fabrica_(banco_, p, e) : nullptr;
        if (!layout)
            return semMovimento(e.titulo);
        layout->frame.dados.tituloRelatorio = e.titulo;
        layout->frame.dados.subtituloRelatorio = e.subtitulo;
        enviar(*layout, p.numero == 9 ? arquivoPDFBalancoCompetencia(pedido_.pasta, e.titulo, pedido_.competencia)
                                      : arquivoPDFBalanco(pedido_.pasta, e.titulo));
    }

    void relatorio(const PassoBalanco& p)
    {
        ExecucaoPasso e{pedido_, tituloPassoBalanco(p), {}, {}, {}, 0};
        if (p.unidades) {
            if (p.numero == 17 && passos_.registroDividaRP)
                passos_.registroDividaRP();
            const std::optional<QString> r = passos_.escolherUnidades ? passos_.escolherUnidades() : std::nullopt;
            if (!r) {
                // Without managing units the funded debt says it is empty; the others are left out.
                if (p.numero == 15)
                    semMovimento(e.titulo);
                return;
            }
            e.codigosUnidades = *r;
            e.unidades = CodigosDaLista(*r);
        }
        if (p.numero == 22) {
            const QString resposta = ui().inputUntil(kCaptionOpcao, kPromptAnexoXXII, QString(), [](const QString& t) {
                return t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3");
            });
            e.opcaoAnexoXXII = resposta.toInt();
            escopoProgramaBalanco().empenhoGrupo = filtroEmpenhoGrupo(pedido_.grupoTrabalho);
        }
        e.subtitulo = subtituloPassoBalanco(banco_, p, e);
        const auto apagar = [&] {
            if (p.apagar)
                banco_.execute(QString::fromLatin1(kSqlApagarRel01),
                               {{"rel", QString::fromLatin1(p.rel)}, {"operador", pedido_.operador}});
        };
        try {
            const auto construtor = construtoresBalancoAnual().constFind(p.numero);
            if (construtor != construtoresBalancoAnual().constEnd() && *construtor)
                (*construtor)(banco_, p, e);
            imprimir(p, e);
        } catch (...) {
            // The work rows of a step exist only while it runs, also when it fails.
            apagar();
            throw;
        }
        apagar();
    }

    void dcasp(const PassoBalanco& p)
    {
        const int relatorio = QString::fromLatin1(p.rel).toInt();
        if (relatorio > 0 && pedido_.marcados.contains(kCaixaZerar) && !zerarExercicioAnterior(banco_, relatorio))
            ui().error(kMsgSemPermissaoRelatorios);
        ExecucaoPasso e{pedido_, tituloPassoBalanco(p), {}, {}, {}, 0};
        e.subtitulo = subtituloPassoBalanco(banco_, p, e);
        imprimir(p, e);
    }

    db::Database& banco_;
    PedidoBalancoAnual& pedido_;
    const SaidaBalancoAnual& saida_;
    const PassosBalancoAnual& passos_;
    const FabricaLayoutBalanco& fabrica_;
};

} // namespace

bool passoLeTotaisMensais(int numero)
{
    return (numero >= 1 && numero <= 8) || numero == 11 || numero == 13 || numero == 19 ||
           (numero >= 25 && numero <= 28);
}

bool totaisMensaisGravados(db::Database& banco)
{
    return banco
               .value(QStringLiteral("select (select count(*) from TBRECFOR) + (select count(*) from TBDESPFOR) "
                                     "from RDB$DATABASE"))
               .asInteger() > 0;
}

QStringList emitirBalancoAnual(db::Database& banco, PedidoBalancoAnual& pedido, const SaidaBalancoAnual& saida,
                               const PassosBalancoAnual& passos, const FabricaLayoutBalanco& fabrica)
{
    bool precisaTotais = false;
    for (const PassoBalanco& p : kRelatorios)
        precisaTotais = precisaTotais || (p.tipo == T::Relatorio && passoLeTotaisMensais(p.numero) &&
                                          pedido.marcados.contains(QString::fromLatin1(p.caixa)));
    if (precisaTotais && !totaisMensaisGravados(banco)) {
        ui().warning(kMsgTotaisDesatualizados.arg(pedido.mes() + u'/' + pedido.ano()), kCaptionSistema);
        return {};
    }

    ctx().ImprimirDataHora = pedido.imprimirDataHora;
    escopoProgramaBalanco().filtros =
        filtrosEscopoBalanco(pedido.ultimaAtualizacao, pedido.grupoTrabalho, pedido.unidadeGestora);

    Execucao execucao(banco, pedido, saida, passos, fabrica);
    for (const PassoBalanco& p : kRelatorios)
        if (pedido.marcados.contains(QString::fromLatin1(p.caixa)))
            execucao.executar(p);
    return execucao.arquivos;
}

void gerarArquivoContasAnuais(const std::optional<QString>& unidades, const std::function<QString()>& pasta,
                              const std::function<void(bool)>& espera)
{
    // Without managing units there is nothing to write the file for.
    if (!unidades)
        return;
    const QString destino = pasta();
    ResultadoXMLContasAnuais r;
    if (const GeradorXMLContasAnuais& gerar = GerarXMLContasAnuais()) {
        if (espera)
            espera(true);
        try {
            r = gerar(destino, *unidades);
        } catch (const std::exception& e) {
            r = {false, QString::fromUtf8(e.what())};
        }
        if (espera)
            espera(false);
    }
    if (r.ok)
        ui().message(kCaptionSistema,
                     r.avisos.isEmpty() ? kMsgXMLConcluido : kMsgXMLConcluido + QStringLiteral("\n\n") + r.avisos,
                     MsgIcon::Question);
    else
        ui().message(kCaptionSistema,
                     r.falhas.isEmpty() ? kMsgXMLErro : kMsgXMLErro + QStringLiteral("\n\n") + r.falhas,
                     MsgIcon::Error);
}

} // namespace tavrin
