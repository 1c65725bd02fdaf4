/*
 * Starts each test with exactly one row in TBINFOR_REORGF, and gives it two readers that query the
 * table afresh, so a test can check what was stored.
 */
#pragma once
// The 2021 fixture with a known parameter row: exercise 2021 at May, the
// three consolidated-debt amounts 10,00, 20,00 and 30,00.
#include "BancoTeste.h"

namespace tavrin::test {

class ParametrosTeste : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().NivelAcesso = 1;
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = QStringLiteral("052021");
        // Clears rows already there, since coluna() selects without a where clause and
        // linhasParametros() counts the whole table.
        banco().execute(QStringLiteral("delete from TBINFOR_REORGF"));
        banco().execute(QStringLiteral(
            "insert into TBINFOR_REORGF (ANO_ATUA, ANO_ANTERIOR, MES_INICIO, BM_INICIO, BM_FIM, SM_INICIO, SM_FIM, "
            "AN_INICIO, AN_FIM, VL_DIVIDA_CONSOL_ANT, VL_DIVIDA_CONSOL_BIM, VL_DIVIDA_CONSOL_BIM_ANT, VL_METAS) "
            "values ('2021', '2020', '012021', '042021', '052021', '012020', '062020', '062020', '052021', 10, 20, "
            "30, 0)"));
    }
    // The name is pasted into the SQL because a column cannot be a bound parameter;
    // coluna("VL_DIVIDA_CONSOL_BIM") reads the seeded 20.
    static QString coluna(const QString& nome)
    {
        return banco().value(QStringLiteral("select %1 from TBINFOR_REORGF").arg(nome)).asString();
    }
    static int linhasParametros()
    {
        return int(banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInteger());
    }
};

} // namespace tavrin::test
