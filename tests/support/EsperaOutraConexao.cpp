#include "EsperaOutraConexao.h"

#include <chrono>
#include <thread>

namespace tavrin::test {

bool esperarNoBanco(db::Database& observador, const QString& contagem, const db::Params& parametros, int quantas)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < limite) {
        if (observador.value(contagem, parametros).asInteger() >= quantas)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool esperarOutraConexao(db::Database& observador, const QString& trecho, int quantas)
{
    return esperarNoBanco(observador,
                          QStringLiteral("select count(*) from MON$STATEMENTS s where s.MON$STATE = 1 and "
                                         "s.MON$ATTACHMENT_ID <> current_connection and s.MON$SQL_TEXT containing :t"),
                          {{QStringLiteral("t"), trecho}}, quantas);
}

} // namespace tavrin::test
