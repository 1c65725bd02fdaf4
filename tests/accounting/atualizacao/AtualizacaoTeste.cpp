#include "AtualizacaoTeste.h"

namespace tavrin::test {

void AtualizacaoTeste::SetUp()
{
    // Cancellations, liquidations and their reversals refer to the restos a
    // pagar and commitments the base fixture empties.
    for (const char* t : {"TBCANCEL_RESTOS", "TBESTORNOLIQ", "TBLIQUIDACAO"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    ExecucaoTeste::SetUp();
    for (const char* t : {"TBRECFOR", "TBDESPFOR", "TBCONTABIL", "TBCONTABILRPPS", "TBREL01"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO >= 100"));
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
                                   "('1112500100', 'IPTU', '1118011101', :v) matching (CODIGO, VERSAO)"),
                    {{"v", kVersaoReceitaPadrao}});
    // The control accounts the revenue and decree steps find by revenue code.
    int codigo = 100;
    for (const char* nrec : {"1177000000", "9777000000", "7277000000", "9966000000", "4155000000", "4255000000",
                             "4355000000", "4455000000", "4655000000", "4055000000", "4755000000", "3322000000"})
        conta({++codigo, QStringLiteral("2"), 1, QString::fromLatin1(nrec)});
    ContaTeste funcao{kContaFuncao04, QStringLiteral("3")};
    funcao.funcao = QStringLiteral("04");
    conta(funcao);
    ContaTeste aPagar{kContaAPagar, QStringLiteral("3")};
    aPagar.empenhosAPagar = true;
    conta(aPagar);
    // The liability accounts of the restos a pagar of 2020.
    conta({120, QStringLiteral("1"), 1, {}, {}, QStringLiteral("213110199"), QStringLiteral("2020")});
    conta({121, QStringLiteral("1"), 1, {}, {}, QStringLiteral("211110101"), QStringLiteral("2020")});
    log_.clear();
}

void AtualizacaoTeste::conta(const ContaTeste& c)
{
    auto nulo = [](const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); };
    banco().execute(
        QStringLiteral(
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, NREC, "
            "SAGRESREC, CONTABIL_PCASP, ANO_RP, CODCONTARPPS, FUNCAO, CONTA, RPEXERCICIO) values (:codigo, "
            ":codconta, :descricao, 'S', :extra, 'D', :ca, :tipo, :transferencia, '2021-01-01', 'N', '012021', 0, "
            "'52998224725', 0, :grupo, :nrec, :sagres, :pcasp, :anorp, :rpps, :funcao, :numero, :rp)"),
        {{"codigo", c.codigo},
         {"codconta", c.codConta},
         {"descricao", QStringLiteral("CONTA %1").arg(c.codigo)},
         {"extra", c.extraOrc},
         {"ca", c.ca},
         {"tipo", c.tipo},
         {"transferencia", c.transferencia},
         {"grupo", c.grupo},
         {"nrec", nulo(c.nrec)},
         {"sagres", c.sagresRec.isEmpty() ? db::Value(QStringLiteral("11111111")) : db::Value(c.sagresRec)},
         {"pcasp", nulo(c.contabilPcasp)},
         {"anorp", nulo(c.anoRp)},
         {"rpps", nulo(c.codContaRpps)},
         {"funcao", nulo(c.funcao)},
         {"numero", nulo(c.numero)},
         {"rp", c.empenhosAPagar ? db::Value(QStringLiteral("S")) : db::Value(QStringLiteral("N"))}});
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

Currency AtualizacaoTeste::dotacaoColuna(const char* nome, const QString& ndesp)
{
    return banco()
        .value(QStringLiteral("select %1 from TBLOADESPESAS where NDESP = :n").arg(QLatin1String(nome)), {{"n", ndesp}})
        .asCurrency();
}

void AtualizacaoTeste::empenhoEm(int nemp, const QString& valor, const QDate& data, const QString& ndesp)
{
    empenho(nemp, valor, data.toString(QStringLiteral("MMyyyy")), ndesp);
    banco().execute(QStringLiteral("update TBEMPENHO set DATA = :d where NEMP = :n"), {{"d", data}, {"n", nemp}});
}

Currency AtualizacaoTeste::saldoFicha(int nemp)
{
    return banco()
        .value(QStringLiteral("select VL_SDFICHA from TBEMPENHO where NEMP = :n"), {{"n", nemp}})
        .asCurrency();
}

void AtualizacaoTeste::liquidacao(int nemp, int parcela, const QString& valor, const QDate& data)
{
    banco().execute(
        QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, "
                       "OPERADOR) values ((select coalesce(max(CODIGO), 0) + 1 from TBLIQUIDACAO), :nemp, :parcela, "
                       "'2021', :data, :valor, '02001', :mmaa, :data, '52998224725')"),
        {{"nemp", nemp},
         {"parcela", parcela},
         {"data", data},
         {"valor", dinheiro(valor)},
         {"mmaa", data.toString(QStringLiteral("MMyyyy"))}});
}

void AtualizacaoTeste::estornoLiquidacao(int codigo, int nemp, int parcela, const QString& valor, const QDate& data)
{
    banco().execute(
        QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, "
                       "MOTIVO, DATACAD, OPERADOR) values (:codigo, :nemp, '02001', 1, :parcela, :data, :valor, :mmaa, "
                       "'MOTIVO', :data, '52998224725')"),
        {{"codigo", codigo},
         {"nemp", nemp},
         {"parcela", parcela},
         {"data", data},
         {"valor", dinheiro(valor)},
         {"mmaa", data.toString(QStringLiteral("MMyyyy"))}});
}

void AtualizacaoTeste::pagamento(int codigo, int nemp, const QString& valor, const QDate& data, int tpLancamento)
{
    Caixa c;
    c.codigo = codigo;
    c.rd = 2;
    c.oe = 1;
    c.tpLancamento = tpLancamento;
    c.nemp = nemp;
    c.valor = valor;
    c.vlEmp = valor;
    c.data = data;
    c.mmaa = data.toString(QStringLiteral("MMyyyy"));
    c.dc = QStringLiteral("-");
    caixa(c);
}

void AtualizacaoTeste::contabil(const QString& codConta, bool rpps)
{
    banco().execute(QStringLiteral("insert into %1 (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, MMAA, ACEITALAN, "
                                   "DESCFUNCAO, OPERADOR) values (:c, 'CONTA', '1', 'S', '2021-01-01', 'D', '012021', "
                                   "'S', '-', '52998224725')")
                        .arg(rpps ? QStringLiteral("TBCONTABILRPPS") : QStringLiteral("TBCONTABIL")),
                    {{"c", codConta}});
}

Currency AtualizacaoTeste::contabilColuna(const QString& codConta, const char* nome, bool rpps)
{
    return banco()
        .value(QStringLiteral("select %1 from %2 where CODCONTA = :c")
                   .arg(QLatin1String(nome), rpps ? QStringLiteral("TBCONTABILRPPS") : QStringLiteral("TBCONTABIL")),
               {{"c", codConta}})
        .asCurrency();
}

Currency AtualizacaoTeste::despFor(const QString& codigo, const char* nome)
{
    return banco()
        .value(QStringLiteral("select %1 from TBDESPFOR where CODIGO = :c and REL = '200'").arg(QLatin1String(nome)),
               {{"c", codigo}})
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
    atualizacao::ParametrosAtualizacao p{competencia, indiceEscopo, grupo, QStringLiteral("201001")};
    p.cpfOperador = QStringLiteral("52998224725");
    p.tipoContasRelatorio = tipoContasRelatorio_;
    atualizacao::AtualizacaoMensal run(
        banco(), p, [this](const QString& l) { log_ << l; }, {}, std::move(passos));
    return run.executar();
}

} // namespace tavrin::test
