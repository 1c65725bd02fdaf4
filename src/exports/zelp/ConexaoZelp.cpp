#include "exports/zelp/ConexaoZelp.h"

#include "db/OdbcStatement.h"

namespace tavrin {

ConexaoOdbcZelp::ConexaoOdbcZelp(std::shared_ptr<const DialetoZelp> dialeto, const ConfiguracaoZelp& c,
                                 const QString& banco)
    : dialeto_(std::move(dialeto))
{
    conexao_.connect(dialeto_->textoConexao(c, banco));
}

void ConexaoOdbcZelp::executar(const QString& sql)
{
    conexao_.execute(sql);
}

void ConexaoOdbcZelp::inserir(const QString& insercao, const std::vector<std::vector<db::Value>>& linhas,
                              const std::function<void(int)>& aposLinha)
{
    db::OdbcStatement s(conexao_, insercao);
    int enviadas = 0;
    for (const auto& linha : linhas) {
        s.execute(linha);
        if (aposLinha)
            aposLinha(++enviadas);
    }
}

QString ConexaoOdbcZelp::primeiroTexto(const QString& consulta)
{
    db::OdbcStatement s(conexao_, consulta);
    s.execute();
    return s.next() ? s.value(0).asString() : QString();
}

void ConexaoOdbcZelp::iniciar()
{
    conexao_.begin();
}

void ConexaoOdbcZelp::confirmar()
{
    conexao_.commit();
}

void ConexaoOdbcZelp::desfazer()
{
    conexao_.rollback();
}

} // namespace tavrin
