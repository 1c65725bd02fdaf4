/*
 * Evaluates filter conditions in two ways: atende tests one cell in memory, and condicoesSql
 * builds a SQL fragment with bound values. Both read typed amounts, integers and dates through
 * lerValorGrade, so the two accept the same notation. They differ on a value that does not read:
 * the first fails the cell, the second throws.
 */
#include "kit/CondicaoGrade.h"

#include "core/Currency.h"

#include <stdexcept>

namespace tavrin {

namespace {

using Tipo = db::Value::Type;

QString semBrancosDireita(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

bool ehTexto(Tipo t)
{
    return t == Tipo::Text || t == Tipo::Null || t == Tipo::Bytes;
}

} // namespace

QString CondicaoGrade::descricao() const
{
    // The enum's number is the index into kOperadoresGrade, so both lists must keep the same
    // order.
    return coluna + QLatin1Char(' ') + kOperadoresGrade.value(int(operador)) + QLatin1Char(' ') + valor;
}

std::optional<db::Value> lerValorGrade(const QString& texto, Tipo tipo)
{
    const QString t = texto.trimmed();
    switch (tipo) {
    case Tipo::Money:
    case Tipo::Double: {
        // Double columns go through Currency too, so they take the same notation as amounts.
        const auto c = Currency::parse(t);
        if (!c)
            return std::nullopt;
        return db::Value(*c);
    }
    case Tipo::Integer: {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return db::Value(n);
    }
    case Tipo::Date:
    case Tipo::DateTime: {
        // The pattern is fixed, so "1/2/2021" and "31/02/2021" both give nullopt.
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return std::nullopt;
        return db::Value(d);
    }
    default:
        // Takes the untrimmed text: leading blanks are part of a text value.
        return db::Value(semBrancosDireita(texto));
    }
}

bool atende(const CondicaoGrade& c, const db::Value& celula)
{
    if (celula.isNull())
        return c.operador == OperadorGrade::Diferente;
    int cmp = 0;
    if (ehTexto(celula.type())) {
        const QString a = semBrancosDireita(celula.asString());
        const QString b = semBrancosDireita(c.valor);
        if (c.operador == OperadorGrade::Contem)
            return a.contains(b, Qt::CaseInsensitive);
        if (c.operador == OperadorGrade::ComecaCom)
            return a.startsWith(b);
        cmp = QString::compare(a, b);
    } else {
        const auto v = lerValorGrade(c.valor, celula.type());
        // An unreadable value fails the cell under every operator, "<>" included.
        if (!v)
            return false;
        if (c.operador == OperadorGrade::Contem)
            return celula.asString().contains(c.valor.trimmed(), Qt::CaseInsensitive);
        if (c.operador == OperadorGrade::ComecaCom)
            return celula.asString().startsWith(c.valor.trimmed());
        cmp = db::Value::compare(celula, *v);
    }
    switch (c.operador) {
    case OperadorGrade::Igual:
        return cmp == 0;
    case OperadorGrade::Diferente:
        return cmp != 0;
    case OperadorGrade::Menor:
        return cmp < 0;
    case OperadorGrade::MenorIgual:
        return cmp <= 0;
    case OperadorGrade::Maior:
        return cmp > 0;
    case OperadorGrade::MaiorIgual:
        return cmp >= 0;
    default:
        return false;
    }
}

QString condicoesSql(const std::vector<CondicaoGrade>& condicoes, const QMap<QString, ColunaSql>& mapa,
                     db::Params& params)
{
    // Indexed by the enum's number, so the order must follow OperadorGrade.
    static const char* const sqlOperador[] = {"=", "<>", "<", "<=", ">", ">=", "containing", "starting with"};
    QString sql;
    for (const CondicaoGrade& c : condicoes) {
        // The column is looked up in upper case, so the map's keys must be upper case. The typed
        // name itself never enters the SQL.
        const auto it = mapa.constFind(c.coluna.toUpper());
        if (it == mapa.constEnd())
            throw std::invalid_argument(c.coluna.toStdString());
        // "contém" and "começa com" compare texts, whatever the column holds.
        const bool comparaTexto = c.operador == OperadorGrade::Contem || c.operador == OperadorGrade::ComecaCom;
        const auto valor =
            comparaTexto ? std::optional<db::Value>(c.valor.trimmed()) : lerValorGrade(c.valor, it->tipo);
        if (!valor)
            throw std::invalid_argument(kMsgValorFiltroInvalido.arg(c.coluna, c.valor).toStdString());
        // Numbered by the size of `params`, which grows with each condition: with two parameters
        // already bound, the first name is grade2 and the next grade3.
        const QString nome = QStringLiteral("grade%1").arg(params.size());
        QString expressao = it->expressao;
        if (comparaTexto && !ehTexto(it->tipo))
            expressao = QStringLiteral("cast(%1 as varchar(30))").arg(expressao);
        // The leading " and" means the caller's SQL must already have a condition before it. No
        // conditions give an empty string.
        sql += QStringLiteral(" and %1 %2 :%3").arg(expressao, QLatin1String(sqlOperador[int(c.operador)]), nome);
        params.push_back({nome, *valor});
    }
    return sql;
}

} // namespace tavrin
