// Step to version 87: the SEFIP codes a municipality declares its service
// providers under (recolhimento 115 and FPAS 582, from the SEFIP 8.4 manual)
// reach the years created before a new year database shipped them, so the
// SEFIP window of an older year does not refuse for want of them. A code the
// user registered keeps his text, and the step can run again from its start.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

const QString kSqlRecolhimento = QStringLiteral(R"(
insert into TBCODRECSEFIP (CODIGO, DESCRICAO)
select '115', 'Recolhimento ao FGTS e informações à Previdência Social' from RDB$DATABASE
 where not exists (select 1 from TBCODRECSEFIP where CODIGO = '115'))");
const QString kSqlFpas = QStringLiteral(R"(
insert into TFPAS (CODFPA, CODIGO, PERCENTUAL)
select '58', '5820000', 0.00 from RDB$DATABASE
 where not exists (select 1 from TFPAS where CODFPA = '58'))");

bool passo87(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(87, [&](db::Transaction& t) {
        a.exec(t, kSqlRecolhimento);
        a.exec(t, kSqlFpas);
    });
    return true;
}

} // namespace

void registrarPassos87(std::map<int, PassoVersao>& p)
{
    p[87] = passo87;
}

} // namespace tavrin::versoes
