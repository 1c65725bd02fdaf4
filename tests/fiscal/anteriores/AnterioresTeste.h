#pragma once
// The 2021 fixture with what the two registries list: the fontes 001, 410
// and 930 of the version in force, the managing unit 201001, the revenue
// code 1112500000 (in BancoTeste) and empty registry tables.
#include "BancoTeste.h"

namespace tavrin::test {

class AnterioresTeste : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().NivelAcesso = 1;
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = QStringLiteral("052021");
        ctx().VersaoFonte = QStringLiteral("9");
        for (const char* f : {"001", "410", "930"})
            banco().execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) "
                                           "values (:c, 'FONTE ' || :c, 'S', 9) matching (CODIGO, VERSAO)"),
                            {{"c", QString::fromLatin1(f)}});
        banco().execute(QStringLiteral("update or insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) "
                                       "values ('11222333000181', 'PREFEITURA', '201001') matching (UND_GESTORA)"));
        banco().execute(QStringLiteral("delete from TBRECEITAEXERCANT"));
        banco().execute(QStringLiteral("delete from TBDESPESAEXERCANT"));
    }
    static qint64 contar(const QString& sql) { return banco().value(sql).asInteger(); }
};

} // namespace tavrin::test
