/*
 * Prints revenue, extra-budget, tax and INSS retention reports for a period. A branch checks the
 * account of filter 01 where it is required, asks its questions, builds a selection around
 * x.filtro and passes the rows and a report factory to x.saida.emitir. Small wrappers fix the type
 * for branches that share one body, such as relacaoExtra and conferencia. The two INSS branches
 * look at the row count first and print a no-movement page when it is zero. sqlConsultaImpostos
 * builds the SQL behind both tax lists, and registrarRelatoriosReceita ties the branches to their
 * radio buttons.
 */
#include "reports/execucao/RelatoriosReceita.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/TQr_Emi_Rel_ImpostosRecolhidos.h"
#include "report/DbRowSources.h"
#include "reports/execucao/RelatoriosDespesa.h"
#include "reports/execucao/TQrEmiRelConferenciaConta.h"
#include "reports/execucao/TQrEmiRelConferenciaRetencaoExtraConta.h"
#include "reports/execucao/TQrEmi_RecDesp_Extra_Fonte.h"
#include "reports/execucao/TQrEmi_Receita_Extra_Conta_Fonte.h"
#include "reports/execucao/TQrEmi_RetencaoINSSporOrgao.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"
#include "reports/execucao/RelatoriosTesouraria.h"
#include "shell/ConsultasSaldo.h"
#include "reports/execucao/TQrEmi_RelacaoReceitaExercicio.h"
#include "reports/execucao/TQr_Emi_Rel_DespOrcPorConta.h"
#include "reports/execucao/TQr_Emi_Rel_RecDesDetalhadoPorConta.h"
#include "shell/ListaCodigos.h"

#include <QDir>

namespace tavrin {

namespace {

// Returns the two dates with no label. Callers put "PERÍODO: " in front for a subtitle, or append
// the result straight to a title constant, which then has to bring its own spacing.
QString periodo(const FiltroExecucao& f)
{
    return f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo();
}

// "1", "2" or "3", asked again until one of them; Cancel ends the run.
std::optional<int> perguntarUmDois3(const QString& prompt)
{
    // The check admits just three texts, so toInt below cannot fail and nullopt has one meaning, a
    // cancelled prompt.
    const auto r = perguntarAteValido(prompt, {}, [](const QString& t) {
        return t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3");
    });
    return r ? std::optional<int>(r->toInt()) : std::nullopt;
}

// Common end of the budget and extra-budget account lists. s.tipo reaches both the query and the
// report, and it is copied into a local so that the factory does not hold on to the caller's
// selection.
void emitirRelacaoConta(ExecucaoRelatorio& x, const QString& titulo, const SelecaoRelacaoConta& s)
{
    const TipoRelacaoConta tipo = s.tipo;
    const bool historico = x.filtro.detalhar;
    x.saida.emitir(
        titulo, QStringLiteral("PERÍODO: ") + periodo(x.filtro), consultaRelacaoConta(x.banco, s),
        [tipo, historico] { return std::make_unique<TQr_Emi_Rel_RecDesDetalhadoPorConta>(tipo, historico); },
        x.filtro.conta.trimmed());
}

// Row 01 of "RECEITAS": one fonte when asked (three characters, asked again
// until so; Cancel ends the run).
void receitasOrcamentarias(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const QString conta = f.conta.trimmed();
    const QString titulo = conta.isEmpty() ? kTituloReceitasOrcamentarias : kTituloReceitasOrcamentariasConta + conta;
    SelecaoRelacaoConta s{TipoRelacaoConta::ReceitaOrcamentaria, f, std::nullopt};
    if (ui().question(kCaptionSistema, kMsgEspecificarFonteRecurso)) {
        // Just the length is checked: "100" and "1A0" both pass, "10" asks again. Answering No to
        // the question before leaves s.fonte empty and still prints, unlike Cancel here.
        const auto fonte = perguntarAteValido(kPromptCodigoFonte, {}, [](const QString& r) { return r.size() == 3; });
        if (!fonte)
            return;
        s.fonte = *fonte;
    }
    emitirRelacaoConta(x, titulo, s);
}

// Rows 04 of "RECEITAS" and 05 of "GERENCIAL": the extra-budget account of filter 01 is required.
void relacaoExtra(ExecucaoRelatorio& x, TipoRelacaoConta tipo)
{
    // Trimmed before the test, so an account made of blanks counts as missing and the query is not
    // run.
    if (x.filtro.conta.trimmed().isEmpty()) {
        ui().message(kCaptionSistema, kMsgInformeConta, MsgIcon::Warning);
        return;
    }
    emitirRelacaoConta(x,
                       tipo == TipoRelacaoConta::ReceitaExtra ? kTituloReceitasExtraConta : kTituloDespesasExtraConta,
                       {tipo, x.filtro, std::nullopt});
}

// The launcher's table holds functions that take just the ExecucaoRelatorio, so this wrapper and
// the next supply the type that relacaoExtra needs.
void receitasExtraConta(ExecucaoRelatorio& x)
{
    relacaoExtra(x, TipoRelacaoConta::ReceitaExtra);
}

void despesasExtraConta(ExecucaoRelatorio& x)
{
    relacaoExtra(x, TipoRelacaoConta::DespesaExtra);
}

// Row 07 of "RECEITAS": the origin and the withholding asked in turn.
void receitasExercicio(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const QString conta = f.conta.trimmed();
    SelecaoReceitaExercicio s{f};
    const auto origem = perguntarUmDois3(kPromptTipoReceitaExercicio);
    if (!origem)
        return;
    s.origem = *origem;
    const auto retencao = perguntarUmDois3(kPromptRetencaoExercicio);
    // The query runs once both answers are in, so Cancel here discards the first answer too and
    // prints nothing.
    if (!retencao)
        return;
    s.retencao = *retencao;
    const bool historico = f.detalhar;
    x.saida.emitir(conta.isEmpty() ? kTituloReceitasExercicio : kTituloReceitasExercicioConta + conta,
                   QStringLiteral("PERÍODO: ") + periodo(f), consultaReceitaExercicio(x.banco, s),
                   [historico] { return std::make_unique<TQrEmi_RelacaoReceitaExercicio>(historico); });
}

// Shared body of three checks that differ in type and title. The period is joined to the title,
// which is why the subtitle is left empty.
void conferencia(ExecucaoRelatorio& x, SelecaoConferencia::Tipo tipo, const QString& titulo)
{
    const SelecaoConferencia s{tipo, x.filtro};
    x.saida.emitir(titulo + periodo(x.filtro), {}, cursorConferencia(x.banco, s),
                   [] { return std::make_unique<TQrEmiRelConferenciaConta>(); });
}

void conferenciaRetencao(ExecucaoRelatorio& x)
{
    conferencia(x, SelecaoConferencia::Tipo::Retencao, kTituloConferenciaRetencao);
}

void conferenciaReceita(ExecucaoRelatorio& x)
{
    conferencia(x, SelecaoConferencia::Tipo::Receita, kTituloConferenciaReceita);
}

// Row 09 of "GERENCIAL": only with an account in filter 01.
void conferenciaLancamentos(ExecucaoRelatorio& x)
{
    if (x.filtro.conta.trimmed().isEmpty())
        return;
    conferencia(x, SelecaoConferencia::Tipo::Lancamentos, kTituloConferenciaLancamentos);
}

// Passes false for s.retencao, so sqlConsultaImpostos adds no condition on account or revenue
// code, just period and scope. The report class is the one receitasRetencao uses, told apart by
// its constructor flag: true here, false there.
void impostosRecolhidos(ExecucaoRelatorio& x)
{
    x.saida.emitir(kTituloImpostosRecolhidos + periodo(x.filtro), {}, cursorImpostos(x.banco, {x.filtro, false}),
                   [] { return std::make_unique<TQr_Emi_Rel_ImpostosRecolhidos>(true); });
}

// With s.retencao true the rows are confined to withholdings, by account when filter 01 has one
// and otherwise by revenue code.
void receitasRetencao(ExecucaoRelatorio& x)
{
    x.saida.emitir(
        kTituloReceitasRetencao + periodo(x.filtro), {}, cursorImpostos(x.banco, {x.filtro, true}),
        [] { return std::make_unique<TQr_Emi_Rel_ImpostosRecolhidos>(false); }, x.filtro.conta.trimmed());
}

// Row 06 of "GERENCIAL": asked once, starting "N"; "S" in either case lists
// only the retentions, any other answer or Cancel every movement.
void conferenciaExtra(ExecucaoRelatorio& x)
{
    const auto r = ui().input(kCaptionSistema, kPromptApenasRetencoes, QStringLiteral("N"));
    // Testing r first keeps a cancelled prompt from being dereferenced. After trimming and
    // upper-casing, " s " counts as "S".
    const SelecaoConferenciaExtra s{x.filtro, r && r->trimmed().toUpper() == QLatin1String("S")};
    const bool historico = x.filtro.detalhar;
    x.saida.emitir(kTituloConferenciaExtra + periodo(x.filtro), {}, consultaConferenciaExtra(x.banco, s),
                   [historico] { return std::make_unique<TQrEmiRelConferenciaRetencaoExtraConta>(historico); });
}

// Row 16 of "GERENCIAL": the managing units chosen decide (not the print
// scope); giving up the choice ends the run.
void recDespExtraFonte(ExecucaoRelatorio& x)
{
    // A callback that is not installed and a choice given up both end as nullopt, and an empty
    // list stops the run as well, so the query gets at least one unit.
    const auto ugs = x.dialogos.escolherUnidadesGestoras ? x.dialogos.escolherUnidadesGestoras() : std::nullopt;
    if (!ugs || ugs->isEmpty())
        return;
    const FiltroExecucao& f = x.filtro;
    const SelecaoRecDespExtraFonte s{f, *ugs, ctx().VersaoFonte};
    const QString u = RotuloUnidades(*ugs);
    auto linhas = consultaRecDespExtraFonte(x.banco, s);
    // The balances are worked out from the fetched rows, so this must follow the query; the same
    // linhas are then handed to emitir.
    SaldosExtraFonte saldos = saldosExtraFonte(*linhas, s);
    // The factory refers to the local saldos and moves it into the report. emitir therefore has to
    // call it before this function returns, and a second call could find the balances already
    // gone.
    x.saida.emitir(
        kTituloRecDespExtraFonte, QStringLiteral("PERÍODO:") + periodo(f) + QStringLiteral(" - ") + u, linhas,
        [&saldos] { return std::make_unique<TQrEmi_RecDesp_Extra_Fonte>(std::move(saldos)); }, u);
}

// Row 17 of "GERENCIAL": the receipts only, within the print scope and filter 01.
void receitaExtraContaFonte(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const SelecaoReceitaExtraContaFonte s{f, ctx().VersaoFonte};
    x.saida.emitir(kTituloReceitaExtraContaFonte, QStringLiteral("PERÍODO: ") + periodo(f),
                   consultaReceitaExtraContaFonte(x.banco, s),
                   [] { return std::make_unique<TQrEmi_Receita_Extra_Conta_Fonte>(); });
}

// Filter 01, the retention account; nullopt (after the warning) when empty.
std::optional<int> contaRetencaoINSS(const FiltroExecucao& f)
{
    const QString t = f.conta.trimmed();
    if (t.isEmpty()) {
        ui().message(kCaptionAtencao, kMsgInformeContaExtra, MsgIcon::Warning);
        return std::nullopt;
    }
    bool numero = false;
    const int conta = t.toInt(&numero);
    // Text that is not a whole number, such as "12A", becomes -1 and the run goes on with it.
    // nullopt is kept for the empty filter, where the warning has been shown, and it is what stops
    // the callers.
    return numero ? conta : -1;
}

// Asked until "1", "2" or "3"; Cancel takes the starting "1".
int perguntarNaturezaINSS()
{
    for (;;) {
        // input returns an optional, so Cancel can be told from an answer. Answers are compared as
        // typed: "1 " with a trailing blank asks again.
        const auto r = ui().input(kCaptionSistema, kPromptNaturezaINSS, QStringLiteral("1"));
        if (!r)
            return 1;
        if (*r == QLatin1String("1") || *r == QLatin1String("2") || *r == QLatin1String("3"))
            return r->toInt();
    }
}

// Pads with zeros to at least five digits: 42 becomes "00042", while 123456 keeps its six digits,
// since the width is a minimum.
QString codigoContaReceita(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
}

// The retention account's no-movement page, with its balance before the period.
void semMovimentacaoINSS(ExecucaoRelatorio& x, const QString& titulo, int conta)
{
    // An account not found in the plan still gets its page, with description and number left
    // blank; the code printed comes from conta itself.
    const auto plano = contaDoPlano(x.banco, conta);
    // The first day of the period goes over as month-first text: 5 March 2021 is passed as
    // "03/05/2021".
    const Currency saldo =
        CalcularSaldoConta(conta, x.filtro.inicio.toString(QStringLiteral("MM/dd/yyyy")), QStringLiteral("S"), {});
    report::TQr_Emi_ContaBancariaSemMovimentacao pagina(titulo, codigoContaReceita(conta),
                                                        plano ? plano->descricao : QString(),
                                                        plano ? plano->conta : QString(), saldo);
    // The page is already a built object and has no row source, so it goes through emitirRelatorio
    // instead of emitir with a factory.
    x.saida.emitirRelatorio(pagina, titulo);
}

// Falls back to the same blanks as the no-movement page when the plan has no such account, so both
// outputs describe the account alike.
QString linhaContaINSS(db::Database& banco, int conta)
{
    const auto plano = contaDoPlano(banco, conta);
    return report::linhaConta(codigoContaReceita(conta), plano ? plano->descricao : QString(),
                              plano ? plano->conta : QString());
}

// Row 19 of "GERENCIAL".
void retencaoINSSPrestador(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto conta = contaRetencaoINSS(f);
    if (!conta)
        return;
    const QString titulo = kTituloRetencaoINSS + periodo(f);
    // The nature is asked while the selection is being built, after the account check, so a run
    // without an account stops before this question.
    const SelecaoRetencaoINSS s{f, *conta, perguntarNaturezaINSS(), {}};
    auto linhas = consultaRetencaoINSS(x.banco, s);
    // The row count decides between the page and the list. The account line is prepared after this
    // test, because semMovimentacaoINSS looks up the plan itself.
    if (linhas->rowCount() == 0)
        return semMovimentacaoINSS(x, titulo, *conta);
    const QString linha = linhaContaINSS(x.banco, *conta);
    const bool historico = f.detalhar;
    x.saida.emitir(
        titulo, {}, linhas,
        [linha, historico] { return std::make_unique<TQrEmi_RetencaoINSSporPrestador>(linha, historico); },
        f.conta.trimmed());
}

// Row 20 of "GERENCIAL": the órgão asked until five characters (Cancel ends
// the run); the rows printed, or written to a workbook opened at the end.
void retencaoINSSOrgao(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto conta = contaRetencaoINSS(f);
    if (!conta)
        return;
    const QString titulo = kTituloRetencaoINSSOrgao + periodo(f);
    // Not const, unlike the selection in retencaoINSSPrestador, because the órgão is filled in
    // after the question below.
    SelecaoRetencaoINSS s{f, *conta, perguntarNaturezaINSS(), {}};
    if (ui().question(kCaptionSistema, kMsgEspecificarOrgao)) {
        // Cancel here stops before the query, whereas No to the question above leaves s.orgao as
        // it was and the run continues.
        const auto orgao = perguntarAteValido(kPromptOrgao, {}, [](const QString& r) { return r.size() == 5; });
        if (!orgao)
            return;
        s.orgao = *orgao;
    }
    auto linhas = consultaRetencaoINSSOrgao(x.banco, s);
    if (linhas->rowCount() == 0)
        return semMovimentacaoINSS(x, titulo, *conta);
    const QString linha = linhaContaINSS(x.banco, *conta);
    // Worked out once, so the workbook and the printed report carry the same text.
    const QString natureza = naturezaDespesaRetencao(s.natureza);
    if (ui().question(kCaptionSistema, kMsgGerarExcel)) {
        ui().message(kCaptionAtencao, kMsgArquivoSeraAberto, MsgIcon::Information);
        // The file goes to the system's temporary folder, under a name derived from the title, the
        // mmaaaa of the filter and the account.
        const QString arquivo =
            arquivoRelatorio(QDir::tempPath(), titulo, f.competencia.mmaaaa(), Destino::Excel, f.conta.trimmed());
        try {
            gravarPlanilhaRetencaoINSS(arquivo, {ctx().TituloEstado, ctx().NomeEntidade, titulo, linha, natureza},
                                       *linhas);
            // A failed open is turned into an exception so that it shares the handler with a
            // failed write. The user gets one message for both; the text "open" is not shown, as
            // the handler ignores what it caught.
            if (!abrirArquivoNoAplicativo()(arquivo))
                throw std::runtime_error("open");
        } catch (const std::exception&) {
            ui().message(kCaptionSistema, kMsgErroGerarArquivo, MsgIcon::Error);
        }
        // Reached after success and failure alike, so choosing the workbook does not fall through
        // to the printed report.
        return;
    }
    const bool historico = f.detalhar;
    x.saida.emitir(
        titulo, {}, linhas,
        [linha, natureza, historico] {
            return std::make_unique<TQrEmi_RetencaoINSSporOrgao>(linha, natureza, historico);
        },
        f.conta.trimmed());
}

} // namespace

// Grows the condition and its parameters side by side: a placeholder written into cond needs an
// entry in p under the same name without the colon. The period applies in both modes and includes
// its first and last day; the account or revenue code applies just to withholdings.
ConsultaRelatorio sqlConsultaImpostos(const SelecaoImpostos& s)
{
    const FiltroExecucao& f = s.filtro;
    db::Params p{{QStringLiteral("inicio"), f.inicio}, {QStringLiteral("fim"), f.fim}};
    QString cond = QStringLiteral(" and c.DATAMOV between :inicio and :fim");
    if (s.retencao) {
        cond += QStringLiteral(" and c.RETENCAO = 'S'");
        // The account takes precedence: when filter 01 holds text, codigoReceita is not looked at.
        const QString conta = f.conta.trimmed();
        if (!conta.isEmpty()) {
            // The withholding account compared as a number; anything but digits matches none.
            bool numero = false;
            const int chave = conta.toInt(&numero);
            cond += QStringLiteral(" and c.CHAVE = :chave");
            // Filter "45" binds 45, "45B" binds -1. The condition is kept either way, so a
            // mistyped account does not widen the list to other accounts.
            p.push_back({QStringLiteral("chave"), numero ? chave : -1});
        } else {
            // A comparison with NULL is never true in SQL, so coalesce gives rows without a
            // revenue code a value that can be compared. The code itself travels as a parameter,
            // not as part of the SQL text.
            cond += QStringLiteral(" and coalesce(c.CODRECEITA, '') = %1").arg(TextoLivre(QStringLiteral("receita")));
            p.push_back({QStringLiteral("receita"), f.codigoReceita.trimmed()});
        }
    }
    // condicaoEscopo is handed p besides returning text, so it has to run before cond and p go
    // into the result.
    cond += condicaoEscopo(f.escopo, f.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    return {sqlImpostosRecolhidos(cond), p};
}

// Same query as cursorImpostos, with the rows returned as a MemoryRowSource. Both start from
// sqlConsultaImpostos, so a changed condition reaches the two alike.
std::shared_ptr<report::MemoryRowSource> consultaImpostos(db::Database& banco, const SelecaoImpostos& s)
{
    const ConsultaRelatorio c = sqlConsultaImpostos(s);
    return report::queryRows(banco, c.sql, c.params);
}

// The form used by impostosRecolhidos and receitasRetencao: a CursorRowSource built on banco.
std::shared_ptr<const report::RowSource> cursorImpostos(db::Database& banco, const SelecaoImpostos& s)
{
    const ConsultaRelatorio c = sqlConsultaImpostos(s);
    return std::make_shared<report::CursorRowSource>(banco, c.sql, c.params);
}

// Called from registrarRelatoriosExecucao. A further branch that needs more than the
// ExecucaoRelatorio wants a wrapper like receitasExtraConta, and its key must be the name of its
// radio button.
void registrarRelatoriosReceita()
{
    auto& r = ramosRelatorios();
    r.insert(QStringLiteral("RadioButton25"), receitasOrcamentarias);
    r.insert(QStringLiteral("RadioButton26"), receitasExtraConta);
    r.insert(QStringLiteral("RadioButton37"), despesasExtraConta);
    r.insert(QStringLiteral("RadioButton55"), receitasExercicio);
    r.insert(QStringLiteral("RadioButton4"), conferenciaRetencao);
    r.insert(QStringLiteral("RadioButton11"), conferenciaReceita);
    r.insert(QStringLiteral("RadioButton3"), conferenciaLancamentos);
    r.insert(QStringLiteral("RadioButton35"), impostosRecolhidos);
    r.insert(QStringLiteral("RadioButton40"), receitasRetencao);
    r.insert(QStringLiteral("RadioButton5"), conferenciaExtra);
    r.insert(QStringLiteral("RadioButton59"), recDespExtraFonte);
    r.insert(QStringLiteral("RadioButton60"), receitaExtraContaFonte);
    r.insert(QStringLiteral("RadioButton63"), retencaoINSSPrestador);
    r.insert(QStringLiteral("RadioButton64"), retencaoINSSOrgao);
}

} // namespace tavrin
