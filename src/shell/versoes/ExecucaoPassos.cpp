#include "shell/versoes/ExecucaoPassos.h"

#include "core/Interaction.h"
#include "db/DbError.h"
#include "shell/CadeiaVersao.h"
#include "shell/versoes/Atualizador.h"
#include "shell/Sessao.h"

#include <chrono>
#include <thread>

namespace tavrin {

namespace {

// Session variable of the connection that is upgrading. Other workstations
// see it among the server's monitoring rows while the connection lives (a
// connection that ends takes it with it), without any transaction held open
// during the steps: an old open transaction keeps the rows the steps delete
// alive, and a key rebuilt over them then fails.
// The value is the server's time of the request, so that the first to ask
// holds the upgrade whatever the order the connections were made in.
const QString kSqlMarcar = QStringLiteral(
    "select rdb$set_context('USER_SESSION', 'TAVRIN_ATUALIZACAO', cast(current_timestamp as varchar(30))) "
    "from RDB$DATABASE");
const QString kSqlDesmarcar =
    QStringLiteral("select rdb$set_context('USER_SESSION', 'TAVRIN_ATUALIZACAO', null) from RDB$DATABASE");

// Answers whether this connection is the one that holds the upgrade.
const QString kSqlDono = QStringLiteral(R"(
select first 1 iif(MON$ATTACHMENT_ID = current_connection, 1, 0) from MON$CONTEXT_VARIABLES
 where MON$VARIABLE_NAME = 'TAVRIN_ATUALIZACAO' and MON$ATTACHMENT_ID is not null
 order by MON$VARIABLE_VALUE, MON$ATTACHMENT_ID)");

constexpr int kEsperaMs = 500;

int lerVersao(db::Database& banco)
{
    return banco.value(QStringLiteral("select coalesce(CONTROLEVERSAO, 0) from TBNOTAS")).asInt();
}

} // namespace

QString MensagemFalhaPasso(int alvo, const QString& motivo)
{
    return QStringLiteral("Não foi possível atualizar o banco de dados para a versão %1.").arg(alvo) + u'\r' + motivo;
}

bool ExecutarPassoVersao(db::Database& banco, int alvo)
{
    const auto it = PassosVersao().find(alvo);
    QString motivo;
    if (it == PassosVersao().end()) {
        // This build cannot bring the database up: say so rather than end in silence.
        ui().error(kMsgVersaoSemPasso.arg(lerVersao(banco)).arg(kVersaoAtualSchema), kCaptionSistema);
        return false;
    } else {
        try {
            return it->second(banco);
        } catch (const PassoJaFeito&) {
            return true; // another workstation wrote this version meanwhile
        } catch (const db::DbError& e) {
            // Refused because another workstation was writing the same
            // version: nothing left to do here.
            if (e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict)) {
                if (lerVersao(banco) >= alvo)
                    return true;
            }
            motivo = e.message();
            if (!e.statement().isEmpty())
                motivo += u'\r' + e.statement();
        } catch (const std::exception& e) {
            motivo = QString::fromStdString(e.what());
        }
    }
    ui().error(MensagemFalhaPasso(alvo, motivo));
    return false;
}

TravaAtualizacao::TravaAtualizacao(db::Database& banco) : banco_(banco)
{
    if (lerVersao(banco) >= kVersaoAtualSchema)
        return;
    banco.value(kSqlMarcar);
    tomada_ = true;
    // Another connection asked first: wait until it is done. (Without the
    // right to see other connections only this one is listed.)
    while (banco.value(kSqlDono).asInt() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(kEsperaMs));
}

TravaAtualizacao::~TravaAtualizacao()
{
    if (!tomada_)
        return;
    try {
        banco_.value(kSqlDesmarcar);
    } catch (...) {}
}

} // namespace tavrin
