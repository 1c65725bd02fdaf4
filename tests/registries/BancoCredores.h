/*
 * Puts the year database in a known state and offers static helpers that write rows by plain SQL,
 * past the checks the registries make. SetUp runs before each test, which then adds the rows it
 * needs. The debt helper looks up its own account, so the chart must already hold a bookable one
 * starting with 2.
 */
#pragma once
// Rows the creditor and debt tests share: creditors, the managing unit,
// PCASP accounts for a debt and for its interest, and a debt.
#include "BancoRegistros.h"

namespace tavrin::test {

class BancoCredores : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        // Interest entries go before the debts their ID_DIVIDA names. The table name is built into
        // the text because SQL takes no parameter in that place.
        for (const char* t :
             {"TBJUROS_DIVIDA", "TBDIVIDACONSOLIDADA", "TBRECIBO", "TBBENS", "TBCONVENIO", "TBORC_DEMOC"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Creditor 1 survives, so a test calling credor should pick another code.
        banco().execute(QStringLiteral("delete from TBFORNEC where CODIGO <> 1"));
        if (contar(QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = '201001'")) == 0)
            banco().execute(
                QStringLiteral("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('11222333000181', "
                               "'PREFEITURA', '201001')"));
        // Accounts the asset and interest lists offer (the fixture's chart has none).
        for (const char* c : {"123110101", "341110101", "443910170"})
            if (contar(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = :c"), {{"c", c}}) == 0)
                banco().execute(
                    QStringLiteral("insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                   "NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'CONTA', 'F', 'S', 'D', '2021', 'N')"),
                    {{"c", c}});
        ctx().NivelAcesso = 1;
        // Debts written by divida are of 2020, one year behind this exercise.
        ctx().AnoExercicio = QStringLiteral("2021");
    }
    static void credor(int codigo, const QString& nome, const QString& doc, const QString& tipo,
                       const QString& pis = {})
    {
        // An empty PIS goes in as a default db::Value, not as an empty string.
        banco().execute(
            QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR, "
                           "PISPASEP) values (:c, :n, :t, '112020', '2020-11-01', :d, '52998224725', :p)"),
            {{"c", codigo}, {"n", nome}, {"t", tipo}, {"d", doc}, {"p", pis.isEmpty() ? db::Value() : db::Value(pis)}});
    }
    // A bookable account that a debt may use, and one for its interest (group 3).
    static QString contaDivida()
    {
        return banco()
            .value(QStringLiteral("select first 1 CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' "
                                  "and CODIGO starting with '2' order by CODIGO"))
            .asString()
            .trimmed();
    }
    static QString contaJuros()
    {
        // SetUp makes sure 341110101 exists, so there is a row to find; the lowest code wins when
        // the chart has several.
        return banco()
            .value(QStringLiteral("select first 1 CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' "
                                  "and CODIGO starting with '34' order by CODIGO"))
            .asString()
            .trimmed();
    }
    // Without a number the identifier serves as one: divida(3, 9) stores NUMERO '3'. The year is
    // fixed at 2020, which matters to tests on number and year together.
    static void divida(int id, int tipo, const QString& fornecedor = QStringLiteral("11222333000181"),
                       const QString& numero = QString())
    {
        banco().execute(
            QStringLiteral(
                "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
                "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, "
                "FORNECEDOR, "
                "NUMERO_PARCELAS, DIA_VENCIMENTO, DESCRICAO, TIPO) values (:id, '201001', :numero, '2020-03-01', "
                "'2020', "
                "'PARCELAMENTO', :conta, 1000, 0, 0, 0, 0, 0, :forn, 10, 10, 'DIVIDA', :tipo)"),
            {{"id", id},
             {"numero", numero.isEmpty() ? QString::number(id) : numero},
             {"conta", contaDivida()},
             {"forn", fornecedor},
             {"tipo", tipo}});
    }
};

} // namespace tavrin::test
