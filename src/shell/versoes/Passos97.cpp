// Step to version 97: the chart accounts of a year registered after its
// December (a past exercise keyed later, whose session date is the machine's
// day) carried that day as their registration date and month, so every
// statement and file that takes the accounts "registered up to the
// competência" left them out. Such an account now counts as registered on
// the day of its first cash movement of the year, or on the year's first day
// when it has none; its registration month follows. Accounts registered
// inside the year, or before it, stay as they are.
#include "shell/versoes/Passos.h"

#include <QDate>

namespace tavrin::versoes {

namespace {

const QString kSqlMoverCadastro = QStringLiteral(R"(
update TBPCONTAS p
   set p.DATACAD = coalesce((select min(c.DATAMOV) from TBCAIXA c
                              where c.CODCONTA = p.CODIGO and c.DATAMOV between :inicio and :fim), :inicio)
 where p.DATACAD > :fim)");

const QString kSqlMoverMes = QStringLiteral(R"(
update TBPCONTAS
   set MMAA = lpad(cast(extract(month from DATACAD) as varchar(2)), 2, '0') ||
              cast(extract(year from DATACAD) as varchar(4))
 where substring(MMAA from 3 for 4) > :ano and DATACAD <= :fim)");

bool passo97(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(97, [&](db::Transaction& t) {
        const int ano = a.valor(t, QStringLiteral("select AA from TBNOTAS")).asString().trimmed().toInt();
        if (ano < 1900 || ano > 9999)
            return;
        const QDate inicio(ano, 1, 1), fim(ano, 12, 31);
        a.exec(t, kSqlMoverCadastro, {{"inicio", inicio}, {"fim", fim}});
        a.exec(t, kSqlMoverMes, {{"ano", QString::number(ano)}, {"fim", fim}});
    });
    return true;
}

} // namespace

void registrarPassos97(std::map<int, PassoVersao>& p)
{
    p[97] = passo97;
}

} // namespace tavrin::versoes
