/*
 * Pairs each report code and edition with the function that writes that annex's rows, and each
 * layout class name with the function that makes its print. A run first looks up a builder, whose
 * figures for other annexes go into the session behind sessaoRREO(), and then a factory, which
 * gets the rows already read. The two halves also meet in that session: the Anexo III layouts take
 * their month list from it, so their builder has to run first. Both tables are filled on first use
 * and stay constant, and the lookups return pointers into them, or nullptr for a key not listed.
 */
#include "fiscal/anexos/TabelaAnexos.h"

#include "core/Contexto.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoIV_RPPS.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"
#include "fiscal/anexos/AnexoVI_Resultados.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "fiscal/anexos/AnexoXIV_Simplificado.h"
#include "fiscal/anexos/RegistroAnexosIeII.h"
#include "fiscal/anexos/TQr_REO_AnexoIX_RecOPCredito_DespCapital.h"
#include "fiscal/anexos/TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao.h"
#include "fiscal/anexos/TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO.h"
#include "fiscal/anexos/TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos.h"
#include "fiscal/anexos/TQr_Rel_AnexoIV_Prev.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_MDE_AnexoVIII.h"
#include "fiscal/anexos/TQr_Rel_Indices.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "fiscal/anexos/TQr_Rel_ResulPrimario_AnexoVI.h"
#include "fiscal/anexos/TQr_Rel_Saude_AnexoXII.h"
#include "fiscal/anexos/ValoresRREO.h"

namespace tavrin {

namespace {

// The right side of the assignment is evaluated first, so a builder that throws leaves the
// previous Anexo III group whole.
void gerarAnexoIII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    sessaoRREO().valores().anexoIII =
        GerarAnexoIII(banco, c, e, c.parametros.texto(QStringLiteral("AN_INICIO"))).valores;
}

std::unique_ptr<report::FramedReport> layoutAnexoIII(const DadosLayoutRREO& d)
{
    // The twelve months come from the session, not from the rows. If the entity changed and the
    // builder has not run since, they are twelve empty strings.
    auto layout = std::make_unique<TQr_Rel_Rec_Corrente_Liquida_AnexoIII>(
        d.banco, d.edicao, sessaoRREO().valores().anexoIII.MesesJanelaRCL);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoIII10Ed(const DadosLayoutRREO& d)
{
    // Takes the same months from the session, but no edition: the class alone fixes the design,
    // whatever d.edicao holds.
    auto layout = std::make_unique<TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed>(
        d.banco, sessaoRREO().valores().anexoIII.MesesJanelaRCL);
    layout->setRows(d.linhas);
    return layout;
}

// Anexo IV: one builder for the four editions; without a pension-fund
// órgão it leaves no rows and zero values.
void construirAnexoIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    sessaoRREO().valores().anexoIV = GerarAnexoIV(banco, c, e).valores;
}

// Serves both Anexo IV classes. A class used here needs a constructor taking the database and the
// year, a setRows, and FramedReport as its base, so that the returned pointer converts.
template <class Layout>
std::unique_ptr<report::FramedReport> layoutAnexoIV(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<Layout>(d.banco, d.contexto.ano);
    layout->setRows(d.linhas);
    return layout;
}

// The period's end date is left as it was by the editions that do not set it.
void gerarAnexoVI(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    // The builder finishes before the stored group is touched, so an exception leaves the earlier
    // results and date in place.
    const ResultadoAnexoVI r = GerarAnexoVI(banco, c, e);
    ValoresAnexoVI& v = sessaoRREO().valores().anexoVI;
    // Copied before the next assignment, which overwrites the whole group, date included. With
    // 30/04/2021 stored, a run that reports no end date replaces both results and puts 30/04/2021
    // back.
    const QString fimDoPeriodo = v.DataFinalPeriodo;
    v = r.valores;
    if (!r.dataFinalPeriodo)
        v.DataFinalPeriodo = fimDoPeriodo;
}

std::unique_ptr<report::FramedReport> layoutAnexoVI(const DadosLayoutRREO& d)
{
    auto layout =
        std::make_unique<TQr_Rel_ResulPrimario_AnexoVI>(d.banco, d.contexto.parametros.texto(QStringLiteral("BM_FIM")));
    layout->setRows(d.linhas);
    return layout;
}

void gerarAnexoVII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    sessaoRREO().valores().anexoVII = GerarAnexoVII(banco, c, e).valores;
}

std::unique_ptr<report::FramedReport> layoutAnexoVII(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao>(d.banco, d.edicao);
    layout->setRows(d.linhas);
    return layout;
}

// Anexo VIII: the 2021 indicators stay as an earlier run of that edition left them.
void gerarAnexoVIII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    const ResultadoAnexoVIII r = GerarRREO_AnexoVIII_MDE(banco, c, e);
    ValoresAnexoVIII& v = sessaoRREO().valores().anexoVIII;
    // This has to be a copy, as auto makes it. A reference would point into the group that the
    // next line overwrites, and the restore after it would change nothing.
    const auto indicadores2021 = v.ValorMDEAnexoVIII_2021;
    v = r.valores;
    v.ValorMDEAnexoVIII_2021 = indicadores2021;
}

// Anexo VIII of 2021 hands over its three indicators and the limit with its
// percentage; the other education values stay as an earlier edition left them.
void gerarAnexoVIII2021(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    // Copies field by field where the other editions replace the group: assigning r.valores whole
    // would also overwrite the FUNDEB60 and Complementação da União fields, which this edition
    // leaves alone.
    const ResultadoAnexoVIII r = GerarRREO_AnexoVIII_MDE(banco, c, e);
    ValoresAnexoVIII& v = sessaoRREO().valores().anexoVIII;
    v.ValorMDEAnexoVIII_2021 = r.valores.ValorMDEAnexoVIII_2021;
    v.TotalMDELimiteAnexoVIII = r.valores.TotalMDELimiteAnexoVIII;
    v.PercentualMDEAnexoVIII = r.valores.PercentualMDEAnexoVIII;
}

std::unique_ptr<report::FramedReport> layoutAnexoVIII(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_BalOrc_MDE_AnexoVIII>(
        d.banco, d.contexto.parametros.texto(QStringLiteral("ANO_ATUA")));
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoVIII_11ED(const DadosLayoutRREO& d)
{
    // Unlike the layout above, this class is given no year; it receives only the database and the
    // rows.
    auto layout = std::make_unique<TQr_Rel_BalOrc_MDE_AnexoVIII_11ED>(d.banco);
    layout->setRows(d.linhas);
    return layout;
}

// Anexos IX and XI sum the books themselves, once, when their layout is made.
template <int Edicao>
std::unique_ptr<report::FramedReport> layoutAnexoIX(const DadosLayoutRREO& d)
{
    // Edicao is a position in edicoesAnexoIX(), not a year; the layout table uses 0 and 1. It is a
    // template argument because a factory receives nothing but the run's data. The same entry goes
    // to the calculation and to the layout, so figures and design follow one edition. d.linhas is
    // not read.
    const EdicaoAnexoIX& e = edicoesAnexoIX()[Edicao];
    return std::make_unique<TQr_REO_AnexoIX_RecOPCredito_DespCapital>(
        d.banco, e, calcularAnexoIX(d.banco, e, entradaAnexosIXeXI(d.contexto, ctx().AnoExercicio)));
}

std::unique_ptr<report::FramedReport> layoutAnexoXI(const DadosLayoutRREO& d)
{
    // The input is kept in a variable because the layout needs its year and the calculation needs
    // all of it. The exercise year comes from the open context, not from the run's data.
    const EntradaAnexosIXeXI entrada = entradaAnexosIXeXI(d.contexto, ctx().AnoExercicio);
    return std::make_unique<TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos>(
        d.banco, entrada.ano, calcularAnexoXI(d.banco, entrada, d.contexto.parametros));
}

// Anexo XII: one builder over the edition's table (2018 to 2021).
void gerarAnexoXII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    sessaoRREO().valores().anexoXII = GerarAnexoXII(banco, c, e).valores;
}

std::unique_ptr<report::FramedReport> layoutAnexoXII5Edicao(const DadosLayoutRREO& d)
{
    // The class name picks the edition's table here, not d.edicao; the competência is passed
    // because it decides which columns change in December.
    auto layout = std::make_unique<TQr_Rel_Saude_AnexoXII_5Edicao>(d.banco, d.contexto.competencia);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoXII10Edicao(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_Saude_AnexoXII_10Edicao>(d.banco, d.contexto.competencia);
    layout->setRows(d.linhas);
    return layout;
}

void gerarAnexoXIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    // Nothing is stored, since ValoresRREO has no group for Anexo XIV. The run's period is still
    // recorded by the wrapper that comPeriodoRegistrado adds.
    GerarAnexoXIV(banco, c, e);
}

// Shared body of the two factories below. A factory takes a single argument, so each of them
// exists to fix the flag, which is passed separately from d.edicao.
std::unique_ptr<report::FramedReport> layoutAnexoXIV(const DadosLayoutRREO& d, bool segundaEdicao)
{
    auto layout =
        std::make_unique<TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO>(d.banco, d.edicao, segundaEdicao);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoXIVPrimeira(const DadosLayoutRREO& d)
{
    return layoutAnexoXIV(d, false);
}

std::unique_ptr<report::FramedReport> layoutAnexoXIVSegunda(const DadosLayoutRREO& d)
{
    return layoutAnexoXIV(d, true);
}

std::unique_ptr<report::FramedReport> layoutIndicesMDE(const DadosLayoutRREO& d)
{
    // The rows go in through the constructor here, so there is no setRows call to make afterwards.
    return std::make_unique<TQr_Rel_Indices_MDE>(d.banco, d.linhas);
}

std::unique_ptr<report::FramedReport> layoutIndicesSaude(const DadosLayoutRREO& d)
{
    return std::make_unique<TQr_Rel_Indices_Saude>(d.banco, d.linhas);
}

// Every builder of the table, followed by the record of the period its
// hand-over values were computed for, so the summary knows which are
// current; a run that fails records nothing.
std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>
comPeriodoRegistrado(const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>& tabela)
{
    std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> registrados;
    for (const auto& [chave, gerar] : tabela) {
        // The init captures copy the builder and its code, so the wrapper does not depend on the
        // source map; they also give the lambda ordinary variables, as C++17 does not let it
        // capture structured bindings by name.
        registrados[chave] = [gerar = gerar, relatorio = chave.first](db::Database& banco, const ContextoAnexo& c,
                                                                      EdicaoRREO e) {
            // The order matters: registering first would mark figures as current even when the
            // builder then throws. The record is kept by code alone, so a 2020 run of Anexo VI
            // replaces the entry left by a 2019 run.
            gerar(banco, c, e);
            sessaoRREO().registrar(relatorio, c);
        };
    }
    return registrados;
}

} // namespace

// Ten report codes, each listed for the four editions, give forty entries. Anexos IX and XI have
// none because their layouts do the calculation. A std::map built from a list keeps the first of
// two equal keys without any error, so a repeated line would have no effect.
const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>& construtoresAnexosRREO()
{
    // One Anexo III builder reads its edition's rules from a table.
    static const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> tabela{
        {{kRelatorioAnexoIII, EdicaoRREO::E2018}, gerarAnexoIII},
        {{kRelatorioAnexoIII, EdicaoRREO::E2019}, gerarAnexoIII},
        {{kRelatorioAnexoIII, EdicaoRREO::E2020}, gerarAnexoIII},
        {{kRelatorioAnexoIII, EdicaoRREO::E2021}, gerarAnexoIII},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2018}, construirAnexoIReceita},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2019}, construirAnexoIReceita},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2020}, construirAnexoIReceita},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2021}, construirAnexoIReceita},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2018}, construirAnexoIDespesa},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2019}, construirAnexoIDespesa},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2020}, construirAnexoIDespesa},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2021}, construirAnexoIDespesa},
        {{kRelatorioAnexoII, EdicaoRREO::E2018}, construirAnexoII},
        {{kRelatorioAnexoII, EdicaoRREO::E2019}, construirAnexoII},
        {{kRelatorioAnexoII, EdicaoRREO::E2020}, construirAnexoII},
        {{kRelatorioAnexoII, EdicaoRREO::E2021}, construirAnexoII},
        {{kRelatorioAnexoVIII, EdicaoRREO::E2018}, gerarAnexoVIII},
        {{kRelatorioAnexoVIII, EdicaoRREO::E2019}, gerarAnexoVIII},
        {{kRelatorioAnexoVIII, EdicaoRREO::E2020}, gerarAnexoVIII},
        {{kRelatorioAnexoVIII, EdicaoRREO::E2021}, gerarAnexoVIII2021},
        {{kRelatorioAnexoIV, EdicaoRREO::E2018}, construirAnexoIV},
        {{kRelatorioAnexoIV, EdicaoRREO::E2019}, construirAnexoIV},
        {{kRelatorioAnexoIV, EdicaoRREO::E2020}, construirAnexoIV},
        {{kRelatorioAnexoIV, EdicaoRREO::E2021}, construirAnexoIV},
        {{kRelatorioAnexoVI, EdicaoRREO::E2018}, gerarAnexoVI},
        {{kRelatorioAnexoVI, EdicaoRREO::E2019}, gerarAnexoVI},
        {{kRelatorioAnexoVI, EdicaoRREO::E2020}, gerarAnexoVI},
        {{kRelatorioAnexoVI, EdicaoRREO::E2021}, gerarAnexoVI},
        {{kRelatorioAnexoVII, EdicaoRREO::E2018}, gerarAnexoVII},
        {{kRelatorioAnexoVII, EdicaoRREO::E2019}, gerarAnexoVII},
        {{kRelatorioAnexoVII, EdicaoRREO::E2020}, gerarAnexoVII},
        {{kRelatorioAnexoVII, EdicaoRREO::E2021}, gerarAnexoVII},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2018}, gerarAnexoXIV},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2019}, gerarAnexoXIV},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2020}, gerarAnexoXIV},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2021}, gerarAnexoXIV},
        {{kRelatorioAnexoXII, EdicaoRREO::E2018}, gerarAnexoXII},
        {{kRelatorioAnexoXII, EdicaoRREO::E2019}, gerarAnexoXII},
        {{kRelatorioAnexoXII, EdicaoRREO::E2020}, gerarAnexoXII},
        {{kRelatorioAnexoXII, EdicaoRREO::E2021}, gerarAnexoXII},
    };
    // Wrapped once, after the plain table above it is complete. Callers get only this map, so a
    // builder reached through it records its period.
    static const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> registrados = comPeriodoRegistrado(tabela);
    return registrados;
}

const ConstrutorAnexoRREO* construtorAnexoRREO(int relatorio, EdicaoRREO edicao)
{
    // The returned pointer stays valid until the program ends, because the map is static and does
    // not change after it is built.
    const auto it = construtoresAnexosRREO().find({relatorio, edicao});
    return it == construtoresAnexosRREO().end() ? nullptr : &it->second;
}

// Keys are matched exactly, including case, and are not always C++ class names: the Anexo XIV name
// ending in _10Ed and the Anexo IX name ending in _9ED use the same class as their shorter forms,
// with another flag or index.
const std::map<QString, FabricaLayoutRREO>& layoutsAnexosRREO()
{
    // Anexo III: the first class prints the design of its edition, the _10Ed class the one from 2020.
    static const std::map<QString, FabricaLayoutRREO> tabela{
        {QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII"), layoutAnexoIII},
        {QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed"), layoutAnexoIII10Ed},
        {QStringLiteral("TQr_Rel_BalOrc_Receita_AnexoI"), layoutAnexoIReceita},
        {QStringLiteral("TQr_Rel_BalOrc_Despesa_AnexoI"), layoutAnexoIDespesa},
        {QStringLiteral("TQr_Rel_Funcao_Subfuncao_Anexo2"), layoutAnexoII},
        {QStringLiteral("TQr_Rel_BalOrc_MDE_AnexoVIII"), layoutAnexoVIII},
        {QStringLiteral("TQr_Rel_BalOrc_MDE_AnexoVIII_11ED"), layoutAnexoVIII_11ED},
        {QStringLiteral("TQr_Rel_AnexoIV_Prev"), layoutAnexoIV<TQr_Rel_AnexoIV_Prev>},
        {QStringLiteral("TQr_Rel_AnexoIV_Prev_11ED"), layoutAnexoIV<TQr_Rel_AnexoIV_Prev_11ED>},
        {QStringLiteral("TQr_Rel_Indices_MDE"), layoutIndicesMDE},
        {QStringLiteral("TQr_Rel_Indices_Saude"), layoutIndicesSaude},
        {QStringLiteral("TQr_Rel_ResulPrimario_AnexoVI"), layoutAnexoVI},
        {QStringLiteral("TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao"), layoutAnexoVII},
        {QStringLiteral("TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO"), layoutAnexoXIVPrimeira},
        {QStringLiteral("TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed"), layoutAnexoXIVSegunda},
        {QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital"), layoutAnexoIX<0>},
        {QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED"), layoutAnexoIX<1>},
        {QStringLiteral("TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos"), layoutAnexoXI},
        {QStringLiteral("TQr_Rel_Saude_AnexoXII_5Edicao"), layoutAnexoXII5Edicao},
        {QStringLiteral("TQr_Rel_Saude_AnexoXII_10Edicao"), layoutAnexoXII10Edicao},
    };
    return tabela;
}

const FabricaLayoutRREO* layoutAnexoRREO(const QString& classe)
{
    // A name that differs only in case, such as _11Ed for _11ED, is not found and gives nullptr.
    const auto it = layoutsAnexosRREO().find(classe);
    return it == layoutsAnexosRREO().end() ? nullptr : &it->second;
}

} // namespace tavrin
