/*
 * Reads query results into memory by trimmed key and turns rows built in memory into a sorted
 * source a report can read. Keys of several columns are joined with "|", so lookups must use the
 * same form.
 */
#include "reports/execucao/LinhasEmMemoria.h"

#include "db/Query.h"

#include <algorithm>

namespace tavrin {

// Takes a zero-based index: 0 gives "VALOR01", 6 gives "VALOR07".
QString colunaValor(int k)
{
    return QStringLiteral("VALOR%1").arg(k + 1, 2, 10, QLatin1Char('0'));
}

QHash<QString, QString> descricoesPorCodigo(db::Database& banco, const QString& sql, const db::Params& params)
{
    QHash<QString, QString> d;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    for (; !q.eof(); q.next())
        d.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return d;
}

// An unknown key or a column beyond those read counts as zero, so callers can add without
// checking.
Currency SomasPorChave::valor(const QString& chave, size_t i) const
{
    const auto it = valores.constFind(chave);
    return it == valores.constEnd() || it->size() <= i ? Currency() : (*it)[i];
}

SomasPorChave somasPorChave(db::Database& banco, const QString& sql, const db::Params& params, int colunasChave)
{
    SomasPorChave g;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    const int n = int(q.columns().size());
    for (; !q.eof(); q.next()) {
        QStringList partes;
        for (int i = 0; i < colunasChave; ++i)
            partes << q.field(i).asString().trimmed();
        // Key columns "10 " and "301" give "10|301".
        const QString chave = partes.join(QLatin1Char('|'));
        std::vector<Currency> v;
        for (int i = colunasChave; i < n; ++i)
            v.push_back(q.field(i).asCurrency());
        // The hash has no order of its own, so `ordem` records each key once, as first met. A
        // repeated key replaces the earlier amounts instead of adding to them: the query must
        // group by its key.
        if (!g.valores.contains(chave))
            g.ordem << chave;
        g.valores.insert(chave, std::move(v));
    }
    return g;
}

std::shared_ptr<report::MemoryRowSource> linhasOrdenadas(LinhasRel01& linhas, const QStringList& colunas,
                                                         const std::function<QString(LinhasRel01::Linha&)>& chave)
{
    std::vector<std::pair<QString, int>> ordem;
    for (int i = 0; i < linhas.tamanho(); ++i)
        ordem.push_back({chave(linhas[i]), i});
    // Rows with equal keys stay in the order they were created.
    std::stable_sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto r = std::make_shared<report::MemoryRowSource>(colunas);
    for (const auto& [k, i] : ordem) {
        const LinhasRel01::Linha& l = linhas[i];
        std::vector<db::Value> v;
        for (const QString& c : colunas) {
            const auto it = l.find(c);
            // A column the row never set still takes its place, keeping values aligned with
            // `colunas`.
            v.push_back(it == l.end() ? db::Value() : it->second);
        }
        r->addRow(std::move(v));
    }
    return r;
}

} // namespace tavrin
