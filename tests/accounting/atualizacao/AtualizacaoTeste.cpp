#include "AtualizacaoTeste.h"

namespace tavrin::test {

void AtualizacaoTeste::SetUp()
{
    // Cancellations refer to the restos a pagar the base fixture empties.
    banco().execute(QStringLiteral("delete from TBCANCEL_RESTOS"));
    ExecucaoTeste::SetUp();
    banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO >= 100"));
    banco().execute(QStringLiteral("delete from TBRECFOR"));
    banco().execute(
        QStringLiteral("update TBPCONTAS set NREC = null, SAGRESREC = '11111111', SAGRESDESP = '11111111'"));
    banco().execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = 0"));
    banco().execute(QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values ('3390390000', 'SERVICOS') "
                                   "matching (CODIGO)"));
    for (const char* pcasp : {"213110199", "211110101"})
        banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, "
                                       "ESCRITURACAO, NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'RESTOS A PAGAR', "
                                       "'-', 'S', 'C', '2020', 'N') matching (CODIGO)"),
                        {{"c", QString::fromLatin1(pcasp)}});
    banco().execute(QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values "
                                   "('1112500100', 'IPTU', '1112500100', 1) matching (CODIGO, VERSAO)"));
    // The control accounts the revenue and decree steps find by revenue code.
    int codigo = 100;
    for (const char* nrec : {"1177000000", "9777000000", "7277000000", "9966000000", "4155000000", "4255000000",
                             "4355000000", "4455000000", "4655000000"})
        conta({++codigo, QStringLiteral("2"), 1, QString::fromLatin1(nrec)});
    // The liability accounts of the restos a pagar of 2020.
    conta({120, QStringLiteral("1"), 1, {}, {}, QStringLiteral("213110199"), QStringLiteral("2020")});
    conta({121, QStringLiteral("1"), 1, {}, {}, QStringLiteral("211110101"), QStringLiteral("2020")});
    log_.clear();
}

void AtualizacaoTeste::conta(const ContaTeste& c)
{
    auto nulo = [](const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); };
    banco().execute(
        QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                       "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, NREC, "
                       "SAGRESREC, CONTABIL_PCASP, ANO_RP) values (:codigo, '1111', 'CONTA', 'S', 0, 'D', 'A', :tipo, "
                       "0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, :grupo, :nrec, :sagres, :pcasp, :anorp)"),
        {{"codigo", c.codigo},
         {"tipo", c.tipo},
         {"grupo", c.grupo},
         {"nrec", nulo(c.nrec)},
         {"sagres", c.sagresRec.isEmpty() ? db::Value(QStringLiteral("11111111")) : db::Value(c.sagresRec)},
         {"pcasp", nulo(c.contabilPcasp)},
         {"anorp", nulo(c.anoRp)}});
}

Caixa AtualizacaoTeste::receitaExtraMarco()
{
    Caixa c;
    c.rd = 1;
    c.oe = 2;
    c.codConta = 10;
    c.chave = 50;
    c.valor = QStringLiteral("500.00");
    c.data = QDate(2021, 3, 5);
    c.mmaa = QStringLiteral("032021");
    return c;
}

Currency AtualizacaoTeste::coluna(int codigo, const char* nome)
{
    return banco()
        .value(QStringLiteral("select %1 from TBPCONTAS where CODIGO = :c").arg(QLatin1String(nome)), {{"c", codigo}})
        .asCurrency();
}

Currency AtualizacaoTeste::colunaNrec(const QString& nrec, const char* nome)
{
    return banco()
        .value(QStringLiteral("select %1 from TBPCONTAS where NREC = :n").arg(QLatin1String(nome)), {{"n", nrec}})
        .asCurrency();
}

int AtualizacaoTeste::marcadorGravado()
{
    return banco().value(QStringLiteral("select ULTIMA_ATUALIZACAO from TBNOTAS")).asInt();
}

int AtualizacaoTeste::linhas(const char* tabela)
{
    return banco().value(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).asInt();
}

Currency AtualizacaoTeste::recFor(const QString& codigo, const char* nome)
{
    return banco()
        .value(QStringLiteral("select %1 from TBRECFOR where CODIGO = :c").arg(QLatin1String(nome)), {{"c", codigo}})
        .asCurrency();
}

void AtualizacaoTeste::decretoNdesp(const QString& numero, const QString& tipo, const QString& valor, const QDate& data,
                                    const QString& ndesp)
{
    banco().execute(
        QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                       "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                       "values (:numero, '2021', :data, '02001', '04', '122', '0002', '2001', :ndesp, '001', :tipo, "
                       ":valor, 0, 0, 0, 0, :mmaa, :data, '1', '52998224725')"),
        {{"numero", numero},
         {"data", data},
         {"ndesp", ndesp},
         {"tipo", tipo},
         {"valor", dinheiro(valor)},
         {"mmaa", data.toString(QStringLiteral("MMyyyy"))}});
}

atualizacao::ResultadoAtualizacao AtualizacaoTeste::rodar(const QString& competencia, int indiceEscopo, int grupo,
                                                          std::vector<atualizacao::PassoAtualizacao> passos)
{
    log_.clear();
    atualizacao::AtualizacaoMensal run(
        banco(), {competencia, indiceEscopo, grupo, QStringLiteral("201001")}, [this](const QString& l) { log_ << l; },
        {}, std::move(passos));
    return run.executar();
}

} // namespace tavrin::test
