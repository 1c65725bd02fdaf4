// The writes of restos a pagar payments in the treasury: a payment with its
// withholding rows or a reversal with theirs, the alteration and the delete,
// and the check of payments whose withholdings fall short of the gross amount.
#include "treasury/RestosAPagarCaixa.h"
#include "treasury/RestosAPagarCaixaComum.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin {

namespace {

// Stores one payment or reversal as a group of TBCAIXA rows sharing a CODIGO: an RD 2 / OE 2 row
// for the movement itself and an RD 1 row for each withholding. Inserted rows start from
// linhaBase, are adjusted through definir and go through inserirLinhaRP, which applies the cash
// row rules before the insert. Saving and deleting lock the commitment first and run their tests
// under that lock; a failed test throws RecusaCaixa, which ends as a message and a nullopt or
// false. The alteration and the delete find the group again by CODIGO together with NEMP_RP and
// ANO_RP.
const QString kSqlParcelaExiste = QStringLiteral(R"(
select count(*) from TBCAIXA where NEMP_RP = :nemp and ANO_RP = :ano and PARCELA = :parcela and RD = 2 and OE = 2)");
// A reversal carries the parcel number of the payment it reverses, so a TPLANCAMENTO 2 row with
// that number is what marks the parcel as reversed. Both the save of a reversal and the delete of
// a payment rely on this.
const QString kSqlEstornoDaParcela = QStringLiteral(R"(
select count(*) from TBCAIXA
 where RD = 2 and OE = 2 and TPLANCAMENTO = 2 and NEMP_RP = :nemp and ANO_RP = :ano and PARCELA = :parcela)");
// Matches the row's ID and its commitment, parcel and kind together, so an ID that was deleted, or
// that belongs to another parcel, counts as zero.
const QString kSqlParcelaPaga = QStringLiteral(R"(
select count(*) from TBCAIXA
 where ID = :id and RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP = :nemp and ANO_RP = :ano and PARCELA = :parcela)");
// TPLANCAMENTO = 1 keeps to the withholdings as first written and leaves out rows that reverse
// them. The order by OE and ID fixes the sequence in which the reversal numbers its own rows.
const QString kSqlRetencoesDoPagamento = QStringLiteral(R"(
select ID, RD, OE, CHAVE, CODCONTA, VALOR, VL_EMP, TPPAGO, DETALHE_FT, FT_EXERCICIO, CODRECEITA, FORNECEDOR, DOC,
       TIPO_LAN_REC
  from TBCAIXA
 where CODIGO = :codigo and RD = 1 and TPLANCAMENTO = 1 and NEMP_RP = :nemp and ANO_RP = :ano
 order by OE, ID)");

// The values are bound by name and linhaBase supplies an entry for each of them, so a column added
// here needs its entry there too.
const QString kSqlInserirCaixa = QStringLiteral(R"(
insert into TBCAIXA (ID, CODIGO, RD, OE, TPLANCAMENTO, NEMP_RP, ANO_RP, PARCELA, CODCONTA, CHAVE, TPPAGO, DETALHE_FT,
                     FT_EXERCICIO, VL_EMP, VALOR, VL_PG_RPP, VL_PG_RPNP, DC, RETENCAO, CODRECEITA, FORNECEDOR,
                     DATAMOV, DOC, HISTORICO, CHEQUE, DOC_DEBAUT, COMPLEMENTO, NUMERONF, SERIENF, DATANF, VIBINSS,
                     VIBIRRF, VIBRPPS, ESTORNO_ID, TIPO_LAN_REC, ORIGINALRETIFIC, COMPETENCIA_REF, MMAA, OPERADOR,
                     NOME_EMITENTE, DATACAD)
values (:ID, :CODIGO, :RD, :OE, :TPLANCAMENTO, :NEMP_RP, :ANO_RP, :PARCELA, :CODCONTA, :CHAVE, :TPPAGO, :DETALHE_FT,
        :FT_EXERCICIO, :VL_EMP, :VALOR, :VL_PG_RPP, :VL_PG_RPNP, :DC, :RETENCAO, :CODRECEITA, :FORNECEDOR,
        :DATAMOV, :DOC, :HISTORICO, :CHEQUE, :DOC_DEBAUT, :COMPLEMENTO, :NUMERONF, :SERIENF, :DATANF, :VIBINSS,
        :VIBIRRF, :VIBRPPS, :ESTORNO_ID, :TIPO_LAN_REC, :ORIGINALRETIFIC, :COMPETENCIA_REF, :MMAA, :OPERADOR,
        :NOME_EMITENTE, :DATACAD))");

// A row of the payment written with the rules of a cash row.
void inserirLinhaRP(db::Database& banco, db::Transaction& t, const db::Params& linha)
{
    // The rules are checked inside the same transaction, one row at a time, so a withholding is
    // judged after the rows before it were inserted. A failure throws, which abandons the whole
    // movement and not just this row.
    if (const auto falha = regras::conferirLinhaCaixa(banco, &t, linha, ctx().GrupoTrabalho))
        throw RecusaCaixa(falha->mensagem);
    banco.execute(kSqlInserirCaixa, linha, &t);
}

// An absent percentage is stored as null and not as zero, so that rpcaixa::lerOpcional reads it
// back as absent.
db::Value opcional(const std::optional<Currency>& c)
{
    return c ? db::Value(*c) : db::Value();
}

// Template for both kinds of row. Its defaults describe the movement's own row (RD 2, OE 2, DC
// "-", RETENCAO "N"), and the withholding rows override what differs.
db::Params linhaBase(const PagamentoRP& p, int id, int codigo)
{
    // ID has to stay the first entry, because linhaPagamentoRP removes it by position. MMAA is the
    // session's competência, not the month of DATAMOV, and ESTORNO_ID is filled only for a
    // reversal whose paid row is known.
    return {{"ID", id},
            {"CODIGO", codigo},
            {"RD", 2},
            {"OE", 2},
            {"TPLANCAMENTO", p.TPLANCAMENTO},
            {"NEMP_RP", p.NEMP_RP},
            {"ANO_RP", p.ANO_RP},
            {"PARCELA", p.PARCELA},
            {"CODCONTA", p.CODCONTA},
            {"CHAVE", p.CHAVE},
            {"TPPAGO", p.TPPAGO},
            {"DETALHE_FT", p.DETALHE_FT},
            {"FT_EXERCICIO", p.FT_EXERCICIO},
            {"VL_EMP", p.VL_EMP},
            {"VALOR", p.VALOR},
            {"VL_PG_RPP", db::Value()},
            {"VL_PG_RPNP", db::Value()},
            {"DC", QStringLiteral("-")},
            {"RETENCAO", QStringLiteral("N")},
            {"CODRECEITA", db::Value()},
            {"FORNECEDOR", p.FORNECEDOR},
            {"DATAMOV", p.DATAMOV},
            {"DOC", p.DOC},
            {"HISTORICO", p.HISTORICO},
            {"CHEQUE", rpcaixa::textoOuNulo(p.CHEQUE)},
            {"DOC_DEBAUT", rpcaixa::textoOuNulo(p.DOC_DEBAUT)},
            {"COMPLEMENTO", rpcaixa::textoOuNulo(p.COMPLEMENTO)},
            {"NUMERONF", rpcaixa::textoOuNulo(p.NUMERONF)},
            {"SERIENF", rpcaixa::textoOuNulo(p.SERIENF)},
            {"DATANF", rpcaixa::dataOuNula(p.DATANF)},
            {"VIBINSS", opcional(p.VIBINSS)},
            {"VIBIRRF", opcional(p.VIBIRRF)},
            {"VIBRPPS", opcional(p.VIBRPPS)},
            {"ESTORNO_ID", p.TPLANCAMENTO == 2 && p.ESTORNO_ID ? db::Value(p.ESTORNO_ID) : db::Value()},
            {"TIPO_LAN_REC", db::Value()},
            {"ORIGINALRETIFIC", db::Value()},
            {"COMPETENCIA_REF", db::Value()},
            {"MMAA", ctx().CompetenciaAtual},
            {"OPERADOR", ctx().CpfOperador},
            {"NOME_EMITENTE", ctx().NomeOperador.left(15)},
            {"DATACAD", QDate::currentDate()}};
}

void definir(db::Params& l, const char* nome, const db::Value& v)
{
    definirCampoCaixa(l, QString::fromLatin1(nome), v);
}

} // namespace

// Builds the row from the same template as the real insert, so the save rules see the same columns
// before anything is written. CODIGO stays 0 and the processed / not-processed parts are still
// null.
db::Params linhaPagamentoRP(const PagamentoRP& p)
{
    db::Params linha = linhaBase(p, 0, 0);
    linha.erase(linha.begin()); // no ID until the row is written
    return linha;
}

// TPLANCAMENTO 2 selects the reversal path. `retencoes` is used only for a payment; a reversal
// reads the withholdings stored with the paid movement instead. A parcel number already taken is
// refused, not renumbered, and the code returned is the one shared by the movement and its
// withholding rows.
std::optional<int> gravarPagamentoRP(db::Database& banco, PagamentoRP& p, const std::vector<LinhaRetencao>& retencoes,
                                     const std::function<void(int)>& aposLinha)
{
    const bool estorno = p.TPLANCAMENTO == 2;
    int codigo = 0;
    int retencoesEstornadas = 0;
    try {
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            rpcaixa::travarEmpenho(banco, t, p.NEMP_RP, p.ANO_RP);
            codigo = proximoCodigoCaixa(banco, t);
            // Set back to zero inside the body, so that if the body is run again the count covers
            // only the run that completes.
            retencoesEstornadas = 0;
            // The balances of every month, read under the lock.
            const SituacaoRP s = situacaoRP(banco, p.NEMP_RP, p.ANO_RP, {}, ctx().GrupoTrabalho, &t);
            if (!s.encontrado)
                throw RecusaCaixa(kMsgRPNaoCadastradoGrupo);
            // A payment needs a parcel number that neither a payment nor a reversal has used. A
            // reversal needs the opposite: the number must belong to a stored payment and must not
            // have been reversed yet.
            if (!estorno) {
                if (banco.value(kSqlParcelaExiste, {{"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}, {"parcela", p.PARCELA}}, &t)
                        .asInteger() > 0)
                    throw RecusaCaixa(kMsgParcelaJaCadastrada);
                // The liquidated cap. With 1,000.00 liquidated, 100.00 of it cancelled as
                // processed, 600.00 paid and 200.00 reversed, liquidadoAPagar gives 1,000 − 100 −
                // (600 − 200) = 500.00: a payment of 500.00 passes and 500.01 is refused.
                if (s.liquidadoAPagar() < p.VL_EMP)
                    throw RecusaCaixa(kMsgPagamentosMaiorLiquidado);
            } else if (banco
                           .value(kSqlEstornoDaParcela,
                                  {{"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}, {"parcela", p.PARCELA}}, &t)
                           .asInteger() > 0)
                throw RecusaCaixa(kMsgParcelaJaEstornada);
            else if (estorno &&
                     banco.value(kSqlParcelaPaga,
                                 {{"id", p.ESTORNO_ID}, {"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}, {"parcela", p.PARCELA}},
                                 &t)
                             .asInteger() == 0)
                // Deleted by another workstation since it was chosen.
                throw RecusaCaixa(kMsgParcelaNaoLocalizadaRP);
            // The second cap depends on the direction. A payment may take what is left of the
            // amount carried over after cancellations and net payments; a reversal may take only
            // what is paid and not yet reversed, so 900.00 paid with 400.00 reversed leaves
            // 500.00. An amount equal to the balance is accepted.
            if (p.VL_EMP > s.saldoAPagar(estorno))
                throw RecusaCaixa(kMsgParcelaMaiorSaldo);

            // The split is worked out before the movement is inserted, so the new row does not
            // count in its own division. Only the RD 2 row stores it; the withholding rows keep
            // both columns null.
            const DivisaoRP d = dividirPagamentoRP(banco, p.NEMP_RP, p.ANO_RP, p.VL_EMP, estorno, &t);
            db::Params linha = linhaBase(p, int(banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)), codigo);
            definir(linha, "VL_PG_RPP", d.processado);
            definir(linha, "VL_PG_RPNP", d.naoProcessado);
            inserirLinhaRP(banco, t, linha);
            // The movement's row is number 1 and the withholdings continue from 2, which is the
            // numbering `aposLinha` receives.
            int n = 1;
            if (aposLinha)
                aposLinha(n);

            if (!estorno) {
                for (const LinhaRetencao& r : retencoes) {
                    // Lines without an amount or without an account code are treated as unfilled
                    // and produce no row.
                    if (r.valor.isZero() || r.codigo.trimmed().isEmpty())
                        continue;
                    // Starting from the payment gives the withholding its parcel, bank account,
                    // date, creditor and gross amount. VL_EMP therefore repeats the payment's
                    // gross on each withholding row, and a sum of gross amounts has to be limited
                    // to RD 2.
                    db::Params ret = linhaBase(p, int(banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)), codigo);
                    // The type's prefix decides the nature of the receipt: "R.O." gives OE 1 and a
                    // receipt code, anything else gives OE 2 with CODRECEITA left null.
                    const bool orcamentaria = r.tipo.startsWith(QLatin1String("R.O."));
                    const int conta = r.codigo.trimmed().toInt();
                    definir(ret, "RD", 1);
                    definir(ret, "OE", orcamentaria ? 1 : 2);
                    definir(ret, "CHAVE", conta);
                    definir(ret, "VALOR", r.valor);
                    definir(ret, "DC", QStringLiteral("+"));
                    definir(ret, "RETENCAO", QStringLiteral("S"));
                    definir(ret, "TIPO_LAN_REC", 1);
                    definir(ret, "COMPETENCIA_REF", ctx().CompetenciaAtual);
                    // For code 123 and account 45 this gives "RO-000123.00045", or
                    // "RE-000123.00045" for the other type. The widths are minimums, so a longer
                    // number is written whole.
                    definir(ret, "DOC",
                            QString::fromLatin1(orcamentaria ? "RO-" : "RE-") + rpcaixa::zeros(codigo, 6) +
                                QLatin1Char('.') + rpcaixa::zeros(conta, 5));
                    definir(ret, "HISTORICO",
                            r.descricao.trimmed() + QStringLiteral(" - Redito sobre o pagamento do Empenho Nº ") +
                                rpcaixa::zeros(p.NEMP_RP, 7) + QStringLiteral(" ano ") + p.ANO_RP +
                                QStringLiteral(", inscrito em Restos a Pagar."));
                    // These values describe the payment itself. They came along with linhaBase and
                    // are cleared so that the cheque, the invoice and the base percentages stay on
                    // the RD 2 row alone.
                    for (const char* vazio : {"CHEQUE", "DOC_DEBAUT", "COMPLEMENTO", "NUMERONF", "SERIENF", "DATANF",
                                              "VIBINSS", "VIBIRRF", "VIBRPPS"})
                        definir(ret, vazio, db::Value());
                    if (orcamentaria) {
                        // Skips the four characters of "R.O." and the separator after them, then
                        // takes up to ten: "R.O. 1234567890 ABC" yields "1234567890".
                        const QString receita = r.tipo.mid(5, 10).trimmed();
                        definir(ret, "CODRECEITA", receita);
                        // The receipt's TPPAGO comes from the bank account, the receipt code and
                        // the payment's own TPPAGO, and replaces the copied one. It has to be set
                        // before inserirLinhaRP, which checks the finished row.
                        definir(ret, "TPPAGO", vincularRetencaoReceita(banco, t, p.CODCONTA, receita, p.TPPAGO));
                    }
                    inserirLinhaRP(banco, t, ret);
                    if (aposLinha)
                        aposLinha(++n);
                }
            } else {
                // Looks up the withholdings by the paid movement's code, `codigoPagamento`,
                // because `codigo` is already the reversal's new one.
                db::Query q(banco, &t);
                q.setSql(kSqlRetencoesDoPagamento);
                q.bind({{"codigo", p.codigoPagamento}, {"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}});
                q.open();
                // Rows and columns are held in local copies before the loop starts inserting into
                // the same table.
                const auto linhas = q.rows();
                const auto cols = q.columns();
                // Finds a value by column name and answers null for a name the query did not
                // select. A field added to the copy list below must also be added to
                // kSqlRetencoesDoPagamento, or it would be written as null.
                auto col = [&](const std::vector<db::Value>& r, const char* nome) {
                    for (std::size_t i = 0; i < cols.size(); ++i)
                        if (cols[i].name == QLatin1String(nome))
                            return r[i];
                    return db::Value();
                };
                int ordinal = 0;
                for (const auto& r : linhas) {
                    ++ordinal;
                    db::Params ret = linhaBase(p, int(banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)), codigo);
                    const int oe = int(col(r, "OE").asInteger());
                    definir(ret, "RD", 1);
                    definir(ret, "OE", oe);
                    definir(ret, "TPLANCAMENTO", 2);
                    // Taken from the stored withholding and not from `p`, so the reversal mirrors
                    // the amount, account and source that were actually recorded.
                    for (const char* copia : {"CHAVE", "CODCONTA", "VALOR", "VL_EMP", "TPPAGO", "DETALHE_FT",
                                              "FT_EXERCICIO", "FORNECEDOR", "DOC"})
                        definir(ret, copia, col(r, copia));
                    definir(ret, "CODRECEITA", oe == 1 ? col(r, "CODRECEITA") : db::Value());
                    definir(ret, "DC", QStringLiteral("+"));
                    // With "N" here and TPLANCAMENTO 2, the reversing row stays out of the
                    // withheld total that inconsistenciaRetencoesRP adds up.
                    definir(ret, "RETENCAO", QStringLiteral("N"));
                    definir(ret, "TIPO_LAN_REC", 1);
                    definir(ret, "ORIGINALRETIFIC", 1);
                    definir(ret, "COMPETENCIA_REF", ctx().CompetenciaAtual);
                    // Replaces the paid movement's ID set by linhaBase: each reversing row points
                    // to the very withholding row it reverses.
                    definir(ret, "ESTORNO_ID", col(r, "ID"));
                    // The movement's code followed by the row's position: the second withholding
                    // of code 1234 gets "0123402".
                    definir(ret, "COMPLEMENTO", rpcaixa::zeros(codigo, 5) + rpcaixa::zeros(ordinal, 2));
                    definir(ret, "HISTORICO",
                            QStringLiteral("ESTORNO DE RECEITA DE RETENÇÃO DO RESTOS A PAGAR: ") +
                                rpcaixa::zeros(p.NEMP_RP, 7) + QLatin1Char('/') + p.ANO_RP +
                                QStringLiteral(" - PARCELA: ") + rpcaixa::zeros(p.PARCELA, 2) +
                                QStringLiteral(", PELO MOTIVO DE ESTORNO DO PAGAMENTO DO MESMO."));
                    for (const char* vazio : {"CHEQUE", "DOC_DEBAUT", "NUMERONF", "SERIENF", "DATANF", "VIBINSS",
                                              "VIBIRRF", "VIBRPPS", "VL_PG_RPP", "VL_PG_RPNP"})
                        definir(ret, vazio, db::Value());
                    inserirLinhaRP(banco, t, ret);
                    ++retencoesEstornadas;
                    if (aposLinha)
                        aposLinha(++n);
                }
            }
        });
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto(), kCaptionAtencao);
        return std::nullopt;
    } catch (const std::exception& e) {
        // The exception's own text is appended only for a payment, since the concatenation binds
        // tighter than the conditional. A reversal shows its fixed message alone.
        ui().error(estorno ? kMsgErroRetencaoEstorno
                           : kMsgErroGravacaoPagamento + QStringLiteral("\r") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // Shown after the transaction has ended, so the commitment is not kept locked while the
    // operator reads the message.
    if (retencoesEstornadas > 0)
        ui().info(kMsgRetencoesEstornadas);
    return codigo;
}

BasesGefipRP basesGefipRP(db::Database& banco, int id)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select VIBINSS, VIBIRRF, VIBRPPS from TBCAIXA where ID = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    // A row that does not exist gives the same answer as one with three nulls: all the percentages
    // absent.
    if (q.isEmpty())
        return {};
    return {rpcaixa::lerOpcional(q.field(QStringLiteral("VIBINSS"))),
            rpcaixa::lerOpcional(q.field(QStringLiteral("VIBIRRF"))),
            rpcaixa::lerOpcional(q.field(QStringLiteral("VIBRPPS")))};
}

// VL_EMP, VALOR, PARCELA and MMAA are not among the updated columns, so the amounts behind the
// commitment's balances do not change and no cap is tested again.
bool alterarPagamentoRP(db::Database& banco, int codigo, const PagamentoRP& p)
{
    try {
        banco.atomically([&](db::Transaction& t) {
            // RD 2 and OE 2 limit this update to the payment's own row, keeping its invoice,
            // cheque and percentages off the withholdings. OPERADOR and NOME_EMITENTE become those
            // of whoever alters it.
            banco.execute(QStringLiteral(R"(
update TBCAIXA set CODCONTA = :CODCONTA, COMPLEMENTO = :COMPLEMENTO, DOC = :DOC, HISTORICO = :HISTORICO, DATAMOV = :DATAMOV,
       NUMERONF = :NUMERONF, SERIENF = :SERIENF, DATANF = :DATANF, DETALHE_FT = :DETALHE_FT, VIBINSS = :VIBINSS,
       VIBIRRF = :VIBIRRF, VIBRPPS = :VIBRPPS, CHEQUE = :CHEQUE, DOC_DEBAUT = :DOC_DEBAUT, OPERADOR = :OPERADOR,
       NOME_EMITENTE = :NOME_EMITENTE
 where CODIGO = :CODIGO and RD = 2 and OE = 2 and NEMP_RP = :NEMP_RP and ANO_RP = :ANO_RP)"),
                          {{"CODCONTA", p.CODCONTA},
                           {"COMPLEMENTO", rpcaixa::textoOuNulo(p.COMPLEMENTO)},
                           {"DOC", p.DOC},
                           {"HISTORICO", p.HISTORICO},
                           {"DATAMOV", p.DATAMOV},
                           {"NUMERONF", rpcaixa::textoOuNulo(p.NUMERONF)},
                           {"SERIENF", rpcaixa::textoOuNulo(p.SERIENF)},
                           {"DATANF", rpcaixa::dataOuNula(p.DATANF)},
                           {"DETALHE_FT", p.DETALHE_FT},
                           {"VIBINSS", opcional(p.VIBINSS)},
                           {"VIBIRRF", opcional(p.VIBIRRF)},
                           {"VIBRPPS", opcional(p.VIBRPPS)},
                           {"CHEQUE", rpcaixa::textoOuNulo(p.CHEQUE)},
                           {"DOC_DEBAUT", rpcaixa::textoOuNulo(p.DOC_DEBAUT)},
                           {"OPERADOR", ctx().CpfOperador},
                           {"NOME_EMITENTE", ctx().NomeOperador.left(15)},
                           {"CODIGO", codigo},
                           {"NEMP_RP", p.NEMP_RP},
                           {"ANO_RP", p.ANO_RP}},
                          &t);
            // The withholding rows follow the payment's account and date.
            banco.execute(QStringLiteral("update TBCAIXA set CODCONTA = :conta, DATAMOV = :data where CODIGO = "
                                         ":codigo and RD = 1 and NEMP_RP = :nemp and ANO_RP = :ano"),
                          {{"conta", p.CODCONTA},
                           {"data", p.DATAMOV},
                           {"codigo", codigo},
                           {"nemp", p.NEMP_RP},
                           {"ano", p.ANO_RP}},
                          &t);
        });
        return true;
    } catch (const db::DbError& e) {
        ui().error(kMsgErroGravacaoPagamento + QStringLiteral("\r") + QString::fromUtf8(e.what()));
        return false;
    }
}

// The day rule and the question come before the transaction, so nothing is locked while the
// operator decides. False covers a movement not found, a refusal, a "no" and a database error; the
// first and the "no" give no message of their own.
bool excluirPagamentoRP(db::Database& banco, int codigo, int nemp, const QString& ano, bool modoPagamento,
                        const QString& dataSessao)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select PARCELA, DATACAD from TBCAIXA where CODIGO = :codigo and RD = 2 and OE = 2 and "
                            "NEMP_RP = :nemp and ANO_RP = :ano"));
    q.bind({{"codigo", codigo}, {"nemp", nemp}, {"ano", ano}});
    q.open();
    if (q.isEmpty())
        return false;
    const int parcela = int(q.field(QStringLiteral("PARCELA")).asInteger());
    // The day rule looks at DATACAD, the day the row was entered, and not at the payment date. A
    // non-empty text is the refusal itself.
    const QString recusa = checarExclusaoData(q.field(QStringLiteral("DATACAD")).asDate(), dataSessao);
    if (!recusa.isEmpty()) {
        ui().error(recusa);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecaoPagamento))
        return false;
    try {
        // The delete names no RD, so the movement's row and its withholding rows, which share the
        // code and the commitment, go together. Once a reversal is deleted, its parcel no longer
        // counts as reversed.
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            rpcaixa::travarEmpenho(banco, t, nemp, ano);
            // Tested under the lock because the payment may have been reversed while the question
            // was open. It is skipped for a reversal, whose own row has this parcel and
            // TPLANCAMENTO 2 and would otherwise block its own delete.
            if (modoPagamento &&
                banco.value(kSqlEstornoDaParcela, {{"nemp", nemp}, {"ano", ano}, {"parcela", parcela}}, &t)
                        .asInteger() > 0)
                throw RecusaCaixa(kMsgExcluirComEstorno);
            // Only this movement's rows: another row under the same code
            // (of another commitment) stays.
            banco.execute(QStringLiteral("delete from TBCAIXA where CODIGO = :codigo and NEMP_RP = :nemp and ANO_RP = "
                                         ":ano"),
                          {{"codigo", codigo}, {"nemp", nemp}, {"ano", ano}}, &t);
        });
        return true;
    } catch (const RecusaCaixa& r) {
        ui().showMessage(r.texto());
    } catch (const db::DbError& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    return false;
}

// Compares net plus withheld with the gross of each payment. A gross of 1,000.00 with 900.00 net
// and 80.00 withheld reaches 980.00 and is listed; with 100.00 withheld it balances and is left
// out.
QString inconsistenciaRetencoesRP(db::Database& banco)
{
    db::Query q(banco);
    // The withheld total is a subselect and not a join: joining two withholding rows would repeat
    // the payment and turn a gross of 1,000.00 into 2,000.00. The RD = 2 condition also keeps out
    // the gross amounts repeated on the withholding rows.
    q.setSql(QStringLiteral(R"(
select c.CODIGO, c.NEMP_RP, c.ANO_RP, c.DATAMOV, sum(c.VALOR) LIQUIDO, sum(c.VL_EMP) BRUTO,
       (select sum(r.VALOR) from TBCAIXA r
         where r.CODIGO = c.CODIGO and r.NEMP_RP = c.NEMP_RP and r.ANO_RP = c.ANO_RP and r.RD = 1
           and r.TPLANCAMENTO = 1 and r.RETENCAO = 'S') RETIDO
  from TBCAIXA c
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is not null
 group by c.CODIGO, c.NEMP_RP, c.ANO_RP, c.DATAMOV
 order by c.CODIGO)"));
    q.open();
    QString linhas;
    for (q.first(); !q.eof(); q.next()) {
        const Currency total =
            q.field(QStringLiteral("LIQUIDO")).asCurrency() + q.field(QStringLiteral("RETIDO")).asCurrency();
        // Only a shortfall is reported; a total equal to or above the gross is skipped.
        if (!(total < q.field(QStringLiteral("BRUTO")).asCurrency()))
            continue;
        // Each payment becomes one line ending in "\r", for example "Controle de Pgto: 000123  Nº
        // RP e ano: 0000045-2020" followed by its date, so the closing text can be appended
        // directly.
        linhas += QStringLiteral("Controle de Pgto: ") +
                  rpcaixa::zeros(q.field(QStringLiteral("CODIGO")).asInteger(), 6) + QStringLiteral("  Nº RP e ano: ") +
                  rpcaixa::zeros(q.field(QStringLiteral("NEMP_RP")).asInteger(), 7) + QLatin1Char('-') +
                  q.field(QStringLiteral("ANO_RP")).asString().trimmed() + QStringLiteral("  Data Pgto: ") +
                  q.field(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy") + QStringLiteral("\r");
    }
    return linhas.isEmpty() ? QString() : kMsgInconsistenciaRP + linhas + kMsgInconsistenciaRPFim;
}

} // namespace tavrin
