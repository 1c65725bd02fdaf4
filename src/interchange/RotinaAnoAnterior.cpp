/*
 * Opens the previous exercise's database for the yearly imports and gives them one commitment
 * query, one failure text and the 2018 funding-source table. iniciarImportacaoAnoAnterior runs the
 * opening steps in a fixed order, confirmation, backup, connection, and stops at the first that
 * fails, so an import that gets true may start changing rows. The query and the table are
 * function-local statics, built on first use and shared by reference afterwards.
 */
#include "interchange/RotinaAnoAnterior.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "shell/TdmAnoAnterior.h"

namespace tavrin {

bool conectarAnoAnteriorComAviso(TdmAnoAnterior& dm, const db::Database& atual, const ParametrosAnoAnterior& p)
{
    if (dm.conectar(atual.connection(), p.contexto.anoExercicio.toInt()))
        return true;
    ui().warning(mensagemAnoAnteriorNaoLocalizado(p.anoAnterior()), QStringLiteral("Aviso"));
    return false;
}

const QString& sqlEmpenhosComMovimentos()
{
    // Each movement table is summed by commitment before it is joined. Joining the raw rows would
    // multiply them: 2 annulments and 3 liquidations would give 6 rows, with each annulment
    // counted three times.
    static const QString sql = QStringLiteral(
        "select e.*, coalesce(a.VALOR, 0) VL_ANULADO, coalesce(l.VALOR, 0) VL_LIQ, coalesce(x.VALOR, 0) VL_ESTLIQ, "
        "coalesce(p.PAGO, 0) VL_PAGO, coalesce(p.ESTORNO, 0) VL_EST_PAG from TBEMPENHO e "
        "left join (select EMPENHO, sum(VALOR) VALOR from TBESTORNOEMP group by EMPENHO) a on a.EMPENHO = e.NEMP "
        "left join (select EMPENHO, sum(VALOR) VALOR from TBLIQUIDACAO group by EMPENHO) l on l.EMPENHO = e.NEMP "
        "left join (select EMPENHO, sum(VALOR) VALOR from TBESTORNOLIQ group by EMPENHO) x on x.EMPENHO = e.NEMP "
        "left join (select NEMP, sum(case when TPLANCAMENTO = 1 then VL_EMP else 0 end) PAGO, "
        "sum(case when TPLANCAMENTO = 2 then VL_EMP else 0 end) ESTORNO from TBCAIXA "
        "where RD = 2 and OE = 1 and NEMP is not null group by NEMP) p on p.NEMP = e.NEMP order by e.NEMP");
    return sql;
}

bool iniciarImportacaoAnoAnterior(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p,
                                  const QString& pergunta, const QString& marcaBackup)
{
    if (!ui().questionWarning(kCaptionSistema, pergunta))
        return false;
    // The backup comes before the connection, so a failed backup stops the import with dm
    // untouched.
    if (!marcaBackup.isEmpty() && !backupAntesDaRotina(p.contexto, marcaBackup, p.backup))
        return false;
    return conectarAnoAnteriorComAviso(dm, atual, p);
}

QString textoFalha(const std::exception& e, db::Database* banco)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return db::motivoFalhaBanco(*d, banco);
    return QString::fromUtf8(e.what());
}

const std::vector<ConversaoFonte2018>& conversoesFonte2018()
{
    static const std::vector<ConversaoFonte2018> tabela = {
        {"001", {0}},      {"111", {1}},      {"211", {2}},
        {"410", {3}},      {"190", {4, 13}},  {"290", {12, 41}},
        {"212", {14}},     {"124", {15}},     {"990", {16, 17, 62, 93, 94}},
        {"112", {18}},     {"113", {19}},     {"311", {29}},
        {"125", {50, 53}}, {"220", {51, 54}}, {"940", {52, 55}},
        {"140", {60}},     {"240", {61}},     {"920", {90, 91}},
        {"930", {92}},
    };
    return tabela;
}

std::optional<QString> fonteConvertida2018(int antiga)
{
    // Scans the groups in order: 13 is found in {4, 13} and gives "190", while 5 is in no group
    // and gives nullopt.
    for (const ConversaoFonte2018& c : conversoesFonte2018())
        for (int a : c.antigas)
            if (a == antiga)
                return QString::fromLatin1(c.nova);
    return std::nullopt;
}

} // namespace tavrin
