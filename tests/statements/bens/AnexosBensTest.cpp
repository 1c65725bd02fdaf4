// Anexo XXI (assets incorporated and written off) and Anexo XVIII (capital
// expense): the rows and sums, the scope, the prints read back, and both
// through the annual balance's run.
#include "LayoutsExecucaoTeste.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/bens/AnexoXXI_BensIncorporados.h"
#include "statements/bens/TQr_Emi_Balanco_Despesas_Capital.h"
#include "statements/bens/TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21.h"

#include "db/Query.h"
#include "report/DbRowSources.h"

#include <QDir>

namespace tavrin::test {

namespace {

// A second operator. One row is stored under this number to show that generating the annex for
// kCpf leaves the rows of others alone.
const QString kOutroCpf = QStringLiteral("11144477735");

// Each helper writes one kind of source row straight into its table, with fixed dates, places and
// texts that the expected prints below repeat. A test combines them, generates the annex into
// TBREL01 under REL '420', and then reads back either those rows or the printed report.
class AnexosBens : public LayoutsExecucaoTeste {
protected:
    // Every test starts in December 2021 with an empty journal and an empty TBREL01, so the sums
    // it expects come only from what it inserts itself and what the base fixture sets up.
    void SetUp() override
    {
        for (const char* t : {"TBLANCONTABIL", "TBREL01"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        LayoutsExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("122021");
        // 99 is the scope that takes in every body. The tests that go through the annual run pass
        // ctx() to the request, so this is the value they start with.
        ctx().UltimaAtualizacao = 99;
        // The upsert matches on CODIGO, so repeating it before each test never duplicates an
        // account. The description is built from the code, which is why the prints below show
        // texts such as "CONTA 123110101".
        for (const char* c : {"123110101", "123110201", "123210101", "124110100"})
            banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, "
                                           "ESCRITURACAO, NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'CONTA ' || :c, "
                                           "'F', 'S', 'D', '2021', 'N') matching (CODIGO)"),
                            {{"c", QString::fromLatin1(c)}});
        // These two codes receive the carried-over commitments in the annex. Taking them out of
        // the chart makes the print fall back to "0000-Sem descrição da Conta", which the first
        // test expects.
        banco().execute(QStringLiteral("delete from TBCONTABIL_PCASP where CODIGO in ('123119999', '123219999')"));
    }

    // The location and the tag number are the same for every asset, so rows differ only by code,
    // account and amount. Passing "N" in incorpora keeps the asset out of the annex even when its
    // commitment is settled.
    static void bem(int codigo, const QString& descricao, const QString& conta, const QString& incorpora = "S")
    {
        banco().execute(
            QStringLiteral("insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, "
                           "DATACAD, INCORPORA, NTOMB, CONTABIL_PCASP, OPERADOR) values (:c, :d, "
                           "'ALMOXARIFADO CENTRAL', '2021-02-01', '1', '022021', 1, '2021-02-01', :i, "
                           "'TOMBO-000123', :conta, '1')"),
            {{"c", codigo}, {"d", descricao}, {"i", incorpora}, {"conta", conta}});
    }
    // A work is always incorporated here. "CENTRO" is its location and comes back in DESC1 of the
    // annex row and beside its description in both prints.
    static void obra(const QString& numero, const QString& descricao, const QString& conta)
    {
        banco().execute(
            QStringLiteral("insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, "
                           "FONTEREC, SITUACAO, PRAZOCONC, MMAA, DATACAD, INCORPORA, CONTABIL_PCASP, OPERADOR) values "
                           "(:n, '2021-01-05', :d, 'CENTRO', '01', '1', '1', '1', '122021', '012021', '2021-01-05', "
                           "'S', :conta, '1')"),
            {{"n", numero}, {"d", descricao}, {"conta", conta}});
    }
    // A commitment of capital expense tied to an asset and/or a work.
    static void empenhoCapital(int nemp, const QString& valor, const QString& mmaa, std::optional<int> bem,
                               const QString& obra = {}, const QString& orgao = QStringLiteral("02001"))
    {
        Chave k;
        // The nature of expense is what makes this a capital commitment. A commitment made by the
        // plain empenho helper stays out of Annex XVIII.
        k.ndesp = QStringLiteral("4490520000");
        k.orgao = orgao;
        empenhoEm(nemp, k, valor, mmaa);
        // The commitment is created first and linked afterwards, because the link is four columns:
        // a flag and a number for the asset, and the same for the work. With no link the flag is
        // "N" and the number is null, not zero or an empty text.
        banco().execute(QStringLiteral("update TBEMPENHO set BENS = :b, NUMEROBENS = :nb, OBRA = :o, NUMEROOBRA = :no "
                                       "where NEMP = :nemp"),
                        {{"b", bem ? QStringLiteral("S") : QStringLiteral("N")},
                         {"nb", bem ? db::Value(*bem) : db::Value()},
                         {"o", obra.isEmpty() ? QStringLiteral("N") : QStringLiteral("S")},
                         {"no", obra.isEmpty() ? db::Value() : db::Value(obra)},
                         {"nemp", nemp}});
    }
    // A commitment of 2020 carried over unprocessed: 5000 is still open as VALOR_RP_NP and nothing
    // as VALOR_RP_P. The annex shows only what is settled in 2021, so the tests expect `liquidado`
    // and never the 5000.
    static void restos(int nemp, const QString& ndesp, const QString& subelemento, const QString& liquidado,
                       const QString& orgao = QStringLiteral("02001"))
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, "
                "VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (:n, '2020', :o, '04', '122', '0002', '2001', "
                ":nd, '001', :s, '2020-05-05', '11222333000181', 'RESTO', '2', '1', '1', '002021', "
                "'2021-01-01', 0, 5000, '1')"),
            {{"n", nemp}, {"o", orgao}, {"nd", ndesp}, {"s", subelemento}});
        // The commitment number doubles as the settlement's own code and the instalment is fixed
        // at 1, so a test gives each carried-over commitment a different number and settles it
        // once.
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                       "OPERADOR, DATACAD) values (:n, 1, :n, '2020', '2021-03-01', :v, '032021', '1', "
                                       "'2021-03-01')"),
                        {{"n", nemp}, {"v", dinheiro(liquidado)}});
    }
    // An entity account tied to a PCASP account, with an opening row (RD 0) in `grupo`.
    static void contaComAbertura(int codigo, const QString& pcasp, const QString& abertura, int grupo = 1)
    {
        // The group is written here as GRUPO_CONTA and again as tpLancamento in the opening row
        // below. Both must agree for the scope tests to place the account and its opening in the
        // same body.
        banco().execute(
            QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, "
                           "TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                           "GRUPO_CONTA, CONTABIL_PCASP) values (:c, '1111', 'BENS', 'S', 0, 'D', 'A', '3', 0, "
                           "'2021-01-01', 'N', '012021', 0, '1', 0, :g, :p)"),
            {{"c", codigo}, {"g", grupo}, {"p", pcasp}});
        Caixa c;
        c.codigo = codigo;
        c.rd = 0;
        c.oe = 0;
        c.tpLancamento = grupo;
        c.codConta = codigo;
        c.chave = codigo;
        c.valor = abertura;
        // Month 00 marks the balance brought into the year, before January's movement.
        c.mmaa = QStringLiteral("002021");
        caixa(c);
    }
    // DC 1 adds and DC 2 subtracts in the annex: 100.00 with DC 1 and 300.00 with DC 2 on one
    // account give a single row of -200.00. The entry always sits on entity account 10, which
    // decides the group it belongs to.
    static void venda(int numero, const QString& conta, int dc, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, "
                                       "HISTORICO, DC, VALOR, EXTRA, PCONTAS, MMAA, PAR, MSC_NR) values (:n, :c, "
                                       "'2021-07-01', 1, 2, 'VENDA', :dc, :v, '2', 10, '072021', 1, '22130000')"),
                        {{"n", numero}, {"c", conta}, {"dc", dc}, {"v", dinheiro(valor)}});
    }

    // Reads the rows of one operator in the order the report groups them: movable before
    // immovable, then by account, then by asset or work. The annual run test also calls it from
    // inside the run, to count the rows while they exist.
    std::shared_ptr<report::MemoryRowSource> linhasXXI(const QString& operador = kCpf)
    {
        return report::queryRows(banco(),
                                 QStringLiteral("select * from TBREL01 where REL = '420' and OPERADOR = :o order by "
                                                "TIPO, REFERENCIA1, DESC0, REFERENCIA2"),
                                 {{"o", operador}});
    }
    // The unit is fixed, so a test varies only the last-update value and the work group.
    static EscopoPacote escopo(int ultimaAtualizacao, int grupo = 1)
    {
        return escopoUltimaAtualizacao(ultimaAtualizacao, grupo, QStringLiteral("201001"));
    }
};

} // namespace

// Builds one case of each kind of row, generates the annex twice, compares the stored rows, and
// then prints them. The amounts are chosen so that a row wrongly included, left out or doubled
// changes a total.
TEST_F(AnexosBens, AnnexXXIRowsSumsAndPrint)
{
    bem(12345, QStringLiteral("COMPUTADOR"), QStringLiteral("123110101"));
    bem(77, QStringLiteral("MESA"), QStringLiteral("123110101"));
    bem(99999, QStringLiteral("CADEIRA"), QStringLiteral("123110101"), QStringLiteral("N"));
    obra(QStringLiteral("00000001"), QStringLiteral("ESCOLA"), QStringLiteral("123210101"));
    // Settlements of one commitment are added up whatever their month: 300.00 in March and 200.00
    // in June give one row of 500.00.
    empenhoCapital(1000021, QStringLiteral("1000.00"), QStringLiteral("022021"), 12345);
    liquidacao(1, 1000021, QStringLiteral("300.00"), QStringLiteral("032021"));
    liquidacao(2, 1000021, QStringLiteral("200.00"), QStringLiteral("062021")); // two periods, one row
    empenhoCapital(1000022, QStringLiteral("1000.00"), QStringLiteral("022021"), 77);
    liquidacao(3, 1000022, QStringLiteral("1000.00"), QStringLiteral("032021"));
    // The last argument matches settlement 3 just above. 1000.00 less 1000.00 leaves zero, and a
    // commitment with nothing settled gets no row, so 1000022 is absent from the expected list.
    estornoLiquidacao(1, 1000022, QStringLiteral("1000.00"), QStringLiteral("042021"), 3); // fully reversed
    // Linked to both, the commitment counts in full on each side: its 400.00 is part of the 910,00
    // of movable assets and also of the 310,00 of immovable ones.
    empenhoCapital(1000023, QStringLiteral("400.00"), QStringLiteral("022021"), 12345, QStringLiteral("00000001"));
    liquidacao(4, 1000023, QStringLiteral("400.00"), QStringLiteral("032021"));        // asset and work: two rows
    empenhoCapital(1000024, QStringLiteral("50.00"), QStringLiteral("022021"), 99999); // not incorporated
    liquidacao(5, 1000024, QStringLiteral("50.00"), QStringLiteral("032021"));
    // Asset 77 still appears through this second commitment, which shows that the reversal above
    // removed a commitment and not the asset.
    empenhoCapital(1000026, QStringLiteral("10.00"), QStringLiteral("022021"), 77);
    liquidacao(6, 1000026, QStringLiteral("10.00"), QStringLiteral("032021"));
    // Nature 4490520000 goes to the movable side as 120.00. The next three go to the immovable
    // side as one row: 60.00 + 40.00 + 10.00 = 110.00.
    restos(900001, QStringLiteral("4490520000"), QStringLiteral("00"), QStringLiteral("120.00"));
    restos(900002, QStringLiteral("4490510000"), QStringLiteral("00"), QStringLiteral("60.00"));
    restos(900003, QStringLiteral("3390360000"), QStringLiteral("030"), QStringLiteral("40.00"));
    restos(900004, QStringLiteral("3390390000"), QStringLiteral("044"), QStringLiteral("10.00"));
    // Same nature as the line before but another subelement. With 3390390000 the subelement
    // decides whether the amount counts, and 999.00 would be easy to spot in a total.
    restos(900005, QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("999.00")); // not capital
    contaComAbertura(70, QStringLiteral("123110201"), QStringLiteral("250.00")); // opening and nothing else
    contaComAbertura(71, QStringLiteral("123110101"), QStringLiteral("1000.00"));
    // With the entry below, the account receives 100.00 - 300.00 = -200.00 as one row, not two.
    venda(1, QStringLiteral("123210101"), 2, QStringLiteral("300.00"));
    venda(2, QStringLiteral("123210101"), 1, QStringLiteral("100.00")); // credits above debits: negative
    Caixa baixa;                                                        // a manual entry taking assets out
    baixa.codigo = 80;
    baixa.rd = 4;
    baixa.oe = 4;
    // The key 71 ties this entry to the account opened above for 123110101. That is why the 150.00
    // shows in the footer of that account and not in that of 123110201.
    baixa.chave = 71;
    baixa.codConta = 10;
    baixa.valor = QStringLiteral("150.00");
    caixa(baixa);
    // Belongs to the other operator and must still be there after both generations below.
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, OPERADOR) values ('420', '001', :o)"),
                    {{"o", kOutroCpf}});

    // The second pass must replace the rows of the first. If it only appended, each expected row
    // would come back twice.
    for (int vez = 0; vez < 2; ++vez)
        GerarAnexoXXI_BensIncorporadosBaixados(banco(), kRelAnexoXXI, QStringLiteral("122021"), kCpf, escopo(99));

    QStringList vistas;
    db::Query q(banco());
    // DESC0 is sorted as text, so asset 12345 comes before 77. Nulls sort first, which puts the
    // sale row ahead of the row of work 00000001 in the same account.
    q.setSql(QStringLiteral("select SIT, TIPO, REFERENCIA1, REFERENCIA2, DESC0, DESC1, DESC2, VALOR01 from TBREL01 "
                            "where REL = '420' and OPERADOR = :o order by TIPO, REFERENCIA1, DESC0, REFERENCIA2"));
    q.bind({{"o", kCpf}});
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList campos;
        // Null is spelled out so that a missing value can't pass for an empty one. Trimming keeps
        // column padding out of the comparison.
        for (int i = 0; i < 8; ++i)
            campos << (q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asString().trimmed());
        vistas << campos.join(u'|');
    }
    // TIPO 0001 holds movable and 0002 immovable assets. Only rows that come from a commitment
    // carry its number in REFERENCIA2. The account with just an opening gets a row of nulls, which
    // gives the report something to print its header and footer around.
    const QStringList esperadas{
        QStringLiteral("001|0001|123110101|1000021|12345|ALMOXARIFADO CENTRAL|TOMBO-000123|500.00"),
        QStringLiteral("001|0001|123110101|1000023|12345|ALMOXARIFADO CENTRAL|TOMBO-000123|400.00"),
        QStringLiteral("001|0001|123110101|1000026|77|ALMOXARIFADO CENTRAL|TOMBO-000123|10.00"),
        QStringLiteral("001|0001|123110201|null|null|null|null|null"),
        QStringLiteral("001|0001|123119999|null|R.P. Não Processados Liquidados no Exercício|R.P. Não Processados "
                       "Liquidados no Exercício|null|120.00"),
        QStringLiteral("002|0002|123210101|null|null|Receita de Alienação de Bens (BAIXA)|null|-200.00"),
        QStringLiteral("002|0002|123210101|1000023|00000001|CENTRO|null|400.00"),
        QStringLiteral("002|0002|123219999|null|R.P. Não Processados Liquidados no Exercício|R.P. Não Processados "
                       "Liquidados no Exercício|null|110.00"),
    };
    EXPECT_EQ(vistas, esperadas) << vistas.join(u'\n').toStdString();
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBREL01 where REL = '420' and OPERADOR = :o"),
                         {{"o", kOutroCpf}})
                  .asInt(),
              1);

    // The opening balances come from this lookup object and not from TBREL01. It has to be built
    // with the same scope as the rows, or openings and movements would describe different bodies.
    TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21 rel(cadastrosAnexoXXI(banco(), escopo(99)));
    rel.frame.dados.tituloRelatorio = kTituloAnexoXXI;
    rel.frame.dados.subtituloRelatorio = QStringLiteral("EXERCÍCIO: 2021");
    rel.setRows(linhasXXI());
    const QString t = linhas(rel);
    // Movable: openings 1.000,00 + 250,00; inscribed 910,00 - 150,00 + 0 + 120,00.
    EXPECT_TRUE(
        t.contains(QStringLiteral("1.2.3.1 - Bens Móveis Incorporados|Saldo Inicial do Grupo (a)  R$|1.250,00|")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1.2.3.1.1.01.01 - CONTA 123110101|Saldo Inicial da Conta  R$|1.000,00|")));
    EXPECT_TRUE(t.contains(QStringLiteral("12345 - COMPUTADOR|ALMOXARIFADO CENTRAL|1000021|TOMBO-000123|500,00|")));
    EXPECT_TRUE(t.contains(QStringLiteral("77 - MESA|ALMOXARIFADO CENTRAL|1000026|TOMBO-000123|10,00|")));
    // The account footer shows the 150,00 beside the 910,00 without deducting it (500,00 + 400,00
    // + 10,00). The deduction happens only in the group total: 910,00 - 150,00 + 120,00 = 880,00.
    EXPECT_TRUE(t.contains(QStringLiteral("Desincorporação de Ativos no Exercício|150,00|1.2.3.1.1.01.01 - CONTA "
                                          "123110101 | Valor Incorporado/Desincorporação no Exercício  R$|910,00|")));
    // An account with an opening and no movement: its header, " - " and zero, its footer.
    EXPECT_TRUE(t.contains(QStringLiteral("1.2.3.1.1.02.01 - CONTA 123110201|Saldo Inicial da Conta  R$|250,00| - "
                                          "||||0,00|Desincorporação de Ativos no Exercício|0,00|")));
    // The carried-over row has no account in the chart and no opening, so the header falls back to
    // the "0000" text and a zero balance.
    EXPECT_TRUE(t.contains(QStringLiteral("0000-Sem descrição da Conta|Saldo Inicial da Conta  R$|0,00|R.P. Não "
                                          "Processados Liquidados no Exercício - |R.P. Não Processados Liquidados no "
                                          "Exercício|||120,00|")));
    // 1.250,00 of openings plus 880,00 inscribed gives 2.130,00.
    EXPECT_TRUE(t.contains(QStringLiteral("Total Inscrito no Exercício (b)  R$|880,00|Saldo Final (c = a + b)  R$|"
                                          "2.130,00|")));
    // Immovable: the sale prints negative; no opening.
    EXPECT_TRUE(t.contains(QStringLiteral(" - |Receita de Alienação de Bens (BAIXA)|||-200,00|")));
    EXPECT_TRUE(t.contains(QStringLiteral("00000001 - ESCOLA|CENTRO|1000023||400,00|")));
    // 400,00 for the work, less 200,00 for the sale, plus 110,00 carried over. Without an opening,
    // the final balance equals the inscribed total.
    EXPECT_TRUE(t.contains(QStringLiteral("Total Inscrito no Exercício (b)  R$|310,00|Saldo Final (c = a + b)  R$|"
                                          "310,00|")));
    // The sum of both groups, 2.130,00 + 310,00.
    EXPECT_TRUE(t.contains(QStringLiteral("Saldo Final do Exrcício (somatório de \"c\")  R$|2.440,00|")));
    EXPECT_EQ(rel.saldoFinal(), dinheiro(QStringLiteral("2440.00")));
    // Preparing again starts the sums from zero.
    EXPECT_EQ(linhas(rel), t);
    EXPECT_TRUE(pdf(rel, QStringLiteral("anexo21")).contains(QStringLiteral("PRESTAÇÃO DE CONTAS ANUAL")));
}

// One set of data is generated under four scopes. Each amount is different for group 1 and group
// 4, so the sum alone tells which bodies were taken in.
TEST_F(AnexosBens, AnnexXXIFollowsTheScopeOfTheLastUpdate)
{
    bem(12345, QStringLiteral("COMPUTADOR"), QStringLiteral("123110101"));
    empenhoCapital(1000021, QStringLiteral("100.00"), QStringLiteral("022021"), 12345);
    liquidacao(1, 1000021, QStringLiteral("100.00"), QStringLiteral("032021"));
    // Commitment numbers beginning with 4 go with organ 04001 and group 4, those beginning with 1
    // with organ 02001 and group 1. The amounts of the two must stay apart in every scope but 99.
    empenhoCapital(4000001, QStringLiteral("70.00"), QStringLiteral("022021"), 12345, {}, QStringLiteral("04001"));
    liquidacao(2, 4000001, QStringLiteral("70.00"), QStringLiteral("032021"));
    restos(1900001, QStringLiteral("4490520000"), QStringLiteral("00"), QStringLiteral("30.00"));
    restos(4900001, QStringLiteral("4490520000"), QStringLiteral("00"), QStringLiteral("5.00"),
           QStringLiteral("04001"));
    contaComAbertura(70, QStringLiteral("123110201"), QStringLiteral("250.00"));
    contaComAbertura(74, QStringLiteral("123110201"), QStringLiteral("40.00"), 4); // the incorporated body's
    venda(1, QStringLiteral("123110101"), 1, QStringLiteral("9.00"));              // on account 10, group 1

    // The expected values are the sums of the two bodies or one of them: under 99, 100.00 + 70.00
    // settled, 30.00 + 5.00 carried over and 250.00 + 40.00 of openings. The sale belongs to group
    // 1 only, so it is zero for group 4.
    const struct {
        int ultimaAtualizacao;
        int grupo;
        QString liquidado, restos, abertura, venda;
    } casos[] = {
        // 99: every body, the incorporated one included.
        {99, 1, QStringLiteral("170.00"), QStringLiteral("35.00"), QStringLiteral("290.00"), QStringLiteral("9.00")},
        // 98: every body but the incorporated one.
        {98, 1, QStringLiteral("100.00"), QStringLiteral("30.00"), QStringLiteral("250.00"), QStringLiteral("9.00")},
        // Any other value: the work group's block of commitments and its accounts.
        {5, 1, QStringLiteral("100.00"), QStringLiteral("30.00"), QStringLiteral("250.00"), QStringLiteral("9.00")},
        {5, 4, QStringLiteral("70.00"), QStringLiteral("5.00"), QStringLiteral("40.00"), QStringLiteral("0.00")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ultimaAtualizacao << "/" << c.grupo);
        // Each case relies on this call replacing the rows of the case before it.
        GerarAnexoXXI_BensIncorporadosBaixados(banco(), kRelAnexoXXI, QStringLiteral("122021"), kCpf,
                                               escopo(c.ultimaAtualizacao, c.grupo));
        // Adds up the rows that meet an SQL condition. The coalesce turns "no such row" into zero,
        // which the sale needs in the last case.
        auto soma = [&](const QString& condicao) {
            return banco()
                .value(QStringLiteral("select coalesce(sum(VALOR01), 0) from TBREL01 where REL = '420' and OPERADOR = "
                                      ":o and ") +
                           condicao,
                       {{"o", kCpf}})
                .asCurrency();
        };
        // Only rows of commitments carry a number in REFERENCIA2, so this leaves out the
        // carried-over and sale rows.
        EXPECT_EQ(soma(QStringLiteral("REFERENCIA2 is not null")), dinheiro(c.liquidado));
        EXPECT_EQ(soma(QStringLiteral("REFERENCIA1 = '123119999'")), dinheiro(c.restos));
        EXPECT_EQ(soma(QStringLiteral("DESC1 = 'Receita de Alienação de Bens (BAIXA)'")), dinheiro(c.venda));
        // Openings are not stored as amounts in TBREL01, so they are read from the lookup object,
        // over every account that begins with 1231.
        EXPECT_EQ(cadastrosAnexoXXI(banco(), escopo(c.ultimaAtualizacao, c.grupo)).saldos.aberturaDoPrefixo("1231"),
                  dinheiro(c.abertura));
    }
}

// Runs Annex XVIII through the annual balance for March 2021 and checks three columns per
// commitment: the amount net of annulments, the amount paid net of reversals, and the difference
// still to pay.
TEST_F(AnexosBens, AnnexXVIIIByNatureAndWorkWithPaidAndToPay)
{
    obra(QStringLiteral("00000001"), QStringLiteral("ESCOLA"), QStringLiteral("123210101"));
    obra(QStringLiteral("00000002"), QStringLiteral("POSTO DE SAUDE"), QStringLiteral("123210101"));
    empenhoCapital(1000031, QStringLiteral("1000.00"), QStringLiteral("022021"), std::nullopt,
                   QStringLiteral("00000001"));
    // Counts, as it falls within March: 1000.00 - 100.00 = 900.00. The annulment of May below
    // would make it 850.00 if the cut-off were ignored.
    anulacao(1, 1000031, QStringLiteral("100.00"), QStringLiteral("032021"));
    anulacao(2, 1000031, QStringLiteral("50.00"), QStringLiteral("052021")); // after the competência
    // Type 1 is a payment and type 2 a reversal, so 600.00 - 100.00 = 500.00 is paid and 400.00 of
    // the 900.00 remains.
    pagamento(1, 1000031, QStringLiteral("600.00"), 1, QStringLiteral("032021"));
    pagamento(2, 1000031, QStringLiteral("100.00"), 2, QStringLiteral("032021")); // a reversal raises "a pagar"
    empenhoCapital(1000032, QStringLiteral("300.00"), QStringLiteral("022021"), std::nullopt,
                   QStringLiteral("00000002"));
    pagamento(3, 1000032, QStringLiteral("300.00"), 1, QStringLiteral("032021"));              // fully paid
    empenhoCapital(1000033, QStringLiteral("200.00"), QStringLiteral("022021"), std::nullopt); // tied to nothing
    empenho(1000034, QStringLiteral("999.00"), QStringLiteral("022021"));                      // current expense
    // Must be set before the request is built from ctx() below, since it replaces the December
    // chosen in SetUp.
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().NotaRodape = QStringLiteral("Nota do sistema.");

    QTemporaryDir dir;
    QStringList textos;
    PedidoBalancoAnual p = pedidoBalancoAnual({QStringLiteral("CheckBox18")}, ctx());
    p.pasta = dir.path();
    // The callback receives the report as it is issued. It adds two texts, the lines and the PDF,
    // so one report must leave exactly two entries.
    const QStringList arquivos = emitirBalancoAnual(
        banco(), p,
        [&](report::Report& r, const QString&) { textos << linhas(r) << pdf(r, QStringLiteral("anexo18")); }, {});
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(QFileInfo(arquivos.front()).fileName().toStdString(),
              (kTituloAnexoXVIII + QStringLiteral("_PCA.pdf")).toStdString());
    ASSERT_EQ(textos.size(), 2);
    const QString& t = textos[0];
    EXPECT_TRUE(t.contains(QStringLiteral("4490520000|EQUIPAMENTOS|")));
    EXPECT_TRUE(t.contains(QStringLiteral("Número da Obra: 00000001|ESCOLA|CENTRO|O'BRIEN COMERCIO LTDA|1000031|"
                                          "10/02/2021|900,00|500,00|400,00|Total  R$|900,00|500,00|400,00|")))
        << t.toStdString();
    EXPECT_TRUE(
        t.contains(QStringLiteral("Número da Obra: 00000002|POSTO DE SAUDE|CENTRO|O'BRIEN COMERCIO LTDA|1000032|"
                                  "10/02/2021|300,00|300,00|0,00|Total  R$|300,00|300,00|0,00|")));
    // Tied to nothing: no header, still its total.
    EXPECT_TRUE(t.contains(QStringLiteral("|O'BRIEN COMERCIO LTDA|1000033|10/02/2021|200,00|0,00|200,00|Total  R$|"
                                          "200,00|0,00|200,00|")));
    EXPECT_FALSE(t.contains(QStringLiteral("1000034")));
    // 900,00 + 300,00 + 200,00 committed, 500,00 + 300,00 paid, 400,00 + 200,00 to pay. The
    // commitment linked to nothing counts here as well.
    EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$|1.400,00|800,00|600,00|")));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("EXERCICIO: 2021")));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("Página: 1")));
}

// Covers the life of the work rows: the annual run generates them, prints from them and removes
// them before it returns. A second run checks the page printed when there is nothing to show.
TEST_F(AnexosBens, TheAnnualRunBuildsAnnexXXIPrintsItAndDropsItsRows)
{
    bem(12345, QStringLiteral("COMPUTADOR"), QStringLiteral("123110101"));
    empenhoCapital(1000021, QStringLiteral("100.00"), QStringLiteral("022021"), 12345);
    liquidacao(1, 1000021, QStringLiteral("100.00"), QStringLiteral("032021"));
    // linhasXXI() looks for the rows of kCpf by default, so the run has to generate them under the
    // same operator.
    ctx().CpfOperador = kCpf;
    QTemporaryDir dir;
    QString texto;
    int linhasDurante = 0;
    PedidoBalancoAnual p = pedidoBalancoAnual({QStringLiteral("CheckBox21")}, ctx());
    p.pasta = dir.path();
    emitirBalancoAnual(banco(), p,
                       [&](report::Report& r, const QString&) {
                           // Counted inside the callback, the only moment at which the test can
                           // see the rows, because the run has removed them by the time it
                           // returns.
                           linhasDurante = linhasXXI()->rowCount();
                           texto = pdf(r, QStringLiteral("anexo21"));
                       },
                       {});
    EXPECT_EQ(linhasDurante, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("12345 - COMPUTADOR"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("EXERCÍCIO: 2021")));
    // Zero here, after one row was counted during printing, shows that the run cleaned up after
    // itself.
    EXPECT_EQ(linhasXXI()->rowCount(), 0);

    // Nothing bought: the no-movement page under the title.
    banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
    // With the settlements gone, and no opening, sale or carried-over commitment in this test, no
    // source of rows is left. The commitment alone is not enough to produce one.
    p = pedidoBalancoAnual({QStringLiteral("CheckBox21")}, ctx());
    p.pasta = dir.path();
    emitirBalancoAnual(banco(), p, [&](report::Report& r, const QString&) { texto = pdf(r, QStringLiteral("vazio")); },
                       {});
    EXPECT_TRUE(texto.contains(QStringLiteral("SEM MOVIMENTAÇÃO"))) << texto.toStdString();
}

} // namespace tavrin::test
