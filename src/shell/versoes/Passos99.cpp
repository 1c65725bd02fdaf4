// Step to version 99: from 2021 on the journal opens the processed restos a
// pagar from the restos register (their inscription's pair of month 00), and
// a restos a pagar account is no extra-budget balance the next exercise
// carries. A year kept before may hold an opening row of a restos a pagar
// account (EXTRAORC 4 or 5) against the net equity, which the import of the
// extra-budget balances (or the generator of test years) wrote and which
// books the suppliers' liability a second time. Such rows go, in the years
// from 2021 whose register holds processed restos (the liability has its
// source there), and only they: an opening row of another account, one of a
// restos account against anything but the net equity (PCASP group 23), any
// other cash row and every year before 2021 stay. The journal keeps the
// doubled lines until it is written again, which the notice asks for.
#include "core/Currency.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

// The first exercise whose journal opens the processed restos from the register.
constexpr int kPrimeiroAnoAberturaRestos = 2021;

const QString kSqlAberturasRestos = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.CHAVE, c.VALOR from TBCAIXA c
 where c.RD = 0 and c.OE = 0
   and exists (select 1 from TBRESTOSAPG g where g.VALOR_RP_P > 0)
   and ((c.CODCONTA in (select CODIGO from TBPCONTAS where EXTRAORC in (4, 5))
         and c.CHAVE in (select CODIGO from TBPCONTAS where CONTABIL_PCASP starting with '23'))
     or (c.CHAVE in (select CODIGO from TBPCONTAS where EXTRAORC in (4, 5))
         and c.CODCONTA in (select CODIGO from TBPCONTAS where CONTABIL_PCASP starting with '23')))
 order by c.CODIGO)");

bool passo99(db::Database& banco)
{
    Atualizador a(banco);
    QStringList removidas;
    a.concluir(99, [&](db::Transaction& t) {
        removidas.clear();
        const int ano = a.valor(t, QStringLiteral("select AA from TBNOTAS")).asString().trimmed().toInt();
        if (ano < kPrimeiroAnoAberturaRestos)
            return;
        db::Query q(banco, &t);
        q.setSql(kSqlAberturasRestos);
        q.open();
        std::vector<int> codigos;
        for (; !q.eof(); q.next()) {
            codigos.push_back(q.field(0).asInt());
            removidas << QStringLiteral("Controle %1: débito %2, crédito %3, R$ %4")
                             .arg(q.field(0).asInt())
                             .arg(q.field(1).asInt())
                             .arg(q.field(2).asInt())
                             .arg(q.field(3).asCurrency().format());
        }
        q.close();
        for (const int codigo : codigos)
            a.exec(t, QStringLiteral("delete from TBCAIXA where CODIGO = :c and RD = 0 and OE = 0"), {{"c", codigo}});
    });
    if (!removidas.isEmpty())
        ui().warning(kMsgAberturasRestosRemovidas + u'\r' + removidas.join(u'\r'), kCaptionSistema);
    return true;
}

} // namespace

void registrarPassos99(std::map<int, PassoVersao>& p)
{
    p[99] = passo99;
}

} // namespace tavrin::versoes
