#include "Insercao.h"

#include "db/DbError.h"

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

} // namespace tavrin::gerador
