// Step to version 100: each journal line remembers the items the MSC template
// kept when the MSC validation last brought its columns in line
// (TBLANCONTABIL.MSC_VALIDADO), so the validation before each MSC file
// rewrites only the lines written since, or those whose account's template
// changed, instead of the whole journal every time. The lines already there
// have no mark: the next validation brings them all in line, as it did
// before. A trigger takes the mark off a line whose account or MSC columns
// anything else changes.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

const QString kSqlGatilho = QStringLiteral(R"(
CREATE OR ALTER TRIGGER TBLANCONTABIL_MSC_VALIDADO FOR TBLANCONTABIL
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    IF (NEW.MSC_VALIDADO IS NOT DISTINCT FROM OLD.MSC_VALIDADO AND
        (NEW.CONTABIL IS DISTINCT FROM OLD.CONTABIL OR NEW.MSC_PO IS DISTINCT FROM OLD.MSC_PO OR
         NEW.MSC_FP IS DISTINCT FROM OLD.MSC_FP OR NEW.MSC_DC IS DISTINCT FROM OLD.MSC_DC OR
         NEW.MSC_FR IS DISTINCT FROM OLD.MSC_FR OR NEW.MSC_CF IS DISTINCT FROM OLD.MSC_CF OR
         NEW.MSC_NR IS DISTINCT FROM OLD.MSC_NR OR NEW.MSC_ND IS DISTINCT FROM OLD.MSC_ND OR
         NEW.MSC_FS IS DISTINCT FROM OLD.MSC_FS OR NEW.MSC_AI IS DISTINCT FROM OLD.MSC_AI OR
         NEW.MSC_ES IS DISTINCT FROM OLD.MSC_ES OR NEW.MSC_CO IS DISTINCT FROM OLD.MSC_CO)) THEN
        NEW.MSC_VALIDADO = NULL;
END)");

bool passo100(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna(QStringLiteral("TBLANCONTABIL"), QStringLiteral("MSC_VALIDADO"), QStringLiteral("SMALLINT"));
    a.ddl(kSqlGatilho);
    a.concluir(100);
    return true;
}

} // namespace

void registrarPassos100(std::map<int, PassoVersao>& p)
{
    p[100] = passo100;
}

} // namespace tavrin::versoes
