/*
 * Reserves a decree number for an entity and removes such a reservation, asking before the
 * removal. A reservation passes the checks on the typed text, then a search among the existing
 * decrees, and only then the insert. Each refusal shows its own message and answers false.
 */
#include "execution/ReservaDecreto.h"

#include "core/Interaction.h"
#include "db/Database.h"

namespace tavrin {

namespace {

const QString kSqlUsado = QStringLiteral("select count(*) from TBDECRETO where NUMERO = :numero");
const QString kSqlInserirReserva =
    QStringLiteral("insert into TBRESERVARDECRETO (NUMERO, ENTIDADE) values (:numero, :entidade)");
const QString kSqlExcluirReserva = QStringLiteral("delete from TBRESERVARDECRETO where NUMERO = :numero");

// An empty text passes, so the caller tests the length as well.
bool soDigitos(const QString& s)
{
    for (const QChar ch : s)
        if (!ch.isDigit())
            return false;
    return true;
}

} // namespace

bool reservarNumeroDecreto(db::Database& banco, const QString& numero, const QString& entidade)
{
    // Both inputs are tested before leaving, so a wrong number and a blank entity are reported in
    // the same attempt.
    bool ok = true;
    if (numero.size() != 4 || !soDigitos(numero)) {
        ui().warning(kMsgNumeroQuatroDigitos, kCaptionSistema);
        ok = false;
    }
    if (entidade.trimmed().isEmpty()) {
        ui().warning(kMsgEntidadeEmBranco, kCaptionSistema);
        ok = false;
    }
    if (!ok)
        return false;
    if (banco.value(kSqlUsado, {{QStringLiteral("numero"), numero}}).asInteger() > 0) {
        ui().warning(QStringLiteral("Já existe decreto com o número ") + numero + QStringLiteral(" !"),
                     kCaptionSistema);
        return false;
    }
    // No query looks for an earlier reservation of the number; it shows up as the insert being
    // refused.
    try {
        // The entity is trimmed before it is cut to 20 characters, so leading blanks do not use up
        // the space.
        banco.execute(kSqlInserirReserva, {{QStringLiteral("numero"), numero},
                                           {QStringLiteral("entidade"), entidade.trimmed().toUpper().left(20)}});
    } catch (const db::DbError&) {
        ui().warning(QStringLiteral("O número do decreto ") + numero +
                         QStringLiteral(" já está cadastrado na tabela de reserva!"),
                     kCaptionSistema);
        return false;
    }
    return true;
}

bool excluirReservaDecreto(db::Database& banco, const QString& numero)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaExclusaoReserva))
        return false;
    // Answers false too when no reservation has this number.
    return banco.execute(kSqlExcluirReserva, {{QStringLiteral("numero"), numero}}) > 0;
}

} // namespace tavrin
