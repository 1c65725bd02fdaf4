// Step to version 76: one liquidation per parcel of a carried-over
// commitment. Two workstations liquidating one commitment at once must not
// store the same parcel twice; the key makes the database refuse it.
#include "db/Query.h"
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

const QString kSqlRepetidas = QStringLiteral(R"(
select l.CODIGO, l.EMPENHO, l.ANO from TBLIQUIDACAO_RP l
 where exists (select 1 from TBLIQUIDACAO_RP o
                where o.EMPENHO = l.EMPENHO and o.ANO = l.ANO and o.PARCELA = l.PARCELA and o.CODIGO < l.CODIGO)
 order by l.CODIGO)");

bool passo76(db::Database& banco)
{
    Atualizador a(banco);
    // A parcel stored twice before the key keeps its first row; each later
    // copy becomes the commitment's next parcel.
    a.dados([&](db::Transaction& t) {
        db::Query q(banco, &t);
        q.setSql(kSqlRepetidas);
        q.open();
        const auto repetidas = q.rows();
        for (const auto& r : repetidas)
            a.exec(t,
                   QStringLiteral("update TBLIQUIDACAO_RP set PARCELA = (select max(PARCELA) + 1 from TBLIQUIDACAO_RP "
                                  "where EMPENHO = :nemp and ANO = :ano) where CODIGO = :codigo"),
                   {{"nemp", r[1]}, {"ano", r[2]}, {"codigo", r[0]}});
    });
    a.criarRestricao("TBLIQUIDACAO_RP", "UNQ_TBLIQUIDACAO_RP_PARCELA", "UNIQUE (EMPENHO, ANO, PARCELA)");
    a.concluir(76);
    return true;
}

} // namespace

void registrarPassos76(std::map<int, PassoVersao>& p)
{
    p[76] = passo76;
}

} // namespace tavrin::versoes
