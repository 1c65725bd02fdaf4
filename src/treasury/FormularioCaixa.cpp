/*
 * Runs the checks, updates and lookups that the treasury forms have in common around a row of
 * TBCAIXA. A form first has its date, value, fonte detail and bank balance judged here; an
 * alteration then goes through one transaction, and its refusal comes back as text or is shown.
 * Statement requests take the opening balance from SaldoConta and count the month's rows.
 * Documents and statements leave through two process-wide handlers that the program sets at run
 * time.
 */
#include "treasury/FormularioCaixa.h"

#include "core/Mensagens.h"
#include "core/CamposGravacao.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"
#include "shell/OfertaCodigos.h"
#include "treasury/RegrasTesouraria.h"

using namespace Qt::StringLiterals;

namespace tavrin {

namespace {

// Counts a row when the account stands on either side of it, CODCONTA or CHAVE. The between
// includes both ends, so :fim has to be the last day of the month and not the first day of the
// next one.
const QString kSqlMovimentosExtrato = QStringLiteral(R"(
select count(*) from TBCAIXA
 where DATAMOV between :inicio and :fim and RD not in (0, 4) and RETENCAO = 'N'
   and (CODCONTA = :conta or CHAVE = :conta))");

} // namespace

const QString kMsgSaldoBloqueado = QStringLiteral(
    "O Saldo da Conta Bancária não pode ficar negativo. Por favor registre as RECEITAS do período.\r(Saldo R$ ");
const QString kMsgSaldoNegativo = QStringLiteral("O Saldo da Conta Bancária está ou ficará negativo.\r(Saldo R$ ");

Currency saldoContaBancaria(db::Database& banco, int conta, const QDate& antesDe, db::Transaction* t)
{
    return SaldoConta(banco, conta, antesDe, false, false, t);
}

// Two tests in a fixed order: the save's own rule may refuse and return false, while the
// comparison with the year's balance only warns and still returns true.
bool conferirSaldoDebito(db::Database& banco, int conta, Currency valor, int exercicio)
{
    // The refusal is the save rule's, so the value is refused here exactly
    // when the save would refuse it; above the balance elsewhere it warns.
    const db::Params campos = {
        {u"RD"_s, 2},           {u"TPLANCAMENTO"_s, 1}, {u"RETENCAO"_s, u"N"_s},
        {u"CODCONTA"_s, conta}, {u"VALOR"_s, valor},    {u"MMAA"_s, u"12"_s + QString::number(exercicio)}};
    // No transaction is passed because this runs before the save. Month 12 agrees with the MMAA
    // built above, "122024" for 2024, so the debit is judged against the whole year.
    const regras::ContextoRegra contexto{banco, nullptr, exercicio, 12, QString()};
    if (const auto f =
            regras::conferirRegraTesouraria(u"caixa.saldo-bloqueado"_s, contexto, regras::LinhaRegra(campos))) {
        ui().error(f->mensagem);
        return false;
    }
    // The balance is taken before the given date, so 1 January of the next year makes 31 December
    // count.
    const Currency saldo = saldoContaBancaria(banco, conta, QDate(exercicio + 1, 1, 1));
    // With a balance of 100,00 and a value of 130,00 the warning shows the resulting -30,00. A
    // value equal to the balance leaves zero and gives no warning.
    if (valor > saldo)
        ui().warning(kMsgSaldoNegativo + (saldo - valor).format() + u')', kCaptionSistema);
    return true;
}

// Builds the SET list from the caller's columns, adds the operator's stamps and updates by code,
// extra account and competência together.
QString alterarLancamentoCaixa(db::Database& banco, const AlteracaoCaixa& a)
{
    QStringList sets;
    db::Params p{{"codigo", a.codigo}, {"chave", a.chave}, {"mmaa", a.competencia}};
    // The column name becomes SQL text while its value is bound. DATAMOV gives "DATAMOV =
    // :c_DATAMOV"; the c_ prefix keeps a column called CHAVE or CODIGO from colliding with the
    // parameters of the WHERE clause.
    for (const auto& [nome, valor] : a.campos) {
        sets << nome.toUpper() + QStringLiteral(" = :c_") + nome.toUpper();
        p.push_back({QStringLiteral("c_") + nome.toUpper(), valor});
    }
    sets << QStringLiteral("NOME_EMITENTE = :nome") << QStringLiteral("OPERADOR = :cpf");
    p.push_back({"nome", a.nome.left(15)});
    p.push_back({"cpf", a.cpf});
    int alteradas = 0;
    banco.atomically([&](db::Transaction& t) {
        alteradas = banco.execute(QStringLiteral("update TBCAIXA set %1 where CODIGO = :codigo and CHAVE = :chave"
                                                 " and MMAA = :mmaa")
                                      .arg(sets.join(QStringLiteral(", "))),
                                  p, &t);
    });
    // No row touched means that code, account and competência did not all match, for instance a
    // row of another month. Database errors are not turned into this text; they leave as
    // exceptions.
    return alteradas > 0 ? QString() : QStringLiteral("Arquivo não localizado para edição.");
}

bool conferirDatasCaixa(const QDate& data, const QString& competencia, const QDate& hoje)
{
    // The order matters for an invalid date: checarDataFutura lets it through, but
    // checarDataCompetencia has already refused it.
    for (const QString& m : {checarDataCompetencia(data, competencia), checarDataFutura(data, hoje)})
        if (!m.isEmpty()) {
            ui().message(kCaptionSistema, m, MsgIcon::Error);
            return false;
        }
    return true;
}

QStringList checarCamposCaixa(Currency valor, const QString& fonte, const QString& detalhe, int exercicio)
{
    QStringList erros;
    if (!valorEmCentavos(valor))
        erros << kMsgValorCasasDecimais;
    if (!fonte.trimmed().isEmpty() && !detalhe.trimmed().isEmpty()) {
        // The fonte is trimmed because the rules compare it exactly with codes such as "410"; the
        // detail is trimmed further down.
        const QString m = checarDetalheFonteCodigo(exercicio, fonte.trimmed(), detalhe);
        if (!m.isEmpty())
            erros << m;
    }
    return erros;
}

bool gravarAlteracaoCaixa(db::Database& banco, const AlteracaoCaixa& a)
{
    const QString recusa = alterarLancamentoCaixa(banco, a);
    if (!recusa.isEmpty())
        ui().message(kCaptionSistema, recusa, MsgIcon::Error);
    return recusa.isEmpty();
}

PedidoExtrato prepararExtrato(db::Database& banco, const QString& codigoDigitado, const QString& competencia)
{
    const QString codigo = codigoDigitado.trimmed();
    // An empty answer is refused as well, since somenteDigitos is false for it.
    if (!somenteDigitos(codigo))
        throw RecusaCaixa(kMsgCodigoNumerico);
    PedidoExtrato e;
    e.conta = codigo.toInt();
    // "022024" gives 01/02/2024 here, and the next line goes one month forward and one day back to
    // 29/02/2024, so month lengths and leap years need no table.
    e.inicio = QDate(competencia.mid(2, 4).toInt(), competencia.left(2).toInt(), 1);
    e.fim = e.inicio.addMonths(1).addDays(-1);
    e.saldoAnterior = saldoContaBancaria(banco, e.conta, e.inicio);
    e.titulo = QStringLiteral("RAZÃO MENSAL - Período :") + e.inicio.toString(u"dd/MM/yyyy") + QStringLiteral(" à ") +
               e.fim.toString(u"dd/MM/yyyy");
    e.linhas = static_cast<int>(
        banco.value(kSqlMovimentosExtrato, {{"inicio", e.inicio}, {"fim", e.fim}, {"conta", e.conta}}).asInteger());
    return e;
}

std::optional<PedidoExtrato> perguntarExtrato(db::Database& banco)
{
    const QString texto =
        ui().inputBox(kCaptionSistema, QStringLiteral("Informe o Código Reduzido da conta: "), QStringLiteral("00000"));
    try {
        return prepararExtrato(banco, texto, ctx().CompetenciaAtual);
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto());
        return std::nullopt;
    }
}

std::function<void(const PedidoImpressao&)>& impressaoCaixa()
{
    // Created on the first call and returned by reference, so assigning to the result replaces the
    // handler for the whole program.
    static std::function<void(const PedidoImpressao&)> f;
    return f;
}

std::function<void(const PedidoExtrato&)>& extratoCaixa()
{
    static std::function<void(const PedidoExtrato&)> f;
    return f;
}

QStringList fontesDaConta(db::Database& banco, int conta, const QString& fonteEmpenho, bool alteracao)
{
    db::Query q(banco);
    if (!estadoParaiba(ctx().TituloEstado)) {
        // The links the save rules hold the row's fonte to.
        q.setSql(QStringLiteral("select CODIGO from TBFONTE where CODIGO in (select TPPAGO from TBTPPAGO where ") +
                 ofertaFontesDaConta().condicaoSql() + QStringLiteral(") and VERSAO = :versao order by CODIGO"));
        // The name vinculo belongs to the placeholder inside condicaoSql() and has to change
        // together with it.
        q.bind({{QStringLiteral("vinculo"), conta}, {QStringLiteral("versao"), ctx().VersaoFonte}});
    } else {
        // In Paraíba the payment keeps the commitment's resource.
        q.setSql(QStringLiteral(R"(
select CODIGO from TBFONTE
 where CODIGO in (select TPPAGO from TBTPPAGO where PCONTAS = :conta and TPPAGO = :fonte%1)
 order by CODIGO)")
                     .arg(alteracao ? QString() : QStringLiteral(" and ATIVA = 'S'")));
        // One fonte is asked for, so the answer holds that code or nothing.
        q.bind({{QStringLiteral("conta"), conta}, {QStringLiteral("fonte"), fonteEmpenho}});
    }
    q.open();
    QStringList fontes;
    // Codes are compared after trimming, so padding cannot make two entries of one fonte; the
    // query's order is kept.
    for (const auto& r : q.rows())
        if (!fontes.contains(r[0].asString().trimmed()))
            fontes << r[0].asString().trimmed();
    return fontes;
}

} // namespace tavrin
