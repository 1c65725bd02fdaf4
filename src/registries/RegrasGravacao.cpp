/*
 * Runs lists of save rules over rows and gives the rules their means of reading data. A row is
 * wrapped in a LinhaRegra, each rule whose table matches is called with it and the context, and a
 * failure comes back carrying the rule's name. Rules that depend on other rows go through
 * primeiraLinha, which queries inside the context's transaction and remembers answers when the
 * context has a memory. registrado and linhaRegistrada add the rows the road brings but has not
 * stored, and linhaRegistrada decides which of the two versions counts.
 */
#include "registries/RegrasGravacao.h"

#include "db/Query.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

// The columns are searched in order and the first match wins. The pointer leads into the caller's
// row and is good only while that row lives; null means the row lacks the column, while a column
// holding null still gives a pointer.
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

// Keeps a missing amount apart from zero; a rule that treats them alike says so with value_or.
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

QString LinhaRegra::exibido(QStringView coluna) const
{
    const db::Value* v = campo(coluna);
    if (!v || v->isNull())
        return {};
    switch (v->type()) {
    case db::Value::Type::Money:
        return v->asCurrency().toPlainString(2).replace(u'.', u',');
    case db::Value::Type::Date:
        return v->asDate().toString(u"dd/MM/yyyy"_s);
    default:
        // Not trimmed, unlike texto(), so the failure shows the value as the row holds it.
        return v->asString();
    }
}

// The rule's name is left empty for the walk to fill in.
FalhaRegra falhaColuna(const LinhaRegra& linha, const QString& coluna, const QString& mensagem)
{
    return FalhaRegra{QString(), coluna, linha.exibido(coluna), mensagem};
}

// Stops at the first failure, so the order of `regras` decides which message the user sees.
std::optional<FalhaRegra> conferirRegras(const std::vector<RegraGravacao>& regras, const QString& tabela,
                                         const ContextoRegra& contexto, const LinhaRegra& linha)
{
    for (const RegraGravacao& r : regras)
        if (r.tabela.compare(tabela, Qt::CaseInsensitive) == 0)
            if (auto falha = r.conferir(contexto, linha)) {
                // A rule that named its own failure keeps that name.
                if (falha->regra.isEmpty())
                    falha->regra = r.nome;
                return falha;
            }
    return std::nullopt;
}

// Goes on after a failure, so a rule here may meet a row that an earlier rule refused and must not
// count on that one having passed.
std::vector<FalhaRegra> falhasRegras(const std::vector<RegraGravacao>& regras, const QString& tabela,
                                     const ContextoRegra& contexto, const LinhaRegra& linha)
{
    std::vector<FalhaRegra> falhas;
    for (const RegraGravacao& r : regras)
        if (r.tabela.compare(tabela, Qt::CaseInsensitive) == 0)
            if (auto falha = r.conferir(contexto, linha)) {
                if (falha->regra.isEmpty())
                    falha->regra = r.nome;
                falhas.push_back(std::move(*falha));
            }
    return falhas;
}

std::optional<FalhaLinhaRegra> primeiraFalhaRegras(const std::vector<RegraGravacao>& regras, const QString& tabela,
                                                   const ContextoRegra& contexto, const std::vector<db::Params>& linhas)
{
    // Looks for a rule of this table first, so the rows of a table without rules are not walked at
    // all.
    bool tem = false;
    for (const RegraGravacao& r : regras)
        tem = tem || r.tabela.compare(tabela, Qt::CaseInsensitive) == 0;
    if (!tem)
        return std::nullopt;
    // Rows are the outer loop: a failure of row 0 on its last rule is reported before one of row 1
    // on its first.
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (auto falha = conferirRegras(regras, tabela, contexto, LinhaRegra(linhas[i])))
            return FalhaLinhaRegra{i, std::move(*falha)};
    return std::nullopt;
}

QString textoFalhaRegra(const FalhaRegra& falha)
{
    // A failure that names no column gives its message alone. One on VALOR reads: campo VALOR =
    // "-10,00": and then the message.
    if (falha.coluna.isEmpty())
        return falha.mensagem;
    return u"campo %1 = \"%2\": %3"_s.arg(falha.coluna, falha.valor, falha.mensagem);
}

std::optional<std::vector<db::Value>> primeiraLinha(const ContextoRegra& contexto, const QString& sql,
                                                    const db::Params& parametros)
{
    const auto consultar = [&]() -> std::optional<std::vector<db::Value>> {
        db::Query q(contexto.banco, contexto.transacao);
        q.setSql(sql);
        q.bind(parametros);
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        return q.rows().front();
    };
    if (!contexto.memoria)
        return consultar();
    // The key is the SQL followed by each parameter's name and value, set apart by control
    // characters; null has a mark of its own, so it differs from an empty text. Neither database
    // nor transaction is in the key, so a memory must not be shared between them.
    QString chave = sql;
    for (const auto& [nome, valor] : parametros)
        chave += u'\x1f' + nome + u'=' + (valor.isNull() ? u"\x1e"_s : valor.asString());
    auto& linhas = contexto.memoria->linhas;
    auto it = linhas.find(chave);
    // An answer without a row is stored too, so a question that finds nothing is also asked only
    // once.
    if (it == linhas.end())
        it = linhas.emplace(chave, consultar()).first;
    return it->second;
}

// `chave` must tell the whole question, since every rule of the walk shares this map: two
// questions under one key would get the first one's answer.
bool respostaLembrada(const ContextoRegra& contexto, const QString& chave, const std::function<bool()>& responder)
{
    if (!contexto.memoria)
        return responder();
    auto& respostas = contexto.memoria->respostas;
    auto it = respostas.find(chave);
    if (it == respostas.end())
        it = respostas.emplace(chave, responder()).first;
    return it->second;
}

// The brought rows are asked first, which spares the query. `chave` needs at least one column, or
// the where clause would be empty, and a null value matches no stored row, because SQL's = is not
// true for null.
bool registrado(const ContextoRegra& contexto, const QString& tabela, const db::Params& chave)
{
    QStringList condicoes;
    db::Params parametros;
    for (std::size_t i = 0; i < chave.size(); ++i) {
        // The values are bound as p0, p1 and so on, but the table and column names enter the SQL
        // as text, so they must come from the code and not from typed data.
        const QString p = u"p%1"_s.arg(i);
        condicoes << u"%1 = :%2"_s.arg(chave[i].first, p);
        parametros.emplace_back(p, chave[i].second);
    }
    if (contexto.trazido && contexto.trazido(tabela, chave))
        return true;
    return primeiraLinha(contexto, u"select 1 from %1 where %2"_s.arg(tabela, condicoes.join(u" and ")), parametros)
        .has_value();
}

namespace {

// Whether `tabela` has a column MMAA (the competência its rows were entered in).
bool temCompetencia(const ContextoRegra& contexto, const QString& tabela)
{
    // Firebird pads the names in its system tables with blanks and keeps unquoted ones in upper
    // case, hence the trim and toUpper.
    return primeiraLinha(contexto,
                         u"select 1 from RDB$RELATION_FIELDS where trim(RDB$RELATION_NAME) = :tabela "
                         u"and trim(RDB$FIELD_NAME) = 'MMAA'"_s,
                         {{u"tabela"_s, tabela.toUpper()}})
        .has_value();
}

} // namespace

std::optional<db::Params> linhaRegistrada(const ContextoRegra& contexto, const QString& tabela, const db::Params& chave,
                                          const QStringList& colunas)
{
    const db::Params* trazida = contexto.trazido ? contexto.trazido(tabela, chave) : nullptr;
    db::Params linha;
    // Reads through `trazida`, so it may be called only when that is not null.
    const auto daTrazida = [&] {
        const LinhaRegra l(*trazida);
        for (const QString& coluna : colunas) {
            const db::Value* v = l.campo(coluna);
            linha.emplace_back(coluna, v ? *v : db::Value::null());
        }
        return linha;
    };
    // A window's row on screen is the one it is about to save with: it
    // stands whatever the database holds under its key.
    if (trazida && contexto.competenciaSubstituida.isEmpty())
        return daTrazida();
    // A stored row gives way only when the road deletes it first: one of the
    // competência it replaces. The import refuses or keeps the others.
    const bool porCompetencia =
        trazida && !contexto.competenciaSubstituida.isEmpty() && temCompetencia(contexto, tabela);
    QStringList pedidas = colunas;
    // MMAA goes first so that front() is the stored row's competência below, whatever columns the
    // caller asked for.
    if (porCompetencia)
        pedidas.prepend(u"MMAA"_s);
    QStringList condicoes;
    db::Params parametros;
    for (std::size_t i = 0; i < chave.size(); ++i) {
        const QString p = u"p%1"_s.arg(i);
        condicoes << u"%1 = :%2"_s.arg(chave[i].first, p);
        parametros.emplace_back(p, chave[i].second);
    }
    const auto valores = primeiraLinha(
        contexto, u"select %1 from %2 where %3"_s.arg(pedidas.join(u", "), tabela, condicoes.join(u" and ")),
        parametros);
    // The brought row wins when nothing is stored, or when the stored one is of the replaced
    // competência: replacing "032021", a stored "032021" gives way and a stored "022021" stays. In
    // a table without MMAA the stored row stays.
    if (trazida &&
        (!valores || (porCompetencia && valores->front().asString().trimmed() == contexto.competenciaSubstituida)))
        return daTrazida();
    if (!valores)
        return std::nullopt;
    // Skips the MMAA added above: with it, colunas[0] is read from the second value.
    const qsizetype primeira = porCompetencia ? 1 : 0;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        linha.emplace_back(colunas[i], (*valores)[std::size_t(i + primeira)]);
    return linha;
}

} // namespace tavrin::regras
