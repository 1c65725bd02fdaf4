#include "reports/execucao/RelatoriosDespesa.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "report/PageFrame.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/TQr_Emi_DespesaMensalFornecedorMedia.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoDespesa.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoServico.h"
#include "reports/execucao/TQr_Emi_Rel_DespOrcPorConta.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoEmpenhosNoMes.h"
#include "reports/execucao/TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada.h"
#include "reports/execucao/TQrEmi_Funcao.h"

namespace tavrin {

namespace {

// Filter 01 as an account code; a code with anything but digits matches no account.
std::optional<int> contaDoFiltroOuInexistente(const FiltroExecucao& f)
{
    const QString t = f.conta.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int c = t.toInt(&ok);
    return ok ? c : -1;
}

SelecaoPagamentoEmpenhos selecaoPagamentos(const FiltroExecucao& f)
{
    SelecaoPagamentoEmpenhos s;
    s.inicio = f.inicio;
    s.fim = f.fim;
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    s.versaoFonte = ctx().VersaoFonte;
    return s;
}

void emitirPagamentos(ExecucaoRelatorio& x, const QString& titulo, const SelecaoPagamentoEmpenhos& s)
{
    const bool soFonte = s.soFonte;
    const bool historico = x.filtro.detalhar;
    x.saida.emitir(
        titulo, subtituloPeriodoPagamentos(x.filtro), consultaPagamentoEmpenhos(x.banco, s),
        [soFonte, historico] { return std::make_unique<TQr_Emi_Rel_PagamentoEmpenhosNoMes>(soFonte, historico); });
}

// Row 05: by source of payment only; one source when asked; reversals only with filter 09.
void pagamentoFonteSagres(ExecucaoRelatorio& x)
{
    SelecaoPagamentoEmpenhos s = selecaoPagamentos(x.filtro);
    s.soFonte = true;
    s.soEstorno = x.filtro.soEstorno;
    if (ui().question(kCaptionSistema, kMsgEspecificarFontePagamento)) {
        // Asked again until three characters; Cancel ends the run.
        const auto fonte = perguntarAteValido(kPromptCodigoFonte, {}, [](const QString& r) { return r.size() == 3; });
        if (!fonte)
            return;
        s.fonte = *fonte;
    }
    emitirPagamentos(x, s.soEstorno ? kTituloEstornoPagamentoFonte : kTituloPagamentoFonte, s);
}

// Row 06: by órgão, source and ação, with the field filter and filter 01.
void pagamentoOrgao(ExecucaoRelatorio& x)
{
    SelecaoPagamentoEmpenhos s = selecaoPagamentos(x.filtro);
    if (ui().question(kCaptionSistema, kMsgEspecificarFiltro) && x.dialogos.escolherCampo)
        s.campo = x.dialogos.escolherCampo();
    s.conta = contaDoFiltroOuInexistente(x.filtro);
    emitirPagamentos(x, kTituloPagamentoOrgao, s);
}

// Row 07: as row 06 with the creditor type instead of the field filter.
void pagamentoTipoCredor(ExecucaoRelatorio& x)
{
    SelecaoPagamentoEmpenhos s = selecaoPagamentos(x.filtro);
    const auto tipo = perguntarAteValido(kPromptTipoCredor, QStringLiteral("0"), [](const QString& r) {
        return r.size() == 1 && r[0] >= QLatin1Char('0') && r[0] <= QLatin1Char('3');
    });
    if (!tipo)
        return;
    if (*tipo != QLatin1String("0"))
        s.tipoCredor = tipo->toInt();
    s.conta = contaDoFiltroOuInexistente(x.filtro);
    emitirPagamentos(x, kTituloPagamentoTipoCredor, s);
}

// Row 13: printed even when no nature was committed (the frame with zero totals).
void resumoDespesa(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const SelecaoResumoDespesa s{f.competencia.mmaaaa(), f.escopo, f.grupoTrabalho};
    x.saida.emitir(
        kTituloResumoDespesa, {}, consultaResumoDespesa(x.banco, s),
        [] { return std::make_unique<TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada>(); }, {}, false, true);
}

// Row 19: the órgão asked until five characters (a cancelled box asks again), the account grouping.
void consolidadoOrgaoFonte(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoConsolidadoOrgaoFonte s{f.inicio, f.fim, f.escopo, f.grupoTrabalho, ctx().VersaoFonte, std::nullopt};
    if (ui().question(kCaptionSistema, kMsgEspecificarOrgao)) {
        s.orgao = ui().inputUntil(kCaptionSistema, kPromptOrgao, {}, [](const QString& r) { return r.size() == 5; });
    }
    const bool porConta = ui().question(kCaptionSistema, kMsgAgruparConta);
    x.saida.emitir(kTituloConsolidadoOrgaoFonte, subtituloPeriodoPagamentos(f),
                   consultaConsolidadoOrgaoFonte(x.banco, s),
                   [porConta] { return std::make_unique<TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp>(porConta); });
}

// Row 15: the no-movement page only when no service type is registered; a
// competência without commitments prints the frame with zero totals.
void consolidadoTipoServico(ExecucaoRelatorio& x)
{
    if (!haTiposServico(x.banco)) {
        x.saida.emitirSemMovimentacao(kTituloConsolidadoTipoServico);
        return;
    }
    const FiltroExecucao& f = x.filtro;
    const SelecaoConsolidadoTipoServico s{f.competencia.mmaaaa(), f.escopo, f.grupoTrabalho};
    x.saida.emitir(
        kTituloConsolidadoTipoServico, {}, consultaConsolidadoTipoServico(x.banco, s),
        [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoTipoServico>(); }, {}, false, true);
}

// Row 09: every function with an amount; printed even when none has one.
void despesaFuncao(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const SelecaoDespesaFuncao s{f.inicio, f.fim, f.escopo, f.grupoTrabalho};
    x.saida.emitir(
        kTituloDespesaFuncao,
        QStringLiteral("Período: ") + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo(),
        consultaDespesaFuncao(x.banco, s), [] { return std::make_unique<TQrEmi_Funcao>(); }, {}, false, true);
}

// An S/N/T answer: taken in upper case, asked again until valid; nullopt on Cancel.
std::optional<QString> perguntarLetra(const QString& prompt, const QString& inicial, const QString& letras)
{
    const auto r = perguntarAteValido(prompt, inicial, [&letras](const QString& t) {
        return t.trimmed().size() == 1 && letras.contains(t.trimmed().toUpper());
    });
    if (!r)
        return std::nullopt;
    return r->trimmed().toUpper();
}

// Row 08: procured or not (optionally only suppliers above R$ 50.000,00), one supplier when asked.
void consolidadoFornecedor(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    using L = SelecaoConsolidadoFornecedor::Licitacao;
    SelecaoConsolidadoFornecedor s;
    s.competencia = f.competencia.mmaaaa();
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    const auto licitada = perguntarLetra(kPromptDespesaLicitada, {}, QStringLiteral("SNT"));
    if (!licitada)
        return;
    const QString mes = f.competencia.mmBarraAaaa();
    QString subtitulo = report::linhaCompetencia(f.competencia.mmaaaa());
    if (*licitada == QLatin1String("S")) {
        s.licitacao = L::Licitada;
        subtitulo = QStringLiteral("DESPESA LICITADA - COMPETÊNCIA: ") + mes;
    } else if (*licitada == QLatin1String("N")) {
        subtitulo = QStringLiteral("DESPESA NÃO LICITADA - COMPETÊNCIA: ") + mes;
        const auto acima = perguntarLetra(kPromptAcima50Mil, QStringLiteral("S"), QStringLiteral("SN"));
        if (!acima)
            return;
        s.licitacao = *acima == QLatin1String("S") ? L::NaoLicitadaAcima50Mil : L::NaoLicitada;
    }
    const auto filtrar = perguntarLetra(kPromptFiltrarFornecedorSN, {}, QStringLiteral("SN"));
    if (!filtrar)
        return;
    if (*filtrar == QLatin1String("S")) {
        // Closing the pick without a choice ends the run.
        const auto fornecedor = x.dialogos.escolherFornecedor ? x.dialogos.escolherFornecedor() : std::nullopt;
        if (!fornecedor)
            return;
        s.fornecedor = *fornecedor;
    }
    const bool detalhar = f.detalhar;
    x.saida.emitir(kTituloConsolidadoFornecedor, subtitulo, consultaConsolidadoFornecedor(x.banco, s),
                   [detalhar] { return std::make_unique<TQr_Emi_Rel_ConsolidadoTipoDespesa>(detalhar); });
}

// Row 12: the order and the threshold (a non-negative amount, cents allowed),
// each asked until valid; Cancel ends the run. An operator limited to work
// groups keeps the current group's scope.
void despesaMensalFornecedor(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto ordem = perguntarAteValido(kPromptOrdemFornecedorMedia, {}, [](const QString& r) {
        return r == QLatin1String("1") || r == QLatin1String("2");
    });
    if (!ordem)
        return;
    const auto limite = perguntarAteValido(kPromptDespesaPagaAcima, {}, [](const QString& r) {
        const auto v = Currency::parse(r.trimmed());
        return v && *v >= Currency();
    });
    if (!limite)
        return;
    SelecaoDespesaMensalFornecedor s;
    s.competencia = f.competencia.mmaaaa();
    s.limite = *Currency::parse(limite->trimmed());
    s.porValor = *ordem == QLatin1String("1");
    if (LancadorRelatorios::escopoFixo())
        s.grupoRestrito = f.grupoTrabalho;
    x.saida.emitir(
        tituloDespesaMensalFornecedor(s.limite), {}, consultaDespesaMensalFornecedor(x.banco, s),
        [c = s.competencia] { return std::make_unique<TQr_Emi_DespesaMensalFornecedorMedia>(c); }, {}, true);
}

// Row 14: one bank account (filter 01 required), reversals only with filter 09.
void despOrcPorConta(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto conta = contaDoFiltroOuInexistente(f);
    if (!conta) {
        ui().message(kCaptionSistema, kMsgInformeConta, MsgIcon::Warning);
        return;
    }
    const SelecaoDespOrcPorConta s{f.inicio, f.fim, *conta, f.soEstorno, f.escopo, f.grupoTrabalho};
    const bool historico = f.detalhar;
    x.saida.emitir(kTituloDespOrcPorConta,
                   QStringLiteral("PERÍODO: ") + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo(),
                   consultaDespOrcPorConta(x.banco, s),
                   [historico] { return std::make_unique<TQr_Emi_Rel_DespOrcPorConta>(historico); });
}

} // namespace

QString subtituloPeriodoPagamentos(const FiltroExecucao& f)
{
    return QStringLiteral("Período :") + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo();
}

void registrarRelatoriosDespesa()
{
    auto& r = ramosRelatorios();
    r.insert(QStringLiteral("RadioButton17"), pagamentoFonteSagres);
    r.insert(QStringLiteral("RadioButton41"), pagamentoOrgao);
    r.insert(QStringLiteral("RadioButton18"), pagamentoTipoCredor);
    r.insert(QStringLiteral("RadioButton28"), resumoDespesa);
    r.insert(QStringLiteral("RadioButton31"), consolidadoOrgaoFonte);
    r.insert(QStringLiteral("RadioButton23"), consolidadoTipoServico);
    r.insert(QStringLiteral("RadioButton29"), despesaFuncao);
    r.insert(QStringLiteral("RadioButton30"), consolidadoFornecedor);
    r.insert(QStringLiteral("RadioButton50"), despesaMensalFornecedor);
    r.insert(QStringLiteral("RadioButton27"), despOrcPorConta);
}

} // namespace tavrin
