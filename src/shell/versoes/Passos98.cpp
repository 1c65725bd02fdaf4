// Step to version 98: a commitment whose expense the journal books against a
// consolidated debt can no longer be saved without a registered one, but a
// year kept before may hold such commitments. The journal cannot book an
// amortisation without its debt, so the rebuild stops at them; the step
// changes nothing and says which commitments they are, so the user can name
// their debts before the journal is rebuilt.
#include "core/Interaction.h"
#include "core/RegistroDoElemento.h"
#include "db/Query.h"
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

const QString kSqlDividas = QStringLiteral(R"(
select e.NEMP, e.NDESP, e.SUBELEMENTO, e.SUBELEMENTO_STN, e.DIVIDACONSOLIDADA,
       iif(exists (select 1 from TBDIVIDACONSOLIDADA d where d.ID_DIVIDA = e.DIVIDACONSOLIDADA), 1, 0) CADASTRADA
  from TBEMPENHO e
 order by e.NEMP)");

bool passo98(db::Database& banco)
{
    Atualizador a(banco);
    QStringList empenhos;
    a.concluir(98, [&](db::Transaction& t) { empenhos = empenhosSemDivida(banco, &t); });
    if (!empenhos.isEmpty())
        ui().warning(kMsgEmpenhosSemDivida + u'\r' + empenhos.join(u'\r'), kCaptionSistema);
    return true;
}

} // namespace

QStringList empenhosSemDivida(db::Database& banco, db::Transaction* t)
{
    QStringList r;
    db::Query q(banco, t);
    q.setSql(kSqlDividas);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString ndesp = q.field("NDESP").asString().trimmed();
        if (q.field("CADASTRADA").asInt() ||
            registroDoElemento(ndesp, q.field("SUBELEMENTO").asString().trimmed(),
                               q.field("SUBELEMENTO_STN").asString().trimmed()) != RegistroElemento::Divida)
            continue;
        const db::Value divida = q.field("DIVIDACONSOLIDADA");
        r << QStringLiteral("Empenho %1 (elemento %2): %3")
                 .arg(q.field("NEMP").asInt())
                 .arg(ndesp.mid(4, 2))
                 .arg(divida.isNull()
                          ? QStringLiteral("nenhuma dívida informada")
                          : QStringLiteral("dívida ") + divida.asString() + QStringLiteral(" não cadastrada"));
    }
    return r;
}

void registrarPassos98(std::map<int, PassoVersao>& p)
{
    p[98] = passo98;
}

} // namespace tavrin::versoes
