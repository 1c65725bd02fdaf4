/*
 * Runs three maintenance jobs on a work group's execution data: giving commitments new consecutive
 * numbers, rebuilding a month's liquidations from its payments, and linking revenues to the
 * accounts that received them. The first two pair an interactive method, which asks and reports,
 * with a worker that does the writing and lets exceptions out; the third does both itself. The
 * workers ask nothing, so the start number, the block's capacity and the backup are dealt with
 * before the renumbering worker is called. Each worker reads what it needs into memory before it
 * changes the rows that reading depends on, all inside one transaction.
 */
#include "execution/RotinasDiversas.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/Empenho.h"

#include <QDate>
#include <map>
#include <vector>

namespace tavrin {

namespace {

// MMAA compared as text, as the screen always did: the year database holds
// one year, so "MMAAAA" texts order by month.
const QString kSqlMaiorAnterior = QStringLiteral(R"(
select max(NEMP) from TBEMPENHO where MMAA < :competencia and NEMP > :base and NEMP < :teto)");
// Holds every appropriation of the year: a commitment being saved holds
// its own, so saves wait for the renumbering and the renumbering for them.
const QString kSqlTravarDotacoes = QStringLiteral(R"(select ANOLOA from TBLOADESPESAS where ANOLOA = :ano with lock)");
// NEMP breaks ties between commitments of the same DATA, so the new sequence is fully determined
// and keeps their former relative order.
const QString kSqlEmpenhosBloco = QStringLiteral(R"(
select NEMP from TBEMPENHO
 where MMAA >= :competencia and NEMP > :base and NEMP < :teto
 order by DATA, NEMP)");
// The filter must stay equal to that of kSqlEmpenhosBloco, since this count decides whether the
// rewritten list will fit in the block.
const QString kSqlQuantosBloco = QStringLiteral(R"(
select count(*) from TBEMPENHO where MMAA >= :competencia and NEMP > :base and NEMP < :teto)");
const QString kSqlTrocarNumero = QStringLiteral(R"(update TBEMPENHO set NEMP = :novo where NEMP = :antigo)");
// DOC holds the number as text, so no key carries a change into it and it has to be rebuilt.
// Commitment 1000012, parcel 2 gives "NE: 1000012-2". Without the coalesce a null PARCELA would
// turn the whole text null; with it the text ends at the dash.
const QString kSqlDocumentosPagamento = QStringLiteral(R"(
update TBCAIXA set DOC = 'NE: ' || NEMP || '-' || coalesce(cast(PARCELA as varchar(10)), '')
 where RD = 2 and NEMP is not null and MMAA >= :competencia and NEMP > :base and NEMP < :teto)");

// The month's liquidations that came from no payroll group and were never
// reversed; what they carried of the invoice goes to their replacement.
const QString kSqlLiquidacoesAjustaveis = QStringLiteral(R"(
select EMPENHO, PARCELA, TIPO_NF, CHAVE_NFE, VALOR_NF from TBLIQUIDACAO
 where MMAA = :competencia and GRUPOFOLHA is null
   and CODIGO not in (select LIQUIDACAO from TBESTORNOLIQ where LIQUIDACAO is not null))");
// The condition repeats that of kSqlLiquidacoesAjustaveis, so the rows deleted are those whose
// invoice data was collected. The "is not null" inside the subquery matters: a single null there
// would make NOT IN match no row at all.
const QString kSqlApagarLiquidacoes = QStringLiteral(R"(
delete from TBLIQUIDACAO
 where MMAA = :competencia and GRUPOFOLHA is null
   and CODIGO not in (select LIQUIDACAO from TBESTORNOLIQ where LIQUIDACAO is not null))");
const QString kSqlMaiorCodigoRotinas = QStringLiteral(R"(select max(CODIGO) from TBLIQUIDACAO)");
// The CODIGO order decides which payment uses up a commitment's balance first when the balance
// doesn't cover them all.
const QString kSqlPagamentosMes = QStringLiteral(R"(
select c.NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP, c.DATANF, c.NUMERONF, c.SERIENF, c.MMAA, e.NDESP, e.ORGAO, e.VALOR
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
 where c.MMAA = :competencia and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.NEMP is not null
 order by c.CODIGO)");
// Net liquidated total of the commitment over all months, not just the competência. Each sum has
// its own coalesce because a commitment with no reversals would otherwise yield null for the whole
// subtraction.
const QString kSqlLiquidadoRotinas = QStringLiteral(R"(
select coalesce((select sum(VALOR) from TBLIQUIDACAO where EMPENHO = :nemp), 0)
     - coalesce((select sum(VALOR) from TBESTORNOLIQ where EMPENHO = :nemp), 0) from RDB$DATABASE)");
const QString kSqlInserirLiquidacao = QStringLiteral(R"(
insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, DATANF, NUMERONF, SERIENF, ORGAO, MMAA,
                          OPERADOR, DATACAD, TIPO_NF, CHAVE_NFE, VALOR_NF)
values (:codigo, :empenho, :parcela, :ano, :data, :valor, :datanf, :numeronf, :serienf, :orgao, :mmaa,
        :operador, :datacad, :tipo_nf, :chave_nfe, :valor_nf))");

// DISTINCT folds the many receipts of one account and revenue into one link, and NOT EXISTS leaves
// out links already there, so a second run adds nothing. The receipts are not limited to the
// active competência.
const QString kSqlLigarReceitas = QStringLiteral(R"(
insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA)
select distinct c.CODCONTA, c.CODRECEITA, :ano, :ug from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.CODCONTA is not null and c.CODRECEITA is not null
   and not exists (select 1 from TBRECEITACONTA r
                    where r.CONTA = c.CODCONTA and r.RECEITA = c.CODRECEITA and r.ANO = :ano and r.UND_GESTORA = :ug))");

// Refuses signs, inner spaces and separators, so "-5" or "1.000" fails, as does an empty text.
bool soDigitosRotinas(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (!ch.isDigit())
            return false;
    return true;
}

} // namespace

// The database is kept by reference and must outlive this object; the context is the object's own,
// so later changes to the caller's don't reach it.
RotinasDiversas::RotinasDiversas(db::Database& banco, ContextoRotinas c) : banco_(banco), c_(std::move(c))
{}

// The query's bounds are exclusive, hence one below the first number and one above the last, which
// makes both ends of the block count.
qint64 RotinasDiversas::maiorNumeroAnterior()
{
    const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(c_.grupoTrabalho);
    return banco_
        .value(kSqlMaiorAnterior,
               {{"competencia", c_.competencia}, {"base", faixa.primeiro - 1}, {"teto", faixa.ultimo + 1}})
        .asInteger();
}

// The checks that need no answer come first, then the question, then the backup, and only then the
// rewrite. An empty start number returns false without a message.
bool RotinasDiversas::renumerar(const QString& inicio)
{
    const QString texto = inicio.trimmed();
    if (texto.isEmpty())
        return false;
    const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(c_.grupoTrabalho);
    // The new numbers stay in the group's block: above its start and the
    // earlier months' numbers.
    const qint64 limite = std::max(maiorNumeroAnterior(), faixa.primeiro - 1);
    // Text that isn't a number or has more than nine digits becomes 0, which can't pass the limit
    // below, so it gets the same message as a number that is too low.
    const qint64 n = soDigitosRotinas(texto) && texto.size() <= 9 ? texto.toLongLong() : 0;
    if (n <= limite) {
        ui().error(kMsgInicioEmpenho + CompletarZeros(limite, 7));
        return false;
    }
    const qint64 quantos =
        banco_
            .value(kSqlQuantosBloco,
                   {{"competencia", c_.competencia}, {"base", faixa.primeiro - 1}, {"teto", faixa.ultimo + 1}})
            .asInteger();
    // The last number used is n + quantos - 1: starting at 1000101, 50 commitments end at 1000150.
    // That number may equal the block's last one but not pass it.
    if (n + quantos - 1 > faixa.ultimo) {
        ui().error(kMsgFaixaEsgotada);
        return false;
    }
    if (!ui().question(kCaptionSistema, kPerguntaRenumeracao))
        return false;
    // Without a completed backup the rewrite doesn't start.
    if (!backupAntesDaRotina(c_, QStringLiteral("RENUM_EMP"), backup))
        return false;
    try {
        RenumerarEmpenhos(n);
    } catch (const std::exception&) {
        ui().error(kMsgErroRenumeracao);
        return false;
    }
    ui().info(kMsgProcedimentoConcluidoSucesso, kCaptionSistema);
    return true;
}

void RotinasDiversas::RenumerarEmpenhos(qint64 inicio)
{
    const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(c_.grupoTrabalho);
    const db::Params bloco{{"competencia", c_.competencia}, {"base", faixa.primeiro - 1}, {"teto", faixa.ultimo + 1}};
    banco_.atomically(
        [&](db::Transaction& t) {
            // The lock comes before the list is read: a commitment saved between the reading and
            // the rewrite would be left out of the new sequence.
            db::Query trava(banco_, &t);
            trava.setSql(kSqlTravarDotacoes);
            trava.bind("ano", c_.ano());
            trava.open();

            db::Query q(banco_, &t);
            q.setSql(kSqlEmpenhosBloco);
            q.bind(bloco);
            q.open();
            // The whole list is loaded before any update, because the updates change the very
            // column the query filters and sorts by.
            std::vector<qint64> antigos;
            for (; !q.eof(); q.next())
                antigos.push_back(q.field(0).asInteger());
            // First pass: out of the way, to "9" + the last seven digits;
            // the liquidations, annulments and payments follow by their keys.
            std::vector<qint64> temporarios;
            // A new number may still belong to a commitment not yet moved, so all leave the block
            // first: 1000012 becomes 91000012. The temporary numbers stay distinct only while the
            // old ones differ in their last seven digits.
            for (qint64 antigo : antigos) {
                const qint64 temp = (QStringLiteral("9") + CompletarZeros(antigo % 10000000, 7)).toLongLong();
                banco_.execute(kSqlTrocarNumero, {{"novo", temp}, {"antigo", antigo}}, &t);
                temporarios.push_back(temp);
            }
            if (entrePassadas)
                entrePassadas();
            // Second pass: the new numbers in the same date order.
            qint64 proximo = inicio;
            // The temporary numbers were stored in the order of the list, so position alone gives
            // the new number. With start 1000010, a list of 1000015 and 1000012 becomes 1000010
            // and 1000011.
            for (qint64 temp : temporarios)
                banco_.execute(kSqlTrocarNumero, {{"novo", proximo++}, {"antigo", temp}}, &t);
            // Has to follow the second pass, or DOC would be built from the temporary numbers.
            banco_.execute(kSqlDocumentosPagamento, bloco, &t);
        },
        db::TransactionOptions::waitAtMost(esperaTravaSegundos));
}

bool RotinasDiversas::ajustar(QStringList& memo)
{
    memo.clear();
    if (!ui().question(kCaptionSistema, kPerguntaAjusteLiquidacao))
        return false;
    bool ok = false;
    try {
        ok = AjustarLiquidacaoPeloPagamento(memo);
    } catch (const std::exception&) {
        ok = false;
    }
    // The error message covers two outcomes: an exception, after which nothing is kept, and
    // refused parcels, where the other rows stay written and the memo names the refused ones.
    if (ok)
        ui().info(kMsgProcedimentoConcluidoSucesso, kCaptionSistema);
    else
        ui().error(kMsgErroProcedimento);
    return ok;
}

// Collects invoice data, deletes the adjustable liquidations, then inserts one per payment as far
// as the commitment's balance allows.
bool RotinasDiversas::AjustarLiquidacaoPeloPagamento(QStringList& memo)
{
    struct NotaFiscal {
        db::Value tipo, chave, valor;
    };
    bool todas = true;
    banco_.atomically([&](db::Transaction& t) {
        std::map<std::pair<qint64, qint64>, NotaFiscal> notas;
        {
            db::Query q(banco_, &t);
            q.setSql(kSqlLiquidacoesAjustaveis);
            q.bind("competencia", c_.competencia);
            q.open();
            for (; !q.eof(); q.next())
                notas[{q.field("EMPENHO").asInteger(), q.field("PARCELA").asInteger()}] = {
                    q.field("TIPO_NF"), q.field("CHAVE_NFE"), q.field("VALOR_NF")};
        }
        // Must come after the invoice data is collected and before any balance is read; the old
        // rows would otherwise still count as liquidated and use up the room for their
        // replacements.
        banco_.execute(kSqlApagarLiquidacoes, {{"competencia", c_.competencia}}, &t);
        // Read after the delete, so codes freed at the top of the table are used again.
        qint64 codigo = banco_.value(kSqlMaiorCodigoRotinas, {}, &t).asInteger();

        db::Query p(banco_, &t);
        p.setSql(kSqlPagamentosMes);
        p.bind("competencia", c_.competencia);
        p.open();
        for (; !p.eof(); p.next()) {
            // The element is the fifth and sixth characters of NDESP: "31901100" gives "11", which
            // is in the list, so that payment is passed over and takes no code.
            if (kElementosSemAjuste.contains(p.field("NDESP").asString().mid(4, 2)))
                continue;
            ++codigo; // every candidate takes a code, stored or not
            const qint64 nemp = p.field("NEMP").asInteger();
            // Read again for each payment in the same transaction, so it includes the rows
            // inserted earlier in this loop.
            const Currency liquidado = banco_.value(kSqlLiquidadoRotinas, {{"nemp", nemp}}, &t).asCurrency();
            const Currency empenhado = p.field("VALOR").asCurrency();
            Currency valor = p.field("VL_EMP").asCurrency();
            // Caps the liquidation at what the commitment has left: with 1000 committed, 700
            // liquidated and a payment of 400, 300 is stored. A further payment then finds 0 left
            // and is skipped, without a memo line and without making the result false.
            if (empenhado < valor + liquidado)
                valor = empenhado - liquidado;
            if (!(valor > Currency()))
                continue;
            const db::Value parcela = p.field("PARCELA");
            // Commitment and parcel together find the invoice data of the deleted liquidation; a
            // payment that had none gets default-constructed values.
            const auto nota = notas.find({nemp, parcela.asInteger()});
            const NotaFiscal nf = nota == notas.end() ? NotaFiscal{} : nota->second;
            try {
                banco_.execute(kSqlInserirLiquidacao,
                               {{"codigo", codigo},
                                {"empenho", nemp},
                                {"parcela", parcela},
                                {"ano", c_.ano()},
                                {"data", p.field("DATAMOV")},
                                {"valor", valor},
                                {"datanf", p.field("DATANF")},
                                {"numeronf", p.field("NUMERONF")},
                                {"serienf", p.field("SERIENF")},
                                {"orgao", p.field("ORGAO")},
                                {"mmaa", p.field("MMAA")},
                                {"operador", c_.cpfOperador},
                                {"datacad", QDate::currentDate()},
                                {"tipo_nf", nf.tipo},
                                {"chave_nfe", nf.chave},
                                {"valor_nf", nf.valor}},
                               &t);
            } catch (const db::DbError& e) {
                // A parcel already liquidated (kept because it was reversed):
                // the statement is undone on its own and the rest goes on.
                if (!e.isUniqueKey())
                    throw;
                memo << QStringLiteral("Parcela: ") + parcela.asString() + QStringLiteral(" do Empenho: ") +
                            QString::number(nemp) + QStringLiteral(" já informada na liquidação");
                // Only the result changes here; the transaction still commits the rows that were
                // accepted.
                todas = false;
            }
        }
    });
    return todas;
}

// A result of 0 is a success, meaning there was no new link to create; only a failure gives -1.
int RotinasDiversas::relacionarReceitaConta()
{
    int n = 0;
    try {
        banco_.atomically([&](db::Transaction& t) {
            n = banco_.execute(kSqlLigarReceitas, {{"ano", c_.anoExercicio}, {"ug", c_.unidadeGestora}}, &t);
        });
    } catch (const std::exception&) {
        // Not "concluded": the links were not written.
        ui().error(kMsgErroProcedimento);
        return -1;
    }
    ui().info(kMsgProcedimentoConcluido, kCaptionSistema);
    return n;
}

} // namespace tavrin
