#include "Insercao.h"

#include "core/Currency.h"
#include "db/DbError.h"

#include <QDate>
#include <QElapsedTimer>

namespace tavrin::gerador {

Insercao::Insercao(db::Database& banco, db::Transaction& t, const QString& tabela, const QStringList& colunas)
    : q_(banco, &t), tabela_(tabela), colunas_(int(colunas.size()))
{
    QStringList marcas;
    for (int i = 0; i < colunas_; ++i)
        marcas << QStringLiteral("?");
    q_.setSql(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
    q_.setKeepPrepared(true);
}

void Insercao::gravar(const std::vector<db::Value>& valores)
{
    if (int(valores.size()) != colunas_)
        throw db::DbError(
            QStringLiteral("%1: %2 valores para %3 colunas").arg(tabela_).arg(valores.size()).arg(colunas_));
    for (int i = 0; i < colunas_; ++i)
        q_.bind(i, valores[std::size_t(i)]);
    q_.exec();
    ++linhas_;
}

void alinharSequencias(db::Database& banco, db::Transaction& t)
{
    for (const SequenciaTabela& s : kSequencias) {
        // Names come from the fixed list above, never from outside.
        const QString sequencia = QString::fromLatin1(s.sequencia);
        const std::int64_t atual =
            banco.value(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(sequencia), {}, &t).asInteger();
        const std::int64_t maior = banco
                                       .value(QStringLiteral("select coalesce(max(%1), 0) from %2")
                                                  .arg(QLatin1String(s.coluna), QLatin1String(s.tabela)),
                                              {}, &t)
                                       .asInteger();
        if (maior > atual)
            banco.value(QStringLiteral("select gen_id(%1, cast(:passo as bigint)) from RDB$DATABASE").arg(sequencia),
                        {{"passo", maior - atual}}, &t);
    }
}

double pisoInsercao(db::Database& banco, int linhas)
{
    db::Transaction t(banco);
    Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                   {"CODIGO", "CHAVE", "CODCONTA", "TPLANCAMENTO", "DATAMOV", "VALOR", "RD", "OE", "DC", "HISTORICO",
                    "RETENCAO", "MMAA", "DATACAD", "OPERADOR", "ID"});
    const QDate dia(2021, 6, 1);
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < linhas; ++i)
        caixa.gravar({900000 + i, 1, 1, 1, dia, Currency::fromCents(12345), 1, 1, "+",
                      QStringLiteral("MEDICAO DO PISO DE INSERCAO"), "N", QStringLiteral("062021"), dia,
                      QStringLiteral("00000000000"), 900000000 + i});
    const double segundos = double(relogio.nsecsElapsed()) / 1e9;
    t.rollback();
    return linhas / segundos;
}

} // namespace tavrin::gerador
