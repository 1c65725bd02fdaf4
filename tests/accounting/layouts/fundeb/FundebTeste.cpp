/*
 * Fills the test database with the accounts, resources and movements that the statement tests
 * read, and reads the resulting TBREL01 rows back. The suite set-up writes the accounts, resources
 * and subfunction once; the set-up of a test clears the report and liquidation tables before
 * handing over to the base. A test then writes its commitments before anything that refers to
 * them, adds payments or restos through the cash helpers, and may compare the report rows through
 * a map. All of this goes through the shared banco() connection and the shared ctx().
 */
#include "FundebTeste.h"

#include "core/Contexto.h"
#include "db/Query.h"

namespace tavrin::test {

// The year is fixed to 2021, so a test chooses only month and day: dia(3) with the header's
// default day is 10/03/2021.
QDate dia(int mes, int d)
{
    return QDate(2021, mes, d);
}

void FundebTeste::SetUpTestSuite()
{
    // GoogleTest calls this static function by name on the fixture class, so the base's suite
    // set-up runs only because it is called here, ahead of the inserts below.
    BancoAnoTeste::SetUpTestSuite();
    db::Database& b = banco();
    const struct {
        int codigo;
        const char* tipo;
        int especial;
        const char* descricao;
        const char* ca;
        const char* conta;
    } contas[] = {
        {60, "1", 1, "BANCO FUNDEB 70", "1", "1001"}, {61, "1", 1, "BANCO FUNDEB 30", "1", "1002"},
        {70, "1", 2, "BANCO SAUDE", "1", "2001"},     {71, "1", 2, "BANCO SAUDE BLOCO", "1", "2002"},
        {72, "1", 0, "BANCO MOVIMENTO", "1", "3001"}, {51, "5", 0, "CONSIGNACOES", "A", nullptr},
    };
    // Both account codes are built from ten times the number padded to five digits: 60 gives
    // 00600, hence CODCONTA 11111000600 and CODCONTARPPS 99999000600. Account 51 has no bank
    // number, so CONTA is stored as NULL, and it is the one row with EXTRAORC 1.
    for (const auto& c : contas)
        b.execute(QStringLiteral(
                      "insert into TBPCONTAS (CODIGO, CODCONTA, CODCONTARPPS, CONTA, DESCRICAO, ACEITALAN, EXTRAORC, "
                      "NS, CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                      "GRUPO_CONTA) values (:codigo, :codconta, :rpps, :conta, :descr, 'S', :extra, 'D', :ca, :tipo, "
                      "0, '2021-01-01', 'N', '012021', :especial, '52998224725', 0, 1)"),
                  {{"codigo", c.codigo},
                   {"codconta", QStringLiteral("111110%1").arg(c.codigo * 10, 5, 10, QLatin1Char('0'))},
                   {"rpps", QStringLiteral("999990%1").arg(c.codigo * 10, 5, 10, QLatin1Char('0'))},
                   {"conta", c.conta ? db::Value(QString::fromLatin1(c.conta)) : db::Value()},
                   {"descr", QString::fromLatin1(c.descricao)},
                   {"extra", c.codigo == 51 ? 1 : 0},
                   {"ca", QString::fromLatin1(c.ca)},
                   {"tipo", QString::fromLatin1(c.tipo)},
                   {"especial", c.especial}});
    // Matching on code and version updates a resource that is already there instead of adding a
    // second one.
    for (const char* f : {"100", "112", "113", "199", "200", "215", "216", "217", "250"})
        b.execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) "
                                 "values (:c, :d, 'S', 1) matching (CODIGO, VERSAO)"),
                  {{"c", QString::fromLatin1(f)}, {"d", QStringLiteral("RECURSO ") + QString::fromLatin1(f)}});
    b.execute(QStringLiteral("update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('301', 'ATENCAO BASICA') "
                             "matching (CODIGO)"));
}

void FundebTeste::SetUp()
{
    // Liquidations first: they hold the commitments the base empties.
    for (const char* t : {"TBREL01", "TBREL_CONTABIL", "TBESTORNOLIQ", "TBLIQUIDACAO"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    BancoAnoTeste::SetUp();
    // Equals the VERSAO 1 given to the resources in the suite set-up.
    ctx().VersaoFonte = QStringLiteral("1");
}

PedidoDemonstrativo FundebTeste::pedido(const QString& mmaaaa, const QString& operador, const QString& tabela)
{
    // The parsed month is dereferenced without a check, so mmaaaa must be a valid month and year
    // such as 032021.
    return {*Competencia::deMMAAAA(mmaaaa), operador, tabela, QStringLiteral("1"), QStringLiteral("1")};
}

void FundebTeste::empenhoFonte(int nemp, const QString& valor, const QDate& data, const QString& fonte)
{
    const QString mmaa = Competencia::doDia(data).mmaaaa();
    // The base helper creates the row with its own defaults; the update that follows puts in the
    // resource, the exact date and a history text carrying the number, which lets a test recognise
    // the commitment in print.
    empenho(nemp, valor, mmaa);
    banco().execute(
        QStringLiteral("update TBEMPENHO set FONTE = :f, DATA = :d, HISTORICO = :h where NEMP = :n"),
        {{"f", fonte}, {"d", data}, {"h", QStringLiteral("HISTORICO DO EMPENHO %1").arg(nemp)}, {"n", nemp}});
    // The appropriation is keyed by the resource, so two commitments of 215 share one row, with
    // CONTROLE 000215, instead of adding a second.
    banco().execute(
        QStringLiteral(
            "update or insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
            "FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values (:controle, '02001', '04', '122', "
            "'0002', '2001', '3390300000', :f, 100000, 100000, 'N', 'F', '2021') "
            "matching (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA)"),
        {{"controle", QStringLiteral("000") + fonte}, {"f", fonte}});
}

void FundebTeste::pagamento(int codigo, int nemp, const QString& vlEmp, const QDate& data, int tpl,
                            const QString& fonte)
{
    Caixa c;
    c.codigo = codigo;
    c.rd = 2;
    c.oe = 1;
    c.tpLancamento = tpl;
    c.codConta = 60;
    c.chave = 20;
    c.valor = vlEmp;
    // Both amounts take the same value, so the payment carries no difference between what leaves
    // the bank and what is charged to the commitment.
    c.vlEmp = vlEmp;
    c.data = data;
    c.mmaa = Competencia::doDia(data).mmaaaa();
    c.dc = QStringLiteral("-");
    c.tpPago = fonte;
    c.nemp = nemp;
    caixa(c);
}

void FundebTeste::restoPago(int nemp, const QString& ano, const QString& fonte, const QString& vlEmp, const QDate& data)
{
    banco().execute(
        QStringLiteral("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR) "
                       "values (:nemp, :ano, '02001', '10', '301', '0002', '2001', '3390300000', :fonte, '00', "
                       "'2019-05-02', '11222333000181', 'RESTO DE 2019', '2', 'N', '1', '002021', '2021-01-01', "
                       "'52998224725')"),
        {{"nemp", nemp}, {"ano", ano}, {"fonte", fonte}});
    Caixa c;
    // The cash code comes from the last three digits: 123 gives 9123. Two restos whose numbers
    // differ by a multiple of 1000 would get the same code, and the update below finds the row by
    // that code.
    c.codigo = 9000 + nemp % 1000;
    c.rd = 2;
    c.oe = 2;
    c.codConta = 70;
    c.chave = 51;
    c.valor = vlEmp;
    c.vlEmp = vlEmp;
    c.data = data;
    c.mmaa = Competencia::doDia(data).mmaaaa();
    c.dc = QStringLiteral("-");
    c.tpPago = fonte;
    caixa(c);
    // The link to the resto is written after caixa(c) because it needs the cash row to exist.
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :n, ANO_RP = :a where CODIGO = :c"),
                    {{"n", nemp}, {"a", ano}, {"c", c.codigo}});
}

std::map<QString, FundebTeste::Linha> FundebTeste::rel01(const QString& rel, const QString& operador)
{
    std::map<QString, Linha> m;
    db::Query q(banco());
    q.setSql(QStringLiteral("select SIT, REFERENCIA2, VALOR01, VALOR02, DESC0, TIPO from TBREL01 "
                            "where REL = :rel and OPERADOR = :op"));
    q.bind(QStringLiteral("rel"), rel);
    q.bind(QStringLiteral("op"), operador);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString chave = q.field(0).asString().trimmed() + u'|' + q.field(1).asString().trimmed();
        // The map keeps one row per key, so a repeated SIT and REFERENCIA2 is reported as a
        // failure here before the later row replaces the earlier.
        EXPECT_EQ(m.count(chave), 0u) << chave.toStdString();
        m[chave] = {q.field(2).asCurrency(), q.field(3).asCurrency(), q.field(4).asString(),
                    q.field(5).asString().trimmed()};
    }
    return m;
}

} // namespace tavrin::test
