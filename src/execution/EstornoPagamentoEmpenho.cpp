// Changes to a stored payment of a commitment: the reversal of a paid
// instalment, the delete of a movement and the alteration of its texts.
#include "execution/PagamentoEmpenho.h"
#include "execution/PagamentoEmpenhoComum.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/Liquidacao.h"
#include "treasury/LancamentoCaixa.h"

namespace tavrin {

namespace {

// Counts the reversals of an instalment. In TBCAIXA, RD 2 with OE 1 marks the payment side of a
// movement, and TPLANCAMENTO tells a payment (1) from its reversal (2); RD 1 rows under the same
// CODIGO are its withholdings.
const QString kSqlParcelaEstornada = QStringLiteral(R"(
select count(*) from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 and OE = 1 and TPLANCAMENTO = 2)");
const QString kMsgParcelaJaEstornada = QStringLiteral("Esta parcela já foi estornada.");

} // namespace

// Builds the proposed reversal from the stored payment and writes nothing. It can show a message
// and still return a value, when the amount was only lowered, so callers must go by the result and
// not by the message. estornar calls it again at the save, which repeats these checks on fresh
// data.
std::optional<ParcelaEstorno> GravacaoPagamento::parcelaParaEstorno(int nemp, int parcela)
{
    const auto s = situacao(nemp);
    if (!s) {
        ui().error(kMsgEmpenhoNaoCadastrado, kCaptionAtencao);
        return std::nullopt;
    }
    const db::Params chaveParcela{{"nemp", nemp}, {"parcela", parcela}};
    // Any reversal already stored for the instalment blocks another one, even if it was for less
    // than the payment.
    if (banco_.value(kSqlParcelaEstornada, chaveParcela).asInteger() > 0) {
        ui().error(kMsgParcelaJaEstornada);
        return std::nullopt;
    }
    db::Query q(banco_);
    q.setSql(QStringLiteral("select * from TBCAIXA where NEMP = :nemp and PARCELA = :parcela and RD = 2 and OE = 1 "
                            "and TPLANCAMENTO = 1"));
    q.bind(chaveParcela);
    q.open();
    if (q.isEmpty()) {
        ui().error(QStringLiteral("Esta parcela não foi localidazada no sistema."));
        return std::nullopt;
    }
    auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
    ParcelaEstorno r;
    Pagamento& e = r.estorno;
    e.NEMP = nemp;
    e.PARCELA = parcela;
    e.TPLANCAMENTO = 2;
    e.CODCONTA = int(f("CODCONTA").asInteger());
    e.TPPAGO = f("TPPAGO").asString().trimmed();
    e.DETALHE_FT = f("DETALHE_FT").asString().trimmed();
    e.CHEQUE = f("CHEQUE").asString().trimmed();
    e.DOC_DEBAUT = f("DOC_DEBAUT").asString().trimmed();
    e.FORNECEDOR = f("FORNECEDOR").asString().trimmed();
    e.DOC = QStringLiteral("NE: %1-%2").arg(pgempenho::zeros(nemp, 7), pgempenho::zeros(parcela, 2));
    // A NULL column leaves the member as a new Pagamento has it, so a missing value is not turned
    // into a zero amount.
    for (auto [col, alvo] : {std::pair{"VIBINSS", &e.VIBINSS}, {"VIBIRRF", &e.VIBIRRF}, {"VIBRPPS", &e.VIBRPPS}})
        if (!f(col).isNull())
            *alvo = f(col).asCurrency();
    // Links the reversal to the ID of the payment row it undoes; the withholding rows in estornar
    // are linked to their own originals in the same way.
    e.ESTORNO_ID = int(f("ID").asInteger());
    r.codigoPagamento = int(f("CODIGO").asInteger());
    r.dataPagamento = f("DATAMOV").asDate();
    e.DATAMOV = r.dataPagamento;
    e.VL_EMP = f("VL_EMP").asCurrency();
    const Currency saldo = s->saldoEstorno();
    // The instalment may be worth more than the commitment still allows to be reversed. For a
    // payment of 500 and a balance of 300, the message is shown and the reversal goes on with 300;
    // with a balance of zero or less there is nothing to reverse and the result is empty.
    if (e.VL_EMP > saldo) {
        if (saldo <= Currency()) {
            ui().error(QStringLiteral("O valor do estorno deve ser maior que R$ 0,00"));
            return std::nullopt;
        }
        ui().error(QStringLiteral("Valor do estorno não pode ser maior que a soma das parcelas pagas."),
                   kCaptionAtencao);
        e.VL_EMP = saldo;
    }
    e.VALOR = e.VL_EMP;
    return r;
}

// Reverses the payment together with its withholdings as one movement: the rows are prepared
// first, then written by gravarMovimento with `conferir` as its last check. Returns the code of
// the new movement, or nothing after a refusal, an error or a "no" from the operator.
std::optional<int> GravacaoPagamento::estornar(int nemp, int parcela, const QDate& data, const QString& historico)
{
    auto parcelaEstorno = parcelaParaEstorno(nemp, parcela);
    if (!parcelaEstorno)
        return std::nullopt;
    Pagamento& e = parcelaEstorno->estorno;
    const int codigoPagamento = parcelaEstorno->codigoPagamento;
    const QDate dataPagamento = parcelaEstorno->dataPagamento;
    e.VALOR = e.VL_EMP;
    e.DATAMOV = data;
    // An earlier date does not stop the reversal. For a payment of 10/05/2024 and a typed
    // 08/05/2024, the message is shown and the row is dated 10/05/2024; the confirmation below
    // still lets the operator give up.
    if (data < dataPagamento) {
        ui().error(
            QStringLiteral("A data do estorno deve ser maior ou igual que a data do pagamento.\rData do Pagamento: ") +
            dataPagamento.toString(u"dd/MM/yyyy"));
        e.DATAMOV = dataPagamento;
    }
    e.HISTORICO = historico;
    if (!pgempenho::historicoAceito(banco_, e)) {
        ui().error(
            QStringLiteral("Campo(s) de preenchimento obrigatório vazio, ou informações invalidas para gravaçõa. "
                           "Por favor preencher os campos corretamente para continuar."));
        return std::nullopt;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return std::nullopt;

    // The payment's own reversal is the first row and the withholdings are added after it, so more
    // than one row means that withholdings were reversed too.
    std::vector<pgempenho::LinhaMovimento> linhas{pgempenho::linhaPagamento(e, contaEmpenhosAPagar())};
    db::Query r(banco_);
    // The withholdings are found by the payment's CODIGO, which all rows of one movement share.
    // TPLANCAMENTO 1 keeps to the original entries.
    r.setSql(
        QStringLiteral("select * from TBCAIXA where CODIGO = :codigo and RD = 1 and TPLANCAMENTO = 1 order by OE, ID"));
    r.bind(QStringLiteral("codigo"), codigoPagamento);
    r.open();
    for (r.first(); !r.eof(); r.next()) {
        auto g = [&r](const char* c) { return r.field(QString::fromLatin1(c)); };
        // Starts as a copy of the payment's reversal, which gives it the shared fields such as the
        // date, and is then overwritten with what belongs to the stored withholding, including its
        // account and amounts. The order matters: the sets below replace values that came from the
        // copy.
        pgempenho::LinhaMovimento l = pgempenho::linhaPagamento(e, 0);
        for (const char* c : {"CODCONTA", "CHAVE", "RD", "OE", "DC", "VALOR", "VL_EMP", "TPPAGO", "FORNECEDOR",
                              "PARCELA", "NEMP", "FT_EXERCICIO", "DETALHE_FT"})
            l.set(c, g(c));
        const bool orcamentaria = g("OE").asInteger() == 1;
        // Only rows with OE 1 keep a revenue code; the others get NULL. The same flag chooses the
        // RO or RE prefix of DOC.
        l.set("CODRECEITA", orcamentaria ? g("CODRECEITA") : db::Value());
        l.set("TPLANCAMENTO", 2);
        l.set("ESTORNO_ID", g("ID"));
        l.set("RETENCAO", QStringLiteral("N"));
        l.set("TIPO_LAN_REC", 1);
        l.set("ORIGINALRETIFIC", 1);
        l.set("COMPETENCIA_REF", ctx().CompetenciaAtual);
        // Stored in the row as a literal marker, like #COD# in DOC below; nothing in this method
        // puts a number in its place.
        l.set("COMPLEMENTO", QStringLiteral("#SEQ#"));
        l.set("HISTORICO", QStringLiteral("ESTORNO DE RECEITA DE RETENÇÃO DO EMPENHO: ") + pgempenho::zeros(nemp, 7) +
                               QStringLiteral(" - PARCELA: ") + pgempenho::zeros(parcela, 2) +
                               QStringLiteral(", PELO MOTIVO DE ESTORNO DO PAGAMENTO DO MESMO."));
        l.set(
            "DOC",
            QStringLiteral("%1-#COD#.%2").arg(orcamentaria ? "RO" : "RE", pgempenho::zeros(g("CHAVE").asInteger(), 5)));
        // These came with the copy and describe the payment itself, so they are emptied on a
        // withholding row.
        for (const char* c : {"CHEQUE", "DOC_DEBAUT", "VIBINSS", "VIBIRRF", "VIBRPPS", "NUMERONF", "SERIENF", "DATANF"})
            l.set(c, db::Value());
        linhas.push_back(l);
    }
    // A reversal of the same instalment saved meanwhile elsewhere: read
    // again under the cash lock and the commitment's lock.
    auto conferir = [&](db::Transaction& t) {
        // The lock comes before both reads, otherwise another workstation could still change the
        // answer between the check and the insert.
        travarEmpenho(banco_, nemp, t);
        if (banco_.value(kSqlParcelaEstornada, {{"nemp", nemp}, {"parcela", parcela}}, &t).asInteger() > 0)
            throw RecusaCaixa(kMsgParcelaJaEstornada);
        // Passing `&t` reads the situation within the writing transaction. The amount is the one
        // the operator confirmed, so if the balance has shrunk since then the save is refused and
        // not lowered again.
        const auto agora = situacao(nemp, &t);
        if (!agora || e.VL_EMP > agora->saldoEstorno())
            throw RecusaCaixa(kMsgParcelaMaiorSaldo);
    };
    std::optional<int> codigo;
    try {
        codigo = pgempenho::gravarMovimento(banco_, linhas, conferir);
    } catch (const RecusaCaixa& erro) {
        // The exception carries only its text, so the caption is chosen by comparing it with the
        // balance message. Changing the thrown text alone would change the caption.
        ui().error(erro.texto(), erro.texto() == kMsgParcelaMaiorSaldo ? kCaptionAtencao : kCaptionSistema);
        return std::nullopt;
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return std::nullopt;
    }
    if (linhas.size() > 1)
        ui().info(kMsgRetencoesEstornadas);
    conferirRetencoesGravadas(banco_);
    return codigo;
}

// Deletes the whole movement that the row `id` belongs to, whether payment or reversal. The date
// checks and the question come first, outside any lock; the checks on amounts run inside the
// transaction that deletes. `modoPagamento` turns on the check for an existing reversal.
bool GravacaoPagamento::excluir(int id, bool modoPagamento)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral("select * from TBCAIXA where ID = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    // A row that is gone gets the same message as one in a closed period.
    if (q.isEmpty()) {
        ui().error(kMsgExcluirTce);
        return false;
    }
    auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
    const QDate envio = QDate::fromString(ctx().DataEnvioTCE, u"dd/MM/yyyy");
    // The sending day itself counts as closed, and an unreadable or empty sending date switches
    // the check off.
    if (envio.isValid() && f("DATAMOV").asDate() <= envio) {
        ui().error(kMsgExcluirTce);
        return false;
    }
    // Only movements registered on the session's day can go. It is DATACAD that is compared, as
    // dd/MM/yyyy text, not the date of the movement.
    const QString cadastro = f("DATACAD").asDate().toString(u"dd/MM/yyyy");
    if (cadastro != ctx().DataSessao) {
        ui().error(QStringLiteral(
                       "Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em ") +
                   ctx().DataSessao + QStringLiteral("."));
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecaoPagamento))
        return false;
    // Copied out before the transaction starts. They describe the row as first read, while the
    // sums they are weighed against are read again under the lock.
    const int nemp = int(f("NEMP").asInteger());
    const int codigo = int(f("CODIGO").asInteger());
    const int parcela = int(f("PARCELA").asInteger());
    const Currency g = f("VL_EMP").asCurrency();
    const bool estorno = f("TPLANCAMENTO").asInteger() == 2;
    // Read and deleted under the cash lock: a reversal or payment of the
    // commitment saved meanwhile on another workstation is seen here.
    try {
        executarSerializadoCaixa(banco_, [&](db::Transaction& t) {
            // The code returned is not used, since a delete needs none; the call is made for its
            // effect within the transaction and comes before the commitment's lock.
            proximoCodigoCaixa(banco_, t);
            travarEmpenho(banco_, nemp, t);
            // A reversed instalment keeps its payment; said before the
            // amounts, which a full reversal would otherwise always refuse
            // first.
            if (modoPagamento &&
                banco_.value(kSqlParcelaEstornada, {{"nemp", nemp}, {"parcela", parcela}}, &t).asInteger() > 0)
                throw RecusaCaixa(kMsgExcluirComEstorno);
            // The three sums cover the whole commitment and still include the row to be deleted,
            // so each test below adds or takes off its value `g`.
            const db::Params p{{"nemp", nemp}};
            auto soma = [&](const QString& sql) { return banco_.value(sql, p, &t).asCurrency(); };
            const Currency liquidado = soma(pgempenho::kSqlSoma.arg("VALOR", "TBLIQUIDACAO", "EMPENHO", QString())) -
                                       soma(pgempenho::kSqlSoma.arg("VALOR", "TBESTORNOLIQ", "EMPENHO", QString()));
            const Currency pago = soma(
                pgempenho::kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP", " and RD = 2 and OE = 1 and TPLANCAMENTO = 1"));
            const Currency estornado = soma(
                pgempenho::kSqlSoma.arg("VL_EMP", "TBCAIXA", "NEMP", " and RD = 2 and OE = 1 and TPLANCAMENTO = 2"));
            // Without the reversal its value counts as paid again, and the liquidated must cover
            // that. With 800 paid and 300 reversed, deleting the 300 brings the net paid back to
            // 800: a net liquidated of 800 allows it, 600 does not.
            if (estorno) {
                if (liquidado < pago - estornado + g)
                    throw RecusaCaixa(kMsgExcluirPagoMaiorLiquidado);
            } else if (pago - estornado - g < Currency()) {
                // Without this payment the reversals would exceed what was paid. With 800 paid and
                // 500 reversed, deleting a payment of 300 leaves zero and passes, while deleting
                // one of 500 gives -200 and is refused.
                throw RecusaCaixa(kMsgExcluirPagoNegativo);
            }
            // Goes by CODIGO and not by ID, so the withholding rows leave together with their
            // payment.
            banco_.execute(QStringLiteral("delete from TBCAIXA where CODIGO = :codigo"), {{"codigo", codigo}}, &t);
        });
    } catch (const RecusaCaixa& e) {
        ui().error(e.texto());
        return false;
    }
    ui().info(kMsgPagamentoExcluido);
    return true;
}

// Loads a stored payment or reversal for editing and refuses what may not be altered. alterar
// calls it again at the save, so a rule added here also protects the save.
std::optional<Pagamento> GravacaoPagamento::abrirAlteracao(int id)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral("select * from TBCAIXA where ID = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    const QDate envio = QDate::fromString(ctx().DataEnvioTCE, u"dd/MM/yyyy");
    // Tested before any other column is read; a missing row and a closed period share one message.
    if (q.isEmpty() || (envio.isValid() && q.field(QStringLiteral("DATAMOV")).asDate() <= envio)) {
        ui().warning(kMsgAlteracaoTce, kCaptionSistema);
        return std::nullopt;
    }
    auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
    // Withholding rows are not edited on their own: alterar carries the payment's changes over to
    // them.
    if (f("RD").asInteger() != 2 || f("OE").asInteger() != 1) {
        ui().error(kMsgEdicaoRetencao);
        return std::nullopt;
    }
    Pagamento p;
    p.ID = id;
    p.CODIGO = int(f("CODIGO").asInteger());
    p.NEMP = int(f("NEMP").asInteger());
    p.PARCELA = int(f("PARCELA").asInteger());
    p.CODCONTA = int(f("CODCONTA").asInteger());
    p.TPLANCAMENTO = int(f("TPLANCAMENTO").asInteger());
    // NULL in this column, or in FT_EXERCICIO below, is read as 1.
    p.ORIGINALRETIFIC = f("ORIGINALRETIFIC").isNull() ? 1 : int(f("ORIGINALRETIFIC").asInteger());
    p.FT_EXERCICIO = f("FT_EXERCICIO").isNull() ? 1 : int(f("FT_EXERCICIO").asInteger());
    p.TPPAGO = f("TPPAGO").asString().trimmed();
    p.DETALHE_FT = f("DETALHE_FT").asString().trimmed();
    p.FORNECEDOR = f("FORNECEDOR").asString().trimmed();
    p.CHEQUE = f("CHEQUE").asString().trimmed();
    p.DOC_DEBAUT = f("DOC_DEBAUT").asString().trimmed();
    p.DOC = f("DOC").asString().trimmed();
    p.COMPLEMENTO = f("COMPLEMENTO").asString().trimmed();
    p.HISTORICO = f("HISTORICO").asString();
    p.NUMERONF = f("NUMERONF").asString().trimmed();
    p.SERIENF = f("SERIENF").asString().trimmed();
    p.DATANF = f("DATANF").asDate();
    p.DATAMOV = f("DATAMOV").asDate();
    p.VL_EMP = f("VL_EMP").asCurrency();
    p.VALOR = f("VALOR").asCurrency();
    for (auto [col, alvo] : {std::pair{"VIBINSS", &p.VIBINSS}, {"VIBIRRF", &p.VIBIRRF}, {"VIBRPPS", &p.VIBRPPS}})
        if (!f(col).isNull())
            *alvo = f(col).asCurrency();
    // Left at its default when NULL, as on a row that reverses nothing.
    if (!f("ESTORNO_ID").isNull())
        p.ESTORNO_ID = int(f("ESTORNO_ID").asInteger());
    return p;
}

// `p` brings the edited texts, and `p.ID` decides which row is written. Commitment, account, date
// and CODIGO come from the stored row, so changes to those in `p` have no effect on the table.
bool GravacaoPagamento::alterar(Pagamento& p)
{
    // What the alteration may not change is read back from the stored row.
    auto guardado = abrirAlteracao(p.ID);
    if (!guardado)
        return false;
    const auto s = situacao(guardado->NEMP);
    if (!s) {
        ui().error(kMsgEmpenhoNaoCadastrado, kCaptionAtencao);
        return false;
    }
    // Both checks run before their results are combined, so a failure in the invoice does not keep
    // the history from being checked.
    const bool notaOk = conferirNotaFiscal(p, *s);
    const bool historicoOk = pgempenho::historicoAceito(banco_, p);
    // A cheque or a direct debit document is enough; one of the two may be empty.
    const bool completo = (!p.CHEQUE.trimmed().isEmpty() || !p.DOC_DEBAUT.trimmed().isEmpty()) && historicoOk &&
                          notaOk && !p.DETALHE_FT.isEmpty();
    if (!completo) {
        ui().error(kMsgCamposObrigatorios);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    try {
        // The payment row and its withholding rows change in one transaction, so a failure in the
        // second update also undoes the first. The second one finds its rows by CODIGO with RD 1,
        // gives them the stored account and date again, and takes over the edited ORIGINALRETIFIC.
        banco_.atomically([&](db::Transaction& t) {
            banco_.execute(QStringLiteral(R"(
update TBCAIXA set CHEQUE = :cheque, DOC_DEBAUT = :debito, DOC = :doc, COMPLEMENTO = :complemento,
       HISTORICO = :historico, VIBINSS = :inss, VIBIRRF = :irrf, VIBRPPS = :rpps, DETALHE_FT = :detalhe,
       ORIGINALRETIFIC = :origem, NUMERONF = :nf, SERIENF = :serie, DATANF = :datanf, CHAVE = :chave,
       OPERADOR = :operador, NOME_EMITENTE = :emitente
 where ID = :id)"),
                           {{"cheque", pgempenho::textoOuNulo(p.CHEQUE.trimmed())},
                            {"debito", pgempenho::textoOuNulo(p.DOC_DEBAUT.trimmed())},
                            {"doc", pgempenho::textoOuNulo(p.DOC)},
                            {"complemento", pgempenho::textoOuNulo(p.COMPLEMENTO)},
                            {"historico", p.HISTORICO},
                            {"inss", pgempenho::opcional(p.VIBINSS)},
                            {"irrf", pgempenho::opcional(p.VIBIRRF)},
                            {"rpps", pgempenho::opcional(p.VIBRPPS)},
                            {"detalhe", p.DETALHE_FT},
                            {"origem", p.ORIGINALRETIFIC},
                            {"nf", pgempenho::textoOuNulo(p.NUMERONF)},
                            {"serie", pgempenho::textoOuNulo(p.SERIENF)},
                            {"datanf", p.DATANF.isValid() ? db::Value(p.DATANF) : db::Value()},
                            {"chave", contaEmpenhosAPagar()},
                            {"operador", ctx().CpfOperador},
                            {"emitente", ctx().NomeOperador.left(15)},
                            {"id", p.ID}},
                           &t);
            // The withholding rows of the movement follow the payment.
            banco_.execute(QStringLiteral(R"(
update TBCAIXA set CODCONTA = :conta, DATAMOV = :data, ORIGINALRETIFIC = :origem
 where CODIGO = :codigo and RD = 1)"),
                           {{"conta", guardado->CODCONTA},
                            {"data", guardado->DATAMOV},
                            {"origem", p.ORIGINALRETIFIC},
                            {"codigo", guardado->CODIGO}},
                           &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravacaoPagamento);
        return false;
    }
    // Done only after the save has succeeded, so the caller's object then names the movement that
    // was really written.
    p.CODIGO = guardado->CODIGO;
    conferirRetencoesGravadas(banco_);
    return true;
}

} // namespace tavrin
