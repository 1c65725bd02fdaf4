#include "exports/governo/LinhasBanco.h"

#include "core/Currency.h"
#include "db/Query.h"

namespace tavrin {

const db::Value& LinhaBanco::valor(const QString& coluna) const
{
    static const db::Value kNulo;
    const auto i = colunas_->constFind(coluna);
    return i == colunas_->constEnd() ? kNulo : valores_[std::size_t(*i)];
}

ValorFixo valorFixo(const db::Value& v)
{
    using T = db::Value::Type;
    switch (v.type()) {
    case T::Null:
        return {};
    case T::Integer:
        return v.asInteger();
    case T::Money:
    case T::Double:
        return v.asCurrency();
    case T::Date:
        return v.asDate();
    case T::DateTime:
        return v.asDateTime().date();
    default:
        return v.asString().trimmed();
    }
}

MapaValores LinhaBanco::valores(const MapaValores& extra) const
{
    MapaValores r = extra;
    for (auto i = colunas_->constBegin(); i != colunas_->constEnd(); ++i)
        r.emplace(i.key(), valorFixo(valores_[std::size_t(i.value())]));
    return r;
}

namespace {

std::shared_ptr<const QHash<QString, int>> colunasPorNome(const std::vector<db::Column>& colunas)
{
    auto r = std::make_shared<QHash<QString, int>>();
    for (std::size_t i = 0; i < colunas.size(); ++i)
        r->insert(colunas[i].name.toUpper(), int(i));
    return r;
}

} // namespace

std::vector<LinhaBanco> lerLinhas(db::Database& banco, const QString& sql, const db::Params& params)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    const auto colunas = colunasPorNome(q.columns());
    std::vector<LinhaBanco> r;
    for (auto& valores : q.takeRows())
        r.emplace_back(colunas, std::move(valores));
    return r;
}

void paraCadaLinha(db::Database& banco, const QString& sql, const db::Params& params,
                   const std::function<void(const LinhaBanco&)>& fn)
{
    db::Cursor c(banco, sql, params);
    const auto colunas = colunasPorNome(c.columns());
    for (std::vector<db::Value> valores; c.fetch(valores);)
        fn(LinhaBanco(colunas, std::move(valores)));
}

} // namespace tavrin
