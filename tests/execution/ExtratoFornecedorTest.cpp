// The supplier statement's totals on the 2021 fixture, for a creditor
// '11222333000181' with commitment 1 and its movements.
#include "MovimentosTeste.h"

#include "db/Database.h"
#include "db/Query.h"
#include "execution/ExtratoFornecedor.h"

namespace tavrin::test {

namespace {

class ExtratoFornecedorTeste : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        banco().execute(QStringLiteral("delete from TBESTORNOLIQ"));
        banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
        ExecucaoTeste::SetUp();
        banco().execute(
            QStringLiteral("update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                           "OPERADOR) values (2, 'MARIA DA SILVA', '1', '012021', '2021-01-02', "
                           "'00052998224725', '52998224725') matching (CODIGO)"));
    }
    static void pagamento(int codigo, const char* valor, int tpLancamento, int conta = 10)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.tpLancamento = tpLancamento;
        c.codConta = conta;
        c.valor = QString::fromLatin1(valor);
        c.vlEmp = QString::fromLatin1(valor);
        c.nemp = 1;
        c.data = QDate(2021, 3, 5);
        caixa(c);
        banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181' where CODIGO = :c"),
                        {{"c", codigo}});
    }
    static ParametrosExtrato parametros(bool todos)
    {
        ParametrosExtrato p;
        p.fornecedor = QStringLiteral("11222333000181");
        p.inicio = QDate(2021, 1, 1);
        p.fim = QDate(2021, 12, 31);
        p.todosGrupos = todos;
        p.grupoTrabalho = 1;
        return p;
    }
};

TEST_F(ExtratoFornecedorTeste, TotalsNetOfAnnulmentsAndReversals)
{
    empenho(1, QStringLiteral("1000.00"), QStringLiteral("022021"));
    anulacao(1, 1, QStringLiteral("100.00"), QStringLiteral("062021"));
    banco().execute(
        QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, "
                       "OPERADOR) values (1, 1, 1, '2021', '2021-03-01', 600, '02001', '032021', '2021-03-01', '1')"));
    banco().execute(
        QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, "
                       "MOTIVO, DATACAD, OPERADOR) values (1, 1, '02001', 1, 1, '2021-03-02', 50, '032021', 'X', "
                       "'2021-03-02', '1')"));
    pagamento(1, "400.00", 1);
    pagamento(2, "100.00", 2);
    pagamento(3, "70.00", 1, 30); // from an account of work group 3

    TotaisExtrato t = totaisExtratoFornecedor(banco(), parametros(false));
    EXPECT_EQ(t.empenhado, dinheiro("900"));
    EXPECT_EQ(t.liquidado, dinheiro("550"));
    EXPECT_EQ(t.pago, dinheiro("300"));
    EXPECT_EQ(t.aPagar(), dinheiro("600"));
    EXPECT_EQ(totaisExtratoFornecedor(banco(), parametros(true)).pago, dinheiro("370"));

    ParametrosExtrato f = parametros(false);
    f.filtro = FiltroExtrato{QStringLiteral("NDESP"), QStringLiteral("3190")};
    EXPECT_EQ(totaisExtratoFornecedor(banco(), f).empenhado, Currency());
}

TEST_F(ExtratoFornecedorTeste, CpfSearchAndDocumentOfAnIndividual)
{
    db::Query q(banco());
    q.setSql(sqlBuscaFornecedor(true));
    q.bind(QStringLiteral("digitos"), QStringLiteral("52998224725"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(documentoCredor(q.field(2).asString(), q.field(3).asString()), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(documentoCredor(QStringLiteral("11222333000181"), QStringLiteral("2")),
              QStringLiteral("11.222.333/0001-81"));
}

} // namespace

} // namespace tavrin::test
