/*
 * Prints bank reconciliations: each print run asks for an account, queries its rows into memory,
 * fills a report layout and passes that to the emitir callback. The consulta functions hold the
 * queries and the imprimir functions the dialogue, so rows can be fetched without any user
 * interface. The competência is sliced by position, two month digits and then four year digits, so
 * "032024" is March 2024. Three of the prints rely on saldoEscrita for the book balance. The
 * statement check is different: its rows pass through a table keyed by report and operator, and
 * are removed again after printing.
 */
#include "treasury/conciliacao/ImpressaoConciliacao.h"

#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/CompositeReport.h"
#include "report/PageFrame.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/conciliacao/ConferenciaExtrato.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta_Conciliacao.h"
#include "treasury/conciliacao/TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario.h"
#include "treasury/conciliacao/TQr_Emi_ConciliacaoSaldosBancarios.h"

#include <map>

namespace tavrin {

using report::MemoryRowSource;

namespace {

const QString kSqlContaImpressao = QStringLiteral(R"(
select CODIGO, DESCRICAO, CONTA from TBPCONTAS where CODIGO = :codigo and GRUPO_CONTA = :grupo)");

// The %1 takes an optional filter on one account. Ordering by PCONTAS first keeps the items of an
// account together when several accounts are printed.
const QString kSqlAnexoXV = QStringLiteral(R"(
select c.*, p.DESCRICAO DESCRICAO_CONTA from TBCONCILIACAO c join TBPCONTAS p on p.CODIGO = c.PCONTAS
 where c.MMAA = :mmaa and p.GRUPO_CONTA = :grupo %1
 order by c.PCONTAS, c.DTDOCUMENTO, c.TIPO)");

const QString kSqlItensConta = QStringLiteral(R"(
select c.* from TBCONCILIACAO c where c.MMAA = :mmaa and c.PCONTAS = :conta
 order by c.DTDOCUMENTO, c.TIPO, c.PCONTAS, c.CODIGO)");

// The table is shared between reports and operators, so both keys are needed to read back just the
// rows of this operator's check.
const QString kSqlLinhasConferencia = QStringLiteral(R"(
select * from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador order by SIT, SEQUENCIA)");

std::shared_ptr<MemoryRowSource> linhas(db::Query& q, const QStringList& extras = {})
{
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto r = std::make_shared<MemoryRowSource>(colunas + extras);
    for (const auto& l : q.rows())
        r->addRow(l);
    return r;
}

// The account code typed in an input box: digits (or blank when allowed).
std::optional<int> codigoDigitado(const QString& texto)
{
    const QString t = texto.trimmed();
    // Nine digits is the longest input sure to fit a 32-bit int: 999999999 fits, while a ten-digit
    // number could overflow and make toInt return 0.
    if (!somenteDigitos(t) || t.size() > 9)
        return std::nullopt;
    return t.toInt();
}

} // namespace

const QString kTituloAnexoXV = QStringLiteral("ANEXO XV - CONCILIAÇÃO DE SALDOS BANCÁRIOS");
const QString kPerguntaContaAnexoXV =
    QStringLiteral("Informe o Código Reduzido da Conta ou deixe em BRANCO para imprimir todas as Contas:");
const QString kPerguntaContaReduzida = QStringLiteral("Informe o Código Reduzido da conta: ");
const QString kMsgSemMovimentoAnexoXV =
    QStringLiteral("Não exite movimento para esta conta, ou ela não pertence ao grupo de trabalho!");
const QString kMsgContaSemMovimentacao =
    QStringLiteral("Esta conta está sem movimentação ou não pertence ao grupo de trabalho!");

QString ContaBancariaConciliacao::linha() const
{
    return report::linhaConta(CompletarZeros(codigo, 5), descricao, conta);
}

std::optional<ContaBancariaConciliacao> contaDoGrupo(db::Database& banco, int codigo, int grupoTrabalho)
{
    db::Query q(banco);
    q.setSql(kSqlContaImpressao);
    q.bind({{QStringLiteral("codigo"), codigo}, {QStringLiteral("grupo"), grupoTrabalho}});
    q.open();
    // An unknown code and an account of another group both end here, so callers can't tell the two
    // apart and show one message for both.
    if (q.isEmpty())
        return std::nullopt;
    return ContaBancariaConciliacao{codigo, q.field(QStringLiteral("DESCRICAO")).asString().trimmed(),
                                    q.field(QStringLiteral("CONTA")).asString().trimmed()};
}

// Takes the last day of the month and adds one day, which leaves month lengths and the turn of the
// year to QDate: "022024" gives 29/02/2024 and then 01/03/2024.
QDate dataSaldoEscrita(const QString& competencia)
{
    return ultimoDiaCompetencia(competencia).addDays(1);
}

Currency saldoEscrita(db::Database& banco, int conta, const QString& competencia)
{
    return saldoContaBancaria(banco, conta, dataSaldoEscrita(competencia));
}

std::shared_ptr<MemoryRowSource> consultaAnexoXV(db::Database& banco, const QString& competencia, int grupoTrabalho,
                                                 int conta)
{
    db::Query q(banco);
    q.setSql(kSqlAnexoXV.arg(conta ? QStringLiteral("and c.PCONTAS = :conta") : QString()));
    q.bind({{QStringLiteral("mmaa"), competencia}, {QStringLiteral("grupo"), grupoTrabalho}});
    // The :conta marker is in the SQL text only when an account was given, so it is bound under
    // the same condition.
    if (conta)
        q.bind(QStringLiteral("conta"), conta);
    q.open();
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto r = std::make_shared<MemoryRowSource>(colunas << QStringLiteral("SALDO_ESCRITA"));
    // Balances are kept by account, so an account with twenty items costs one balance query
    // instead of twenty.
    std::map<int, Currency> saldos;
    const int iConta = q.fieldIndex(QStringLiteral("PCONTAS"));
    for (const auto& l : q.rows()) {
        const int c = l[iConta].asInt();
        if (!saldos.count(c))
            saldos[c] = saldoEscrita(banco, c, competencia);
        // Works on a copy, because the query's rows are read through a const reference. The
        // balance goes last to line up with SALDO_ESCRITA, the last column name added above.
        auto linha = l;
        linha.push_back(saldos[c]);
        r->addRow(std::move(linha));
    }
    return r;
}

std::shared_ptr<MemoryRowSource> consultaItensConta(db::Database& banco, const QString& competencia, int conta)
{
    db::Query q(banco);
    q.setSql(kSqlItensConta);
    q.bind({{QStringLiteral("mmaa"), competencia}, {QStringLiteral("conta"), conta}});
    q.open();
    return linhas(q);
}

std::shared_ptr<MemoryRowSource> consultaMovimentosConta(db::Database& banco, const QString& competencia, int conta)
{
    SelecaoExtratoConta s;
    s.contas = {conta};
    // For "032024" the period runs from 01/03/2024 to the last day of March. The view is left at
    // its default, the net ledger.
    s.inicio = QDate(competencia.mid(2, 4).toInt(), competencia.left(2).toInt(), 1);
    s.fim = ultimoDiaCompetencia(competencia);
    return consultaExtratoConta(banco, s);
}

void imprimirAnexoXV(db::Database& banco, const ContextoConciliacao& ctx, const EmitirRelatorio& emitir)
{
    const QString resposta = ui().inputBox(QStringLiteral("Conta Bancária"), kPerguntaContaAnexoXV, QString());
    // Zero stands for all accounts of the group, as consultaAnexoXV understands it; a blank answer
    // leaves it so.
    int conta = 0;
    if (!resposta.trimmed().isEmpty()) {
        const auto c = codigoDigitado(resposta);
        if (!c) {
            ui().warning(kMsgCodigoNumerico, kCaptionSistema);
            return;
        }
        conta = *c;
    }
    auto linhasAnexo = consultaAnexoXV(banco, ctx.competencia, ctx.grupoTrabalho, conta);
    if (linhasAnexo->rowCount() == 0) {
        ui().warning(kMsgSemMovimentoAnexoXV, kCaptionSistema);
        return;
    }
    TQr_Emi_ConciliacaoSaldosBancarios anexo(true);
    anexo.frame.dados.tituloRelatorio = kTituloAnexoXV;
    anexo.setRows(linhasAnexo);
    emitir(report::preparerOf(anexo));
}

namespace {

// The account asked by the by-day and composite prints ("00000" proposed;
// a cancelled box leaves it, which matches no account).
std::optional<ContaBancariaConciliacao> perguntarConta(db::Database& banco, const ContextoConciliacao& ctx)
{
    const QString resposta = ui().inputBox(kCaptionSistema, kPerguntaContaReduzida, QStringLiteral("00000"));
    const auto codigo = codigoDigitado(resposta);
    if (!codigo) {
        ui().warning(kMsgCodigoNumerico, kCaptionSistema);
        return std::nullopt;
    }
    // The lookup applies the work group, so an account of another group stops here before balances
    // or items are read.
    auto conta = contaDoGrupo(banco, *codigo, ctx.grupoTrabalho);
    if (!conta)
        ui().warning(kMsgContaSemMovimentacao, kCaptionSistema);
    return conta;
}

} // namespace

void imprimirConciliacaoDiaria(db::Database& banco, const ContextoConciliacao& ctx, const EmitirRelatorio& emitir)
{
    const auto conta = perguntarConta(banco, ctx);
    if (!conta)
        return;
    TQrEmi_ExtratoConta_Conciliacao rel(conta->linha(), saldoEscrita(banco, conta->codigo, ctx.competencia));
    // The row count isn't checked here: an account without items in the month still gets its
    // report, with the book balance.
    rel.setRows(consultaItensConta(banco, ctx.competencia, conta->codigo));
    emitir(report::preparerOf(rel));
}

void imprimirExtratoContaConciliacao(db::Database& banco, const ContextoConciliacao& ctx, const EmitirRelatorio& emitir)
{
    const QString mes = ctx.competencia.left(2), ano = ctx.competencia.mid(2, 4);
    const QString inicio = QStringLiteral("01/") + mes + u'/' + ano;
    const QString fim = ultimoDiaCompetencia(ctx.competencia).toString(QStringLiteral("dd/MM/yyyy"));
    const auto conta = perguntarConta(banco, ctx);
    if (!conta)
        return;
    auto movimentos = consultaMovimentosConta(banco, ctx.competencia, conta->codigo);
    // Without ledger movements neither part is printed, even if the account has reconciliation
    // items in the month.
    if (movimentos->rowCount() == 0) {
        ui().warning(kMsgContaSemMovimentacao, kCaptionSistema);
        return;
    }
    // The two balances bracket the month: for "032024" this one is taken at 01/03/2024 and
    // saldoEscrita below at 01/04/2024.
    const Currency anterior = saldoContaBancaria(banco, conta->codigo, QDate(ano.toInt(), mes.toInt(), 1));
    TQrEmi_ExtratoConta extrato(QStringLiteral("RAZÃO MENSAL - Período :") + inicio + QStringLiteral(" à ") + fim,
                                conta->linha(), anterior, false, false);
    extrato.setRows(movimentos);
    TQrEmi_ExtratoConta_Conciliacao conciliacao(conta->linha(), saldoEscrita(banco, conta->codigo, ctx.competencia));
    conciliacao.setRows(consultaItensConta(banco, ctx.competencia, conta->codigo));
    report::CompositeReport todos;
    todos.add(extrato);
    todos.add(conciliacao);
    emitir(todos.preparer());
}

void imprimirConferenciaExtrato(db::Database& banco, const ContextoConciliacao& ctx, const EmitirRelatorio& emitir)
{
    const auto resposta = ui().input(kCaptionSistema, kPerguntaContaConferencia, QString());
    // Cancelling and leaving the box blank both end the run without a message.
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    const QString codigo = resposta->trimmed();
    const QString titulo = tituloConferenciaExtrato(ctx.competencia);
    const ResultadoConferenciaExtrato r =
        conferirExtrato(banco, kRelatorioConferenciaExtrato, codigo, ctx.competencia, ctx.operador);
    if (!r.ok) {
        ui().error(kMsgFalhaConferencia + QStringLiteral("\r") + r.erro);
        return;
    }
    // The account is looked up just for the heading. When it isn't found in the group, the heading
    // shows the typed code with blank name and bank account.
    const auto conta = codigoDigitado(codigo) ? contaDoGrupo(banco, codigo.toInt(), ctx.grupoTrabalho)
                                              : std::optional<ContaBancariaConciliacao>();
    const QString linhaConta = conta ? conta->linha() : report::linhaConta(codigo, QString(), QString());
    db::Query q(banco);
    q.setSql(kSqlLinhasConferencia);
    q.bind({{QStringLiteral("relatorio"), kRelatorioConferenciaExtrato}, {QStringLiteral("operador"), ctx.operador}});
    q.open();
    // The rows are copied into memory here, so the report no longer depends on the table when they
    // are deleted.
    auto rows = linhas(q);
    // Deletes the check's rows when the function is left, whether emitir returns or throws. The
    // destructor catches database errors because an exception escaping it would end the program.
    // It holds references, so the database and ctx must outlive this call, which the caller's
    // arguments do.
    struct Apagar {
        db::Database& banco;
        const QString& operador;
        ~Apagar()
        {
            try {
                apagarConferencia(banco, kRelatorioConferenciaExtrato, operador);
            } catch (const std::exception&) {}
        }
    } apagar{banco, ctx.operador};
    TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario rel(titulo, linhaConta);
    rel.setRows(rows);
    emitir(report::preparerOf(rel));
}

} // namespace tavrin
