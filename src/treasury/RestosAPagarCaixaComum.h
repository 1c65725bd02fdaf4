#pragma once
// What the liquidations and the payments of restos a pagar in the treasury
// share: the commitment's lock, the queries both read and the small
// conversions of their rows.
#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tavrin::rpcaixa {

inline const QString kSqlEmpenho = QStringLiteral(R"(
select * from TBRESTOSAPG
 where NEMP = :nemp and ANO = :ano and ORGAO in (select CODIGO from TBORGAO where GRUPO_CONT = :grupo))");

inline const QString kSqlSomaLiquidado =
    QStringLiteral(R"(select sum(VALOR) from TBLIQUIDACAO_RP where EMPENHO = :nemp and ANO = :ano)");
inline const QString kSqlCanceladoProcessado =
    QStringLiteral(R"(select sum(VALOR) from TBCANCEL_RESTOS where NEMP = :nemp and ANO = :ano and LIQUIDADO = 'S')");

// Payments and reversals of a commitment, every month unless limited.
inline const QString kSqlMovimentos = QStringLiteral(R"(
select CODIGO, ID, PARCELA, TPLANCAMENTO, CODCONTA, CHAVE, VL_EMP, DATAMOV, TPPAGO, DETALHE_FT, CHEQUE, DOC_DEBAUT,
       VIBINSS, VIBIRRF, VIBRPPS, MMAA
  from TBCAIXA
 where NEMP_RP = :nemp and ANO_RP = :ano and RD = 2 and OE = 2
 order by PARCELA, TPLANCAMENTO)");

inline QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}
inline std::optional<Currency> lerOpcional(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<Currency>(v.asCurrency());
}
inline db::Value textoOuNulo(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}
inline db::Value dataOuNula(const QDate& d)
{
    return d.isValid() ? db::Value(d) : db::Value();
}
inline db::Params chave(int nemp, const QString& ano)
{
    return {{"nemp", nemp}, {"ano", ano}};
}

// Taken first by every write on a commitment: the second workstation waits
// here and then reads what the first one stored.
void travarEmpenho(db::Database& banco, db::Transaction& t, int nemp, const QString& ano);

// "mmaaaa" as "aaaamm", so competências compare as text.
inline QString ordemCompetencia(const QString& mmaa)
{
    return mmaa.mid(2, 4) + mmaa.left(2);
}

} // namespace tavrin::rpcaixa
