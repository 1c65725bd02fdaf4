#include "OrcamentoRestosTeste.h"

#include "accounting/lancamentos/ConferenciaDiario.h"

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> OrcamentoRestos::pasta_;
std::unique_ptr<db::Database> OrcamentoRestos::banco_;
int OrcamentoRestos::proximaRegra_ = 900000;
db::Transaction* OrcamentoRestos::lote_ = nullptr;

namespace {

const QString kOperador = QStringLiteral("52998224725");

} // namespace

void OrcamentoRestos::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    banco_ = std::make_unique<db::Database>();
    abrirCopiaBancoComReferencia(*banco_, pasta_->path() + QStringLiteral("orcamento-restos.fdb"));
    // The generators' own MSC values: no template row keeps fewer items.
    banco_->execute(QStringLiteral("delete from TBTEMPLATE_MSC"));
    const char* linhas[] = {
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('02001', 'SECRETARIA DE ADMINISTRACAO', 1, 'N', '2', '201001', 'N')",
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('03001', 'FUNDO DE SAUDE', 3, 'N', '6', '301001', 'N')",
        "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11222333000181', '201001', '10131')",
        "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11444777000161', '301001', '10132')",
        "insert into TBPROGRAMA (CODIGO, TIPO) values ('0002', 1)",
        "insert into TBPROGRAMA (CODIGO, TIPO) values ('0003', 1)",
        "insert into TBACAO (CODIGO, TIPO, DESCR) values ('2001', '2', 'MANUTENCAO')",
        "insert into TBACAO (CODIGO, TIPO, DESCR) values ('2002', '2', 'CONSERVACAO')",
        "insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
        "values (1, 'TRIBUNAL', '2', '012021', '2021-01-01', '11222333000181', '52998224725')",
        "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1112500100', 'IPTU', '11120111', 1)",
        "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1321001100', 'RENDIMENTOS', "
        "'13210101', 1)",
        "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1718999900', 'TRANSFERENCIAS', "
        "'11120112', 1)",
        // A liquidation or cancellation may outlive its restos a pagar row in
        // an older database; and a forecast its revenue code.
        "alter table TBLIQUIDACAO_RP drop constraint FK_TBLIQUIDACAO_RP_TBRESTOSAPG",
        "alter table TBCANCEL_RESTOS drop constraint FK_TBCANCEL_RESTOS_TBRESTOSAPG",
        "alter table TBLOARECEITA drop constraint FK_TBLOARECEITA_TBRECEITA",
    };
    for (const char* l : linhas)
        banco_->execute(QString::fromUtf8(l));
    const struct {
        int id;
        const char* numero;
        const char* conta;
        int tipo;
    } dividas[] = {
        {kPrecatorioTJ, "TJ-1", "211110700", 7},
        {kPrecatorioTRT, "TRT-1", "211110700", 8},
        {kParcelamento, "PARC-1", "221410100", 3},
    };
    // Registered for their accounts and kinds: without principal, so that the
    // year's opening writes no debt lines beside the lines these tests count.
    for (const auto& d : dividas)
        divida(d.id, QString::fromLatin1(d.numero), QString::fromLatin1(d.conta), d.tipo);
}

void OrcamentoRestos::divida(int id, const QString& numero, const QString& conta, int tipo)
{
    banco().execute(
        QStringLiteral("insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, "
                       "CONTABIL_PCASP, VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, "
                       "VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, TIPO) values (:id, '201001', :numero, "
                       "'2019-05-01', '2019', 'SENTENCA', :conta, 0, 0, 0, 0, 0, 0, '11222333000181', :tipo)"),
        {{"id", id}, {"numero", numero}, {"conta", conta}, {"tipo", tipo}}, lote_);
}

void OrcamentoRestos::esperarFalha(const ResultadoGeracao& r, const QString& linha)
{
    EXPECT_TRUE(r.falhou) << linha.toStdString();
    EXPECT_TRUE(r.texto.startsWith(kMsgErrosGeracaoLancamentos + u'\r' + linha + u'\r')) << r.texto.toStdString();
}

void OrcamentoRestos::TearDownTestSuite()
{
    banco_.reset();
    pasta_.reset();
}

void OrcamentoRestos::SetUp()
{
    for (const char* t : {"TBLANCONTABIL", "TBLIQUIDACAO_RP", "TBCANCEL_RESTOS", "TBCAIXA", "TBRESTOSAPG", "TBDECRETO",
                          "TBREMANEJAMENTO", "DESPESA", "TBLOARECEITA", "TBLOADESPESAS"})
        banco().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
    banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO >= 900"));
    banco().execute(QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO in (7, 8, 9, 10, 25)"));
}

void OrcamentoRestos::regra(int evento, const QString& debito, const QString& credito, const QString& referencia)
{
    banco().execute(
        QStringLiteral("insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, "
                       "PADRAO, DATACAD, OPERADOR) values (:c, :e, :d, :k, :r, 'N', '2021-01-01', :o)"),
        {{"c", ++proximaRegra_}, {"e", evento}, {"d", debito}, {"k", credito}, {"r", referencia}, {"o", kOperador}},
        lote_);
}

void OrcamentoRestos::resto(const Resto& r)
{
    banco().execute(
        QStringLiteral(
            "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
            "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, "
            "OPERADOR, DIVIDACONSOLIDADA, SUBELEMENTO_STN, DETALHE_FT) values (:nemp, :ano, '02001', '04', '122', "
            "'0002', '2001', :ndesp, '001', :sub, '2020-12-10', '11222333000181', 'RESTO', :tpcred, '7', '1', :mmaa, "
            "'2021-01-04', :rpp, :rpnp, :o, :divida, :stn, '0131')"),
        {{"nemp", r.nemp},
         {"ano", r.ano},
         {"ndesp", r.ndesp},
         {"sub", r.sub},
         {"tpcred", r.tpCred},
         {"mmaa", r.mmaa},
         {"rpp", *Currency::parse(r.rpp)},
         {"rpnp", *Currency::parse(r.rpnp)},
         {"o", kOperador},
         {"divida", r.divida ? db::Value(*r.divida) : db::Value()},
         {"stn", r.stn}},
        lote_);
}

void OrcamentoRestos::liquidacaoRP(int codigo, int nemp, const QString& ano, const QString& mmaa, const QString& valor)
{
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                   "OPERADOR, DATACAD) values (:c, :c, :nemp, :ano, :data, :valor, :mmaa, :o, :data)"),
                    {{"c", codigo},
                     {"nemp", nemp},
                     {"ano", ano},
                     {"data", QDate(mmaa.mid(2).toInt(), mmaa.left(2).toInt(), 15)},
                     {"valor", *Currency::parse(valor)},
                     {"mmaa", mmaa},
                     {"o", kOperador}},
                    lote_);
}

void OrcamentoRestos::cancelamento(int numero, int nemp, const QString& ano, const QString& mmaa, const QString& valor,
                                   const QString& liquidado, const QString& liquidadoExercicio)
{
    banco().execute(
        QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, HISTORICO, "
                       "MMAA, DATACAD, OPERADOR, LIQUIDADO_EXRC) values (:n, :nemp, :ano, '02001', :data, :liq, "
                       ":valor, 'CANCELAMENTO', :mmaa, :data, :o, :exrc)"),
        {{"n", numero},
         {"nemp", nemp},
         {"ano", ano},
         {"data", QDate(mmaa.mid(2).toInt(), mmaa.left(2).toInt(), 18)},
         {"liq", liquidado},
         {"valor", *Currency::parse(valor)},
         {"mmaa", mmaa},
         {"o", kOperador},
         {"exrc", liquidadoExercicio}},
        lote_);
}

void OrcamentoRestos::pagamentoRPNP(int codigo, int nemp, const QString& ano, int chave, const QDate& data)
{
    banco().execute(QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, "
                                   "OE, HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, ID, NEMP_RP, ANO_RP, VL_PG_RPNP) "
                                   "values (:c, :chave, 1, 1, :data, 10, 2, 2, 'PAGAMENTO', 'N', :mmaa, :data, :o, :c, "
                                   ":nemp, :ano, 10)"),
                    {{"c", codigo},
                     {"chave", chave},
                     {"data", data},
                     {"mmaa", data.toString(QStringLiteral("MMyyyy"))},
                     {"o", kOperador},
                     {"nemp", nemp},
                     {"ano", ano}},
                    lote_);
}

void OrcamentoRestos::contaRestos(int codigo, const QString& anoRP, const QString& contabil, int extraorc)
{
    banco().execute(
        QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, "
                       "TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, "
                       "COD_EXERCANT, GRUPO_CONTA, ANO_RP, CONTABIL_PCASP) values (:c, '2132', "
                       "'RESTOS A PAGAR', 'S', :x, 'C', 'A', '6', 0, '2021-01-01', 'N', '012021', 0, :o, 0, "
                       "1, :ano, :contabil)"),
        {{"c", codigo}, {"x", extraorc}, {"o", kOperador}, {"ano", anoRP}, {"contabil", contabil}}, lote_);
}

ResultadoGeracao OrcamentoRestos::gerar(int mes, int ano, ModoGeracao modo)
{
    return gerarLancamentosContabeis(banco(), modo, Competencia(mes, ano));
}

void OrcamentoRestos::conferir()
{
    const ConferenciaDiario c = conferirDiario(banco());
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
}

Currency reais(const char* valor)
{
    return *Currency::parse(QString::fromLatin1(valor));
}

} // namespace tavrin::test
