#include "DividaTeste.h"

#include "db/Query.h"

namespace tavrin::test {

void DividaTeste::SetUp()
{
    // The rows hanging on commitments and restos a pagar go before the fixture empties those.
    for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBLIQUIDACAO_RP", "TBCANCEL_RESTOS", "TBCAIXA"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    BancoAnoTeste::SetUp();
    ctx().CpfOperador = QStringLiteral("52998224725");
    ctx().CompetenciaAtual = QStringLiteral("122021");
    for (const char* t : {"TBDIVIDARP", "TBREL01", "TBJUROS_DIVIDA", "TBDIVIDACONSOLIDADA", "TBEMPRESA"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    const char* unidades[3][3] = {{"201001", "PREFEITURA MUNICIPAL", "11111111000191"},
                                  {"301001", "CAMARA MUNICIPAL", "22222222000191"},
                                  {"401001", "INSTITUTO DE PREVIDENCIA", "33333333000191"}};
    for (const auto& u : unidades)
        banco().execute(
            QStringLiteral("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values (:c, :r, :u)"),
            {{"c", QString::fromLatin1(u[2])}, {"r", QString::fromLatin1(u[1])}, {"u", QString::fromLatin1(u[0])}});
    banco().execute(QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = null, VANOD = null, VANOC = null, "
                                   "VALORANTD = null, VALORANTC = null, DEBITO = null, CREDITO = null, "
                                   "VCANCELAMENTODEB = null, VCANCELAMENTOCRED = null"));
    banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO > 50"));
}

void DividaTeste::restos(int nemp, const QString& ano, const QString& orgao, const QString& p, const QString& np,
                         int divida)
{
    banco().execute(
        QStringLiteral(
            "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
            "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_RP_P, "
            "VALOR_RP_NP, OPERADOR, DIVIDACONSOLIDADA) values (:nemp, :ano, :orgao, '04', '122', '0002', '2001', "
            "'3390300000', '001', '00', '2020-06-01', '11222333000181', 'RESTOS', '2', 'N', '1', '002021', "
            "'2021-01-01', 0, :p, :np, '52998224725', :divida)"),
        {{"nemp", nemp},
         {"ano", ano},
         {"orgao", orgao},
         {"p", dinheiro(p)},
         {"np", dinheiro(np)},
         {"divida", divida ? db::Value(divida) : db::Value()}});
}

void DividaTeste::pagamentoRestos(int codigo, int tpLancamento, int nemp, const QString& ano, const QString& p,
                                  const QString& np)
{
    Caixa c;
    c.codigo = codigo;
    c.rd = 2;
    c.oe = 2;
    c.tpLancamento = tpLancamento;
    c.valor = QStringLiteral("1.00");
    caixa(c);
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :nemp, ANO_RP = :ano, VL_PG_RPP = :p, VL_PG_RPNP = "
                                   ":np where CODIGO = :codigo"),
                    {{"nemp", nemp}, {"ano", ano}, {"p", dinheiro(p)}, {"np", dinheiro(np)}, {"codigo", codigo}});
}

void DividaTeste::cancelamentoRestos(int numero, int nemp, const QString& ano, const QString& liquidado,
                                     const QString& valor)
{
    banco().execute(
        QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, HISTORICO, "
                       "MMAA, DATACAD, OPERADOR) values (:n, :nemp, :ano, '02001', '2021-05-01', :liq, :valor, "
                       "'CANCELAMENTO', '052021', '2021-05-01', '52998224725')"),
        {{"n", numero}, {"nemp", nemp}, {"ano", ano}, {"liq", liquidado}, {"valor", dinheiro(valor)}});
}

void DividaTeste::liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa)
{
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, DATA, VALOR, ORGAO, MMAA, "
                                   "DATACAD, OPERADOR) values (:c, :nemp, '2021', '2021-03-01', :v, '02001', :mmaa, "
                                   "'2021-03-01', '52998224725')"),
                    {{"c", codigo}, {"nemp", nemp}, {"v", dinheiro(valor)}, {"mmaa", mmaa}});
}

void DividaTeste::estornoLiquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa)
{
    banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                   "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :nemp, '02001', 1, 1, "
                                   "'2021-04-01', :v, :mmaa, 'ESTORNO', '2021-04-01', '52998224725')"),
                    {{"c", codigo}, {"nemp", nemp}, {"v", dinheiro(valor)}, {"mmaa", mmaa}});
}

void DividaTeste::registro(const QString& ug, const QString& ano, const QString& processado, const QString& abertura,
                           const QString& inscricao, const QString& pagamento, const QString& cancelamento)
{
    banco().execute(QStringLiteral("insert into TBDIVIDARP (ANO, PROCESSADO, VL_ABERTURA, VL_INSCRICAO, VL_PAGAMENTO, "
                                   "VL_CANCELAMENTO, UND_GESTORA) values (:ano, :p, :a, :i, :pg, :c, :ug)"),
                    {{"ano", ano},
                     {"p", processado},
                     {"a", dinheiro(abertura)},
                     {"i", dinheiro(inscricao)},
                     {"pg", dinheiro(pagamento)},
                     {"c", dinheiro(cancelamento)},
                     {"ug", ug}});
}

void DividaTeste::contaPCASP(const QString& codigo, const QString& descricao, const QString& natureza)
{
    banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                   "NATUREZA, ANO_CRIACAO, RPPS) values (:c, :d, 'FUNCAO', 'S', :n, '2021', 'N') "
                                   "matching (CODIGO)"),
                    {{"c", codigo}, {"d", descricao}, {"n", natureza}});
}

int DividaTeste::contar(const QString& sql, const db::Params& p)
{
    return banco().value(sql, p).asInt();
}

Currency DividaTeste::somar(const QString& sql, const db::Params& p)
{
    return banco().value(sql, p).asCurrency();
}

QStringList DividaTeste::linhasRegistro()
{
    QStringList l;
    db::Query q(banco());
    q.setSql(QStringLiteral("select ANO, PROCESSADO, UND_GESTORA, VL_ABERTURA, VL_INSCRICAO, VL_PAGAMENTO, "
                            "VL_CANCELAMENTO from TBDIVIDARP order by ANO desc, UND_GESTORA, PROCESSADO"));
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList c;
        for (int i = 0; i < 3; ++i)
            c << q.field(i).asString();
        for (int i = 3; i < 7; ++i)
            c << q.field(i).asCurrency().toPlainString(2);
        l << c.join(QLatin1Char('|'));
    }
    return l;
}

} // namespace tavrin::test
