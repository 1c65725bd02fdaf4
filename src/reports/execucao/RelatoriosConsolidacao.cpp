#include "reports/execucao/RelatoriosConsolidacao.h"

#include "core/Interaction.h"
#include "report/PageFrame.h"
#include "reports/execucao/ConsolidacoesSistn.h"
#include "core/Contexto.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/ReceitaDespesaFonte.h"
#include "reports/execucao/ResumosSiops.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPE.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPS.h"
#include "reports/execucao/TQrEmi_GrupoFolhaEmpenho.h"
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN.h"
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

namespace {

SelecaoSistn selecaoSistn(const FiltroExecucao& f)
{
    SelecaoSistn s;
    s.competencia = f.competencia.mmaaaa();
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    return s;
}

// Row 10: the budget by the levels of the natureza.
void sistnCategoria(ExecucaoRelatorio& x)
{
    const SelecaoSistn s = selecaoSistn(x.filtro);
    x.saida.emitir(
        kTituloSistnCategoria, QStringLiteral("PERÍODO: ") + s.competencia, consultaSistnCategoria(x.banco, s),
        [] { return std::make_unique<TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN>(false); });
}

// A whole number from 0 to 9.
std::optional<int> metaValida(const QString& r)
{
    bool ok = false;
    const int n = r.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 9 ? std::optional<int>(n) : std::nullopt;
}

// Row 11: budget (1) or restos a pagar (2), asked until one of them; Cancel
// ends the run. The budget asks the goal type (again until 0 to 9, Cancel
// ends) and the field filter, both for this run only.
void sistnFuncao(ExecucaoRelatorio& x)
{
    const auto tipo = perguntarAteValido(kPromptTipoRelatorioSistn, QStringLiteral("0"), [](const QString& r) {
        return r == QLatin1String("1") || r == QLatin1String("2");
    });
    if (!tipo)
        return;
    SelecaoSistn s = selecaoSistn(x.filtro);
    const auto criar = [restos = *tipo == QLatin1String("2")] {
        return std::make_unique<TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN>(restos);
    };
    if (*tipo == QLatin1String("2")) {
        x.saida.emitir(kTituloSistnRestosFuncao, QStringLiteral("PERÍODO: ") + s.competencia,
                       consultaSistnRestosFuncao(x.banco, s), criar);
        return;
    }
    QString subtitulo = report::linhaCompetencia(s.competencia);
    if (ui().question(kCaptionSistema, kMsgEspecificarMeta)) {
        const auto meta = perguntarAteValido(kPromptMetaCovid, QStringLiteral("0"),
                                             [](const QString& r) { return bool(metaValida(r)); });
        if (!meta)
            return;
        s.meta = metaValida(*meta);
        subtitulo += sufixoMetaSistn(*s.meta);
    }
    if (ui().question(kCaptionSistema, kMsgEspecificarFiltro) && x.dialogos.escolherCampo)
        s.campo = x.dialogos.escolherCampo();
    x.saida.emitir(kTituloSistnFuncao, subtitulo, consultaSistnFuncao(x.banco, s), criar);
}

// Restos a pagar row 04: every year of inscription, or the one of filter 07.
void sistnRestosCategoria(ExecucaoRelatorio& x)
{
    SelecaoSistn s = selecaoSistn(x.filtro);
    s.anoRestos = x.filtro.ano.trimmed();
    QString subtitulo = report::linhaCompetencia(s.competencia);
    if (!s.anoRestos.isEmpty())
        subtitulo += QStringLiteral(" RP EXERCÍCIO: ") + s.anoRestos;
    x.saida.emitir(kTituloSistnRestosCategoria, subtitulo, consultaSistnRestosCategoria(x.banco, s), [] {
        return std::make_unique<TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN>(true);
    });
}

// The summaries for SIOPS and SIOPE: one órgão when asked (five
// characters, asked again until so; Cancel ends the run), else every one.
std::optional<SelecaoResumoSiops> selecaoResumoSiops(const FiltroExecucao& f)
{
    SelecaoResumoSiops s{f.competencia.mmaaaa(), f.escopo, f.grupoTrabalho, std::nullopt, ctx().VersaoFonte};
    if (ui().question(kCaptionSistema, kMsgEspecificarOrgao)) {
        const auto orgao = perguntarAteValido(kPromptOrgao, {}, [](const QString& r) { return r.size() == 5; });
        if (!orgao)
            return std::nullopt;
        s.orgao = *orgao;
    }
    return s;
}

// Row 16: by órgão and natureza.
void resumoNaturezaServico(ExecucaoRelatorio& x)
{
    const auto s = selecaoResumoSiops(x.filtro);
    if (!s)
        return;
    x.saida.emitir(kTituloResumoNaturezaServico, {}, consultaResumoNaturezaServico(x.banco, *s),
                   [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoSIOPS>(); });
}

// Row 17: by órgão, função, subfunção, fonte and natureza.
void resumoFuncaoFonte(ExecucaoRelatorio& x)
{
    const auto s = selecaoResumoSiops(x.filtro);
    if (!s)
        return;
    x.saida.emitir(kTituloResumoFuncaoFonte, {}, consultaResumoFuncaoFonte(x.banco, *s),
                   [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoSIOPE>(); });
}

// Rows 20 and 21: the payroll liquidations of the competência by grouping
// code, with their lines (20) or their groups' totals only (21).
void grupoFolha(ExecucaoRelatorio& x, bool detalhado)
{
    const FiltroExecucao& f = x.filtro;
    const QString c = f.competencia.mmaaaa();
    const SelecaoGrupoFolha s{c, f.escopo, f.grupoTrabalho, ctx().UnidadeGestora};
    x.saida.emitir(kTituloGrupoFolha, report::linhaCompetencia(c), consultaGrupoFolha(x.banco, s),
                   [detalhado] { return std::make_unique<TQrEmi_GrupoFolhaEmpenho>(detalhado); });
}

// Gerencial rows 15 and 21: by fonte for the managing units picked; giving
// up the pick prints nothing.
void porFonte(ExecucaoRelatorio& x, bool ddr)
{
    const auto unidades = x.dialogos.escolherUnidadesGestoras ? x.dialogos.escolherUnidadesGestoras() : std::nullopt;
    if (!unidades || unidades->isEmpty())
        return;
    const SelecaoReceitaDespesaFonte s{x.filtro.competencia.mmaaaa(), *unidades, ctx().VersaoFonte};
    const QString subtitulo = subtituloReceitaDespesaFonte(s);
    if (ddr)
        x.saida.emitir(
            kTituloDDR, subtitulo, consultaDDR(x.banco, s), [] { return std::make_unique<TQr_Rel_DDR_Fonte>(); }, {},
            false, true);
    else
        x.saida.emitir(
            kTituloReceitaDespesaFonte, subtitulo, consultaReceitaDespesaFonte(x.banco, s),
            [] { return std::make_unique<TQr_Rel_Receita_Despesa_Fonte>(); }, {}, false, true);
}

} // namespace

QString sufixoMetaSistn(int meta)
{
    // The goal types of the years since 2020, whatever the year: " (4 - Obras)".
    const auto m = metaDaResposta(QString::number(meta), 2020);
    return m ? QStringLiteral(" (Meta: ") + m->sufixo.mid(2) : QString();
}

void registrarRelatoriosConsolidacao()
{
    auto& r = ramosRelatorios();
    r.insert(QStringLiteral("RadioButton47"), sistnCategoria);
    r.insert(QStringLiteral("RadioButton48"), sistnFuncao);
    r.insert(QStringLiteral("RadioButton51"), sistnRestosCategoria);
    r.insert(QStringLiteral("RadioButton24"), resumoNaturezaServico);
    r.insert(QStringLiteral("RadioButton49"), resumoFuncaoFonte);
    r.insert(QStringLiteral("RadioButton58"), [](ExecucaoRelatorio& x) { porFonte(x, false); });
    r.insert(QStringLiteral("RadioButton65"), [](ExecucaoRelatorio& x) { porFonte(x, true); });
    r.insert(QStringLiteral("RadioButton43"), [](ExecucaoRelatorio& x) { grupoFolha(x, true); });
    r.insert(QStringLiteral("RadioButton44"), [](ExecucaoRelatorio& x) { grupoFolha(x, false); });
}

} // namespace tavrin
