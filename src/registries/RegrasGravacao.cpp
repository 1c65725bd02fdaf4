#include "registries/RegrasGravacao.h"

namespace tavrin::regras {

const db::Value* LinhaRegra::campo(QStringView coluna) const
{
    for (const auto& [nome, valor] : campos_)
        if (QStringView(nome).compare(coluna, Qt::CaseInsensitive) == 0)
            return &valor;
    return nullptr;
}

bool LinhaRegra::tem(QStringView coluna) const
{
    const db::Value* v = campo(coluna);
    return v && !v->isNull();
}

QString LinhaRegra::texto(QStringView coluna) const
{
    const db::Value* v = campo(coluna);
    return v && !v->isNull() ? v->asString().trimmed() : QString();
}

std::optional<Currency> LinhaRegra::valor(QStringView coluna) const
{
    const db::Value* v = campo(coluna);
    if (!v || v->isNull())
        return std::nullopt;
    return v->asCurrency();
}

QDate LinhaRegra::data(QStringView coluna) const
{
    const db::Value* v = campo(coluna);
    return v && !v->isNull() ? v->asDate() : QDate();
}

std::optional<FalhaRegra> conferirRegras(const std::vector<RegraGravacao>& regras, const QString& tabela,
                                         const ContextoRegra& contexto, const LinhaRegra& linha)
{
    for (const RegraGravacao& r : regras)
        if (r.tabela.compare(tabela, Qt::CaseInsensitive) == 0)
            if (auto falha = r.conferir(contexto, linha)) {
                if (falha->regra.isEmpty())
                    falha->regra = r.nome;
                return falha;
            }
    return std::nullopt;
}

} // namespace tavrin::regras
