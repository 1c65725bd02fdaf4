#include "exports/siai/xml/LinhasTrabalhoXML.h"

namespace tavrin {

namespace {

const QString kSqlApagarLinhas = QStringLiteral(R"(delete from TBREL01 where REL = :rel and OPERADOR = :operador)");

} // namespace

LinhasTrabalho::LinhasTrabalho(ContextoContasAnuais& c, const QString& rel, const std::function<void()>& preencher)
    : c_(c), rel_(rel)
{
    try {
        preencher();
    } catch (...) {
        apagarSemFalha();
        throw;
    }
}

LinhasTrabalho::~LinhasTrabalho()
{
    if (!apagadas_)
        apagarSemFalha();
}

void LinhasTrabalho::apagar()
{
    c_.banco.execute(kSqlApagarLinhas, params());
    apagadas_ = true;
}

void LinhasTrabalho::apagarSemFalha() noexcept
{
    try {
        apagar();
    } catch (...) {
        // The block's own error is the one reported.
    }
}

} // namespace tavrin
