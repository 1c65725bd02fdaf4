// Step to version 94: a work or an asset that a commitment names can no
// longer be deleted, but a year kept before may hold commitments whose work
// or asset was deleted. Their liquidations are booked to the works in
// progress or the assets to be classified until the row is registered
// again; the step changes nothing and says which commitments they are, so
// the user can register them before the journal is rebuilt.
#include "core/Interaction.h"
#include "db/Query.h"
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

// Commitments of a work (element 51, services of works 36/030 and 39/044,
// or marked as tied to one) or of an asset (elements 52 and 61, or marked)
// whose row is not registered.
const QString kSqlSemCadastro = QStringLiteral(R"(
select e.NEMP, e.NUMEROOBRA, e.NUMEROBENS,
       iif((substring(e.NDESP from 5 for 2) = '51' or e.OBRA = 'S'
            or (substring(e.NDESP from 5 for 2) = '36' and e.SUBELEMENTO = '030')
            or (substring(e.NDESP from 5 for 2) = '39' and e.SUBELEMENTO = '044'))
           and not exists (select 1 from TBOBRA o where o.NUMERO = e.NUMEROOBRA), 1, 0) SEM_OBRA,
       iif((substring(e.NDESP from 5 for 2) in ('52', '61') or e.BENS = 'S')
           and not exists (select 1 from TBBENS b where b.CODIGO = e.NUMEROBENS), 1, 0) SEM_BEM
  from TBEMPENHO e
 order by e.NEMP)");

bool passo94(db::Database& banco)
{
    Atualizador a(banco);
    QStringList empenhos;
    a.concluir(94, [&](db::Transaction& t) { empenhos = empenhosSemObraOuBem(banco, &t); });
    if (!empenhos.isEmpty())
        ui().warning(kMsgEmpenhosSemObraOuBem + u'\r' + empenhos.join(u'\r'), kCaptionSistema);
    return true;
}

} // namespace

QStringList empenhosSemObraOuBem(db::Database& banco, db::Transaction* t)
{
    QStringList r;
    db::Query q(banco, t);
    q.setSql(kSqlSemCadastro);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList falta;
        if (q.field("SEM_OBRA").asInt()) {
            const QString obra = q.field("NUMEROOBRA").asString().trimmed();
            falta << (obra.isEmpty() ? QStringLiteral("nenhuma obra informada")
                                     : QStringLiteral("obra ") + obra + QStringLiteral(" não cadastrada"));
        }
        if (q.field("SEM_BEM").asInt()) {
            const db::Value bem = q.field("NUMEROBENS");
            falta << (bem.isNull() ? QStringLiteral("nenhum bem informado")
                                   : QStringLiteral("bem ") + bem.asString() + QStringLiteral(" não cadastrado"));
        }
        if (!falta.isEmpty())
            r << QStringLiteral("Empenho %1: %2").arg(q.field("NEMP").asInt()).arg(falta.join(QStringLiteral(", ")));
    }
    return r;
}

void registrarPassos94(std::map<int, PassoVersao>& p)
{
    p[94] = passo94;
}

} // namespace tavrin::versoes
