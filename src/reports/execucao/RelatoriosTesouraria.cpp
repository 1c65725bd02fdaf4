/*
 * Runs the treasury reports of the launcher and the bank statement of the treasury forms. A branch
 * checks its filters or asks its questions, returns early when an answer is missing or unusable,
 * then builds a selection and hands rows and a layout factory to the output object. The account
 * ledgers also need the balance before the period, and the net and extra-budget ones test the
 * cursor for a first row to choose between the ledger and the no-movement page. emitirExtratoCaixa
 * makes the same choice for the forms, with the balance supplied in the request.
 */
#include "reports/execucao/RelatoriosTesouraria.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "report/PageFrame.h"
#include "reports/execucao/TQrEmi_Diario_Financeiro.h"
#include "reports/execucao/TQrEmi_Rel_Resumo_Detalhado_Conta.h"
#include "reports/execucao/TQrEmi_Resumo_ContaBancarias.h"
#include "reports/execucao/TQr_Emi_Rel_DE_APagarDoExercicio.h"
#include "reports/execucao/TQrEmi_Transferencias.h"
#include "shell/ConsultasSaldo.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

namespace {

// Month first: 5 March 2024 becomes "03/05/2024". CalcularSaldoConta takes its date as text, while
// the selections carry the QDate itself.
QString dataSql(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

// Filter 01 as an account code; nullopt when empty or not digits.
std::optional<int> contaDoFiltro(const FiltroExecucao& f)
{
    const QString t = f.conta.trimmed();
    bool ok = false;
    const int c = t.toInt(&ok);
    // Both checks are needed: toInt accepts a sign, as in "-5", which somenteDigitos is there to
    // refuse, and only toInt notices a number too large for an int. "00012" passes as 12.
    if (t.isEmpty() || !ok || !somenteDigitos(t))
        return std::nullopt;
    return c;
}

// Pads with zeros to five places, 42 to "00042"; a longer code is printed whole, since the width
// is only a minimum.
QString codigoConta(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
}

// An account missing from the chart still gets its line, with the code asked for and blank name
// and number.
QString linhaDaConta(const std::optional<ContaPlanoTesouraria>& c, int codigo)
{
    return c ? report::linhaConta(codigoConta(c->codigo), c->descricao, c->conta)
             : report::linhaConta(codigoConta(codigo), {}, {});
}

// The account no-movement page: the account and its balance before the period.
void semMovimentacaoConta(ExecucaoRelatorio& x, const QString& titulo, int codigo, Currency saldo,
                          const QString& contaArquivo = {})
{
    // Looked up here so that callers pass only the code; an account missing from the chart prints
    // with blank name and number.
    const auto c = contaDoPlano(x.banco, codigo);
    report::TQr_Emi_ContaBancariaSemMovimentacao pagina(titulo, codigoConta(codigo), c ? c->descricao : QString(),
                                                        c ? c->conta : QString(), saldo);
    x.saida.emitirRelatorio(pagina, titulo, contaArquivo);
}

// Takes one of three roads by filter 01: a valid code prints one account, other text ends with a
// message, and a blank filter opens the account dialog. contaDoFiltro returns nullopt for both
// blank and bad text, so the second test is what tells them apart.
void razaoLiquido(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const QString titulo = kTituloRazao + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo();
    SelecaoExtratoConta s;
    s.inicio = f.inicio;
    s.fim = f.fim;
    if (const auto conta = contaDoFiltro(f)) {
        s.contas = {*conta};
        // Computed before the rows are tested, because the ledger and the no-movement page both
        // show it.
        const Currency anterior = CalcularSaldoConta(*conta, dataSql(f.inicio), QStringLiteral("N"), {});
        auto linhas = cursorExtratoConta(x.banco, s);
        // Asks for the first row before a layout is chosen; the same cursor then goes on to
        // emitir, so the branch does not build it twice.
        if (!linhas->hasRow(0))
            return semMovimentacaoConta(x, titulo, *conta, anterior);
        const auto plano = contaDoPlano(x.banco, *conta);
        const QString linha = linhaDaConta(plano, *conta);
        const bool historico = f.detalhar;
        x.saida.emitir(
            titulo, {}, linhas,
            [=] { return std::make_unique<TQrEmi_ExtratoConta>(titulo, linha, anterior, historico); },
            f.conta.trimmed());
        return;
    }
    // No valid code was found above, so any text left in the filter is not an account code.
    if (!f.conta.trimmed().isEmpty()) {
        ui().warning(kMsgCodigoNumerico, kCaptionSistema);
        return;
    }
    // No account typed: the accounts ticked in the dialog; none ticked ends the run.
    const auto contas = x.dialogos.escolherContas ? x.dialogos.escolherContas() : std::nullopt;
    if (!contas || contas->isEmpty())
        return;
    s.contas = *contas;
    // One cursor covers all the ticked accounts, so a first row shows that at least one of them
    // moved, not which one.
    auto linhas = cursorExtratoConta(x.banco, s);
    TQrEmi_ExtratoConta::Saldos saldos;
    // Filled for each ticked account, including those without movement, because either road below
    // may need the balance.
    for (int c : *contas)
        saldos[c] = CalcularSaldoConta(c, dataSql(f.inicio), QStringLiteral("N"), {});
    // The last argument carries the account code only when several are ticked: accounts 12 and 45
    // pass "00012" and "00045", a single account passes an empty text.
    if (!linhas->hasRow(0)) {
        // Each account ticked gets its own page, with its balance.
        for (int c : *contas)
            semMovimentacaoConta(x, titulo, c, saldos[c], contas->size() > 1 ? codigoConta(c) : QString());
        return;
    }
    const bool historico = f.detalhar;
    x.saida.emitir(titulo, {}, linhas, [titulo, saldos, historico] {
        return std::make_unique<TQrEmi_ExtratoContaGrupo>(titulo, saldos, historico);
    });
}

// Works for one account only: a blank or non-numeric filter 01 returns before the balance or the
// rows are asked for. There is no test for a first row here; emitir receives the cursor as it is.
void razaoOrcamentario(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto conta = contaDoFiltro(f);
    if (!conta)
        return;
    const QString titulo =
        kTituloRazaoOrcamentario + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo();
    const Currency anterior = CalcularSaldoConta(*conta, dataSql(f.inicio), QStringLiteral("N"), {});
    // Filled by position, so the values must follow the member order of SelecaoExtratoConta; a
    // member added in the middle would shift them.
    SelecaoExtratoConta s{{*conta}, f.inicio, f.fim, VisaoRazao::Orcamentario, {}, {}};
    const QString linha = linhaDaConta(contaDoPlano(x.banco, *conta), *conta);
    // A plain int for the factory, which then need not hold the optional.
    const int codigo = *conta;
    x.saida.emitir(
        titulo, {}, cursorExtratoConta(x.banco, s),
        [=] { return std::make_unique<TQrEmi_ExtratoContaOrcamentario>(titulo, linha, codigo, anterior); },
        f.conta.trimmed());
}

void extratoExtra(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto conta = contaDoFiltro(f);
    if (!conta)
        return;
    const QString titulo = kTituloExtratoExtra + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo();
    // The last argument is empty for the Incorporacoes scope and "S" for the others, so the
    // opening balance depends on the scope as the rows do.
    const Currency anterior =
        CalcularSaldoConta(*conta, dataSql(f.inicio), QStringLiteral("S"),
                           f.escopo == EscopoImpressao::Incorporacoes ? QString() : QStringLiteral("S"));
    SelecaoExtratoConta s{{*conta}, f.inicio, f.fim, VisaoRazao::Extra, {}, {}};
    // The condition's text and its bound values belong together: the call returns the first and
    // fills s.parametrosEscopo with the second. It must run before the cursor is built, and the
    // alias c must match the one in the ledger's query.
    s.condicaoEscopo = condicaoEscopo(f.escopo, f.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")),
                                      s.parametrosEscopo);
    auto linhas = cursorExtratoConta(x.banco, s);
    if (!linhas->hasRow(0))
        return semMovimentacaoConta(x, titulo, *conta, anterior);
    const QString linha = linhaDaConta(contaDoPlano(x.banco, *conta), *conta);
    const int codigo = *conta;
    const bool historico = f.detalhar;
    x.saida.emitir(
        titulo, {}, linhas,
        [=] { return std::make_unique<TQrEmi_ExtratoContaExtra>(titulo, linha, codigo, anterior, historico); },
        f.conta.trimmed());
}

// An empty period prints the no-movement page like every other report; the
// page count comes from the one layout ("Página: n/N").
void diarioFinanceiro(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    // The diary takes no account; filter 01 is not read, and only the period, the scope and the
    // work group narrow it.
    const SelecaoDiario s{f.inicio, f.fim, f.escopo, f.grupoTrabalho};
    x.saida.emitir(
        kTituloDiario,
        QStringLiteral("Período :") + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo(),
        consultaDiario(x.banco, s), [] { return std::make_unique<TQrEmi_Diario_Financeiro>(); }, {}, true);
}

// The account type, one digit; Cancel ends the run. No account of the type:
// the no-movement page (there is no account whose balance it could show).
void resumoContas(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto tipo = perguntarAteValido(kPromptTipoConta, {}, tipoContaValido);
    // Empty only on Cancel, since a refused answer is asked again inside perguntarAteValido.
    if (!tipo)
        return;
    const SelecaoResumoContas s{f.inicio, f.fim, *tipo, f.escopo, f.grupoTrabalho};
    x.saida.emitir(kTituloResumoContas, f.linhaPeriodo(QStringLiteral(" à ")), consultaResumoContas(x.banco, s),
                   [] { return std::make_unique<TQrEmi_Resumo_ContaBancarias>(); });
}

// Filter 01 is optional here: blank leaves s.conta as nullopt and asks for no single account,
// while text that is not a code stops the run, so that a typing mistake does not print the wider
// report.
void deAPagar(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoDEAPagar s{f.inicio, f.fim, f.competencia.mmaaaa(), std::nullopt, f.escopo, f.grupoTrabalho};
    // Blank is tested first because contaDoFiltro would answer nullopt for it too, and the user
    // would get the message for a filter left empty on purpose.
    if (!f.conta.trimmed().isEmpty()) {
        s.conta = contaDoFiltro(f);
        if (!s.conta) {
            ui().warning(kMsgCodigoNumerico, kCaptionSistema);
            return;
        }
    }
    x.saida.emitir(
        kTituloDEAPagar,
        QStringLiteral("Período :") + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo(),
        consultaDEAPagar(x.banco, s), [] { return std::make_unique<TQr_Emi_Rel_DE_APagarDoExercicio>(); },
        f.conta.trimmed());
}

// "1", "2" or "3"; Cancel ends the run, anything else asks again.
void transferencias(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto tipo = perguntarAteValido(kPromptTipoTransferencia, QStringLiteral("1"), [](const QString& r) {
        return r == QLatin1String("1") || r == QLatin1String("2") || r == QLatin1String("3");
    });
    if (!tipo)
        return;
    SelecaoTransferencias s;
    s.inicio = f.inicio;
    s.fim = f.fim;
    // The cast relies on the validator above, which lets through only "1", "2" and "3".
    s.tipo = SelecaoTransferencias::Tipo(tipo->toInt());
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    // As in deAPagar, a blank account is allowed and a malformed one ends the run.
    if (!f.conta.trimmed().isEmpty()) {
        s.conta = contaDoFiltro(f);
        if (!s.conta) {
            ui().warning(kMsgCodigoNumerico, kCaptionSistema);
            return;
        }
    }
    const bool historico = f.detalhar;
    x.saida.emitir(tituloTransferencias(s.tipo, f), {}, consultaTransferencias(x.banco, s),
                   [historico] { return std::make_unique<TQrEmi_TransferenciaValores>(historico); });
}

// The two transfer accounts are codes of the chart: digits, bound; a
// cancelled box or a code with anything else ends the run with the message.
void comparativoTransferencias(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    std::optional<int> contas[2];
    const QString prompts[2] = {kPromptContaConcedida, kPromptContaRecebida};
    // The answers keep the order of the prompts: index 0 is the conceding account, index 1 the
    // receiving one. Giving up either box ends the run before any query.
    for (int i = 0; i < 2; ++i) {
        const auto r = ui().input(kCaptionSistema, prompts[i], {});
        if (!r)
            return;
        const QString t = r->trimmed();
        if (t.isEmpty() || !somenteDigitos(t)) {
            ui().warning(kMsgCodigoNumerico, kCaptionSistema);
            return;
        }
        contas[i] = t.toInt();
    }
    // The brace order must follow the members of SelecaoComparativo; swapping the two accounts
    // would still compile, as both are int.
    const SelecaoComparativo s{f.inicio, f.fim, *contas[0], *contas[1]};
    // The title names the receiving account first, the reverse of the questions: recebida 45 and
    // concedida 12 give "RECEBIDAS (00045) E CONCEDIDAS (00012)".
    const QString titulo = QStringLiteral("COMPARATIVO DAS TRANSFERÊNCIAS RECEBIDAS (") + codigoConta(s.recebida) +
                           QStringLiteral(") E CONCEDIDAS (") + codigoConta(s.concedida) + QStringLiteral(")");
    const bool historico = f.detalhar;
    x.saida.emitir(titulo,
                   QStringLiteral("Período: ") + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo(),
                   consultaComparativo(x.banco, s),
                   [historico] { return std::make_unique<TQrEmi_TransferenciaConcedidaRecebida>(historico); });
}

// The body is always printed: a period without movement shows the sixteen
// headings with zero totals.
void resumoDetalhado(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto conta = contaDoFiltro(f);
    if (!conta)
        return;
    const QString titulo =
        kTituloResumoDetalhado + f.dataInicialPeriodo() + QStringLiteral(" à ") + f.dataFinalPeriodo();
    // Needed even without movement, as it enters the body that is printed in any case.
    const Currency inicial = CalcularSaldoConta(*conta, dataSql(f.inicio), QStringLiteral("N"), {});
    const auto secoes = consultaResumoDetalhado(x.banco, {*conta, f.inicio, f.fim});
    const auto plano = contaDoPlano(x.banco, *conta);
    // Has its own form, "Conta: 00012 - " and the description, without the bank account number.
    // Unlike linhaDaConta it is empty when the chart lacks the account.
    const QString linhaConta =
        plano ? QStringLiteral("Conta: ") + codigoConta(plano->codigo) + QStringLiteral(" - ") + plano->descricao
              : QString();
    // The body is worked out from the opening balance and the sections, then turned into rows, so
    // there is no cursor to test as in the ledgers.
    x.saida.emitir(
        titulo, linhaConta, linhasResumoDetalhado(corpoResumoDetalhado(inicial, secoes)),
        [] { return std::make_unique<TQrEmi_Rel_Resumo_Detalhado_Conta>(); }, f.conta.trimmed());
}

} // namespace

// Reads at most one row; nullopt means that the chart has no such code, and the callers here go on
// with blank texts.
std::optional<ContaPlanoTesouraria> contaDoPlano(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCRICAO, CONTA from TBPCONTAS where CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    // Trimmed so that padding in the stored texts does not reach the headings.
    return ContaPlanoTesouraria{q.field(QStringLiteral("CODIGO")).asInt(),
                                q.field(QStringLiteral("DESCRICAO")).asString().trimmed(),
                                q.field(QStringLiteral("CONTA")).asString().trimmed()};
}

// Prints the net ledger with the balance the form already holds in pedido.saldoAnterior, instead
// of calling CalcularSaldoConta. The chart row is read first because both the ledger and the
// no-movement page name the account.
void emitirExtratoCaixa(db::Database& banco, const PedidoExtrato& pedido, SaidaRelatorio& saida)
{
    const auto plano = contaDoPlano(banco, pedido.conta);
    SelecaoExtratoConta s{{pedido.conta}, pedido.inicio, pedido.fim, VisaoRazao::Liquido, {}, {}};
    auto linhas = cursorExtratoConta(banco, s);
    if (!linhas->hasRow(0)) {
        report::TQr_Emi_ContaBancariaSemMovimentacao pagina(pedido.titulo, codigoConta(pedido.conta),
                                                            plano ? plano->descricao : QString(),
                                                            plano ? plano->conta : QString(), pedido.saldoAnterior);
        saida.emitirRelatorio(pagina, pedido.titulo);
        return;
    }
    const QString linha = linhaDaConta(plano, pedido.conta);
    // The request is captured by reference, so the factory may be used only while the caller's
    // pedido lives; linha is copied.
    saida.emitir(
        pedido.titulo, {}, linhas,
        [&pedido, linha] {
            // The last argument is true only when parametro is exactly "1"; razaoLiquido leaves it
            // at its default.
            return std::make_unique<TQrEmi_ExtratoConta>(pedido.titulo, linha, pedido.saldoAnterior,
                                                         pedido.opcaoImpressao1,
                                                         pedido.parametro == QLatin1String("1"));
        },
        codigoConta(pedido.conta));
}

// The branches sit in the unnamed namespace, so other files reach them only through this table; a
// new branch needs its entry here, under the radio button that starts it.
void registrarRelatoriosTesouraria()
{
    auto& r = ramosRelatorios();
    r.insert(QStringLiteral("RadioButton1"), razaoLiquido);
    r.insert(QStringLiteral("RadioButton2"), razaoOrcamentario);
    r.insert(QStringLiteral("RadioButton36"), extratoExtra);
    r.insert(QStringLiteral("RadioButton12"), diarioFinanceiro);
    r.insert(QStringLiteral("RadioButton61"), resumoContas);
    r.insert(QStringLiteral("RadioButton53"), deAPagar);
    r.insert(QStringLiteral("RadioButton13"), resumoDetalhado);
    r.insert(QStringLiteral("RadioButton14"), transferencias);
    r.insert(QStringLiteral("RadioButton54"), comparativoTransferencias);
}

} // namespace tavrin
