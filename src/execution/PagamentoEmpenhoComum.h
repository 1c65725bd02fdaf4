#pragma once
// What the payment of a commitment and the changes to a stored one share: the
// rows of a movement as bound parameters, their numbering under the cash lock
// and the small conversions of their fields.
#include "core/Currency.h"
#include "db/Database.h"
#include "execution/PagamentoEmpenho.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin::pgempenho {

inline const QString kSqlSoma = QStringLiteral("select sum(%1) from %2 where %3 = :nemp%4");

inline QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}
inline db::Value opcional(const std::optional<Currency>& c)
{
    return c ? db::Value(*c) : db::Value();
}
inline db::Value textoOuNulo(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}

// A row ready to insert, as bound parameters.
struct LinhaMovimento {
    db::Params p;
    void set(const char* nome, const db::Value& v)
    {
        for (auto& [n, valor] : p)
            if (n == QLatin1String(nome)) {
                valor = v;
                return;
            }
        p.emplace_back(QString::fromLatin1(nome), v);
    }
    db::Value get(const char* nome) const
    {
        for (const auto& [n, valor] : p)
            if (n == QLatin1String(nome))
                return valor;
        return {};
    }
};

LinhaMovimento linhaPagamento(const Pagamento& pg, int chave);

// The payment's history by its save rule; the warning when it is short.
bool historicoAceito(db::Database& banco, const Pagamento& p);

// Writes the rows of one movement under one new CODIGO, in one transaction.
// The code comes from the cash frame's numbering, the one every cash save
// takes, so a payment and any other cash entry saved at once never share it.
// `conferir` runs under that lock, before any row is written: what it reads
// (instalments, balances) cannot change until the commit; it refuses by
// throwing RecusaCaixa.
int gravarMovimento(db::Database& banco, const std::vector<LinhaMovimento>& modelo,
                    const std::function<void(db::Transaction&)>& conferir);

} // namespace tavrin::pgempenho
