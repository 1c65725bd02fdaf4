// Step to version 75: the day a carried-over commitment was registered, kept
// apart from its editable DATACAD, so that re-dating a row cannot make it
// deletable.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo75(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBRESTOSAPG", "DATA_INCLUSAO", "DATE");
    // Rows registered before this version were never re-dated by the program
    // that kept no such column: their DATACAD is the day they were inserted.
    a.concluir(75, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBRESTOSAPG set DATA_INCLUSAO = DATACAD where DATA_INCLUSAO is null"));
    });
    return true;
}

} // namespace

void registrarPassos75(std::map<int, PassoVersao>& p)
{
    p[75] = passo75;
}

} // namespace tavrin::versoes
