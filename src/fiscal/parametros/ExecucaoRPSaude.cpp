/*
 * Computes, per exercise, the paid, payable, cancelled and, after 2018, inscribed amounts of the
 * health restos a pagar, and stores them in TBEXECUCAO_RP_ASPS. Small builders produce the sum
 * queries, calcularExecucaoRP combines their results into one row, and the import or the refresh
 * writes the rows. Both first compute the whole list and only then open the write transaction. The
 * import takes its exercises from the restos and may add rows, while the refresh takes them from
 * the target table and only updates.
 */
#include "fiscal/parametros/ExecucaoRPSaude.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "fiscal/parametros/MensagensParametros.h"

namespace tavrin {

namespace {

// The restos a pagar of health of one exercise: R(Y).
const QString kRestosSaude = QStringLiteral("r.ANO = :ano and r.FUNCAO = '10' and r.FONTE = '211'");

// Up to 2018 only the restos with a non-processed balance count: B(Y).
const QString kRestosNaoProcessados =
    QStringLiteral(" and (coalesce(r.VALOR_EMP_EXERC_ANT, 0) - coalesce(r.VALOR_CANC_EXERC_ANT, 0)) "
                   "- coalesce(r.VALOR_LIQ_EXERC_ANT, 0) > 0");

// Both arguments are pasted into the SQL, so pass fixed text only. They must use the alias r, and
// the condition must bind :ano. The outer coalesce turns a sum over no rows into 0.
QString somaRestos(const QString& expressao, const QString& condicao)
{
    return QStringLiteral("select coalesce(sum(%1), 0) from TBRESTOSAPG r where %2").arg(expressao, condicao);
}

// The year's payments of the restos R(Y) in a payment column, entries (1) or reversals (2).
QString somaPagamentos(const QString& coluna)
{
    // The exists test counts a payment once even if several restos rows match it, which a join
    // would not.
    return QStringLiteral(
               "select coalesce(sum(c.%1), 0) from TBCAIXA c where c.TPLANCAMENTO = :lancamento and c.ANO_RP = :ano "
               "and exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP and %2)")
        .arg(coluna, kRestosSaude);
}

// The cancellations of the year of the restos R(Y): K(Y), or KN(Y) when only the non-liquidated.
QString somaCancelamentos(bool soNaoLiquidados)
{
    // The LIQUIDADO filter is appended right after :ano, hence its leading space; without the
    // filter the gap is filled with an empty text.
    return QStringLiteral("select coalesce(sum(x.VALOR), 0) from TBCANCEL_RESTOS x where x.ANO = :ano%1 "
                          "and exists (select 1 from TBRESTOSAPG r where r.NEMP = x.NEMP and r.ANO = x.ANO and %2)")
        .arg(soNaoLiquidados ? QStringLiteral(" and x.LIQUIDADO = 'N'") : QString(), kRestosSaude);
}

const QString kSqlAnosRestos = QStringLiteral(R"(select distinct ANO from TBRESTOSAPG order by ANO desc)");
const QString kSqlExercicios = QStringLiteral(R"(select EXERCICIO from TBEXECUCAO_RP_ASPS order by EXERCICIO desc)");

// Used for exercises after 2018, where the inscribed amount is computed. kSqlAtualizar leaves that
// column out, so an amount typed by the user survives.
const QString kSqlAtualizarComInscrito = QStringLiteral(R"(
update TBEXECUCAO_RP_ASPS set VL_RP_INSCRITO = :inscrito, VL_RP_PAGO = :pago, VL_RP_A_PAGAR = :apagar,
       VL_RP_CANC = :canc
 where EXERCICIO = :exercicio)");
const QString kSqlAtualizar = QStringLiteral(R"(
update TBEXECUCAO_RP_ASPS set VL_RP_PAGO = :pago, VL_RP_A_PAGAR = :apagar, VL_RP_CANC = :canc
 where EXERCICIO = :exercicio)");
const QString kSqlInserir = QStringLiteral(R"(
insert into TBEXECUCAO_RP_ASPS (EXERCICIO, VL_MIN_APLIC, VL_APLIC, VL_RP_INSCRITO, VL_RP_INSC_SEM_DISP, VL_RP_PAGO,
                                VL_RP_A_PAGAR, VL_RP_CANC)
values (:exercicio, 0, 0, :inscrito, 0, :pago, :apagar, :canc))");

std::vector<QString> textos(db::Database& banco, const QString& sql)
{
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    std::vector<QString> r;
    // Trimmed so that padding spaces do not get into the year comparison or the bound parameters.
    for (; !q.eof(); q.next())
        r.push_back(q.field(0).asString().trimmed());
    return r;
}

// Runs before the write transaction, so the slow sums hold no write locks. Progress for three
// exercises is (1, 3), (2, 3), (3, 3).
std::vector<ExecucaoRPExercicio> calcularTodos(db::Database& banco, const std::vector<QString>& anos,
                                               const ProgressoExecucaoRP& progresso)
{
    std::vector<ExecucaoRPExercicio> linhas;
    for (const QString& ano : anos) {
        linhas.push_back(calcularExecucaoRP(banco, ano));
        if (progresso)
            progresso(int(linhas.size()), int(anos.size()));
    }
    return linhas;
}

// One list serves the three write statements, although kSqlAtualizar has no :inscrito.
db::Params parametrosLinha(const ExecucaoRPExercicio& l)
{
    return {{"exercicio", l.EXERCICIO},
            {"inscrito", l.VL_RP_INSCRITO},
            {"pago", l.VL_RP_PAGO},
            {"apagar", l.VL_RP_A_PAGAR},
            {"canc", l.VL_RP_CANC}};
}

// The second question is asked only after a yes to the first.
bool perguntar(const QString& primeira, const QString& segunda)
{
    return ui().question(kCaptionSistema, primeira) && ui().question(kCaptionSistema, segunda);
}

// Only database errors become a message and false; other exceptions go on to the caller. The count
// that the work returns is not used.
bool executar(const std::function<int()>& trabalho)
{
    try {
        trabalho();
    } catch (const db::DbError& e) {
        ui().error(QString::fromUtf8(e.what()));
        return false;
    }
    ui().info(kMsgImportacaoRPConcluida);
    return true;
}

} // namespace

ExecucaoRPExercicio calcularExecucaoRP(db::Database& banco, const QString& exercicio)
{
    ExecucaoRPExercicio l;
    l.EXERCICIO = exercicio;
    // A text comparison of the year, as stored.
    l.calculaInscrito = exercicio > QStringLiteral("2018");
    // :lancamento is bound only when a non-zero type is passed, because only the payment queries
    // contain it.
    auto soma = [&](const QString& sql, int lancamento = 0) {
        db::Params p{{"ano", exercicio}};
        if (lancamento)
            p.push_back({QStringLiteral("lancamento"), lancamento});
        return banco.value(sql, p).asCurrency();
    };
    // The year picks the payment column: "2019" sums VL_EMP, "2018" sums VL_PG_RPNP. The same flag
    // decides the cancellation filter and the restos condition below.
    const QString coluna = l.calculaInscrito ? QStringLiteral("VL_EMP") : QStringLiteral("VL_PG_RPNP");
    // The year's net payments, entries less reversals, as VL_RP_PAGO counts them.
    const Currency pagosAno = soma(somaPagamentos(coluna), 1) - soma(somaPagamentos(coluna), 2);
    const Currency cancelados = soma(somaCancelamentos(!l.calculaInscrito));
    const QString restos = l.calculaInscrito ? kRestosSaude : kRestosSaude + kRestosNaoProcessados;
    l.VL_RP_PAGO = pagosAno + soma(somaRestos(QStringLiteral("coalesce(r.VALOR_PG_ANT, 0)"), restos));
    // The part of VALOR_CANC_ANT already counted in VALOR_CANC_EXERC_ANT is taken out before the
    // year's cancellations are added. With 100, 30 and 20 in the year, the result is 70 + 20 = 90.
    l.VL_RP_CANC = soma(somaRestos(
                       QStringLiteral("coalesce(r.VALOR_CANC_ANT, 0) - coalesce(r.VALOR_CANC_EXERC_ANT, 0)"), restos)) +
                   cancelados;
    if (l.calculaInscrito) {
        // A commitment of 1000 with 100 cancelled and 600 paid in the earlier exercise is
        // inscribed at 300.
        l.VL_RP_INSCRITO = soma(somaRestos(QStringLiteral("(coalesce(r.VALOR_EMP_EXERC_ANT, 0) - "
                                                          "coalesce(r.VALOR_CANC_EXERC_ANT, 0)) - "
                                                          "coalesce(r.VALOR_PG_EXERC_ANT, 0)"),
                                           kRestosSaude));
        // The opening balance loses the year's movements: 1000 less 100 cancelled and 600 paid
        // leaves 300, and 50 cancelled and 200 paid in the year leave 50 to pay.
        l.VL_RP_A_PAGAR = soma(somaRestos(QStringLiteral("(coalesce(r.VALOR_EMP, 0) - coalesce(r.VALOR_CANC_ANT, 0)) - "
                                                         "coalesce(r.VALOR_PG_ANT, 0)"),
                                          kRestosSaude)) -
                          cancelados - pagosAno;
    } else {
        // The balance term takes the health restos of any resource.
        l.VL_RP_A_PAGAR = soma(somaRestos(QStringLiteral("(coalesce(r.VALOR_EMP, 0) - coalesce(r.VALOR_CANC_ANT, 0)) - "
                                                         "coalesce(r.VALOR_LIQ_ANT, 0)"),
                                          QStringLiteral("r.ANO = :ano and r.FUNCAO = '10'"))) -
                          cancelados - pagosAno;
    }
    return l;
}

int importarExecucaoRP(db::Database& banco, const ProgressoExecucaoRP& progresso)
{
    const std::vector<ExecucaoRPExercicio> linhas = calcularTodos(banco, textos(banco, kSqlAnosRestos), progresso);
    banco.atomically([&](db::Transaction& t) {
        for (const ExecucaoRPExercicio& l : linhas) {
            const db::Params p = parametrosLinha(l);
            // An update that touches no row means the exercise is new, so it is inserted. For
            // "2018" an existing row keeps its inscribed amount, while a new one starts with the
            // zero that calcularExecucaoRP left in the field.
            if (banco.execute(l.calculaInscrito ? kSqlAtualizarComInscrito : kSqlAtualizar, p, &t) == 0)
                banco.execute(kSqlInserir, p, &t);
        }
    });
    return int(linhas.size());
}

int atualizarPagosCanceladosRP(db::Database& banco, const ProgressoExecucaoRP& progresso)
{
    // The exercises come from the table itself, so no insert is needed. One whose restos no longer
    // exist gets 0 in the three columns, since each sum depends on a matching resto.
    const std::vector<ExecucaoRPExercicio> linhas = calcularTodos(banco, textos(banco, kSqlExercicios), progresso);
    banco.atomically([&](db::Transaction& t) {
        for (const ExecucaoRPExercicio& l : linhas)
            banco.execute(kSqlAtualizar, parametrosLinha(l), &t);
    });
    return int(linhas.size());
}

bool executarImportacaoRP(db::Database& banco, const ProgressoExecucaoRP& progresso)
{
    // A no to either question returns false before anything is computed.
    if (!perguntar(kMsgSubstituirInformacoesRP, kMsgIniciarImportacaoRP))
        return false;
    return executar([&] { return importarExecucaoRP(banco, progresso); });
}

bool executarAtualizacaoRP(db::Database& banco, const ProgressoExecucaoRP& progresso)
{
    if (!perguntar(kMsgAtualizarPagosCancelados, kMsgIniciarAtualizacaoRP))
        return false;
    return executar([&] { return atualizarPagosCanceladosRP(banco, progresso); });
}

} // namespace tavrin
