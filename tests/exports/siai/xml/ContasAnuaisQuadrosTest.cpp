// The quadros of contas_anuais.xml on the bank accounts, the appropriation
// totals, education and health (2018 layout), the social-security
// contributions with the debt agreements and the programmes, on the small
// fixture year: each case read back from the file and checked against the
// schema, or, where only amounts move, from the block's element.
#include "BancoTeste.h"
#include "LeituraXML.h"

#include "db/Query.h"
#include "exports/siai/xml/BlocosQuadros.h"
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "office/DocumentoXML.h"
#include "statements/balanco/TdmSiai.h"

namespace tavrin::test {

namespace {

// Goes both into the session context in SetUp and into the file's parameters, so the two agree on
// the operator. The rows of the social-security test carry this operator too, apart from one that
// deliberately has another.
const QString kOperadorQuadros = QStringLiteral("52998224725");

// Fixture for the tests that need the database. Its helpers insert the few rows a case needs; the
// tests then call gerar to check the whole file, or folha to read one leaf when only an amount
// matters. The helpers are static and share the one database returned by banco(), so a row
// inserted earlier in a test still counts in each later file of that test.
class ContasAnuaisQuadros : public BancoAnoTeste {
protected:
    // Runs once for the suite. The base set-up comes first because the insert already uses
    // banco(). The UND_GESTORA given here, 201001, is the one that parametros asks for and that
    // acordo writes, so the three must change together.
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values "
                                       "('11222333000181', 'PREFEITURA', '201001')"));
    }

    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        // These tables are emptied before each test because the helpers and tests insert rows with
        // small fixed keys: CODIGO 1 or ID_DIVIDA 1 left behind would mix with those of the next
        // case. A test that starts filling another table has to see that it is cleared as well.
        for (const char* t : {"TBTPPAGO", "TBLIQUIDACAO", "TBESTORNOLIQ", "TBDIVIDACONSOLIDADA", "TBREL_CONTABIL",
                              "TBINDICADORES_PROGRAMA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Without a number no account is listed in quadro03, which is what its empty case relies
        // on. A test brings back just the accounts it names through contaBancaria.
        banco().execute(QStringLiteral("update TBPCONTAS set CONTA = null, BANCO = null, TIPO_CC = null"));
        ctx().CpfOperador = kOperadorQuadros;
    }

    // The year and the competência are passed separately and nothing here checks that they agree.
    // The caller keeps them in step, as in 2018 with "122018"; the appropriation test uses this to
    // write a file for June 2021.
    static ParametrosContasAnuais parametros(const QString& pasta, int ano, const QString& competencia)
    {
        // The values in braces are positional, so a member added or moved in the structure shifts
        // their meaning; the fields after them are set by name.
        ParametrosContasAnuais p{pasta,
                                 ano,
                                 {QStringLiteral("201001")},
                                 kOperadorQuadros,
                                 QStringLiteral("3.1.0"),
                                 QStringLiteral("12345678909")};
        p.competencia = competencia;
        p.versaoFonte = QStringLiteral("2");
        return p;
    }

    // The file written and read back, valid against the schema.
    static XMLLido gerar(const QString& nome, int ano = 2021, QStringList* avisos = nullptr)
    {
        PastaArquivosTeste pasta(QStringLiteral("siai"), nome);
        // The competência is always December of the year, 2021 giving "122021", so the movements
        // of the whole year fall within the file. A case about an earlier month has to call
        // GerarXMLContasAnuais or folha itself.
        const ResultadoContasAnuais r =
            GerarXMLContasAnuais(banco(), parametros(pasta.path(), ano, QStringLiteral("12") + QString::number(ano)));
        // An EXPECT and not an ASSERT, since the fatal assertions of GoogleTest return without a
        // value and cannot stand in a function that returns one. After a failure the file is
        // therefore still read, and more errors may follow from the first.
        EXPECT_TRUE(r.ok) << r.falhas.join(u'\n').toStdString();
        if (avisos)
            *avisos = r.avisos;
        const QString arquivo = pasta.arquivo(kArquivoContasAnuais);
        XMLLido x = lerXML(arquivo);
        EXPECT_EQ(x.erro, QString());
        // Parsing and schema are checked apart: lerXML tells whether the file can be read,
        // errosEsquema whether its structure is valid. Every test that goes through gerar gets
        // both checks, even if it looks at a single element.
        EXPECT_EQ(errosEsquema(arquivo), QString());
        return x;
    }

    // One block written alone, its leaves as "path=text" under the block.
    using Escritor = void (*)(ContextoContasAnuais&, pugi::xml_node);
    // Calls one block writer on an in-memory document, with no file and no schema check, which
    // makes it cheap to repeat after each change in the database. The default competência belongs
    // to 2021, so a caller with another year has to pass both.
    static QString folha(Escritor escrever, const char* caminho, const QString& competencia = "122021", int ano = 2021)
    {
        const ParametrosContasAnuais p = parametros(QString(), ano, competencia);
        ContextoContasAnuais c{banco(), p, {}};
        pugi::xml_document doc;
        escrever(c, doc.append_child("bloco"));
        // The path is relative to the "bloco" element and takes the first match, so among repeated
        // elements it reads the first one. pugixml returns a null node for a path that doesn't
        // exist, and its text is empty: a mistyped path shows up as an empty string in the
        // comparison, not as an error of its own.
        return QString::fromUtf8(doc.first_child().first_element_by_path(caminho).text().get());
    }

    // Updates an account that must already be in TBPCONTAS; an unknown codigo changes no row and
    // raises nothing here. Without tppago no TBTPPAGO row is added, and the account then appears
    // with an empty fonte, as 99999-0 does in the test.
    static void contaBancaria(int codigo, const char* conta, int tipoCC, const char* tppago = nullptr)
    {
        banco().execute(QStringLiteral("update TBPCONTAS set CONTA = :conta, BANCO = '001', TIPO_CC = :tipo "
                                       "where CODIGO = :codigo"),
                        {{"conta", QString::fromLatin1(conta)}, {"tipo", tipoCC}, {"codigo", codigo}});
        if (tppago)
            banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, :t, 'S')"),
                            {{"c", codigo}, {"t", QString::fromLatin1(tppago)}});
    }

    // A revenue of `valor` into bank account `conta` on `data`.
    static void deposito(int codigo, int conta, const char* valor, QDate data)
    {
        Caixa c;
        c.codigo = codigo;
        c.codConta = conta;
        c.valor = QString::fromLatin1(valor);
        c.data = data;
        // Derived from the date so that the month and the day of a movement can't disagree:
        // 2021-03-31 gives "032021".
        c.mmaa = data.toString(QStringLiteral("MMyyyy"));
        caixa(c);
    }

    // A budget payment (1) or its reversal (2) of commitment nemp.
    static void pagamento(int codigo, int nemp, int tpLancamento, const char* valor, QDate data, int parcela = 0)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        // The kind of entry alone tells a payment from its reversal. The amount is passed as a
        // positive number in both cases and dc stays "-", so a reversal of 100.00 is written as
        // "100.00", not as a negative value.
        c.tpLancamento = tpLancamento;
        c.valor = QString::fromLatin1(valor);
        c.vlEmp = c.valor;
        c.nemp = nemp;
        c.data = data;
        c.mmaa = data.toString(QStringLiteral("MMyyyy"));
        c.dc = QStringLiteral("-");
        caixa(c);
        // Zero means no instalment and leaves PARCELA as caixa stored it. The column is set by a
        // second statement, keyed by the CODIGO just inserted, so codigo has to be unique within
        // the test.
        if (parcela)
            banco().execute(QStringLiteral("update TBCAIXA set PARCELA = :p where CODIGO = :c"),
                            {{"p", parcela}, {"c", codigo}});
    }

    // Inserts a debt agreement dated 7 March of its year, 2020 giving the dataTermo 2020-03-07
    // expected below. The principal also fills VALOR_ENTE, with the other parts at zero, and the
    // due day is fixed at 5. Only agreements with tipo 1 are expected in blocoCQ09. The accounting
    // code is simply the lowest one in TBCONTABIL_PCASP.
    static void acordo(int id, const char* numero, const char* ano, int tipo, const char* principal)
    {
        banco().execute(
            QStringLiteral("insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, "
                           "CONTABIL_PCASP, VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, "
                           "VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, NUMERO_PARCELAS, DIA_VENCIMENTO, TIPO) "
                           "values (:id, '201001', :numero, :data, :ano, 'INSS', (select first 1 CODIGO from "
                           "TBCONTABIL_PCASP order by CODIGO), :p, :p, 0, 0, 0, 1.5, '11222333000181', 60, 5, :tipo)"),
            {{"id", id},
             {"numero", QString::fromLatin1(numero)},
             {"data", QDate(QString::fromLatin1(ano).toInt(), 3, 7)},
             {"ano", QString::fromLatin1(ano)},
             {"p", dinheiro(QString::fromLatin1(principal))},
             {"tipo", tipo}});
    }

    // The year 2021, the ORGAO and the June date are fixed, so it suits only commitments of that
    // year and ORGAO; a test for 2018 would need them as parameters.
    static void liquidacao(int codigo, int nemp, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, ORGAO, DATA, VALOR, MMAA, "
                                       "DATACAD, OPERADOR) values (:c, :n, '2021', '02001', '2021-06-01', :v, "
                                       "'062021', '2021-06-01', '52998224725')"),
                        {{"c", codigo}, {"n", nemp}, {"v", dinheiro(QString::fromLatin1(valor))}});
    }
};

} // namespace

// A plain TEST, because both functions work on text alone and need no database.
TEST(QuadrosDatas, DateTextsAndTheBalanceDay)
{
    // Only dd/mm/aaaa with two-digit day and month is accepted. One-digit parts, an impossible day
    // such as 31 February, ISO order and empty text all fall back to 1900-01-01, the same date the
    // blocks write when they have none.
    const struct {
        const char *texto, *data;
    } casos[] = {{"05/01/2018", "2018-01-05"}, {"5/1/2018", "1900-01-01"},   {"", "1900-01-01"},
                 {"31/02/2018", "1900-01-01"}, {"2018-01-05", "1900-01-01"}, {"31/12/2021", "2021-12-31"}};
    for (const auto& c : casos)
        EXPECT_EQ(dataXMLDeTexto(QString::fromLatin1(c.texto)), QString::fromLatin1(c.data)) << c.texto;
    // The result is the first day after the competência, so December has to roll into the next
    // year. The bank account test shows the effect on a balance: with March as competência the
    // deposit of 31 March counts and that of 1 April doesn't.
    EXPECT_EQ(inicioMesSeguinte(QStringLiteral("122018")), QDate(2019, 1, 1));
    EXPECT_EQ(inicioMesSeguinte(QStringLiteral("032018")), QDate(2018, 4, 1));
}

TEST_F(ContasAnuaisQuadros, BankAccountsMergeByNumberAndSplitByKindOfSubAccount)
{
    // No account with a number: the list is empty.
    {
        const XMLLido x = gerar(QStringLiteral("quadro03-vazio"));
        EXPECT_EQ(x.filhos(QStringLiteral("remessa/quadro03/quadroDados03/contasQ03")), QStringList());
    }
    // Two codes share the number 12345-6 and have to come out as one contaQ03, while 99999-0 stays
    // on its own. The first two have different TPPAGO values to show which one the merged account
    // keeps.
    contaBancaria(10, "12345-6", 1, "001");
    contaBancaria(11, "12345-6", 2, "002");
    contaBancaria(30, "99999-0", 3);
    deposito(1, 10, "100.00", QDate(2021, 3, 31));
    deposito(2, 11, "50.00", QDate(2021, 2, 1));
    deposito(3, 30, "70.00", QDate(2021, 1, 5));
    // After the competência of March: left out there.
    deposito(4, 10, "5.00", QDate(2021, 4, 1));

    // Up to December the merged account holds 100.00 + 5.00 from code 10 and 50.00 from code 11,
    // so 155.00. TIPO_CC 1 and 2 both add to saldoCorrente, and TIPO_CC 3 goes to
    // saldoInvestimentos. The fonte 10010000 comes from the "001" of code 10; the "002" of code 11
    // leaves no trace.
    const XMLLido x = gerar(QStringLiteral("quadro03"));
    EXPECT_EQ(
        x.arvore(QStringLiteral("remessa/quadro03/quadroDados03/contasQ03")),
        (QStringList{"contaQ03", "  banco=001", "  conta=12345-6", "  fonte=10010000", "  saldoCorrente=155.00",
                     "  saldoInvestimentos=0.00", "  valorAjustes=0.00", "contaQ03", "  banco=001", "  conta=99999-0",
                     "  fonte=", "  saldoCorrente=0.00", "  saldoInvestimentos=70.00", "  valorAjustes=0.00"}));
    // The same rows at the end of March give 100.00 + 50.00 = 150.00. The path reaches the first
    // contaQ03, which is 12345-6 as the tree above shows.
    EXPECT_EQ(folha(GerarXMLQuadro03_ContasBancarias, "quadroDados03/contasQ03/contaQ03/saldoCorrente",
                    QStringLiteral("032021")),
              QStringLiteral("150.00"));
}

TEST_F(ContasAnuaisQuadros, AppropriationTotalsNetTheAnnulments)
{
    {
        // An empty year still writes each total as 0.00 instead of leaving the elements out. The
        // case comes first because the inserts below stay in the database until the end of the
        // test.
        const XMLLido x = gerar(QStringLiteral("quadro05-vazio"));
        EXPECT_EQ(x.arvore(QStringLiteral("remessa/quadro05/quadroDados05/dotacaoOrcamentariaQ05")),
                  (QStringList{"orcamentoInicialLOA=0.00", "creditosSuplementares=0.00", "creditosEspeciais=0.00",
                               "creditosExtraordinarios=0.00", "anulacoesDotacoes=0.00", "totalContabilizado=0.00"}));
    }
    dotacao(QStringLiteral("5000.00"));
    empenho(1, QStringLiteral("1000.00"), QStringLiteral("032021"));
    // Made in June, the last month of the file generated below, so it still reduces the commitment
    // from 1000.00 to 850.00.
    anulacao(1, 1, QStringLiteral("150.00"), QStringLiteral("062021"));
    // A special credit opens an appropriation without a law value; decrees of
    // a competência after the file's count too.
    banco().execute(QStringLiteral(
        "insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA, "
        "VL_LEIATUAL, OV, FS, ANOLOA) values ('000002', '02001', '04', '122', '0002', '2001', '3190110000', '001', 0, "
        "0, 'N', 'F', '2021')"));
    // One decree for each of three kinds: E adds to creditosEspeciais, S to creditosSuplementares
    // and A to anulacoesDotacoes. The second is of November although the file is for June, and its
    // 200.00 is still expected.
    const struct {
        const char *numero, *tipo, *ndesp, *valor, *mmaa;
    } decretos[] = {{"1", "E", "3190110000", "300.00", "022021"},
                    {"2", "S", "3390300000", "200.00", "112021"},
                    {"3", "A", "3390300000", "50.00", "022021"}};
    for (const auto& d : decretos)
        banco().execute(QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, "
                                       "PROGRAMA, ACAO, NDESP, FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, "
                                       "VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) values (:n, '2021', '2021-02-01', "
                                       "'02001', '04', '122', '0002', '2001', :ndesp, '001', :t, :v, 0, 0, 0, 0, "
                                       ":mmaa, '2021-02-01', '1', '52998224725')"),
                        {{"n", QString::fromLatin1(d.numero)},
                         {"t", QString::fromLatin1(d.tipo)},
                         {"ndesp", QString::fromLatin1(d.ndesp)},
                         {"v", dinheiro(QString::fromLatin1(d.valor))},
                         {"mmaa", QString::fromLatin1(d.mmaa)}});
    // Charged to the NDESP of the appropriation with no law value, so the total must also take in
    // commitments on lines opened by a special credit.
    empenho(2, QStringLiteral("120.00"), QStringLiteral("032021"), QStringLiteral("3190110000"));
    // gerar would fix the competência at December, so the file is written here with June; this
    // path doesn't go through the schema check. The test body returns void, which allows
    // ASSERT_TRUE to stop before a file that wasn't written is read.
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("quadro05"));
    ASSERT_TRUE(GerarXMLContasAnuais(banco(), parametros(pasta.path(), 2021, QStringLiteral("062021"))).ok);
    const XMLLido x = lerXML(pasta.arquivo(kArquivoContasAnuais));
    // The total is 1000.00 - 150.00 + 120.00 = 970.00. The initial budget stays at 5000.00 because
    // the second appropriation has a law value of zero, and the decrees appear in their own
    // elements without changing it.
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/quadro05/quadroDados05/dotacaoOrcamentariaQ05")),
              (QStringList{"orcamentoInicialLOA=5000.00", "creditosSuplementares=200.00", "creditosEspeciais=300.00",
                           "creditosExtraordinarios=0.00", "anulacoesDotacoes=50.00", "totalContabilizado=970.00"}));
}

TEST_F(ContasAnuaisQuadros, EducationAndHealthOf2018ReadEveryLineOfTheirStatements)
{
    QStringList avisos;
    // The warnings are collected because a key that matches no statement line would otherwise be
    // easy to miss: its amount would look the same as the zeros of an empty year. Only warnings
    // containing "quadro0" must be absent; others are tolerated and printed if the check fails.
    const XMLLido x = gerar(QStringLiteral("quadros0607-2018"), 2018, &avisos);
    // Every key of both tables is a line of the 2018 builders.
    EXPECT_EQ(avisos.filter(QStringLiteral("quadro0")), QStringList()) << avisos.join(u'\n').toStdString();
    // An empty year: every amount 0.00, the fixed description included.
    int valores = 0;
    for (const char* q : {"remessa/quadro06", "remessa/quadro07"})
        for (const ElementoLido& e : x.folhas(QString::fromLatin1(q))) {
            // Skipped before the counter, so the totals below are of amounts only.
            if (e.nome == u"descricao") {
                EXPECT_EQ(e.texto, QStringLiteral("OUTRAS"));
                continue;
            }
            EXPECT_EQ(e.texto, QStringLiteral("0.00")) << e.caminho.toStdString() << '/' << e.nome.toStdString();
            ++valores;
        }
    // The count keeps the loop from passing on a missing or shortened block, since with no leaves
    // there would be nothing to compare. An amount added to or removed from either block changes
    // one of the two terms.
    EXPECT_EQ(valores, 39 + 21);
    // Not in the later layouts.
    const XMLLido x21 = gerar(QStringLiteral("quadros0607-2021"));
    EXPECT_FALSE(x21.existe(QStringLiteral("remessa/quadro06")));
    EXPECT_FALSE(x21.existe(QStringLiteral("remessa/quadro07")));
}

TEST_F(ContasAnuaisQuadros, HealthPaymentsLowerTheLiquidatedNotPaid)
{
    // Writes the block again on each call, so each pair shows the database at that moment: first
    // the expense of function 10, then what is liquidated and not paid. The year and the
    // competência are both given because folha defaults to 2021.
    const auto elementos = [] {
        const char* b = "quadroDados07/quadroBQ07/";
        return std::pair{
            folha(GerarXMLQuadro07_Saude, (std::string(b) + "despesaGastosSaudeFuncao10").c_str(), "122018", 2018),
            folha(GerarXMLQuadro07_Saude, (std::string(b) + "despesasRestosPagarInscritosLiquidados").c_str(), "122018",
                  2018)};
    };
    const auto valor = [](const QString& t) { return *Currency::parse(t); };
    dotacao(QStringLiteral("5000.00"));
    empenho(1, QStringLiteral("1000.00"), QStringLiteral("032018"));
    empenho(2, QStringLiteral("400.00"), QStringLiteral("032018"));
    // Moves just commitment 1 to function 10. Commitment 2 stays outside it and serves for the
    // last step, where its payment must have no effect.
    banco().execute(QStringLiteral("update TBEMPENHO set FUNCAO = '10' where NEMP = 1"));
    // No health payment: liquidated and not paid is the whole expense.
    const auto [e13, e14] = elementos();
    // Compared with each other and not with a fixed amount; the later steps check differences from
    // this starting value too. If it is V, the payment leaves V - 300.00, the reversal brings it
    // to V - 200.00, and the payment of the other commitment keeps it there.
    EXPECT_EQ(e13, e14);

    pagamento(1, 1, 1, "300.00", QDate(2018, 4, 2));
    const Currency pago = valor(elementos().second);
    EXPECT_EQ(pago, valor(e14) - *Currency::parse(QStringLiteral("300.00")));
    pagamento(2, 1, 2, "100.00", QDate(2018, 4, 3));
    const Currency estornado = valor(elementos().second);
    EXPECT_EQ(estornado, pago + *Currency::parse(QStringLiteral("100.00")));
    // A payment of another function never lowers it.
    pagamento(3, 2, 1, "400.00", QDate(2018, 4, 4));
    EXPECT_EQ(valor(elementos().second), estornado);
}

TEST_F(ContasAnuaisQuadros, SocialSecurityMonthsAndAgreements)
{
    {
        // No monthly rows and no agreement of type 1: 13 + 13 empty months, no blocoCQ09.
        acordo(9, "9", "2021", 2, "10.00");
        const XMLLido x = gerar(QStringLiteral("quadro09-vazio"));
        const QString q = QStringLiteral("remessa/quadro09/quadroDados09");
        // Agreement 9 has tipo 2, so blocoCQ09 must be missing altogether, not present and empty.
        // The monthly blocks are always written: twelve months and the 13th salary in each.
        EXPECT_EQ(x.filhos(q), (QStringList{"blocoAQ09", "blocoBQ09"}));
        EXPECT_EQ(x.filhos(q + "/blocoAQ09").size(), 13);
        EXPECT_EQ(x.filhos(q + "/blocoBQ09").last(), QStringLiteral("salario13Devida"));
        for (const ElementoLido& e : x.folhas(q))
            EXPECT_EQ(e.texto, e.nome.startsWith(u"data") ? QStringLiteral("1900-01-01") : QStringLiteral("0.00"));
    }
    // January withheld with its dates; February owed by two operators: the first one's row, whose
    // due date is no dd/mm/aaaa text.
    const struct {
        // The tipo picks the block, A for amounts withheld and B for amounts owed, and seq is the
        // month. The lower operator code is also inserted first, with 20.00 against 30.00, so the
        // expected value shows which row is taken and that the two aren't added.
        const char *tipo, *operador, *venc, *valor;
        int seq;
    } meses[] = {{"A", "52998224725", "05/01/2018", "10.00", 1},
                 {"B", "11144477735", "5/1/2018", "20.00", 2},
                 {"B", "52998224725", "06/02/2018", "30.00", 2}};
    // The same amount fills VALOR01 and VALOR02, which is why valorBaseCalculo and valorRetido are
    // both 10.00 below. REFERENCIA1 becomes the due date and REFERENCIA2 the transfer date, both
    // kept as text. Their year is 2018 in a 2021 file: they are converted as they stand.
    for (const auto& m : meses)
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, REFERENCIA1, "
                                       "REFERENCIA2, VALOR01, VALOR02, OPERADOR) values (:r, :s, :t, :v1, "
                                       "'10/02/2018', :v, :v, :o)"),
                        {{"r", kRelatorioRGPS},
                         {"s", m.seq},
                         {"t", QString::fromLatin1(m.tipo)},
                         {"v1", QString::fromLatin1(m.venc)},
                         {"v", dinheiro(QString::fromLatin1(m.valor))},
                         {"o", QString::fromLatin1(m.operador)}});
    // Agreement 1 (2020): principal 1,000.00, payments out of date order; agreement 2 (2021) without payments.
    acordo(1, "1", "2020", 1, "1000.00");
    acordo(2, "2", "2021", 1, "500.00");
    empenho(7, QStringLiteral("1000.00"), QStringLiteral("012021"));
    // This link is what ties the payments to agreement 1; the cash rows themselves carry only the
    // commitment and the instalment.
    banco().execute(QStringLiteral("update TBEMPENHO set DIVIDACONSOLIDADA = 1 where NEMP = 7"));
    // Instalment 2 is inserted before instalment 1 so that insertion order can't produce the
    // expected result: the elements must follow the payment dates.
    pagamento(1, 7, 1, "100.00", QDate(2021, 3, 10), 2);
    pagamento(2, 7, 1, "100.00", QDate(2021, 2, 10), 1);
    // Two payments of one instalment on one date: one element.
    pagamento(3, 7, 1, "60.00", QDate(2021, 4, 10), 3);
    // With the 60.00 above it makes a single element of 100.00, and the balance drops once, from
    // 800.00 to 700.00.
    pagamento(4, 7, 1, "40.00", QDate(2021, 4, 10), 3);
    // Fully reversed on its date: no element.
    pagamento(5, 7, 1, "100.00", QDate(2021, 5, 10), 4);
    // Payment and reversal share date and instalment and net to zero, so instalment 4 gets no
    // element and the balance ends at 700.00.
    pagamento(6, 7, 2, "100.00", QDate(2021, 5, 10), 4);
    // Agreement 3 (2019) paid through a resto a pagar of 2020 (RD 2, OE 2).
    acordo(3, "3", "2019", 1, "300.00");
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR, "
        "DIVIDACONSOLIDADA) values (8, '2020', '02001', '04', '122', '0002', '2001', '3190130000', '001', '00', "
        "'2020-05-10', '11222333000181', 'RESTOS', '2', '2', '1', '052020', '2021-01-01', 300, 0, '52998224725', 3)"));
    // Entered with commitment 0 because the helper writes an ordinary budget payment. The update
    // that follows turns it into one of a resto a pagar, with the NEMP 8 and the year 2020 of the
    // TBRESTOSAPG row; both are needed to reach agreement 3.
    pagamento(8, 0, 1, "50.00", QDate(2021, 6, 10), 1);
    banco().execute(QStringLiteral("update TBCAIXA set OE = 2, NEMP_RP = 8, ANO_RP = '2020' where CODIGO = 8"));

    const XMLLido x = gerar(QStringLiteral("quadro09"));
    const QString q = QStringLiteral("remessa/quadro09/quadroDados09/");
    EXPECT_EQ(x.arvore(q + "blocoAQ09/janeiroRetida"),
              (QStringList{"valorBaseCalculo=10.00", "valorRetido=10.00", "valorContabilizado=0.00",
                           "valorBeneficiosPago=0.00", "valorRecolhido=0.00", "dataVencimento=2018-01-05",
                           "dataRepasse=2018-02-10"}));
    EXPECT_EQ(x.texto(q + "blocoBQ09/fevereiroDevida/valorDevido"), QStringLiteral("20.00"));
    EXPECT_EQ(x.texto(q + "blocoBQ09/fevereiroDevida/dataVencimento"), QStringLiteral("1900-01-01"));
    // A month without a row is still written, with zero, between or after months that have one.
    EXPECT_EQ(x.texto(q + "blocoBQ09/marcoDevida/valorDevido"), QStringLiteral("0.00"));

    // Flattens the block to the fields that matter: number and date of each agreement, followed by
    // the leaves of its payments. The single list checks the order of agreements and payments as
    // well as their values.
    QStringList pagamentos;
    for (const ElementoLido& e : x.folhas(q + "blocoCQ09"))
        if (e.caminho.contains(u"/pagamentoCQ09") || e.nome == u"numeroTermo" || e.nome == u"dataTermo")
            pagamentos << e.nome + u'=' + e.texto;
    // Agreements come newest first: 2021, 2020, 2019. Agreement 2 has no payment and gets one
    // filler element whose saldoDivida is 0.00, not its principal of 500.00. The others count down
    // from the principal: 1000.00 to 900.00, 800.00 and 700.00, and 300.00 to 250.00.
    EXPECT_EQ(pagamentos,
              (QStringList{"numeroTermo=2",          "dataTermo=2021-03-07",   "numeroOrdem=Nada a declarar",
                           "dataRepasse=1900-01-01", "valorParcela=0.00",      "saldoDivida=0.00",
                           "numeroTermo=1",          "dataTermo=2020-03-07",   "numeroOrdem=1",
                           "dataRepasse=2021-02-10", "valorParcela=100.00",    "saldoDivida=900.00",
                           "numeroOrdem=2",          "dataRepasse=2021-03-10", "valorParcela=100.00",
                           "saldoDivida=800.00",     "numeroOrdem=3",          "dataRepasse=2021-04-10",
                           "valorParcela=100.00",    "saldoDivida=700.00",     "numeroTermo=3",
                           "dataTermo=2019-03-07",   "numeroOrdem=1",          "dataRepasse=2021-06-10",
                           "valorParcela=50.00",     "saldoDivida=250.00"}));
    // In this block dataVencimento is the day of the month from DIA_VENCIMENTO, not a date as in
    // the monthly blocks.
    EXPECT_EQ(x.texto(q + "blocoCQ09/parcelamentosCQ09/parcelamentoCQ09/informacoesGeraisCQ09/dataVencimento"),
              QStringLiteral("5"));
}

TEST_F(ContasAnuaisQuadros, ProgrammesAreWrittenOnceWithAllTheirActions)
{
    {
        // With no appropriation the list element is still there but has no programme in it.
        const XMLLido x = gerar(QStringLiteral("quadro12-vazio"));
        EXPECT_EQ(x.arvore(QStringLiteral("remessa/quadro12")), (QStringList{"quadroDados12", "  programasQ12="}));
    }
    // Programme 0002 and action 2001 aren't inserted here, so their names GESTAO and MANUTENCAO
    // must already be in the database. Programme 0002 gets two indicators, of which only the first
    // is expected; 0003 gets none.
    for (const char* l : {"insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')",
                          "insert into TBSUBFUNCAO (CODIGO, DESCR) values ('301', 'ATENCAO BASICA')",
                          "insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0003', 'SAUDE', 1)",
                          "insert into TBACAO (CODIGO, TIPO, DESCR) values ('3001', 'A', 'POSTOS')",
                          "insert into TBACAO (CODIGO, TIPO, DESCR) values ('2002', 'A', 'FROTA')",
                          "insert into TBINDICADORES_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO, UND_MEDIDA, "
                          "INDICE_DESEJADO) values (1, '0002', 'PRIMEIRO', '%', 80)",
                          "insert into TBINDICADORES_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO, UND_MEDIDA, "
                          "INDICE_DESEJADO) values (2, '0002', 'SEGUNDO', '%', 90)"})
        banco().execute(QString::fromLatin1(l));
    // In the appropriation order programme 0002 comes twice, 0003 between.
    const struct {
        // Programme 0002 appears under two functions with a different action in each. A writer
        // that only compared a row with the previous one would open 0002 twice, because 0003 comes
        // between them.
        const char *funcao, *subfuncao, *programa, *acao, *lei;
    } dotacoes[] = {{"04", "122", "0002", "2001", "1000.00"},
                    {"04", "122", "0003", "3001", "300.00"},
                    {"10", "301", "0002", "2002", "200.00"}};
    // Counts up to give each row its own CONTROLE, padded to six digits: "000001", "000002",
    // "000003".
    int n = 0;
    for (const auto& d : dotacoes)
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values (:c, '02001', :f, :s, :p, :a, "
                           "'3390300000', '001', :v, :v, 'N', 'F', '2021')"),
            {{"c", QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0'))},
             {"f", QString::fromLatin1(d.funcao)},
             {"s", QString::fromLatin1(d.subfuncao)},
             {"p", QString::fromLatin1(d.programa)},
             {"a", QString::fromLatin1(d.acao)},
             {"v", dinheiro(QString::fromLatin1(d.lei))}});
    // Action 2001 fully committed; 600.00 of it liquidated.
    empenho(1, QStringLiteral("1000.00"), QStringLiteral("032021"));
    // Less than the 1000.00 committed, so that the committed and the liquidated amounts of action
    // 2001 can be told apart in the result.
    liquidacao(1, 1, "600.00");

    const XMLLido x = gerar(QStringLiteral("quadro12"));
    // For action 2001 valorMetaAlcancada is the 1000.00 committed, valorDotacaoFinal what remains
    // of the appropriation, 1000.00 - 1000.00 = 0.00, and valorLiquidado 600.00. Actions 2002 and
    // 3001 have no commitment and keep their full 200.00 and 300.00. Programme 0003, without an
    // indicator, still gets one with an empty name and 0.00.
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/quadro12/quadroDados12/programasQ12")),
              (QStringList{"programaQ12",
                           "  codigoPrograma=0002",
                           "  nomePrograma=GESTAO",
                           "  indicadoresProgramaQ12",
                           "    indicadoresQ12",
                           "      indicadorQ12",
                           "        nomeIndicador=PRIMEIRO",
                           "        valorAuferidoIndicador=80.00",
                           "  acoesQ12",
                           "    acaoQ12",
                           "      codigoAcao=2001",
                           "      nomeAcao=MANUTENCAO",
                           "      valorMetaAlcancada=1000.00",
                           "      valorDotacaoFinal=0.00",
                           "      valorLiquidado=600.00",
                           "    acaoQ12",
                           "      codigoAcao=2002",
                           "      nomeAcao=FROTA",
                           "      valorMetaAlcancada=0.00",
                           "      valorDotacaoFinal=200.00",
                           "      valorLiquidado=0.00",
                           "programaQ12",
                           "  codigoPrograma=0003",
                           "  nomePrograma=SAUDE",
                           "  indicadoresProgramaQ12",
                           "    indicadoresQ12",
                           "      indicadorQ12",
                           "        nomeIndicador=",
                           "        valorAuferidoIndicador=0.00",
                           "  acoesQ12",
                           "    acaoQ12",
                           "      codigoAcao=3001",
                           "      nomeAcao=POSTOS",
                           "      valorMetaAlcancada=0.00",
                           "      valorDotacaoFinal=300.00",
                           "      valorLiquidado=0.00"}));
}

} // namespace tavrin::test
