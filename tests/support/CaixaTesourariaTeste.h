#pragma once
// The bank accounts' cash from the treasury's rows, as the bank balance
// counts them: opening rows debiting (CODCONTA) or crediting (CHAVE) a bank
// account, transfers out of CODCONTA into CHAVE, budget receipts (a
// deduction and a reversal each turn the sign), extra-budget receipts in and
// payments out (a reversal turns the sign), budget payments out at their net
// amount; withholding rows stay in the bank. Up to the day before `ate`.
//
// `bancos` narrows the bank accounts: a condition on the account's row,
// `%1` standing for its alias, with its values in `p`; empty: all of them.
//   caixaDaTesouraria(b, QDate(2022, 1, 1), kBancosDaUnidade, {{"unidade", "101001"}})
#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QString>

namespace tavrin::test {

// The bank accounts of a managing unit's work groups (:unidade).
inline const QString kBancosDaUnidade =
    QStringLiteral("%1.GRUPO_CONTA in (select o.GRUPO_CONT from TBORGAO o where o.UND_GESTORA = :unidade)");
// The bank accounts of the legislature's work groups (an organ of PODER
// '1'), or of the others.
inline const QString kBancosDoLegislativo =
    QStringLiteral("exists (select 1 from TBORGAO o where o.GRUPO_CONT = %1.GRUPO_CONTA and o.PODER = '1')");
inline const QString kBancosDoExecutivo =
    QStringLiteral("not exists (select 1 from TBORGAO o where o.GRUPO_CONT = %1.GRUPO_CONTA and o.PODER = '1')");

inline Currency caixaDaTesouraria(db::Database& b, const QDate& ate, const QString& bancos = {},
                                  const db::Params& p = {})
{
    auto banco = [&](const char* alias) {
        const QString a = QString::fromLatin1(alias);
        return bancos.isEmpty() ? QStringLiteral("%1.TIPOCONTA = '1'").arg(a)
                                : QStringLiteral("(%1.TIPOCONTA = '1' and %2)").arg(a, bancos.arg(a));
    };
    const QString pc = banco("pc"), pk = banco("pk");
    db::Params params = p;
    params.emplace_back(QStringLiteral("ate"), db::Value(ate));
    return b
        .value(QStringLiteral(R"(
select coalesce(sum(case
    when c.RD = 0 and c.OE = 0 then iif(%1, c.VALOR, 0) - iif(%2, c.VALOR, 0)
    when c.RD = 3 then iif(%2, c.VALOR, 0) - iif(%1, c.VALOR, 0)
    when (%1) is not true then 0
    when c.RD = 2 and c.OE = 1 then -c.VALOR * iif(c.TPLANCAMENTO = 1, 1, -1)
    when c.RETENCAO is distinct from 'N' then 0
    when c.RD = 1 and c.OE = 1 then c.VALOR * iif(c.TIPO_LAN_REC > 1, -1, 1) * iif(c.TPLANCAMENTO = 1, 1, -1)
    when c.OE = 2 and c.RD in (1, 2) then c.VALOR * iif(c.RD = 1, 1, -1) * iif(c.TPLANCAMENTO = 1, 1, -1)
    else 0 end), 0)
  from TBCAIXA c left join TBPCONTAS pc on pc.CODIGO = c.CODCONTA left join TBPCONTAS pk on pk.CODIGO = c.CHAVE
 where c.DATAMOV < :ate or (c.RD = 0 and c.OE = 0))")
                   .arg(pc, pk),
               params)
        .asCurrency();
}

} // namespace tavrin::test
