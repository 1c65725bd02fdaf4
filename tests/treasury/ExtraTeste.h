#pragma once
// The 2021 year fixture with the extra-budget account 50 made a consignment
// (PCASP 2188...), as the extra-budget receipts and expenses need it.
#include "TextosTeste.h"
#include "BancoTeste.h"

namespace tavrin::test {

// The creditor of the extra-budget rows.
inline const QString kObrien = QStringLiteral("11222333000181");

class BancoExtraTeste : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        if (banco()
                .value(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = '218810101'"))
                .asInteger() == 0)
            banco().execute(QStringLiteral("insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                           "NATUREZA, ANO_CRIACAO, RPPS) values ('218810101', 'CONSIGNACOES', 'F', "
                                           "'S', 'C', '2021', 'N')"));
        banco().execute(QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = '218810101' where CODIGO = 50"));
        // Every bank account holds fonte 001, as the entries' rules ask.
        for (const int conta : {10, 11, 30, 40})
            banco().execute(QStringLiteral("update or insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, '001', "
                                           "'S') matching (PCONTAS, TPPAGO)"),
                            {{"c", conta}});
    }
    static qint64 contar(const QString& onde)
    {
        return banco().value(QStringLiteral("select count(*) from TBCAIXA where ") + onde).asInteger();
    }
};

} // namespace tavrin::test
