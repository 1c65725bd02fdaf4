#include "registries/RegrasGravacao.h"

#include "core/Contexto.h"
#include "registries/CadastrarReceitaInexistente.h"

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

const std::vector<RegraGravacao>& regrasCadastros()
{
    static const std::vector<RegraGravacao> regras = {
        // A revenue account's receipts are placed in the journal by its
        // code's STN nature in the version the receipts use: a code without
        // one would stop every rebuild of the year.
        {QStringLiteral("TBPCONTAS"), QStringLiteral("conta.receita-com-natureza-stn"),
         [](const ContextoRegra& c, const LinhaRegra& l) -> std::optional<FalhaRegra> {
             const QString codigo = l.texto(u"NREC");
             if (l.texto(u"TIPOCONTA") != u"2" || codigo.size() != 10)
                 return std::nullopt;
             const int versao = ctx().VersaoReceita.toInt();
             if (!naturezaStnDaReceita(c.banco, codigo, versao, c.transacao).isEmpty())
                 return std::nullopt;
             return FalhaRegra{{}, QStringLiteral("NREC"), codigo, msgReceitaSemNaturezaStn(codigo, versao)};
         }},
    };
    return regras;
}

} // namespace tavrin::regras
