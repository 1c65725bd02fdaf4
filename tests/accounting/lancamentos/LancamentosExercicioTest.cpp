// The entries of the year's opening and close on a small hand-made year:
// opening balances and their availability controls, earlier years' debts,
// manual and closing entries, the debt's closing and interest, the
// inscription of the open commitments in restos a pagar and the closing of
// the result accounts.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosExercicio.h"
#include "core/Contexto.h"
#include "db/Database.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

// Checks, case by case, which journal pairs the generators write from source rows put in by hand.
// The helpers insert cash rows, debts, interest and commitments into one database shared by the
// suite; gerar then builds the journal for 2021, linhasDiario reads it back in NUMERO order, and
// resumo folds each pair into a line of text to compare with the expected block. SetUp empties the
// source tables and the journal, so rows must be inserted after it and before gerar. Two tests
// narrow the run: one passes a single generator, the other calls a generator directly inside its
// own transaction.
constexpr int kBanco = 10;      // bank account of work group 1
constexpr int kReceber = 20;    // receivable (1132)
constexpr int kDespesa = 30;    // a decrease of net assets (class 3)
constexpr int kReceita = 31;    // an increase of net assets (class 4)
constexpr int kBancoFundo = 40; // bank account of work group 2

// One TBCAIXA row with defaults, so a test names only what matters to it; designated initializers
// must follow the order of these fields. In the opening and manual rows conta ends up debited and
// chave credited: kBanco against kReceber gives the pair 111111900/113210100. Left alone, rd and
// oe are 0, which the opening test relies on for its opening rows.
struct Caixa {
    int rd = 0, oe = 0;
    int conta = kBanco, chave = kReceber;
    const char* valor = "100.00";
    int grupo = 1;
    const char* mmaa = "012021";
    const char* tpPago = "001";
    QDate data = QDate(2021, 1, 1);
    std::optional<int> nemp = {};
    int tpLancamento = 0;          // 0: the work group
    const char* receita = nullptr; // CODRECEITA of a budget revenue row
};

// The database and the cash counter are static because the suite builds the database once, and the
// helpers that use them are static too. Whatever a test inserts in a table that SetUp does not
// empty stays there for the tests after it.
class LancamentosExercicio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder comes first because the database copy is opened under its path.
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirCopiaBancoComReferencia(*banco_, pasta_->path() + QStringLiteral("exercicio.fdb"));
        // Two units, tied to the work groups by GRUPO_CONT: group 1 is 201001 and group 2 is
        // 301001, the codes that end each line of resumo. MSC_PO differs between them (10131 and
        // 10132), so a line that took the wrong unit's value would show it.
        const char* linhas[] = {
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('02001', 'SECRETARIA DE ADMINISTRACAO', 1, 'N', '2', '201001', 'N')",
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('03001', 'FUNDO DE SAUDE', 2, 'S', '6', '301001', 'N')",
            "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11222333000181', '201001', '10131')",
            "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11444777000161', '301001', '10132')",
            "insert into TBFORNEC (CODIGO, NOME, CIDADE, UF, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values "
            "(1, 'CREDOR', 'CIDADE', 'PB', '2', '012021', '2021-01-01', '11222333000181', '52998224725')",
        };
        for (const char* l : linhas)
            banco_->execute(QString::fromUtf8(l));
        // The chart the cash rows refer to; codigo is what conta and chave hold. Both banks share
        // the PCASP account 111111900 and differ by work group, so in the summaries only the unit
        // tells them apart. Accounts without a bank number get a null CONTA, not an empty text.
        struct Conta {
            int codigo;
            const char* pcasp;
            const char* tipo;
            int grupo;
            const char* numero;
        } contas[] = {
            {kBanco, "111111900", "1", 1, "000000123456"},      {kReceber, "113210100", "5", 1, nullptr},
            {kDespesa, "331110100", "6", 1, nullptr},           {kReceita, "451120100", "5", 1, nullptr},
            {kBancoFundo, "111111900", "1", 2, "000000654321"},
        };
        for (const Conta& c : contas)
            banco_->execute(
                QStringLiteral(
                    "insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, "
                    "TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                    "GRUPO_CONTA, CONTA, RPEXERCICIO) values (:codigo, :codconta, :pcasp, 'CONTA', 'S', 1, 'C', "
                    "'A', :tipo, 0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, :grupo, :numero, 'N')"),
                {{"codigo", c.codigo},
                 {"codconta", QString::number(c.codigo)},
                 {"pcasp", QString::fromLatin1(c.pcasp)},
                 {"tipo", QString::fromLatin1(c.tipo)},
                 {"grupo", c.grupo},
                 {"numero", c.numero ? db::Value(QString::fromLatin1(c.numero)) : db::Value()}});
    }
    static void TearDownTestSuite()
    {
        // The reverse of the set-up order: the database goes before the folder that holds its
        // file.
        banco_.reset();
        pasta_.reset();
    }
    void SetUp() override
    {
        // Rows that name others go before the rows they name: interest before debts, liquidations
        // and annulments before commitments. The units, creditor and accounts of SetUpTestSuite
        // are not in the list and serve every test.
        for (const char* t : {"TBLANCONTABIL", "TBCAIXA", "TBJUROS_DIVIDA", "TBDIVIDACONSOLIDADA", "TBESTORNOLIQ",
                              "TBLIQUIDACAO", "TBESTORNOEMP", "TBEMPENHO"})
            banco().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
        // With TBCAIXA empty the ids can start again at 1, which keeps them the same whatever test
        // ran before; the opening test counts on it when it expects REFERENCIA "1".
        proximoCaixa_ = 0;
    }

    static db::Database& banco() { return *banco_; }

    // Inserts one cash row, the counter serving as both ID and CODIGO and the amount as both VALOR
    // and VL_EMP. TPLANCAMENTO takes tpLancamento unless that is 0, and then grupo: a manual row
    // with grupo 2 stores 2, and so does a reversal with tpLancamento 2. The amount must be text
    // that Currency::parse accepts, with a point for the decimals, since the result is
    // dereferenced at once.
    static void caixa(const Caixa& c)
    {
        const int id = ++proximoCaixa_;
        banco().execute(
            QStringLiteral("insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, "
                           "VL_EMP, HISTORICO, RETENCAO, TPPAGO, NEMP, MMAA, DATACAD, OPERADOR, FT_EXERCICIO, "
                           "DETALHE_FT, CODRECEITA) values (:id, :id, :chave, :conta, :tp, :data, :valor, :rd, :oe, "
                           ":valor, 'TESTE', 'N', :tppago, :nemp, :mmaa, '2021-01-01', '52998224725', '1', '0000', "
                           ":receita)"),
            {{"id", id},
             {"chave", c.chave},
             {"conta", c.conta},
             {"tp", c.tpLancamento ? c.tpLancamento : c.grupo},
             {"data", c.data},
             {"valor", *Currency::parse(QString::fromLatin1(c.valor))},
             {"rd", c.rd},
             {"oe", c.oe},
             {"tppago", QString::fromLatin1(c.tpPago)},
             {"nemp", c.nemp ? db::Value(*c.nemp) : db::Value()},
             {"mmaa", QString::fromLatin1(c.mmaa)},
             {"receita", c.receita ? db::Value(QString::fromLatin1(c.receita)) : db::Value()}});
    }
    // Registers a debt of unit 201001. DATA is the same for every debt, so what tells an earlier
    // year's debt from one of the year is ano alone. The id also goes into ORIGEM, as in "CONTRATO
    // 2" for id 2, and the tests find it again in the HISTORICO of the pairs the debt gives.
    static void divida(int id, const char* ano, const char* conta, const char* principal, const char* cancelado)
    {
        banco().execute(
            QStringLiteral("insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, "
                           "CONTABIL_PCASP, VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, "
                           "VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, TIPO) values (:id, '201001', :id, "
                           "'2019-01-01', :ano, :origem, :conta, :principal, 0, 0, 0, :cancelado, 0, "
                           "'11222333000181', 1)"),
            {{"id", id},
             {"ano", QString::fromLatin1(ano)},
             {"origem", QStringLiteral("CONTRATO ") + QString::number(id)},
             {"conta", QString::fromLatin1(conta)},
             {"principal", *Currency::parse(QString::fromLatin1(principal))},
             {"cancelado", *Currency::parse(QString::fromLatin1(cancelado))}});
    }
    // Interest of one month on a registered debt. The account given here is the interest side of
    // the pair; the other side is the account of the debt itself. A class 3 account is debited
    // against the debt, a class 4 one credited against it.
    static void juros(int id, int divida, const char* mmaa, const char* conta, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBJUROS_DIVIDA (ID, ID_DIVIDA, MMAA, VALOR, CONTABIL_PCASP, "
                                       "OPERADOR, DATACAD) values (:id, :divida, :mmaa, :valor, :conta, "
                                       "'52998224725', '2021-01-01')"),
                        {{"id", id},
                         {"divida", divida},
                         {"mmaa", QString::fromLatin1(mmaa)},
                         {"valor", *Currency::parse(QString::fromLatin1(valor))},
                         {"conta", QString::fromLatin1(conta)}});
    }
    // A commitment of March by ORGAO 02001, hence unit 201001. Its expense nature and sub-element
    // are fixed because the inscription test expects them joined in MSC_ND: 339039 from the start
    // of NDESP and 07 from SUBELEMENTO_STN make 33903907.
    static void empenho(int nemp, const char* valor)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, SUBELEMENTO_STN, DETALHE_FT, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, "
                "OBRA, BENS, MMAA, DATACAD, ANOLOA, OPERADOR) values (:nemp, '2021-03-10', '02001', '04', '122', "
                "'0002', '2001', '3390390000', '001', '001', '07', '0131', 2, 1, '1', 'N', :valor, 0, 'N', 'N', "
                "'032021', '2021-01-01', '2021', '52998224725')"),
            {{"nemp", nemp}, {"valor", *Currency::parse(QString::fromLatin1(valor))}});
    }
    // Liquidates part or all of a commitment in April, after its March date and before the
    // payments of May. PARCELA is fixed at 1 and codigo is the caller's to keep distinct within a
    // test.
    static void liquidacao(int codigo, int nemp, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR, TIPO_NF) values (:codigo, :nemp, 1, '2021', "
                                       "'2021-04-10', :valor, '02001', '042021', '2021-01-01', '52998224725', 1)"),
                        {{"codigo", codigo}, {"nemp", nemp}, {"valor", *Currency::parse(QString::fromLatin1(valor))}});
    }
    // Annuls part of a commitment with LIQUIDADO 'N', so the amount comes off what was committed
    // and not off what was liquidated. Nothing here keeps it within the commitment; the
    // inscription test annuls 150 of 100 on purpose.
    static void anulacao(int codigo, int nemp, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                       "LIQUIDADO, MMAA, DATACAD, OPERADOR) values (:codigo, :nemp, '02001', '2021', "
                                       "'2021-05-10', :valor, 'TESTE', 'N', '052021', '2021-01-01', '52998224725')"),
                        {{"codigo", codigo}, {"nemp", nemp}, {"valor", *Currency::parse(QString::fromLatin1(valor))}});
    }
    // A payment of a commitment is a cash row with rd 2 and oe 1 that carries its NEMP.
    // tpLancamento 1 pays and 2 takes back: 350 paid and 100 reversed leave 250 paid.
    static void pagamento(int nemp, const char* valor, int tpLancamento = 1)
    {
        caixa({.rd = 2,
               .oe = 1,
               .conta = kBanco,
               .chave = kBanco,
               .valor = valor,
               .mmaa = "052021",
               .data = QDate(2021, 5, 20),
               .nemp = nemp,
               .tpLancamento = tpLancamento});
    }
    // Runs the generation for a month of 2021 and returns its result; callers assert on falhou
    // first, since the journal means nothing after a failed run. It may be called again in the
    // same test over the same source rows, as the closing test does with 12 and then 11.
    static ResultadoGeracao gerar(int mes, ModoGeracao modo = ModoGeracao::AteCompetencia)
    {
        return gerarLancamentosContabeis(banco(), modo, Competencia(mes, 2021));
    }
    // Finds a generator by its exact nome. An unknown name throws, which fails the test at once
    // instead of letting it run with nothing to generate.
    static const GeradorLancamentos& gerador(const QString& nome)
    {
        for (const GeradorLancamentos& g : geradoresLancamentos())
            if (g.nome == nome)
                return g;
        throw std::runtime_error("no generator " + nome.toStdString());
    }
    // Runs the program's own check over the whole journal, so a test that compares only some of
    // the lines still notices errors in the rest. The errors found become the failure message.
    static void conferir()
    {
        const ConferenciaDiario c = conferirDiario(banco());
        EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    }
    // Writes each pair as debit account/credit account, amount, MMAA, TPMOVIMENTO and unit, as in
    // "111111900/113210100 1.000,00 002021 1 201001". All but the credit account come from the
    // first line of the pair, so the lines must arrive in NUMERO order and the filter must not
    // split a pair.
    static QString resumo(const std::vector<LinhaDiario>& linhas)
    {
        QStringList r;
        // Comparing i + 1 rather than size() - 1 keeps an empty list from wrapping round; it gives
        // an empty text, which stands for "no pairs" in the expectations. An odd last line would
        // be dropped without a word, so several tests assert the number of lines as well.
        for (std::size_t i = 0; i + 1 < linhas.size(); i += 2)
            r << linhas[i].CONTABIL + u'/' + linhas[i + 1].CONTABIL + u' ' + linhas[i].VALOR.format() + u' ' +
                     linhas[i].MMAA + u' ' + QString::number(linhas[i].TPMOVIMENTO) + u' ' + linhas[i].UND_GESTORA;
        return r.join(u'\n');
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
    static int proximoCaixa_;
};

std::unique_ptr<TempProgramFolder> LancamentosExercicio::pasta_;
std::unique_ptr<db::Database> LancamentosExercicio::banco_;
int LancamentosExercicio::proximoCaixa_ = 0;

} // namespace

// Each opening row: its pair in month 00 and its availability controls in
// January; the debts of earlier years in month 00, those of the year or
// without principal nothing.
TEST_F(LancamentosExercicio, OpeningRowsGoToMonthZeroAndTheirControlsToJanuary)
{
    // A bank debited against a receivable (source 090, ordinary), and a
    // receivable debited against a bank (another source) of an earlier MMAA.
    caixa({.conta = kBanco, .chave = kReceber, .valor = "1000.00", .tpPago = "090", .data = QDate(2021, 1, 2)});
    caixa({.conta = kReceber,
           .chave = kBanco,
           .valor = "30.00",
           .mmaa = "002021",
           .tpPago = "105",
           .data = QDate(2021, 1, 5)});
    divida(1, "2020", "222110101", "500.00", "0.00");
    divida(2, "2021", "212110101", "300.00", "0.00");
    divida(3, "2019", "222110102", "0.00", "0.00");
    const ResultadoGeracao r = gerar(1);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();

    const auto linhas = linhasDiario(banco(), QStringLiteral("where HISTORICO starting with 'Abertura do Exerc'"));
    // The first row has MMAA 012021 and the second 002021, yet both pairs land in month 00 with
    // their controls in 01. The controls follow the bank: debited, it gives 721110000/821110100
    // and then 821110100/821130200; credited, the same movement runs backwards, with 721120000 in
    // place of 721110000.
    EXPECT_EQ(resumo(linhas), QStringLiteral("111111900/113210100 1.000,00 002021 1 201001\n"
                                             "721110000/821110100 1.000,00 012021 1 201001\n"
                                             "821110100/821130200 1.000,00 012021 1 201001\n"
                                             "113210100/111111900 30,00 002021 1 201001\n"
                                             "821110100/721120000 30,00 012021 1 201001\n"
                                             "821130200/821110100 30,00 012021 1 201001\n"
                                             "237110200/222110101 500,00 002021 1 201001"));
    // Seven pairs make fourteen lines. Pair n, counted from 0, sits at 2n and 2n + 1, so below
    // linhas[2] is the debit of the first control, linhas[4] that of the second, and linhas[12]
    // that of the debt. The assertion stops the test before those indexes could run past the end.
    ASSERT_EQ(linhas.size(), 14u);
    EXPECT_EQ(linhas[0].HISTORICO, kHistoricoAbertura);
    EXPECT_EQ(linhas[0].REFERENCIA, QStringLiteral("1"));
    EXPECT_EQ(linhas[0].DATA, QDate(2021, 1, 2));
    EXPECT_EQ(linhas[0].DIARIO_FIN, linhas[5].DIARIO_FIN); // one document with its controls
    EXPECT_EQ(linhas[4].EXTRA, QStringLiteral("1"));
    EXPECT_EQ(linhas[2].REFERENCIA, QString());
    EXPECT_EQ(linhas[12].HISTORICO, QStringLiteral("Abertura do Exercício (Dívida Consolidada - CONTRATO 1) "));
    EXPECT_EQ(linhas[12].DATA, QDate(2021, 1, 1));
    EXPECT_EQ(linhas[12].REFERENCIA, QStringLiteral("1"));
    // The MSC_PO that TBEMPRESA holds for unit 201001, the unit of the debt.
    EXPECT_EQ(linhas[12].MSC_PO, QStringLiteral("10131"));
    conferir();
}

// Manual entries of any month are dated 31/12 in their own month; closing
// entries (OE 6) are closing lines; in December the year's debts and the
// cancellations; interest by its account's class; then the result accounts
// closed side by side and unit by unit.
TEST_F(LancamentosExercicio, ManualEntriesDebtsInterestAndTheResultClosing)
{
    caixa({.rd = 4, .oe = 4, .conta = kDespesa, .chave = kBanco, .valor = "200.00", .mmaa = "032021"});
    caixa({.rd = 4, .oe = 6, .conta = kBanco, .chave = kDespesa, .valor = "50.00", .mmaa = "122021"});
    caixa({.rd = 4, .oe = 5, .conta = kBanco, .chave = kReceita, .valor = "70.00", .mmaa = "122021"});
    caixa({.rd = 4, .oe = 4, .conta = kDespesa, .chave = kBancoFundo, .valor = "9.00", .grupo = 2, .mmaa = "062021"});
    divida(1, "2020", "222110101", "500.00", "0.00");
    divida(2, "2021", "212110101", "300.00", "0.00");
    divida(3, "2019", "222110102", "0.00", "40.00");
    juros(1, 1, "032021", "341110100", "100.00");
    juros(2, 2, "032021", "442110000", "20.00");
    const ResultadoGeracao r = gerar(12);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();

    // The pairs come out by month and not in the order inserted: the 9,00 of June was the last row
    // put in, but stands before the two of December.
    auto manuais = linhasDiario(banco(), QStringLiteral("where HISTORICO = '") + kHistoricoEncerramento + u'\'');
    EXPECT_EQ(resumo(manuais), QStringLiteral("331110100/111111900 200,00 032021 2 201001\n"
                                              "331110100/111111900 9,00 062021 2 301001\n"
                                              "111111900/331110100 50,00 122021 3 201001\n"
                                              "111111900/451120100 70,00 122021 2 201001"));
    ASSERT_EQ(manuais.size(), 8u);
    EXPECT_EQ(manuais[0].DATA, QDate(2021, 12, 31));
    EXPECT_EQ(manuais[0].PCONTAS_EXTRA, kDespesa); // the debit names the account it came from
    EXPECT_EQ(manuais[1].PCONTAS_EXTRA, kBanco);
    // The millions of NUMERO hold the month: a line of March is numbered from 3000000 to 3999999.
    EXPECT_EQ(manuais[0].NUMERO / 1000000, 3);

    // Leaves out the opening of debt 1, which is also a Dívida Consolidada history. Of the four
    // pairs left, the two of interest stay in March, while the 300,00 of the 2021 debt and the
    // 40,00 cancelled on the 2019 one wait for December.
    EXPECT_EQ(resumo(linhasDiario(banco(), QStringLiteral("where HISTORICO containing 'Consolidada' and HISTORICO not "
                                                          "starting with 'Abertura'"))),
              QStringLiteral("341110100/222110101 100,00 032021 2 201001\n"
                             "212110101/442110000 20,00 032021 2 201001\n"
                             "364110000/212110101 300,00 122021 2 201001\n"
                             "222110102/464110000 40,00 122021 2 201001"));
    const auto contraida = linhasDiario(banco(), QStringLiteral("where HISTORICO starting with 'Lançamento de "
                                                                "Encerramento do Exercício (D'"));
    ASSERT_EQ(contraida.size(), 2u);
    EXPECT_EQ(contraida[0].HISTORICO,
              QStringLiteral("Lançamento de Encerramento do Exercício (Dívida Consolidada - CONTRATO 2) "));
    const auto cancelamento =
        linhasDiario(banco(), QStringLiteral("where HISTORICO starting with 'Cancelamento de D'"));
    ASSERT_EQ(cancelamento.size(), 2u);
    EXPECT_EQ(cancelamento[0].HISTORICO, QStringLiteral("Cancelamento de Dívida - Lançamento de Encerramento do "
                                                        "Exercício (Dívida Consolidada - CONTRATO 3) "));

    // Both sides of the expense closed on their own, each unit apart.
    EXPECT_EQ(resumo(linhasDiario(banco(), QStringLiteral("where HISTORICO = '") + kHistoricoResultado + u'\'')),
              QStringLiteral("237110100/331110100 200,00 122021 3 201001\n"
                             "237110100/331110100 9,00 122021 3 301001\n"
                             "331110100/237110100 50,00 122021 3 201001\n"
                             "237110100/341110100 100,00 122021 3 201001\n"
                             "237110100/364110000 300,00 122021 3 201001\n"
                             "442110000/237110100 20,00 122021 3 201001\n"
                             "451120100/237110100 70,00 122021 3 201001\n"
                             "464110000/237110100 40,00 122021 3 201001"));
    // Adds the lines with DC 1 and subtracts the others over classes 3 and 4, and counts the units
    // that do not come to zero. In unit 201001 the entries leave 200 - 50 - 70 + 100 - 20 + 300 -
    // 40 = 420, and the eight closing pairs, less the 9,00 of the other unit, take back the same
    // 420. Grouping by unit matters: a total over both could hide one unit's excess behind the
    // other's lack.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from (select UND_GESTORA from TBLANCONTABIL where CONTABIL "
                                        "starting with '3' or CONTABIL starting with '4' group by UND_GESTORA having "
                                        "sum(case when DC = 1 then VALOR else -VALOR end) <> 0)"))
                  .asInt(),
              0);
    conferir();

    // Before December nothing of the year's close.
    ASSERT_FALSE(gerar(11).falhou);
    // AND binds tighter than OR, so every closing line shows here whatever its history, and only
    // the debt lines are rid of their openings. The run for December came first, so this also
    // shows that a run for an earlier month leaves none of those December lines behind.
    EXPECT_EQ(resumo(linhasDiario(banco(), QStringLiteral("where TPMOVIMENTO = 3 or HISTORICO containing 'Consolidada' "
                                                          "and HISTORICO not starting with 'Abertura'"))),
              QStringLiteral("341110100/222110101 100,00 032021 2 201001\n"
                             "212110101/442110000 20,00 032021 2 201001"));
}

// A debt of the year enters the journal once: what the year's credit
// operations revenue brought into its account and unit is there already,
// and the closing books only the rest, the register's debts of the year in
// their order, net of the receipts reversed; a debt of an earlier year
// keeps its opening whatever the revenue.
TEST_F(LancamentosExercicio, TheClosingBooksOnlyWhatTheRevenueDidNotBringOfTheYearsDebts)
{
    // The same version as the VERSAO of the TBRECEITA row written below. The receipts name that
    // row by CODRECEITA 2112010100, and its CODIGOSTN leads on to 2112010101.
    ctx().VersaoReceita = QStringLiteral("2");
    // Firebird's update or insert overwrites a row with the same key if the reference data already
    // has one, so the test does not depend on what the copy came with.
    banco().execute(
        QStringLiteral("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values "
                       "('2112010101', 'OPERACOES DE CREDITO', 'S', '2021') matching (CODIGO)"));
    banco().execute(QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) values "
                                   "('2112010100', 'OPERACOES DE CREDITO', '2112010101', 'S', 2) matching (CODIGO, "
                                   "VERSAO)"));
    struct Recebimento {
        const char* valor;
        int banco = kBanco;
        int tpLancamento = 1; // 2: a reversal
    };
    // What is booked is the principal less the net receipts, never below zero: 1200 received and
    // 200 reversed cover 1000 whole, and 1000.01 against 1000 gives no pair for the extra cent.
    // Receipts are used up in the order of the debts: 250 covers the first debt of 200, and the 50
    // left lowers the second from 300 to 250. A receipt into the bank of the other unit covers
    // nothing here.
    const struct {
        const char* caso;
        std::vector<const char*> principais; // debts 1, 2... of 2021 on 222110298, in the register's order
        std::vector<Recebimento> recebimentos;
        // The closing pairs as resumo writes them; empty when the revenue covered the debts.
        const char* fechamento;
    } casos[] = {
        {"received whole, net of a reversal", {"1000.00"}, {{"1200.00"}, {"200.00", kBanco, 2}}, ""},
        // A reversed receipt gives back what it brought: the debt is short
        // of it again, by a cent or by the whole.
        {"received whole, a cent reversed",
         {"1000.00"},
         {{"1000.00"}, {"0.01", kBanco, 2}},
         "364110000/222110298 0,01 122021 2 201001"},
        {"received and reversed whole",
         {"1000.00"},
         {{"1000.00"}, {"1000.00", kBanco, 2}},
         "364110000/222110298 1.000,00 122021 2 201001"},
        {"received but a cent", {"1000.00"}, {{"999.99"}}, "364110000/222110298 0,01 122021 2 201001"},
        {"received above the principal", {"1000.00"}, {{"1000.01"}}, ""},
        {"received in part", {"1000.00"}, {{"400.00"}}, "364110000/222110298 600,00 122021 2 201001"},
        {"received by another unit",
         {"1000.00"},
         {{"400.00", kBancoFundo}},
         "364110000/222110298 1.000,00 122021 2 201001"},
        {"two debts, the first covered first",
         {"200.00", "300.00"},
         {{"250.00"}},
         "364110000/222110298 250,00 122021 2 201001"},
        {"an instalment debt, no revenue", {"1000.00"}, {}, "364110000/222110298 1.000,00 122021 2 201001"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // GoogleTest calls SetUp once for the whole test, so each case calls it again. Without it
        // the second case would find the debts and receipts of the first, and would insert debt 1
        // twice. The revenue rows above are in tables it leaves alone, so they last through all
        // the cases.
        SetUp();
        // A debt of 2020 on the same account opens in January and nothing more.
        divida(9, "2020", "222110298", "500.00", "0.00");
        // The debts of the case are numbered from 1 in the order listed, which is the order in
        // which the receipts cover them; 9 keeps the debt of 2020 clear of those ids.
        int id = 0;
        for (const char* principal : c.principais)
            divida(++id, "2021", "222110298", principal, "0.00");
        for (const Recebimento& r : c.recebimentos)
            caixa({.rd = 1,
                   .oe = 1,
                   .conta = r.banco,
                   .chave = kReceita,
                   .valor = r.valor,
                   .grupo = r.banco == kBanco ? 1 : 2,
                   .mmaa = "062021",
                   .data = QDate(2021, 6, 15),
                   .tpLancamento = r.tpLancamento,
                   .receita = "2112010100"});
        const ResultadoGeracao r = gerar(12);
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        EXPECT_EQ(resumo(linhasDiario(banco(), QStringLiteral("where HISTORICO starting with 'Lançamento de "
                                                              "Encerramento do Exercício (D'"))),
                  QString::fromLatin1(c.fechamento));
        // The same in each case: the 2020 debt shares the account 222110298 with the debts of the
        // year, and the receipts must not lower its 500,00.
        EXPECT_EQ(resumo(linhasDiario(banco(), QStringLiteral("where HISTORICO starting with 'Abertura do Exercício "
                                                              "(D'"))),
                  QStringLiteral("237110200/222110298 500,00 002021 1 201001"));
    }
}

// Interest whose debt the register lacks writes nothing and takes no number.
TEST_F(LancamentosExercicio, InterestWithoutItsDebtWritesNothing)
{
    divida(1, "2020", "222110101", "500.00", "0.00");
    juros(1, 1, "032021", "341110100", "100.00");
    db::Transaction t(banco());
    FontesLancamentos f = FontesLancamentos::ler(banco(), t);
    // The debt is in the table, so its absence is staged in the sources already read: only the
    // positions in memory are emptied, before the generator looks them up.
    f.posicaoDivida.clear();
    EscritorLancamentos escritor(banco(), t, f, 2021, false);
    // The month is started before g is built, because g takes its MMAA from the writer.
    escritor.iniciarMes(3);
    GeracaoMes g{f, escritor, ModoGeracao::AteCompetencia, Competencia(3, 2021), 3, escritor.mmaa(), &banco(), &t};
    gerarLancamentosJurosDivida(g);
    // Counted within t, since lines written there and not yet committed would be hidden from
    // another transaction.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLANCONTABIL"), {}, &t).asInt(), 0);
    t.rollback();
}

// What is liquidated and not paid is inscribed by the rules of event 23,
// what is committed and not liquidated by those of event 24; reversals
// lower both, and what is not above zero gives nothing.
TEST_F(LancamentosExercicio, OpenCommitmentsAreInscribedByTheirNetAmounts)
{
    empenho(1, "1000.00"); // liquidated 600, paid 400: 200 processed, 400 not processed
    liquidacao(1, 1, "600.00");
    pagamento(1, "400.00");
    empenho(2, "500.00"); // all paid
    liquidacao(2, 2, "500.00");
    pagamento(2, "500.00");
    empenho(3, "100.00"); // more annulled than committed
    anulacao(1, 3, "150.00");
    empenho(4, "300.00"); // paid 350, 100 of it reversed: 50 processed
    liquidacao(3, 4, "300.00");
    pagamento(4, "350.00");
    pagamento(4, "100.00", 2);
    // With this generator alone the journal holds nothing but inscriptions, so the lines can be
    // read without a filter.
    const std::vector<GeradorLancamentos> geradores{gerador(QStringLiteral("GerarLancamentosInscricaoRPExercicio"))};
    ASSERT_FALSE(
        gerarLancamentosContabeis(banco(), ModoGeracao::AteCompetencia, Competencia(12, 2021), geradores).falhou);

    const auto linhas = linhasDiario(banco());
    // Processed is liquidated less net paid; not processed is committed less annulled and
    // liquidated. Commitment 1 gives 600 - 400 = 200 and 1000 - 600 = 400. Commitment 4 gives 300
    // - (350 - 100) = 50 and nothing not processed. Commitment 2 comes to zero both ways and
    // commitment 3 to 100 - 150 = -50, so neither appears. Each amount above zero takes two pairs.
    EXPECT_EQ(resumo(linhas), QStringLiteral("622130300/622130700 200,00 122021 2 201001\n"
                                             "532700000/632700000 200,00 122021 2 201001\n"
                                             "622130100/622130500 400,00 122021 2 201001\n"
                                             "531700000/631710000 400,00 122021 2 201001\n"
                                             "622130300/622130700 50,00 122021 2 201001\n"
                                             "532700000/632700000 50,00 122021 2 201001"));
    ASSERT_EQ(linhas.size(), 12u);
    EXPECT_EQ(linhas[0].HISTORICO, QStringLiteral("Inscrição de Empenhos do Exercício em Restos a Pagar - EMP: 1 "
                                                  "ANO: 2021"));
    EXPECT_EQ(linhas[0].DATA, QDate(2021, 12, 31));
    EXPECT_EQ(linhas[0].REFERENCIA, QStringLiteral("1"));
    EXPECT_EQ(linhas[0].MSC_ND, QStringLiteral("33903907"));
    // The MSC's restos-a-pagar accounts carry the year of inscription.
    EXPECT_EQ(linhas[2].MSC_AI, QStringLiteral("2021"));
    // One document per kind, one PAR per pair.
    EXPECT_EQ(linhas[0].DIARIO_FIN, linhas[2].DIARIO_FIN);
    EXPECT_NE(linhas[0].PAR, linhas[2].PAR);
    // linhas[4] opens the not processed amount of the same commitment 1, so the change of document
    // comes from the kind and not from the commitment.
    EXPECT_NE(linhas[2].DIARIO_FIN, linhas[4].DIARIO_FIN);

    // Not when the competência is another month.
    ASSERT_FALSE(
        gerarLancamentosContabeis(banco(), ModoGeracao::AteCompetencia, Competencia(11, 2021), geradores).falhou);
    // The journal held the twelve lines of December until this run, so a count of zero shows both
    // that they were removed and that November inscribes nothing.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInt(), 0);
}

} // namespace tavrin::test
