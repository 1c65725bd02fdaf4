/*
 * Turns ticked boxes into the RREO and RGF reports. A static table gives an item its builders, its
 * query, its layouts by year and its rule for an empty result; emitir walks that table, builds the
 * operator's rows in TBREL_CONTABIL, reads them back, picks the layout and hands the report to
 * enviar. Builders, steps and layouts are found by key in the TabelasReoRgf maps. Personnel, cash
 * and the simplified RGF follow their own sequences, because the last depends on figures the other
 * two leave in valoresRGF().
 */
#include "fiscal/emissao/EmissaoReoRgf.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/IndicesLegais.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"
#include "fiscal/emissao/DespesaPessoal.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"
#include "fiscal/emissao/LayoutsFiscais.h"
#include "fiscal/emissao/TQr_Rel_DemonstratrivoRestosApagar.h"
#include "fiscal/emissao/TQr_Rel_DemonstratrivoSimplificadoRGF.h"
#include "fiscal/emissao/TQr_Rel_DespesaComPessoal.h"
#include "fiscal/emissao/TQr_Rel_Funcao_Subfuncao_Fonte.h"
#include "fiscal/emissao/ValoresRGF.h"
#include "report/DbRowSources.h"
#include "report/Render.h"

#include <optional>
#include <stdexcept>

namespace tavrin {

using namespace report;

namespace {

// The filter lands right after the bound operator, so it is either empty or starts with a space
// and "and". With 202 and " and TIPO < '0003'" the text ends in "OPERADOR = :operador and TIPO <
// '0003' order by SIT, FUNCAO, SUBFUNCAO".
QString sqlRelatorio(int relatorio, const QString& filtro, const QString& ordem)
{
    // Filter and order go in through one two-string arg call, which replaces both markers in a
    // single pass, so a percent sign inside the filter is not taken for the next marker.
    return QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = %1 and OPERADOR = :operador%2 order by %3")
        .arg(relatorio)
        .arg(filtro, ordem);
}

// Both bounds are empty, which layoutDoAno reads as open, so it matches whatever the year. It has
// to be the last layout of its list: an entry after it would never be reached.
LayoutPorAno todos(const char* classe)
{
    return {{}, {}, QString::fromLatin1(classe)};
}
// The bound is inclusive: ate("2019") still takes 2019, and the entry that follows has to start at
// 2020 to leave no gap.
LayoutPorAno ate(const char* ano, const char* classe)
{
    return {{}, QString::fromLatin1(ano), QString::fromLatin1(classe)};
}
LayoutPorAno desde(const char* ano, const char* classe)
{
    return {QString::fromLatin1(ano), {}, QString::fromLatin1(classe)};
}
LayoutPorAno so(const char* ano, const char* classe)
{
    return {QString::fromLatin1(ano), QString::fromLatin1(ano), QString::fromLatin1(classe)};
}

// The order of the entries is the order of emission, whatever the order of the ticks. Trailing
// members left out of an entry take the defaults of ItemReoRgf.
std::vector<ItemReoRgf> montarItens()
{
    using R = RegraVazio;
    // Named once because the summary, item 13, runs the same builders again before its own;
    // sharing the constants keeps the edition rule equal in both places.
    const ConstrutorDoItem anexoVI{kRelatorioAnexoVI}, anexoIV{kRelatorioAnexoIV}, anexoVII{kRelatorioAnexoVII},
        anexoVIII{kRelatorioAnexoVIII}, anexoXII{kRelatorioAnexoXII}, anexoXIV{kRelatorioAnexoXIV};
    // Some items share the rows of one report: 2 and 22 read 202, 7 and 20 read 207, 11 and 21
    // read 208. Each therefore has to build immediately before it reads, since the other may have
    // left rows of a different edition or shape. An entry with an empty query gets a source
    // without rows, so it must not use the rule Linhas, which would turn it into the page without
    // movement.
    std::vector<ItemReoRgf> v{
        {1,
         QStringLiteral("CheckBox1"),
         QStringLiteral("Anexo I       - Balanço Orçamentário Receita - (Bimestral) "),
         {{kRelatorioAnexoIReceita}, {kRelatorioAnexoIDespesa}},
         {},
         {{QStringLiteral("ANEXO I - Balanço Orçamentário - Receitas"),
           sqlRelatorio(200, {}, QStringLiteral("SIT, FONTE, SUBFUNCAO, REFERENCIA2")),
           {todos("TQr_Rel_BalOrc_Receita_AnexoI")}},
          {QStringLiteral("ANEXO I - Balanço Orçamentário - Despesas"),
           sqlRelatorio(201, {}, QStringLiteral("SIT, FONTE, SUBFUNCAO, REFERENCIA2")),
           {todos("TQr_Rel_BalOrc_Despesa_AnexoI")}}},
         R::Linhas,
         true},
        {2,
         QStringLiteral("CheckBox3"),
         QStringLiteral("Anexo II      - Despesa por Função/SubFunção - (Bimestral)"),
         {{kRelatorioAnexoII}},
         {},
         {{QStringLiteral("Demonstrativo da Execução das Despesas Por Função/Subfunção"),
           sqlRelatorio(202, QStringLiteral(" and TIPO < '0003'"), QStringLiteral("SIT, FUNCAO, SUBFUNCAO")),
           {todos("TQr_Rel_Funcao_Subfuncao_Anexo2")}}}},
        {3,
         QStringLiteral("CheckBox4"),
         QStringLiteral("Anexo III     - Receita Corrente Líquida - (Semestral)"),
         {{kRelatorioAnexoIII}},
         {},
         {{QStringLiteral("Demonstrativo da Receita Corrente Líquida"),
           sqlRelatorio(203, {}, QStringLiteral("SEQUENCIA")),
           {ate("2019", "TQr_Rel_Rec_Corrente_Liquida_AnexoIII"),
            desde("2020", "TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed")}}}},
        {4,
         QStringLiteral("CheckBox5"),
         QStringLiteral("Anexo IV     - Receitas e Despesas Previdenciarias do RPPS - (Semestral)"),
         {anexoIV},
         {},
         {{QStringLiteral("DEMONSTRATIVO DAS RECEITAS E DESPESAS PREVIDENCIÁRIAS DO RPPS"),
           sqlRelatorio(204, {}, QStringLiteral("TIPO, SEQUENCIA")),
           {ate("2020", "TQr_Rel_AnexoIV_Prev"), desde("2021", "TQr_Rel_AnexoIV_Prev_11ED")}}},
         R::OrgaoRPPS},
        {5,
         QStringLiteral("CheckBox6"),
         QStringLiteral("Anexo VI     - Resultados Primário e Nominal - (Semestral)"),
         {anexoVI},
         {},
         {{QStringLiteral("DEMONSTRATIVO DOS RESULTADOS PRIMÁRIO E NOMINAL"),
           sqlRelatorio(205, {}, QStringLiteral("SEQUENCIA")),
           {todos("TQr_Rel_ResulPrimario_AnexoVI")}}}},
        {6,
         QStringLiteral("CheckBox7"),
         QStringLiteral("Anexo VII    - Restos a Pagar por Poder e Orgão - (Semestral)"),
         {anexoVII},
         {},
         {{QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ÓRGÃO"),
           sqlRelatorio(206, {}, QStringLiteral("REFERENCIA1")),
           {todos("TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao")}}}},
        {7,
         QStringLiteral("CheckBox8"),
         QStringLiteral("Anexo VIII   - Receitas e Despesas com MDE - (Bimestral)"),
         {anexoVIII},
         {},
         {{QStringLiteral("DEMONSTRATIVO DAS RECEITAS E DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO – MDE"),
           sqlRelatorio(207, {}, QStringLiteral("SEQUENCIA, TIPO")),
           {ate("2020", "TQr_Rel_BalOrc_MDE_AnexoVIII"), desde("2021", "TQr_Rel_BalOrc_MDE_AnexoVIII_11ED")}}}},
        {8,
         QStringLiteral("CheckBox23"),
         QStringLiteral("Anexo IX     - Receitas de Operações de Crédito e Despesas de Capital - (Anual) "),
         {},
         {},
         {{QStringLiteral("DEMONSTRATIVO DAS RECEITAS DE OPERAÇÕES DE CRÉDITOS E DESPESAS DE CAPITAL"),
           {},
           {so("2018", "TQr_REO_AnexoIX_RecOPCredito_DespCapital"),
            todos("TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED")}}},
         R::Sempre},
        {9,
         QStringLiteral("CheckBox22"),
         QStringLiteral("Anexo X      - Projeção Atuarial RPPS - (Anual) "),
         {},
         {},
         {{kTituloAnexoX, {}, {todos("TQr_REO_AnexoX_ProjecaoAtuarialRPPS")}}},
         R::Perguntar},
        {10,
         QStringLiteral("CheckBox24"),
         QStringLiteral("Anexo XI     - Receita de Alienação de Ativos e Aplicação dos Recursos (Anual) "),
         {},
         {},
         {{QStringLiteral("DEMONSTRATIVO DAS RECEITAS DE ALIENAÇÃO DE ATIVOS E APLICAÇÕES DOS RECURSOS"),
           {},
           {todos("TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos")}}},
         R::Sempre},
        {11,
         QStringLiteral("CheckBox9"),
         QStringLiteral("Anexo XII    - Receitas e Despesas Ações Serv. Public. Saúde - (Bimestral) "),
         {anexoXII},
         {},
         {{QStringLiteral("DEMONSTRATIVO DAS RECECEITAS E DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"),
           sqlRelatorio(208, {}, QStringLiteral("TIPO, SEQUENCIA")),
           {ate("2019", "TQr_Rel_Saude_AnexoXII_5Edicao"), desde("2020", "TQr_Rel_Saude_AnexoXII_10Edicao")}}}},
        {12,
         QStringLiteral("CheckBox21"),
         QStringLiteral("Anexo XIII   - Parcerias Público Privadas - (Semestral)"),
         {},
         {},
         {{kTituloAnexoXIII, {}, {todos("TQr_REO_AnexoXIII_ParceriasPublicoPrivadas")}}},
         R::Perguntar},
        // The summary reads what the five annexes before its builder leave.
        {13,
         QStringLiteral("CheckBox10"),
         QStringLiteral("Anexo XIV   - Simplificado do RREO - (Semestral)"),
         {anexoVI, anexoIV, anexoVII, anexoVIII, anexoXII, anexoXIV},
         {},
         {{QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
           sqlRelatorio(209, {}, QStringLiteral("SEQUENCIA")),
           {ate("2019", "TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO"),
            desde("2020", "TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed")}}}},
        {14,
         QStringLiteral("CheckBox11"),
         QStringLiteral("Anexo I      - Demonstrativo da Despesa com Pessoal"),
         {},
         {},
         {{kTituloDespesaPessoal,
           {},
           {ate("2020", "TQr_Rel_DespesaComPessoal"), desde("2021", "TQr_Rel_DespesaComPessoal_11ED")}}},
         R::Sempre,
         false,
         EtapasItem::Pessoal},
        {15,
         QStringLiteral("CheckBox12"),
         QStringLiteral("Anexo II     - Demonstrativo da Dívida Consolidada Líquida"),
         {},
         {},
         {{kTituloRGFAnexoII, {}, {todos("TQr_Rel_DemonstrativoDividaConsolidadaLiquida")}}},
         R::Perguntar},
        {16,
         QStringLiteral("CheckBox13"),
         QStringLiteral("Anexo III    - Demonstrativo das Garantias e Contragarantias de Valores"),
         {},
         {},
         {{kTituloRGFAnexoIII, {}, {todos("TQr_Rel_DemonstratrivoGarantiasContragarantiasValores")}}},
         R::Perguntar},
        {17,
         QStringLiteral("CheckBox14"),
         QStringLiteral("Anexo IV    - Demonstrativo das Operações de Crédito"),
         {},
         {},
         {{kTituloRGFAnexoIV, {}, {todos("TQr_Rel_DemonstratrivoOperacoesCredito")}}},
         R::Perguntar},
        {18,
         QStringLiteral("CheckBox15"),
         QStringLiteral("Anexo V     - Demonstrativo da Disponibilidade de Caixa e dos Restos a Pagar"),
         {},
         {},
         {{QStringLiteral("DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA E DOS RESTOS A PAGAR"),
           sqlRelatorio(802, {}, QStringLiteral("TIPO, SEQUENCIA")),
           {so("2018", "TQr_Rel_DemonstratrivoRestosApagar"), todos("TQr_Rel_DemonstratrivoRestosApagar_9ED")}}},
         R::Sempre,
         true,
         EtapasItem::Caixa},
        {19,
         QStringLiteral("CheckBox17"),
         QStringLiteral("Anexo VII   - Demonstrativo Simplificado do RGF"),
         {},
         {},
         {{QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL"),
           {},
           {todos("TQr_Rel_DemonstratrivoSimplificadoRGF")}}},
         R::Sempre,
         false,
         EtapasItem::Simplificado},
        {20,
         QStringLiteral("CheckBox25"),
         QStringLiteral("Índices do MDE sobre as Despesas (Empenha, Liquidada e Paga)"),
         {{kRelatorioAnexoVIII, EdicaoDoConstrutor::DoAnoAte2020}},
         {},
         {{QStringLiteral("ÍNDICES DO MDE SOBRE AS DESPESAS (EMPENHA, LIQUIDADA E PAGA)"),
           sqlRelatorio(207, QStringLiteral(" and TIPO in ('0001', '0008', '0009')"),
                        QStringLiteral("TIPO, SEQUENCIA")),
           {todos("TQr_Rel_Indices_MDE")}}}},
        {21,
         QStringLiteral("CheckBox26"),
         QStringLiteral("Índices da Saúde sobre as Despesas (Empenha, Liquidada e Paga)"),
         {{kRelatorioAnexoXII, EdicaoDoConstrutor::Ano2018Ou2019}},
         {},
         {{QStringLiteral("ÍNDICES DA SAÚDE SOBRE AS DESPESAS (EMPENHA, LIQUIDADA E PAGA)"),
           sqlRelatorio(208, QStringLiteral(" and TIPO in ('0001', '0003', '0004', '0005')"),
                        QStringLiteral("TIPO, SEQUENCIA")),
           {todos("TQr_Rel_Indices_Saude")}}}},
        {22,
         QStringLiteral("CheckBox16"),
         QStringLiteral("Despesas Função-Subfunção-Fonte"),
         {},
         kPassoPorFonte,
         {{QStringLiteral("Despesas por Função/Subfunção/Fonte"),
           sqlRelatorio(202, {}, QStringLiteral("SIT, FUNCAO, SUBFUNCAO, FONTE")),
           {todos("TQr_Rel_Funcao_Subfuncao_Fonte")}}}},
    };
    return v;
}

// The builder of the edition of the year (or 2018 against any other year).
std::optional<EdicaoRREO> edicaoDoItem(EdicaoDoConstrutor regra, const QString& competencia)
{
    if (regra == EdicaoDoConstrutor::Ano2018Ou2019)
        return edicao2018Ou2019(competencia);
    // Keeps the year's edition unless it is E2021 or there is none; both of those cases fall to
    // E2019. A value always comes back, so the builder lookup goes ahead even for a year outside
    // the manual's editions.
    if (regra == EdicaoDoConstrutor::DoAnoAte2020) {
        const auto e = edicaoDaCompetencia(competencia);
        return e && *e != EdicaoRREO::E2021 ? *e : EdicaoRREO::E2019;
    }
    // May be empty, and construirRelatorio then builds nothing.
    return edicaoDaCompetencia(competencia);
}

// The edition a layout is given: the year's, or the nearest one for a
// year the manual has no edition for.
EdicaoRREO edicaoDoLayout(const QString& ano)
{
    // The lookup wants a competência, month then year, so January is put in front: "2020" becomes
    // "012020".
    if (const auto e = edicaoDaCompetencia(QStringLiteral("01") + ano))
        return *e;
    // Comparing text is enough for four-digit years. With no edition of their own, "2017" gives
    // E2018 and a year after 2018 gives E2021; an empty year sorts first and also gives E2018.
    return ano < QStringLiteral("2018") ? EdicaoRREO::E2018 : EdicaoRREO::E2021;
}

// Factory for layouts whose constructor needs just the database. The edition and rows in the data
// are not passed on; emitirLayout sets the rows afterwards if the layout has none.
template <class L>
std::unique_ptr<FramedReport> criar(const DadosLayoutRREO& d)
{
    return std::make_unique<L>(d.banco);
}

// The wait form, closed whatever happens.
struct Espera {
    // Held by reference, so the callback must outlive the guard; the callers pass the espera
    // member. An empty callback is accepted and makes the guard do nothing.
    const std::function<void(bool)>& f;
    explicit Espera(const std::function<void(bool)>& f) : f(f)
    {
        if (f)
            f(true);
    }
    // Also runs while an exception unwinds, which is what closes the form after a failed build.
    // The callback must not throw here, since a destructor is noexcept by default.
    ~Espera()
    {
        if (f)
            f(false);
    }
};

// The by-fonte rows replace the operator's rows of report 202.
void gerarPorFonte(db::Database& banco, const ContextoAnexo& c)
{
    GerarDespesaFuncaoSubfuncaoFonte(banco, c);
}

// The shares divide by the totals of the last Anexo II built (0 until one is).
std::unique_ptr<FramedReport> layoutPorFonte(const DadosLayoutRREO& d)
{
    // Needs the Anexo II totals as a second argument, which is why it cannot go through criar.
    return std::make_unique<TQr_Rel_Funcao_Subfuncao_Fonte>(d.banco, sessaoRREO().valores().anexoII);
}

} // namespace

const std::vector<ItemReoRgf>& itensReoRgf()
{
    // Built on the first call and kept for the whole run, so references and the pointers given by
    // itemReoRgf stay valid.
    static const std::vector<ItemReoRgf> itens = montarItens();
    return itens;
}

// Gives null for an unknown box. The etapas methods dereference the result directly with fixed
// names (CheckBox11, CheckBox15, CheckBox17), so renaming one of these in the table means changing
// it there too.
const ItemReoRgf* itemReoRgf(const QString& caixa)
{
    for (const ItemReoRgf& i : itensReoRgf())
        if (i.caixa == caixa)
            return &i;
    return nullptr;
}

// The first entry whose inclusive range holds the year wins. For Anexo III in 2020, ate("2019")
// fails because "2020" is greater, and desde("2020") matches. With no match the class is empty,
// and emitirLayout looks that up like any other name.
QString layoutDoAno(const EmissaoDoItem& e, const QString& ano)
{
    for (const LayoutPorAno& l : e.layouts)
        if ((l.de.isEmpty() || ano >= l.de) && (l.ate.isEmpty() || ano <= l.ate))
            return l.classe;
    return {};
}

const std::vector<NotaReoRgf>& notasReoRgf()
{
    static const std::vector<NotaReoRgf> notas = [] {
        std::vector<NotaReoRgf> v;
        // Each link beside the annex whose note it opens. Anexo V has no row
        // (nothing prints its note), so its link, Label8, is not made: the
        // links of the rows below keep their names, Label9 to Label17.
        const char* rreo[] = {"AI_REC", "AI_DESP", "AII", "AIII", "AIV",  "AVI",   "AVII",
                              "AVIII",  "AIX",     "AX",  "AXI",  "AXII", "AXIII", "AXIV"};
        // Runs parallel to the names above, one top per annex; a new annex needs an entry in both
        // arrays and a higher loop bound.
        const int toposRREO[] = {7, 30, 54, 77, 101, 124, 148, 172, 196, 220, 243, 267, 291, 315};
        // The name skips one number after the fifth entry: i = 4 (AIV) gives Label7 at 101, i = 5
        // (AVI) gives Label9 at 124, and i = 13 ends at Label17.
        for (int i = 0; i < 14; ++i)
            v.push_back({QStringLiteral("Label%1").arg(i < 5 ? 3 + i : 4 + i), QStringLiteral("RREO"),
                         QString::fromLatin1(rreo[i]), toposRREO[i]});
        const char* rgf[] = {"AI", "AII", "AIII", "AIV", "AV", "AVII"};
        const int toposRGF[] = {7, 30, 54, 78, 102, 126};
        // Numbering goes on from the RREO links, Label18 to Label23, while the tops start again at
        // 7. Another RREO row would collide with Label18 unless this base moves as well.
        for (int i = 0; i < 6; ++i)
            v.push_back({QStringLiteral("Label%1").arg(18 + i), QStringLiteral("RGF"), QString::fromLatin1(rgf[i]),
                         toposRGF[i]});
        return v;
    }();
    return notas;
}

// Steps are found by name from the item table or from etapasCaixa. A step returns nothing, so the
// bool of the Anexo V builders ends in these lambdas.
const std::map<QString, PassoReoRgf>& passosEmissaoReoRgf()
{
    // The by-fonte builder and the RGF Anexo V builders list themselves here.
    static const std::map<QString, PassoReoRgf> tabela{
        {kPassoPorFonte, gerarPorFonte},
        {kPassoAnexoV2018,
         [](db::Database& b, const ContextoAnexo& c) { GerarRGF_AnexoV_DisponibilidadeCaixa_2018(b, c); }},
        {kPassoAnexoVLegislativo,
         [](db::Database& b, const ContextoAnexo& c) { GerarRGF_AnexoV_DisponibilidadeCaixa_Legislativo(b, c); }},
        {kPassoAnexoVExecutivo,
         [](db::Database& b, const ContextoAnexo& c) { GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(b, c); }},
    };
    return tabela;
}

// The keys must match the class names of the item table letter for letter, odd spellings included,
// or the lookup fails and the page without movement is printed. The Legislativo variant of the
// simplified report is in no item: etapasSimplificado names it itself.
const std::map<QString, FabricaLayoutRREO>& layoutsEmissaoReoRgf()
{
    static const std::map<QString, FabricaLayoutRREO> tabela{
        {QStringLiteral("TQr_REO_AnexoX_ProjecaoAtuarialRPPS"), criar<TQr_REO_AnexoX_ProjecaoAtuarialRPPS>},
        {QStringLiteral("TQr_REO_AnexoXIII_ParceriasPublicoPrivadas"),
         criar<TQr_REO_AnexoXIII_ParceriasPublicoPrivadas>},
        {QStringLiteral("TQr_Rel_DemonstrativoDividaConsolidadaLiquida"),
         criar<TQr_Rel_DemonstrativoDividaConsolidadaLiquida>},
        {QStringLiteral("TQr_Rel_DemonstratrivoGarantiasContragarantiasValores"),
         criar<TQr_Rel_DemonstratrivoGarantiasContragarantiasValores>},
        {QStringLiteral("TQr_Rel_DemonstratrivoOperacoesCredito"), criar<TQr_Rel_DemonstratrivoOperacoesCredito>},
        {QStringLiteral("TQr_Rel_Funcao_Subfuncao_Fonte"), layoutPorFonte},
        {QStringLiteral("TQr_Rel_DespesaComPessoal"), criar<TQr_Rel_DespesaComPessoal>},
        {QStringLiteral("TQr_Rel_DespesaComPessoal_11ED"), criar<TQr_Rel_DespesaComPessoal_11ED>},
        {QStringLiteral("TQr_Rel_DemonstratrivoRestosApagar"), criar<TQr_Rel_DemonstratrivoRestosApagar>},
        {QStringLiteral("TQr_Rel_DemonstratrivoRestosApagar_9ED"), criar<TQr_Rel_DemonstratrivoRestosApagar_9ED>},
        {QStringLiteral("TQr_Rel_DemonstratrivoSimplificadoRGF"), criar<TQr_Rel_DemonstratrivoSimplificadoRGF>},
        {QStringLiteral("TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo"),
         criar<TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo>},
    };
    return tabela;
}

// The tables are reached through pointers that are not tested before use, so the four maps must be
// set and must outlive the object.
EmissaoReoRgf::EmissaoReoRgf(db::Database& banco, TabelasReoRgf tabelas) : banco_(banco), tabelas_(tabelas)
{}

// The competência is month then year: "032021" gives "2021". A text of two characters or fewer
// gives an empty year.
QString EmissaoReoRgf::ano() const
{
    return ctx().CompetenciaAtual.mid(2, 4);
}

ContextoAnexo EmissaoReoRgf::contexto()
{
    return contextoAnexoAtual(banco_);
}

void EmissaoReoRgf::aoAbrir()
{
    // The reset has to come before the build; the other way round it would run over what the Anexo
    // III builder has just left.
    zerarValoresAoAbrirEmissao();
    Espera aguarde(espera);
    construirRelatorio(kRelatorioAnexoIII, EdicaoDoConstrutor::DoAno);
}

// The builder is keyed by report and edition. Without an edition or a builder this returns
// quietly, and the query that follows reads whatever rows the operator already has for that
// report.
void EmissaoReoRgf::construirRelatorio(int relatorio, EdicaoDoConstrutor regra)
{
    const auto edicao = edicaoDoItem(regra, ctx().CompetenciaAtual);
    if (!edicao)
        return;
    const auto it = tabelas_.construtores->find({relatorio, *edicao});
    if (it == tabelas_.construtores->end())
        return;
    // Comes after both lookups, so the session is prepared only when the Anexo II builder is
    // really about to run.
    if (relatorio == kRelatorioAnexoII)
        sessaoRREO().antesDoAnexoII();
    it->second(banco_, contexto(), *edicao);
}

void EmissaoReoRgf::executarPasso(const QString& nome)
{
    // An unknown name is no error: nothing runs.
    const auto it = tabelas_.passos->find(nome);
    if (it != tabelas_.passos->end())
        it->second(banco_, contexto());
}

void EmissaoReoRgf::construir(const ItemReoRgf& item)
{
    // Optional at function scope so that the wait form stays open until the last builder ends; a
    // guard declared inside the if would close at once.
    std::optional<Espera> aguarde;
    if (item.espera)
        aguarde.emplace(espera);
    if (!item.passo.isEmpty())
        executarPasso(item.passo);
    // Runs in list order, which matters for the summary: its own builder is the last of six and
    // reads the results of the others.
    for (const ConstrutorDoItem& c : item.construtores)
        construirRelatorio(c.relatorio, c.edicao);
}

std::shared_ptr<MemoryRowSource> EmissaoReoRgf::linhas(const QString& sql)
{
    // An empty query means the layout does not live on operator rows; it gets a source with no
    // columns and no rows instead of null.
    if (sql.isEmpty())
        return std::make_shared<MemoryRowSource>(QStringList{});
    return queryRows(banco_, sql, {{"operador", ctx().CpfOperador}});
}

void EmissaoReoRgf::emitir(const QStringList& marcadas)
{
    // The list of outputs describes the latest run only.
    saidas_.clear();
    for (const ItemReoRgf& item : itensReoRgf()) {
        // The two halves of Anexo I are one item.
        const bool marcado =
            marcadas.contains(item.caixa) || (item.numero == 1 && marcadas.contains(QStringLiteral("CheckBox2")));
        if (!marcado)
            continue;
        // The box is unticked after its item returns, so an exception leaves that box and the
        // later ones ticked. Answering no to the question of a Perguntar item is a normal return
        // and does untick it.
        executarItem(item);
        if (desmarcar) {
            desmarcar(item.caixa);
            if (item.numero == 1)
                desmarcar(QStringLiteral("CheckBox2"));
        }
    }
}

void EmissaoReoRgf::executarItem(const ItemReoRgf& item)
{
    switch (item.etapas) {
    case EtapasItem::Pessoal:
        etapasPessoal(true);
        // Reset only on this path; when etapasSimplificado calls etapasPessoal the counter is left
        // as it stands.
        valoresRGF().ContadorPreparoPessoal = 0;
        return;
    case EtapasItem::Caixa:
        etapasCaixa(item.emissoes.front().titulo);
        return;
    case EtapasItem::Simplificado:
        etapasSimplificado();
        return;
    case EtapasItem::Comum:
        break;
    }
    // Asked before anything is built: on a no, the item leaves neither rows nor an entry in the
    // outputs.
    if (item.regra == RegraVazio::Perguntar && !ui().question(kCaptionSistema, kMsgImprimirSemMovimento))
        return;
    construir(item);
    for (const EmissaoDoItem& e : item.emissoes) {
        auto rows = linhas(e.sql);
        bool vazio = false;
        if (item.regra == RegraVazio::Linhas)
            vazio = rows->rowCount() == 0;
        else if (item.regra == RegraVazio::OrgaoRPPS)
            vazio = contexto().parametros.texto(QStringLiteral("ORGAORPPS")).isEmpty();
        if (vazio)
            emitirSemMovimento(e.titulo);
        else
            emitirLayout(e.titulo, layoutDoAno(e, ano()), rows);
    }
}

void EmissaoReoRgf::etapasPessoal(bool preencherJanela)
{
    const ItemReoRgf& item = *itemReoRgf(QStringLiteral("CheckBox11"));
    const ContextoAnexo c = contexto();
    // False when called from etapasSimplificado, which leaves the month window of the session
    // unchanged.
    if (preencherJanela) {
        // Twelve months from the window's first, the year turning after December.
        sessaoRREO().valores().anexoIII.MesesJanelaRCL =
            mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO")));
    }
    // The question stands first in the condition, so it is asked even where no trajetoria callback
    // is set.
    if (ui().question(kCaptionSistema, kMsgTrajetoria) && trajetoria)
        trajetoria();
    valoresRGF().OrgaoRPPS = c.parametros.texto(QStringLiteral("ORGAORPPS"));
    const EmissaoDoItem& e = item.emissoes.front();
    emitirLayout(kTituloDespesaPessoal, layoutDoAno(e, ano()), linhas({}), kSubtituloDozeMeses);
}

void EmissaoReoRgf::etapasCaixa(const QString& titulo)
{
    const ItemReoRgf& item = *itemReoRgf(QStringLiteral("CheckBox15"));
    const EmissaoDoItem& e = item.emissoes.front();
    // Declared outside the block so the rows survive it, while the wait form closes before the
    // report is emitted.
    std::shared_ptr<MemoryRowSource> rows;
    {
        Espera aguarde(espera);
        valoresRGF().OrgaoRPPS = contexto().parametros.texto(QStringLiteral("ORGAORPPS"));
        // The year is tested before the unit: in 2018 a legislative unit also takes the 2018 step.
        // For other years the unit alone decides between the two editions.
        if (ano() == QStringLiteral("2018"))
            executarPasso(kPassoAnexoV2018);
        else if (unidadeLegislativa(ctx().UnidadeGestora))
            executarPasso(kPassoAnexoVLegislativo);
        else
            executarPasso(kPassoAnexoVExecutivo);
        // Read after the step, which replaces the operator's 802 rows.
        rows = linhas(e.sql);
    }
    emitirLayout(titulo, layoutDoAno(e, ano()), rows);
}

void EmissaoReoRgf::etapasSimplificado()
{
    ValoresRGF& v = valoresRGF();
    // Zero stands for a figure not yet produced. Both are tested here, before either report runs,
    // so the message appears once.
    if (v.DespesaTotalPessoalRGF.isZero() || v.DisponibilidadeCaixaRGF.isZero())
        ui().info(kMsgVisualizarAntesSimplificado);
    if (v.DespesaTotalPessoalRGF.isZero())
        etapasPessoal(false);
    // Tested again through the reference, after the personnel report has run. Each report run here
    // is emitted in full, so one tick can give up to three outputs.
    if (v.DisponibilidadeCaixaRGF.isZero())
        etapasCaixa(kTituloRestosPagarSimplificado);
    const QString titulo = itemReoRgf(QStringLiteral("CheckBox17"))->emissoes.front().titulo;
    v.OrgaoRPPS = contexto().parametros.texto(QStringLiteral("ORGAORPPS"));
    // The class depends on the unit and not on the year, so the layout list of the item is not
    // consulted.
    emitirLayout(titulo,
                 unidadeLegislativa(ctx().UnidadeGestora)
                     ? QStringLiteral("TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo")
                     : QStringLiteral("TQr_Rel_DemonstratrivoSimplificadoRGF"),
                 linhas({}));
}

void EmissaoReoRgf::emitirLayout(const QString& titulo, const QString& classe, std::shared_ptr<MemoryRowSource> rows,
                                 const QString& subtitulo)
{
    const FabricaLayoutRREO* fabrica = nullptr;
    // The module's own table is searched first, so a class present in both is made by the own
    // factory.
    if (const auto it = tabelas_.layoutsProprios->find(classe); it != tabelas_.layoutsProprios->end())
        fabrica = &it->second;
    else if (const auto it2 = tabelas_.layoutsRREO->find(classe); it2 != tabelas_.layoutsRREO->end())
        fabrica = &it2->second;
    if (!fabrica) {
        // A layout not built yet: the page without movement under the title.
        emitirSemMovimento(titulo);
        return;
    }
    // A named local, so that it outlives the layout made from it, which is used until the end of
    // enviar.
    const ContextoAnexo c = contexto();
    std::unique_ptr<FramedReport> layout = (*fabrica)(DadosLayoutRREO{banco_, c, edicaoDoLayout(ano()), rows});
    layout->frame.dados.tituloRelatorio = titulo;
    layout->frame.dados.subtituloRelatorio = subtitulo;
    // A layout that already brought its rows from its constructor or factory keeps them; the
    // others get the rows of the query.
    if (!layout->rows())
        layout->setRows(rows);
    enviar(*layout, titulo, classe);
}

void EmissaoReoRgf::emitirSemMovimento(const QString& titulo)
{
    TQr_Emi_SemMovimentacao pagina(titulo);
    // Goes through enviar like a layout, so the output is recorded under the class of this page
    // and not the one asked for.
    enviar(pagina, titulo, kLayoutSemMovimento);
}

void EmissaoReoRgf::enviar(Report& r, const QString& titulo, const QString& classe)
{
    const bool pdf = destino == QLatin1String("2");
    // Only "0", "1" and "2" are known; another value sends nothing and records nothing. Only "2"
    // gets a file name.
    if (!pdf && destino != QLatin1String("0") && destino != QLatin1String("1"))
        return;
    const QString arquivo = pdf ? pdfFileName(pasta, titulo, ctx().CompetenciaAtual) : QString();
    // The callback takes over delivery for the three destinations, and the file is written here
    // only without it. For "0" and "1" with no callback nothing is rendered, yet the output is
    // still recorded.
    if (saida) {
        saida(r, arquivo);
    } else if (pdf) {
        QString erro;
        // A failed write throws before the output is recorded, with the writer's message or, if
        // that is empty, one naming the file. The exception leaves emitir, so the remaining items
        // do not run.
        if (!writePdf(r.prepare(), arquivo, &erro))
            throw std::runtime_error(
                (erro.isEmpty() ? QStringLiteral("Falha ao gravar ") + arquivo : erro).toStdString());
    }
    saidas_.push_back({titulo, classe, arquivo});
}

// One shared, writable set for the whole program; its pointers have to be filled in before the
// lambda below runs.
TabelasReoRgf& tabelasEmissaoReoRgf()
{
    static TabelasReoRgf tabelas;
    return tabelas;
}

void ligarIndicesLegaisReoRgf()
{
    // Builds Anexo III for the legal indices without an EmissaoReoRgf. The tables are read when
    // the lambda runs and not when it is linked, so linking may come before they are filled. A
    // year without an edition or a builder is skipped quietly, as in construirRelatorio.
    geradoresIndicesLegais().ReceitaCorrenteLiquida = [](db::Database& banco) {
        const TabelasReoRgf& tabelas = tabelasEmissaoReoRgf();
        const auto edicao = edicaoDaCompetencia(ctx().CompetenciaAtual);
        if (!edicao)
            return;
        const auto it = tabelas.construtores->find({kRelatorioAnexoIII, *edicao});
        if (it != tabelas.construtores->end())
            it->second(banco, contextoAnexoAtual(banco), *edicao);
    };
    geradoresIndicesLegais().DemonstrativoDespesaComPessoal = emitirDespesaPessoalIndices;
}

} // namespace tavrin
