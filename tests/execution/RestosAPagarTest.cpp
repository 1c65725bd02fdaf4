// Restos a pagar on the 2021 fixture: the inscribed parts, the register's
// save and the cancellations with their balances and numbering.
#include "MovimentosTeste.h"

#include "core/CamposGravacao.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/RegrasExecucao.h"
#include "execution/RestosAPagar.h"
#include "execution/TabelaRegrasGravacao.h"
#include "kit/CampoRecusado.h"
#include "execution/TQrEmi_CancelamentoRP.h"
#include "execution/TQr_Emi_Rel_CancelamentoRP.h"
#include "report/Render.h"

#include "PdfTools.h"

#include "AnosGeradosTeste.h"
#include "EsperaOutraConexao.h"
#include "TempProgramFolder.h"
#include "execution/DotacaoEmpenho.h"
#include "ScriptedInteraction.h"
#include "treasury/LancamentoCaixa.h"

#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace tavrin::test {

namespace {

// Text laid out as on the page, one printed line per line.
QString textoDaPagina(const QString& pdf)
{
    // Runs the external pdftotext tool, so the report tests need it on the path. The final "-"
    // argument sends the text to standard output, where it is read back as UTF-8.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Waits at most thirty seconds. The result is not looked at here: a run that yields no text
    // comes back as an empty string and fails the caller's contains checks.
    p.waitForFinished(30000);
    // simplified() turns each run of spaces and line breaks into one space. Callers can therefore
    // match "000001 0000020/2020" however wide the gap between the columns is, and a phrase may
    // also match across two printed lines.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// A new year of each edition holds the sub-elements of each element, so the
// restos a pagar register and the commitment form accept and refuse the
// same pairs: the generated years' sub-element 001, the works' 39/044 and
// 36/030, the federal openings; a pair no table opens is refused by both.
TEST(SubelementosDoAno, ANewYearOfEachEditionAcceptsTheSamePairsInBothForms)
{
    // The nature carries the element in its fifth and sixth digits, so "3390390000" is element 39.
    // The refused rows are a three-digit code the element lacks ("002") and a code of two digits
    // ("01"), which must not be taken for "001".
    const struct {
        const char* ndesp;
        const char* sub;
        bool aceito;
    } casos[] = {
        {"3390390000", "001", true},  {"4690710000", "001", true},  {"3390920000", "001", true},
        {"3390140000", "001", true},  {"4490510000", "001", true},  {"4490510000", "080", true},
        {"3390390000", "044", true},  {"3390360000", "030", true},  {"3390080000", "000", true},
        {"3390390000", "002", false}, {"4490510000", "002", false}, {"3390390000", "01", false},
    };
    for (int ano = 2018; ano <= 2021; ++ano) {
        SCOPED_TRACE(ano);
        // Each year gets its own folder and database copy. The folder is declared first, so the
        // database object is destroyed before the folder it lives in.
        TempProgramFolder pasta;
        db::Database banco;
        abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("DBKVEL.FDB")), ano);
        // Shows that the reference tables were really loaded. On an empty table the refusals below
        // would hold for the wrong reason.
        EXPECT_GT(banco.value(QStringLiteral("select count(*) from TBSUBELEMENTO")).asInt(), 300);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.ndesp) + "/" + c.sub);
            // The register's check reports a refusal as a message through the interaction, so one
            // is set up for each pair. This test compares the answers and leaves the wording to
            // others.
            ScriptedInteraction ui;
            const QString ndesp = QString::fromLatin1(c.ndesp), sub = QString::fromLatin1(c.sub);
            EXPECT_EQ(conferirSubelementoRP(banco, ndesp, sub), c.aceito);
            // The commitment's lookup takes the element, not the nature: mid(4, 2) counts from
            // zero and gives "39" for "3390390000". The register's check above takes the whole
            // nature.
            EXPECT_EQ(subelementoDoElemento(banco, ndesp.mid(4, 2), sub), c.aceito);
        }
    }
}

// Every element of each edition's nature table, as a new year ships it: the
// commitment's save and the restos a pagar register take the same
// sub-elements, each one the year registers for the element and no other (a
// code of three digits the element lacks, a code of two digits). An element
// the year's table does not open at all (consortium apportionment, 70, which
// a nature the user registers may name) has no list to check against: both
// take its "001", and a resto keeps the sub-element its commitment took.
TEST(SubelementosDoAno, EveryElementOfEachEditionTakesTheSameSubelementsInBothForms)
{
    namespace r = regra_empenho;
    for (int ano = 2018; ano <= 2021; ++ano) {
        SCOPED_TRACE(ano);
        TempProgramFolder pasta;
        db::Database banco;
        abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("DBKVEL.FDB")), ano);
        ContextoEmpenho ctx;
        // Month and year run together, so 2018 gives "022018".
        ctx.competencia = QStringLiteral("02") + QString::number(ano);
        // What each form answers for a sub-element of the nature: the save's
        // collected rules of a commitment, the register's field check of a resto.
        auto aceitam = [&](const QString& ndesp, const QString& sub) {
            // Only the nature and the sub-element are filled in, so other rules of the commitment
            // may fail as well. The answer looks for the one key kSubelemento among the collected
            // failures and ignores the rest.
            ScriptedInteraction ui;
            Empenho e;
            e.NDESP = ndesp;
            e.SUBELEMENTO = sub;
            const bool empenho = !regrasEmpenho(banco, ctx, e, EstadoEmpenho()).contains(r::kSubelemento);
            return std::pair{empenho, conferirSubelementoRP(banco, ndesp, sub)};
        };
        // Both answers are compared as one pair. If the two forms disagree, the pair is neither
        // {true, true} nor {false, false}, so either expectation fails.
        const std::pair ambos{true, true}, nenhum{false, false};
        // Each element with one of its natures, and the sub-elements the year registers for it.
        db::Query q(banco);
        // One row per element: the lowest nature that contains it and its sub-elements joined by
        // commas. SQL counts from 1, so "from 5 for 2" is the same slice as mid(4, 2) above.
        // Natures with element "00" are left out, as they name no element.
        q.setSql(QStringLiteral("select substring(n.CODIGO from 5 for 2) as EL, min(n.CODIGO) as NDESP, (select "
                                "list(s.COD_SUBELEMENTO, ',') from TBSUBELEMENTO s where s.COD_ELEMENTO = "
                                "substring(n.CODIGO from 5 for 2)) as SUBS from TBNDESP n where substring(n.CODIGO "
                                "from 5 for 2) <> '00' group by 1 order by 1"));
        q.open();
        int elementos = 0;
        // The counter moves together with the cursor, so after the loop it holds the number of
        // elements visited.
        for (; !q.eof(); q.next(), ++elementos) {
            const QString el = q.field(QStringLiteral("EL")).asString();
            const QString ndesp = q.field(QStringLiteral("NDESP")).asString().trimmed();
            // Empty parts are dropped, so an element without sub-elements yields an empty list,
            // which the assertion below reports, rather than a list with one blank code.
            const QStringList subs = q.field(QStringLiteral("SUBS")).asString().split(u',', Qt::SkipEmptyParts);
            SCOPED_TRACE(ndesp.toStdString());
            // A new year opens every element its nature table holds.
            ASSERT_FALSE(subs.isEmpty());
            for (const QString& sub : subs)
                EXPECT_EQ(aceitam(ndesp, sub.trimmed()), ambos) << sub.toStdString();
            QString outro;
            // Counts down from 999 to the first three-digit code the element does not have. With
            // 999 free the result is "999"; with 999 taken it is "998", and so on. Zero padding
            // keeps the width at three, so the refusal comes from the missing code and not from
            // its length.
            for (int c = 999; outro.isEmpty(); --c)
                if (!subs.contains(QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'))))
                    outro = QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
            EXPECT_EQ(aceitam(ndesp, outro), nenhum) << outro.toStdString();
            // Cuts a registered code to its last two digits, for example "001" to "01". Both forms
            // must compare the code as text and not by its number.
            EXPECT_EQ(aceitam(ndesp, subs.first().trimmed().right(2)), nenhum);
        }
        // Guards against a query that returns few or no rows, in which case the loop would have
        // checked next to nothing.
        EXPECT_GT(elementos, 60);
        // Premise of the two checks that follow: the year's table has no row for element 70. If a
        // row appeared, they would be testing the ordinary list lookup instead.
        ASSERT_EQ(banco.value(QStringLiteral("select count(*) from TBSUBELEMENTO where COD_ELEMENTO = '70'")).asInt(),
                  0);
        // The fifth and sixth digits of "3371700000" are 70. With no list to look in, "001" is
        // taken by both forms, while the two-digit "01" is still refused.
        EXPECT_EQ(aceitam(QStringLiteral("3371700000"), QStringLiteral("001")), ambos);
        EXPECT_EQ(aceitam(QStringLiteral("3371700000"), QStringLiteral("01")), nenhum);
    }
}

// The generated years' restos a pagar and commitments name sub-elements the
// new year holds (the register's "Alterar" accepts them as they are).
TEST(SubelementosDoAno, TheGeneratedYearsNameSubelementsTheYearHolds)
{
    for (int ano : {2018, 2021}) {
        SCOPED_TRACE(ano);
        TempProgramFolder pasta;
        db::Database banco;
        // The year is set on the parameters before the database is generated from them. Setting it
        // afterwards would leave the generated data as it was.
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.ano = ano;
        abrirAnoGerado(banco, pasta.file(QStringLiteral("DBKVEL.FDB")), p);
        for (const char* tabela : {"TBRESTOSAPG", "TBEMPENHO"}) {
            SCOPED_TRACE(tabela);
            // An empty table would name no unknown sub-element and pass the next check without
            // testing anything.
            ASSERT_GT(banco.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).asInt(), 0);
            // Collects each pair of element and sub-element that has no match in the year's table,
            // written as "39/002". No such pair makes the list null, which reads as an empty
            // string. On failure the offending pairs appear in the test output.
            EXPECT_EQ(banco
                          .value(QStringLiteral("select list(distinct substring(r.NDESP from 5 for 2) || '/' || "
                                                "r.SUBELEMENTO) from %1 r where not exists (select 1 from "
                                                "TBSUBELEMENTO s where s.COD_ELEMENTO = substring(r.NDESP from 5 "
                                                "for 2) and s.COD_SUBELEMENTO = r.SUBELEMENTO)")
                                     .arg(QLatin1String(tabela)))
                          .asString(),
                      QString());
        }
    }
}

// The processed part is liquidated less paid, capped at what is left of the commitment. The part
// not processed is the remainder. All four inputs are amounts from before the inscription.
TEST(InscricaoRestos, ProcessedAndNotProcessedParts)
{
    struct Caso {
        const char *e, *c, *l, *p, *rpP, *rpNP;
    };
    // Columns are committed, cancelled, liquidated and paid. First row: 700 - 200 = 500 processed
    // and 1000 - 100 - 700 = 200 not processed. Second row: 800 - 200 = 600, but only 1000 - 400 -
    // 200 = 400 is left, so 400 is processed and nothing remains. Third row: nothing was
    // liquidated, so all 1000 is not processed.
    for (const Caso& k : {Caso{"1000", "100", "700", "200", "500", "200"},
                          Caso{"1000", "400", "800", "200", "400", "0"}, Caso{"1000", "0", "0", "0", "0", "1000"}}) {
        const InscricaoRP r = calcularInscricao(dinheiro(k.e), dinheiro(k.c), dinheiro(k.l), dinheiro(k.p));
        EXPECT_EQ(r.processado, dinheiro(k.rpP)) << k.e << ' ' << k.c << ' ' << k.l << ' ' << k.p;
        EXPECT_EQ(r.naoProcessado, dinheiro(k.rpNP)) << k.e << ' ' << k.c << ' ' << k.l << ' ' << k.p;
    }
}

// The check both refuses and repairs. It returns false and shows its message, but it has already
// changed the argument, so a caller sees the corrected amount after a refusal.
TEST(InscricaoRestos, EarlierAmountsAreCorrectedInPlace)
{
    ScriptedInteraction ui;
    RestoAPagar rp;
    rp.empenhado = dinheiro("1000");
    rp.liquidadoAnt = dinheiro("300");
    // Paid 400 is above liquidated 300. The check lowers paid to 300 and leaves the caller to ask
    // again.
    rp.pagoAnt = dinheiro("400");
    EXPECT_FALSE(conferirValoresAnteriores(rp));
    EXPECT_EQ(rp.pagoAnt, dinheiro("300"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgPagoMaiorLiquidado});
}

// The answer depends on the nature and on the second argument together: "3391910000" needs a
// consolidated debt with "01" but not with "26", while "3390390000" does not need one with "01".
TEST(InscricaoRestos, DebtRequirementByElement)
{
    EXPECT_FALSE(exigeDividaConsolidada("3391910000", "26"));
    EXPECT_TRUE(exigeDividaConsolidada("3391910000", "01"));
    EXPECT_TRUE(exigeDividaConsolidada("4690710000", "01"));
    EXPECT_FALSE(exigeDividaConsolidada("3390390000", "01"));
}

// Fixture for the tests that touch the database. It starts each test with an empty register and no
// cancellations or liquidations, and offers builders whose defaults pass the save, so a test
// changes just the field it is about.
class RestosAPagarTeste : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Before the fixture empties the register the cancellations refer to.
        banco().execute(QStringLiteral("delete from TBCANCEL_RESTOS"));
        // Liquidations name their resto by commitment number and year. They go before the base
        // set-up and the register, for the same reason as the cancellations above.
        banco().execute(QStringLiteral("delete from TBLIQUIDACAO_RP"));
        ExecucaoTeste::SetUp();
        // The tests compare absolute row counts and reuse numbers such as 15 and 20 for the year
        // 2020, so the register has to be empty here.
        banco().execute(QStringLiteral("delete from TBRESTOSAPG"));
        // The creditor that resto() names. The document is stored with fourteen digits, three
        // zeros before the eleven of the CPF, and the document and list tests depend on that form.
        // "matching (CODIGO)" updates the row if a creditor 2 is already there.
        banco().execute(
            QStringLiteral("update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                           "OPERADOR, RUA, NUMERO, BAIRRO, CIDADE) values (2, 'MARIA DA SILVA', '1', '012021', "
                           "'2021-01-02', '00052998224725', '52998224725', 'RUA DO SOL', '12', 'CENTRO', 'SOUSA') "
                           "matching (CODIGO)"));
        codigosDosRestos();
    }
    // The working month is March 2021. hoje is the day a row is recorded as inserted, and
    // dataSessao is the day the delete rules compare with it. They are equal here, and tests about
    // deletion move one without the other.
    static ContextoRP contexto()
    {
        // The braces fill the first members by position, so reordering the members of ContextoRP
        // would silently change what these three strings mean.
        ContextoRP c{QStringLiteral("032021"), QStringLiteral("201001"), QStringLiteral("52998224725")};
        c.versaoFonte = QStringLiteral("1");
        c.hoje = QDate(2021, 3, 10);
        c.dataSessao = c.hoje;
        return c;
    }
    // A complete resto that the save accepts. Committed 1000, cancelled 100, liquidated 700 and
    // paid 200 give 500 processed and 200 not processed, the amounts expected in the storing test.
    static RestoAPagar resto(int nemp = 15, const char* ano = "2020", const char* ndesp = "3390390000",
                             const char* stn = "01")
    {
        RestoAPagar rp;
        rp.nemp = nemp;
        rp.ano = QString::fromLatin1(ano);
        rp.orgao = QStringLiteral("02001");
        rp.funcao = QStringLiteral("04");
        rp.subfuncao = QStringLiteral("122");
        rp.programa = QStringLiteral("0002");
        rp.acao = QStringLiteral("2001");
        rp.ndesp = QString::fromLatin1(ndesp);
        rp.fonte = QStringLiteral("001");
        rp.subelemento = QStringLiteral("001");
        rp.subelementoStn = QString::fromLatin1(stn);
        // A date within the default year of origin, 2020. The voucher test expects it printed as
        // 04/05/2020.
        rp.data = QDate(2020, 5, 4);
        // Same fourteen-digit form as the creditor row written in SetUp, so the lookups of name
        // and address find it.
        rp.fornecedor = QStringLiteral("00052998224725");
        rp.historico = QStringLiteral("AQUISIÇÃO DE MATERIAL");
        rp.empenhado = dinheiro("1000");
        rp.canceladoAnt = dinheiro("100");
        rp.liquidadoAnt = dinheiro("700");
        rp.pagoAnt = dinheiro("200");
        return rp;
    }
    // A register row with the given inscribed parts.
    static void inscrito(int nemp, const char* p, const char* np)
    {
        RestoAPagar rp = resto(nemp);
        rp.canceladoAnt = Currency();
        rp.liquidadoAnt = dinheiro(QString::fromLatin1(p));
        rp.pagoAnt = Currency();
        rp.empenhado = dinheiro(QString::fromLatin1(p)) + dinheiro(QString::fromLatin1(np));
        ScriptedInteraction ui;
        // Queues the answer to the save's question. Tests that expect a row to be stored queue a
        // yes before each save.
        ui.yes();
        // A fatal assertion leaves only this helper. The calling test goes on, so a failure here
        // is usually followed by others about balances that do not exist.
        ASSERT_TRUE(gravarRestoAPagar(banco(), contexto(), rp)) << ui.messages().join('|').toStdString();
    }
    // A cancellation that passes the save rules by default: dated inside the working month and
    // with a history of 60 characters, where 51 is the shortest accepted. liquidado chooses the
    // part to cancel from, true for the processed one.
    static CancelamentoRP cancela(int nemp, const char* valor, bool liquidado, int tamanhoHistorico = 60)
    {
        CancelamentoRP c;
        c.nemp = nemp;
        c.ano = QStringLiteral("2020");
        c.data = QDate(2021, 3, 9);
        c.liquidado = liquidado;
        c.valor = dinheiro(QString::fromLatin1(valor));
        c.historico = QString(tamanhoHistorico, QLatin1Char('X'));
        return c;
    }
    // Table names cannot be bound as SQL parameters, so the name is put into the text. The callers
    // pass literals.
    static int linhas(const char* tabela)
    {
        return banco().value(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).asInt();
    }
};

TEST_F(RestosAPagarTeste, RegisterStoresTheInscribedPartsAndRefusesADuplicate)
{
    {
        // The inner block ends this interaction before the next one is created, so the messages of
        // the first save do not mix with those of the refused one.
        ScriptedInteraction ui;
        ui.yes();
        RestoAPagar rp = resto();
        ASSERT_TRUE(gravarRestoAPagar(banco(), contexto(), rp)) << ui.messages().join('|').toStdString();
    }
    // Liquidated 700 less paid 200.
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR_RP_P from TBRESTOSAPG where NEMP = 15")).asCurrency(),
              dinheiro("500"));
    // Committed 1000 less cancelled 100 and liquidated 700.
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR_RP_NP from TBRESTOSAPG where NEMP = 15")).asCurrency(),
              dinheiro("200"));
    ScriptedInteraction ui;
    ui.yes();
    // Built anew with the same number, 15, and the same year, 2020. The message names both, as the
    // pair identifies a resto.
    RestoAPagar rp = resto();
    EXPECT_FALSE(gravarRestoAPagar(banco(), contexto(), rp));
    EXPECT_EQ(ui.messages().last(),
              QStringLiteral("O Número do Empenho: 15 e o ano: 2020 já estam cadastrados no Sistema..."));
    // The count shows that the refused save neither added a second row nor removed the first.
    EXPECT_EQ(linhas("TBRESTOSAPG"), 1);
}

TEST_F(RestosAPagarTeste, RegisterYearAndDebtChecks)
{
    {
        // One interaction covers both calls, so the single message proves that 2021 was refused
        // with a message and 2020 was accepted silently.
        ScriptedInteraction ui;
        EXPECT_FALSE(anoOrigemValido(QStringLiteral("2021"), contexto()));
        EXPECT_TRUE(anoOrigemValido(QStringLiteral("2020"), contexto()));
        EXPECT_EQ(ui.messages(), QStringList{kMsgAnoMenorCompetencia});
    }
    {
        ScriptedInteraction ui;
        ui.yes();
        // Same nature as the refused case below. The STN sub-element "26" alone lifts the need for
        // a consolidated debt.
        RestoAPagar rp = resto(16, "2020", "3391910000", "26");
        EXPECT_TRUE(gravarRestoAPagar(banco(), contexto(), rp)) << ui.messages().join('|').toStdString();
    }
    ScriptedInteraction ui;
    // With "01" the debt becomes required, and resto() leaves it unset. The rule's own message
    // comes first, then the save's message naming the field.
    RestoAPagar rp = resto(17, "2020", "3391910000", "01");
    EXPECT_FALSE(gravarRestoAPagar(banco(), contexto(), rp));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgRelacioneDivida, QStringLiteral("Informações Inválidas para Gravação!\n"
                                                                              "Campo: Dívida Consolidada")}));
    // The one row is commitment 16. Number 17 left nothing behind.
    EXPECT_EQ(linhas("TBRESTOSAPG"), 1);
}

// A save started with a field still focused: each value its field's exit
// refuses is refused by the save, with the exit's message and then the
// save's own naming the field, and nothing is stored.
TEST_F(RestosAPagarTeste, TheRegisterSaveChecksEveryFieldItself)
{
    // Each case starts from the valid resto() and breaks one field, so the expected message can
    // only come from that field's rule. A new rule with a field of its own fits in as one more
    // row.
    const struct {
        const char* caso;
        std::function<void(RestoAPagar&)> muda;
        QString mensagem;
        const char* coluna; // the field named, by its column
        const char* rotulo; // and its caption
    } casos[] = {
        {"year of origin not before the exercise", [](RestoAPagar& rp) { rp.ano = "2021"; }, kMsgAnoMenorCompetencia,
         "ANO", "Ano"},
        {"órgão not registered", [](RestoAPagar& rp) { rp.orgao = "09999"; },
         QStringLiteral("O Orgão de Nº09999 não está cadastrado no Sistema!"), "ORGAO", "Orgão"},
        {"source of another version", [](RestoAPagar& rp) { rp.fonte = "002"; },
         QStringLiteral("A Fonte de Nº002 não está cadastrada no Sistema, ou não está ativa!"), "FONTE", "Fonte"},
        {"sub-element not of the element", [](RestoAPagar& rp) { rp.subelemento = "ZZZ"; },
         QStringLiteral("O SubElemento de NºZZZ não está cadastrado no Sistema!"), "SUBELEMENTO", "Subelemento"},
        {"STN sub-element not of the nature", [](RestoAPagar& rp) { rp.subelementoStn = "07"; },
         QStringLiteral("O Subelemento do STN de Nº07 não está relacionado a esta Natureza da Despesa!"),
         "SUBELEMENTO_STN", "Subelemento STN"},
        {"detail of the RPPS sources", [](RestoAPagar& rp) { rp.detalheFonte = "1111"; },
         QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420."),
         "DETALHE_FT", "Detalhe Fonte"},
        {"committed of three decimals", [](RestoAPagar& rp) { rp.empenhado = Currency::fromRaw(10000005); },
         kMsgValorCasasDecimais, "VALOR_EMP", "Valor Empenhado"},
        {"liquidated above committed", [](RestoAPagar& rp) { rp.liquidadoAnt = dinheiro("1100"); },
         kMsgLiquidadoMaiorEmpenhado, "VALOR_LIQ_ANT", "Valor Liquidado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Created inside the loop, so the exact list of messages compared below belongs to this
        // case alone.
        ScriptedInteraction ui;
        ui.yes();
        RestoAPagar rp = resto();
        c.muda(rp);
        // Receives the column of the refused field, which lets a caller put the focus back on it.
        // The caption in the message is for the user and the column is for the code.
        QString recusado;
        EXPECT_FALSE(gravarRestoAPagar(banco(), contexto(), rp, &recusado));
        // The whole list is compared, so an additional message from a later rule fails the case.
        // The save must stop at the first refused field.
        EXPECT_EQ(ui.messages(),
                  (QStringList{c.mensagem, QStringLiteral("Informações Inválidas para Gravação!\nCampo: ") +
                                               QString::fromUtf8(c.rotulo)}));
        EXPECT_EQ(recusado, QString::fromLatin1(c.coluna));
        EXPECT_EQ(linhas("TBRESTOSAPG"), 0);
    }
    // An alteration checks what it changes: a source since retired does not
    // hold up a new history, a sub-element typed wrong does.
    {
        ScriptedInteraction ui;
        ui.yes();
        RestoAPagar rp = resto();
        ASSERT_TRUE(gravarRestoAPagar(banco(), contexto(), rp)) << ui.messages().join('|').toStdString();
    }
    // Makes the source invalid after the resto was stored. Saving a new resto with it would now be
    // refused, which is what sets this alteration apart.
    banco().execute(QStringLiteral("update TBFONTE set ATIVA = 'N' where CODIGO = '001' and VERSAO = 1"));
    ScriptedInteraction ui;
    ui.yes();
    // Reading the stored row gives the alteration its unchanged values. Just the history differs
    // from what is in the database.
    RestoAPagar rp = *lerRestoAPagar(banco(), 15, QStringLiteral("2020"));
    rp.historico = QStringLiteral("HISTORICO CORRIGIDO");
    EXPECT_TRUE(alterarRestoAPagar(banco(), contexto(), rp)) << ui.messages().join('|').toStdString();
    // The same object is altered a second time. Its source is still the retired one, yet the
    // messages below concern the sub-element alone.
    rp.subelemento = QStringLiteral("ZZZ");
    EXPECT_FALSE(alterarRestoAPagar(banco(), contexto(), rp));
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("O SubElemento de NºZZZ não está cadastrado no Sistema!"),
                                          QStringLiteral("Informações Inválidas para Gravação!\nCampo: Subelemento")}));
    // The stored value shows that the refused alteration wrote nothing.
    EXPECT_EQ(banco().value(QStringLiteral("select SUBELEMENTO from TBRESTOSAPG")).asString(), QStringLiteral("001"));
}

// Two checks with different limits: leaving the value field compares it with everything that
// remains, while the save compares it with the part chosen by liquidado.
TEST_F(RestosAPagarTeste, CancellationIsCappedToTheChosenPart)
{
    inscrito(20, "300", "200");
    const SaldosRP s = saldosCancelamento(banco(), 20, QStringLiteral("2020"));
    // With 200 still not processed, the window proposes that part. Once it is used up, the default
    // turns to the processed part, as the last line of this test expects.
    EXPECT_FALSE(s.liquidadoPorPadrao());
    // Leaving the value: zero or above the whole remaining total keeps the focus.
    const struct {
        // 500 is accepted here although only 200 is not processed, because the limit on leaving
        // the field is 300 + 200. An empty message list stands for acceptance.
        const char* valor;
        QStringList mensagens;
    } saidas[] = {
        {"0", {kMsgInformeValorEstorno}},
        {"600",
         {QStringLiteral("O valor R$600,00 do cancelamento é superior ao valor R$500,00 do total de restos a "
                         "pagar!")}},
        {"500", {}},
    };
    for (const auto& x : saidas) {
        ScriptedInteraction ui;
        EXPECT_EQ(conferirValorCancelamento(s, dinheiro(QString::fromLatin1(x.valor))), x.mensagens.isEmpty());
        EXPECT_EQ(ui.messages(), x.mensagens) << x.valor;
    }
    // 250 exceeds the 200 not processed. The object is kept for both saves, because the first one
    // is expected to change it.
    CancelamentoRP c = cancela(20, "250", false);
    {
        ScriptedInteraction ui;
        EXPECT_FALSE(gravarCancelamento(banco(), contexto(), c));
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral(
                                     "O valor dos Restos a Pagar Não Processados R$200,00 é inferior ao que está sendo "
                                     "CANCELADO!")});
        // The refused save has lowered the value to the balance, from 250 to 200. The second save
        // below passes the same object and succeeds because of that.
        EXPECT_EQ(c.valor, dinheiro("200"));
        EXPECT_EQ(linhas("TBCANCEL_RESTOS"), 0);
    }
    ScriptedInteraction ui;
    ui.yes();
    // Returns the number given to the cancellation, 1 on the emptied table. An empty optional
    // means it was not stored.
    EXPECT_EQ(gravarCancelamento(banco(), contexto(), c), std::optional<int>(1))
        << ui.messages().join('|').toStdString();
    // The 200 cancelled used up the part not processed, so the processed part becomes the default.
    EXPECT_TRUE(saldosCancelamento(banco(), 20, QStringLiteral("2020")).liquidadoPorPadrao());
}

// The balances are worked out from the movements at each call and are not stored in the register.
// The test adds a liquidation and then a payment and reads the balances after each.
TEST_F(RestosAPagarTeste, BalancesFollowLiquidationsAndPayments)
{
    inscrito(20, "300", "200");
    // Inserted directly, without the liquidation form. The balance finds it by the pair EMPENHO
    // and ANO.
    banco().execute(
        QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, EMPENHO, ANO, DATA, VALOR, MMAA, OPERADOR, DATACAD) "
                       "values (1, 20, '2020', '2021-03-02', 100, '032021', '1', '2021-03-02')"));
    SaldosRP s = saldosCancelamento(banco(), 20, QStringLiteral("2020"));
    // The 100 liquidated moves from one part to the other: 300 + 100 processed and 200 - 100 not
    // processed. The sum stays 500.
    EXPECT_EQ(s.processado, dinheiro("400"));
    EXPECT_EQ(s.naoProcessado, dinheiro("100"));
    Caixa pago;
    pago.rd = 2;
    pago.oe = 2;
    pago.valor = QStringLiteral("150.00");
    pago.vlEmp = QStringLiteral("150.00");
    caixa(pago);
    // Ties the cash row to the resto by its number and year of origin. Without NEMP_RP and ANO_RP
    // the payment would not count against commitment 20.
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 20, ANO_RP = '2020' where CODIGO = 1"));
    s = saldosCancelamento(banco(), 20, QStringLiteral("2020"));
    // The payment of 150 comes out of the processed part, 400 - 150. What is left overall is 250 +
    // 100 = 350.
    EXPECT_EQ(s.processado, dinheiro("250"));
    EXPECT_EQ(s.restante, dinheiro("350"));
}

TEST_F(RestosAPagarTeste, HistoryAndDateAreTestedAtSave)
{
    inscrito(20, "300", "200");
    {
        ScriptedInteraction ui;
        // Fifty characters is one short of what the save accepts. The other arguments are valid,
        // so the first message has to be about the history.
        CancelamentoRP c = cancela(20, "10", false, 50);
        EXPECT_FALSE(gravarCancelamento(banco(), contexto(), c));
        EXPECT_EQ(ui.messages().first(), kMsgHistoricoCurto);
    }
    {
        ScriptedInteraction ui;
        CancelamentoRP c = cancela(20, "10", false);
        // A February date while the working month is March 2021. The year alone is not enough:
        // month and year must both match.
        c.data = QDate(2021, 2, 26);
        EXPECT_FALSE(gravarCancelamento(banco(), contexto(), c));
        EXPECT_EQ(ui.messages(),
                  QStringList{QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: 032021")});
    }
    // Checked once for both refusals, since neither may leave a row.
    EXPECT_EQ(linhas("TBCANCEL_RESTOS"), 0);
}

// The rows the month's import refuses by the cancellation's save rules,
// typed in the window: the same messages, then the completeness one; a
// history of 51 characters is stored.
TEST_F(RestosAPagarTeste, TheCancellationSaveRulesGiveTheImportsMessages)
{
    inscrito(20, "300", "200");
    // The expected messages also decide the outcome: an empty list means that the cancellation is
    // stored and the count grows by one. The cases of 50 and 51 characters fix the limit from both
    // sides.
    const struct {
        const char* caso;
        std::function<void(CancelamentoRP&)> muda;
        QStringList mensagens; // empty: stored
    } casos[] = {
        {"of 0,00",
         [](CancelamentoRP& c) { c.valor = Currency(); },
         {kMsgInformeValorEstorno, kMsgInformacoesInvalidas}},
        {"a history of 50 characters",
         [](CancelamentoRP& c) { c.historico = QString(50, u'H'); },
         {kMsgHistoricoCurto, kMsgInformacoesInvalidas}},
        {"a history of 51 characters", [](CancelamentoRP& c) { c.historico = QString(51, u'H'); }, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ScriptedInteraction ui;
        ui.yes();
        CancelamentoRP c = cancela(20, "10", false);
        caso.muda(c);
        // Taken anew in each round, so the cases stay independent of their order and of rows
        // stored by earlier ones.
        const int antes = linhas("TBCANCEL_RESTOS");
        EXPECT_EQ(gravarCancelamento(banco(), contexto(), c).has_value(), caso.mensagens.isEmpty());
        EXPECT_EQ(ui.messages(), caso.mensagens);
        EXPECT_EQ(linhas("TBCANCEL_RESTOS"), antes + (caso.mensagens.isEmpty() ? 1 : 0));
    }
}

// The register's rows the month's import refuses, typed in the window: the
// rule's message, then the save's own naming the field.
TEST_F(RestosAPagarTeste, TheRegisterSaveRulesGiveTheImportsMessages)
{
    // Two refusals of the register's save that the earlier table does not cover. Here the first
    // and last messages are compared, not the whole list.
    const struct {
        const char* caso;
        std::function<void(RestoAPagar&)> muda;
        QString mensagem, rotulo;
    } casos[] = {
        {"no source detail", [](RestoAPagar& rp) { rp.detalheFonte.clear(); }, kMsgDetalhamentoFonteVazio,
         QStringLiteral("Detalhe Fonte")},
        {"cancelled before above committed", [](RestoAPagar& rp) { rp.canceladoAnt = dinheiro("1100"); },
         kMsgCanceladoMaiorEmpenhado, QStringLiteral("Valor Cancelado")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        ui.yes();
        RestoAPagar rp = resto();
        c.muda(rp);
        EXPECT_FALSE(gravarRestoAPagar(banco(), contexto(), rp));
        // A fatal check, because first() and last() must not be called on an empty list.
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_EQ(ui.messages().first(), c.mensagem);
        EXPECT_EQ(ui.messages().last(), msgCampoRecusado(c.rotulo));
        EXPECT_EQ(linhas("TBRESTOSAPG"), 0);
    }
}

// The bounds of the register's processed part, the save rule the month's
// import asks of each row it brings (the window computes the part itself):
// at most what is left of the resto, committed less what was cancelled and
// paid before. "Before" is the running VALOR_CANC_ANT and
// VALOR_PG_ANT, not the amounts of the first inscription (the *_EXERC_ANT
// columns, 0 as the window writes them, or smaller when carried from an
// earlier year): at the remainder it is kept, a cent over refused.
TEST_F(RestosAPagarTeste, TheProcessedPartIsBoundByWhatIsLeftOfTheResto)
{
    // This local object hides the fixture's contexto() function within the test. It carries the
    // database, the year and the month for the rule called by name.
    const regras::ContextoRegra contexto{banco(), nullptr, 2021, 3};
    // The limit is 1000 less cancelled less paid. 1000 - 100 - 200 = 700 accepts 700.00 and
    // refuses 700.01. Rows three and four repeat this with smaller amounts in the *_EXERC_ANT
    // columns; a limit built from those would be 1000 - 40 - 150 = 810 and would wrongly accept
    // 700.01.
    const struct {
        const char *cancelado, *pago;                   // VALOR_CANC_ANT, VALOR_PG_ANT
        const char *canceladoExercicio, *pagoExercicio; // VALOR_CANC_EXERC_ANT, VALOR_PG_EXERC_ANT
        const char* processado;                         // VALOR_RP_P
        bool recusado;
    } casos[] = {
        // Committed 1.000,00: 700,00 left.
        {"100.00", "200.00", "0", "0", "700.00", false},
        {"100.00", "200.00", "0", "0", "700.01", true},
        {"100.00", "200.00", "40.00", "150.00", "700.00", false},
        {"100.00", "200.00", "40.00", "150.00", "700.01", true},
        // Nothing left.
        {"800.00", "200.00", "0", "0", "0", false},
        {"800.00", "200.00", "0", "0", "0.01", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cancelado) + " " + c.pago + " " + c.canceladoExercicio + " " + c.pagoExercicio +
                     " " + c.processado);
        const auto valor = [](const char* v) { return dinheiro(QString::fromLatin1(v)); };
        // Builds the row as the import would hand it over, column by column, without touching the
        // register. VALOR_LIQ_ANT stays at 900 throughout, so liquidated less paid does not
        // explain the changing limit.
        const db::Params campos{
            {QStringLiteral("VALOR_EMP"), valor("1000.00")},
            {QStringLiteral("VALOR_CANC_ANT"), valor(c.cancelado)},
            {QStringLiteral("VALOR_LIQ_ANT"), valor("900.00")},
            {QStringLiteral("VALOR_PG_ANT"), valor(c.pago)},
            {QStringLiteral("VALOR_CANC_EXERC_ANT"), valor(c.canceladoExercicio)},
            {QStringLiteral("VALOR_PG_EXERC_ANT"), valor(c.pagoExercicio)},
            {QStringLiteral("VALOR_RP_P"), valor(c.processado)},
        };
        const auto falha =
            regras::conferirRegraExecucao(QStringLiteral("restos.processado"), contexto, regras::LinhaRegra(campos));
        EXPECT_EQ(falha.has_value(), c.recusado);
        // Reads the details just when there is a refusal. If one is missing, the expectation above
        // has already failed and there is nothing to dereference.
        if (falha) {
            EXPECT_EQ(falha->coluna, QStringLiteral("VALOR_RP_P"));
            EXPECT_EQ(falha->mensagem, regras::kMsgProcessadoMaiorResto);
        }
    }
}

// The parts the register inscribes are what is left of the resto, neither
// below zero; and a resto is of a commitment numbered. The window computes
// the parts itself: a row the import brings is held to them.
TEST_F(RestosAPagarTeste, TheInscribedPartsMakeWhatIsLeftOfTheResto)
{
    const regras::ContextoRegra regra{banco(), nullptr, 2021, 3};
    // Two conditions at once: the parts must add up to exactly 700 and neither may be negative.
    // 699.99 is a cent short and 500 + 200.01 a cent over. The last two rows do add up to 700 and
    // are refused for the negative part, with the column pointing at that part.
    const struct {
        const char *processado, *naoProcessado; // VALOR_RP_P, VALOR_RP_NP
        const char* coluna;                     // the column refused; null: kept
    } casos[] = {
        // Committed 1.000,00, cancelled 100,00 and paid 200,00 before: 700,00 left.
        {"700.00", "0", nullptr},           {"500.00", "200.00", nullptr},
        {"699.99", "0", "VALOR_RP_NP"},     {"500.00", "200.01", "VALOR_RP_NP"},
        {"700.01", "-0.01", "VALOR_RP_NP"}, {"-0.01", "700.01", "VALOR_RP_P"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.processado) + " " + c.naoProcessado);
        const auto valor = [](const char* v) { return dinheiro(QString::fromLatin1(v)); };
        const db::Params campos{
            {QStringLiteral("VALOR_EMP"), valor("1000.00")},
            {QStringLiteral("VALOR_CANC_ANT"), valor("100.00")},
            {QStringLiteral("VALOR_LIQ_ANT"), valor("900.00")},
            {QStringLiteral("VALOR_PG_ANT"), valor("200.00")},
            {QStringLiteral("VALOR_RP_P"), valor(c.processado)},
            {QStringLiteral("VALOR_RP_NP"), valor(c.naoProcessado)},
        };
        const auto falha =
            regras::conferirRegraExecucao(QStringLiteral("restos.inscricao"), regra, regras::LinhaRegra(campos));
        // A kept row and a null column both become an empty string, so one comparison covers
        // refusal, acceptance and the column named.
        EXPECT_EQ(falha ? falha->coluna : QString(), c.coluna ? QString::fromLatin1(c.coluna) : QString());
        if (falha)
            EXPECT_EQ(falha->mensagem, regras::kMsgInscricaoRestoIncorreta);
    }
    // The window: a resto numbered 0 names its field, and nothing is written.
    ScriptedInteraction ui;
    ui.yes();
    RestoAPagar rp = resto();
    // Unlike the refusals in the tables above, this one has no message of its own rule: the save's
    // message naming the field is the whole list.
    rp.nemp = 0;
    QString recusado;
    EXPECT_FALSE(gravarRestoAPagar(banco(), contexto(), rp, &recusado));
    EXPECT_EQ(ui.messages(), QStringList{msgCampoRecusado(rotuloCampoRP(QStringLiteral("NEMP")))});
    EXPECT_EQ(recusado, QStringLiteral("NEMP"));
    EXPECT_EQ(linhas("TBRESTOSAPG"), 0);
}

// Two connections save at overlapping times and must still get different numbers. The first is
// held inside its transaction by the callback, before it commits, until the second is seen trying
// to insert.
TEST_F(RestosAPagarTeste, TwoWorkstationsGetTwoNumbers)
{
    inscrito(20, "300", "200");
    inscrito(21, "300", "200");
    // A second connection to the same file plays the other workstation. Using banco() for both
    // would put the two saves on one connection and leave no conflict to test.
    db::Database outra;
    outra.connect(caminhoBanco());
    ScriptedInteraction ui;
    // One yes for each of the two saves.
    ui.yes().yes();
    // Written by the thread and read by the main one, so both flags are atomic. The two results
    // below need no such care, since a is read after the join.
    std::atomic<bool> dentro{false}, esperou{false};
    std::optional<int> a, b;
    std::thread t([&] {
        CancelamentoRP c = cancela(20, "50", false);
        a = gravarCancelamento(banco(), contexto(), c, [&](db::Transaction&) {
            // Holds number 1 until the other workstation stores its own.
            dentro = true;
            // Watches for the other connection's insert statement and returns whether it was seen,
            // which the test checks after the join.
            esperou = esperarOutraConexao(banco(), QStringLiteral("insert into TBCANCEL_RESTOS"));
        });
    });
    // The second save must not start before the first is inside its transaction. Otherwise it
    // could take number 1, and the expected numbers would be swapped.
    while (!dentro)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    CancelamentoRP c = cancela(21, "60", false);
    // Runs on the main thread over the second connection. It competes for a number with the
    // uncommitted save and has to end up with 2.
    b = gravarCancelamento(outra, contexto(), c);
    t.join();
    // Proves that the saves really overlapped. Numbers 1 and 2 would also come from two saves made
    // one after the other.
    EXPECT_TRUE(esperou);
    EXPECT_EQ(a, std::optional<int>(1));
    EXPECT_EQ(b, std::optional<int>(2));
    EXPECT_EQ(linhas("TBCANCEL_RESTOS"), 2);
}

// A number another workstation keeps taking, try after try: the refusal
// names it and nothing is written.
TEST_F(RestosAPagarTeste, ANumberTakenAtEveryTryIsNamedAndNothingIsWritten)
{
    inscrito(20, "300", "200");
    ScriptedInteraction ui;
    ui.yes();
    CancelamentoRP c = cancela(20, "50", false);
    // The callback runs within each try and throws the duplicate-key error, code -803, that a
    // taken number would cause. Since it throws every time, the retries run out and the save has
    // to give up with a message instead of letting the exception through.
    EXPECT_FALSE(gravarCancelamento(banco(), contexto(), c, [](db::Transaction&) {
        throw db::DbError(QStringLiteral("violation of PRIMARY or UNIQUE KEY"), -803, {db::DbError::kUniqueKey});
    }));
    EXPECT_EQ(ui.messages().last(), QStringLiteral("O Número de Estorno: 1 já está cadastrado no Sistema..."));
    // The error comes from inside the transaction, so an empty table shows that it was rolled
    // back.
    EXPECT_EQ(linhas("TBCANCEL_RESTOS"), 0);
}

TEST_F(RestosAPagarTeste, OnlyTodaysCancellationIsDeleted)
{
    inscrito(20, "300", "200");
    ScriptedInteraction ui;
    ui.yes();
    // The cancellation is dated the 9th but recorded on the 10th. The successful deletion below,
    // in a session of the 10th, shows that the day of recording counts and not the date typed.
    CancelamentoRP c = cancela(20, "50", false);
    ASSERT_TRUE(gravarCancelamento(banco(), contexto(), c));
    ContextoRP amanha = contexto();
    // Moves the session date alone. The message names that date, the 11th, as the day whose
    // records may be deleted.
    amanha.dataSessao = amanha.hoje.addDays(1);
    EXPECT_FALSE(excluirCancelamento(banco(), amanha, 1));
    EXPECT_EQ(ui.messages().last(), QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão "
                                                   "dos registros feitos em 11/03/2021."));
    // Deleting asks for confirmation too, so a second answer is queued.
    ui.yes();
    EXPECT_TRUE(excluirCancelamento(banco(), contexto(), 1));
    EXPECT_EQ(linhas("TBCANCEL_RESTOS"), 0);
}

TEST_F(RestosAPagarTeste, AlterationKeepsTheLockedFieldsAndRedatingNeverMakesARowDeletable)
{
    ContextoRP ontem = contexto();
    // The row will be recorded as inserted on the 9th. dataSessao stays on the 10th.
    ontem.hoje = ontem.hoje.addDays(-1);
    {
        ScriptedInteraction ui;
        ui.yes();
        RestoAPagar rp = resto();
        ASSERT_TRUE(gravarRestoAPagar(banco(), ontem, rp)) << ui.messages().join('|').toStdString();
    }
    ScriptedInteraction ui;
    auto rp = lerRestoAPagar(banco(), 15, QStringLiteral("2020"));
    ASSERT_TRUE(rp);
    // The parts come back from the stored row: 500 is the processed part worked out when the resto
    // was saved.
    EXPECT_EQ(rp->inscricao.processado, dinheiro("500"));
    rp->historico = QStringLiteral("HISTORICO CORRIGIDO");
    rp->funcao = QStringLiteral("04");
    rp->empenhado = dinheiro("9999"); // locked on alteration: never written
    // Also not written, because the source is closed on alteration in 2021. The query below still
    // reads "001".
    rp->fonte = QStringLiteral("002");
    ui.yes();
    // The alteration succeeds and ignores the changed locked fields without a refusal, so the
    // stored columns have to be read back to tell what was written.
    ASSERT_TRUE(alterarRestoAPagar(banco(), contexto(), *rp, contexto().dataSessao))
        << ui.messages().join('|').toStdString();
    db::Query q(banco());
    // Read by position below, so the order of the columns matters to the checks from field(0) to
    // field(5).
    q.setSql(QStringLiteral("select HISTORICO, VALOR_EMP, FONTE, DATACAD, MMAA, DATA_INCLUSAO from TBRESTOSAPG"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("HISTORICO CORRIGIDO"));
    EXPECT_EQ(q.field(1).asCurrency(), dinheiro("1000"));
    EXPECT_EQ(q.field(2).asString().trimmed(), QStringLiteral("001"));
    EXPECT_EQ(q.field(3).asDate(), QDate(2021, 3, 10));
    EXPECT_EQ(q.field(4).asString(), QStringLiteral("032021"));
    // The insertion date survives the alteration, whereas DATACAD has moved to the 10th. This
    // column is what keeps an altered row from looking new.
    EXPECT_EQ(q.field(5).asDate(), QDate(2021, 3, 9));
    q.close();

    // DATACAD now reads today, yet the row was inserted yesterday.
    EXPECT_FALSE(excluirRestoAPagar(banco(), contexto(), 15, QStringLiteral("2020")));
    EXPECT_EQ(ui.messages().last(), QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão "
                                                   "dos registros feitos em 10/03/2021."));
    EXPECT_EQ(linhas("TBRESTOSAPG"), 1);
    // A session of the day of insertion may delete it, once nothing refers to it.
    ContextoRP sessaoDeOntem = ontem;
    // Both dates now read the 9th, the day of insertion, so the date rule no longer stands in the
    // way and the next refusal must have another cause.
    sessaoDeOntem.dataSessao = ontem.hoje;
    // Gives the resto a row that refers to it, so the deletion is refused even on the right day.
    CancelamentoRP c = cancela(15, "10", false);
    ui.yes();
    ASSERT_TRUE(gravarCancelamento(banco(), contexto(), c)) << ui.messages().join('|').toStdString();
    // Drops the messages gathered so far, which lets the refusal below be compared as a complete
    // list.
    ui.clear();
    ui.yes();
    EXPECT_FALSE(excluirRestoAPagar(banco(), sessaoDeOntem, 15, QStringLiteral("2020")));
    EXPECT_EQ(ui.messages(), QStringList{kMsgNaoExcluiRestoAPagar});
    EXPECT_EQ(linhas("TBRESTOSAPG"), 1);
    // Removes the reference directly in the database. The same deletion then goes through, which
    // shows that the reference was the sole obstacle left.
    banco().execute(QStringLiteral("delete from TBCANCEL_RESTOS"));
    ui.yes();
    EXPECT_TRUE(excluirRestoAPagar(banco(), sessaoDeOntem, 15, QStringLiteral("2020")));
    EXPECT_EQ(linhas("TBRESTOSAPG"), 0);
}

TEST_F(RestosAPagarTeste, FieldLookupsAndTheirMessages)
{
    ContextoRP c = contexto();
    // Switches the source version from 1 to 2, so source "002" is accepted and "001" refused, the
    // reverse of what the register's save test finds with version 1.
    c.versaoFonte = QStringLiteral("2");
    struct Caso {
        CampoRP campo;
        const char* codigo;
        const char* mensagem; // empty: accepted
    };
    for (const Caso& k : {
             Caso{CampoRP::Orgao, "02001", ""},
             Caso{CampoRP::Orgao, "09999", "O Orgão de Nº09999 não está cadastrado no Sistema!"},
             Caso{CampoRP::Funcao, "77", "A Função de Nº77 não está cadastrada no Sistema!"},
             Caso{CampoRP::Acao, "2001", ""},
             Caso{CampoRP::Natureza, "3390300000", ""},
             Caso{CampoRP::Fonte, "002", ""},
             // Active, but of another source version.
             Caso{CampoRP::Fonte, "001", "A Fonte de Nº001 não está cadastrada no Sistema, ou não está ativa!"},
         }) {
        ScriptedInteraction ui;
        const bool aceito = conferirCodigoRP(banco(), c, k.campo, QString::fromLatin1(k.codigo));
        // A leading null character marks an empty message, which in this table means that the code
        // is accepted without a word.
        EXPECT_EQ(aceito, *k.mensagem == 0) << k.codigo;
        EXPECT_EQ(ui.messages().join('|'), QString::fromUtf8(k.mensagem)) << k.codigo;
    }
    ScriptedInteraction ui;
    // An empty nature has no element to look under. The check asks for the sub-element although
    // "001" was given.
    EXPECT_FALSE(conferirSubelementoRP(banco(), QString(), QStringLiteral("001")));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Informe o Subelemento da Despesa!")});
    // The source opens again on alteration only in 2018, while nothing was paid.
    ContextoRP em2018 = c;
    em2018.competencia = QStringLiteral("032018");
    // Nothing is registered or paid in this test, so the answer follows from the year of the
    // working month: true for 032018 and false for 032021.
    EXPECT_TRUE(fonteAbertaNaAlteracao(banco(), em2018, 15, QStringLiteral("2017")));
    EXPECT_FALSE(fonteAbertaNaAlteracao(banco(), c, 15, QStringLiteral("2020")));
    EXPECT_TRUE(dividaHabilitada(QStringLiteral("3391910000")));
    EXPECT_FALSE(dividaHabilitada(QStringLiteral("3390390000")));
}

TEST_F(RestosAPagarTeste, SourceDetailFollowsTheSourceAndThePowerOfTheOrgao)
{
    // Órgão 02001 is of PODER 1 (legislative), 03001 of 2.
    struct Sugestao {
        const char *fonte, *orgao;
        int exercicio;
        const char* codigo;
        bool habilitado, foco;
    };
    // In 2021 source 410 with an órgão of power 1 suggests 1121, and source 420 with power 2
    // suggests 1111. In 2019 source 410 suggests 0131 with the field disabled. Source 001 suggests
    // 0000 in both years, but the field is enabled only in 2021.
    for (const Sugestao& k :
         {Sugestao{"001", "02001", 2021, "0000", true, false}, Sugestao{"410", "02001", 2021, "1121", true, false},
          Sugestao{"420", "03001", 2021, "1111", true, false}, Sugestao{"410", "03001", 2019, "0131", false, false},
          Sugestao{"001", "02001", 2019, "0000", false, false}}) {
        const DetalheSugerido d =
            detalheAoSairFonte(banco(), QString::fromLatin1(k.fonte), QString::fromLatin1(k.orgao), k.exercicio);
        EXPECT_EQ(d.codigo, QString::fromLatin1(k.codigo)) << k.fonte << ' ' << k.orgao << ' ' << k.exercicio;
        EXPECT_EQ(d.habilitado, k.habilitado) << k.fonte << ' ' << k.orgao << ' ' << k.exercicio;
    }
    struct Detalhe {
        const char *fonte, *codigo;
        int exercicio;
        const char* mensagem;
    };
    // Details 2100 and 1111 are each tied to a pair of sources. Detail 2100 on source 410 gets the
    // message about 410 and 420, not the one about 214 and 215, so the source is judged first
    // there. In 2019 even "0000" is refused for 410.
    for (const Detalhe& k : {
             Detalhe{"410", "2100", 2021,
                     "Este Tipo de Detalhe da Fonte não é permitido para as fontes de recursos 410 e 420."},
             Detalhe{"214", "2100", 2021, ""},
             Detalhe{"001", "2100", 2021,
                     "Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 214 e 215."},
             Detalhe{"001", "1111", 2021,
                     "Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420."},
             Detalhe{"420", "2111", 2021, ""},
             Detalhe{"410", "0000", 2019,
                     "Detalhe tipo \"0000\" não é permitido para as fontes de recursos 410  e 420."},
             Detalhe{"001", "", 2021, "Informe o tipo de Detalhe da Fonte!"},
         }) {
        ScriptedInteraction ui;
        EXPECT_EQ(conferirDetalheFonte(QString::fromLatin1(k.fonte), QString::fromLatin1(k.codigo), k.exercicio),
                  *k.mensagem == 0)
            << k.fonte << ' ' << k.codigo;
        EXPECT_EQ(ui.messages().join('|'), QString::fromUtf8(k.mensagem)) << k.fonte << ' ' << k.codigo;
    }
    // On alteration up to 2019 the combo opens only for an órgão of PODER 8 or above.
    banco().execute(QStringLiteral("update or insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, "
                                   "UND_GESTORA, INCORPORADO) values ('09001', 'CONSORCIO', 1, 'N', '8', '201001', "
                                   "'N') matching (CODIGO)"));
    // The three calls for 2019 show that both conditions are needed: source 410 with power 8 opens
    // the field, while either one alone leaves it closed. In 2021 the field is open even with
    // source 001 and power 1.
    EXPECT_TRUE(detalheAbertoNaAlteracao(banco(), QStringLiteral("410"), QStringLiteral("09001"), 2019));
    EXPECT_FALSE(detalheAbertoNaAlteracao(banco(), QStringLiteral("410"), QStringLiteral("02001"), 2019));
    EXPECT_FALSE(detalheAbertoNaAlteracao(banco(), QStringLiteral("001"), QStringLiteral("09001"), 2019));
    EXPECT_TRUE(detalheAbertoNaAlteracao(banco(), QStringLiteral("001"), QStringLiteral("02001"), 2021));
    // For power 8 there is no detail to suggest in 2021. The code stays empty and foco is set, so
    // the user has to choose.
    const DetalheSugerido aberto = detalheAoSairFonte(banco(), QStringLiteral("410"), QStringLiteral("09001"), 2021);
    EXPECT_TRUE(aberto.codigo.isEmpty());
    EXPECT_TRUE(aberto.foco);
    // Takes the added órgão out again, so the table does not keep it after the test.
    banco().execute(QStringLiteral("delete from TBORGAO where CODIGO = '09001'"));
    // The choice of details depends on the year: three entries for 2019 and eight for 2021.
    EXPECT_EQ(tabelaDetalheFonte(2019).size(), 3u);
    EXPECT_EQ(tabelaDetalheFonte(2021).size(), 8u);
}

TEST_F(RestosAPagarTeste, ChosenCommitmentShowsAnIndividualsCpfAndItsBalances)
{
    inscrito(20, "300", "200");
    ScriptedInteraction ui;
    // Gathers in one call what the window shows for the chosen commitment: programme, creditor,
    // document and balances.
    const InfoCancelamentoRP info = escolherEmpenhoCancelamento(banco(), 20, QStringLiteral("2020"));
    ASSERT_TRUE(info.encontrado);
    // Joined from the function, subfunction, programme, action and nature that resto() fills in,
    // in that order.
    EXPECT_EQ(info.programaTrabalho, QStringLiteral("04 - 122 - 0002 - 2001 - 3390390000"));
    EXPECT_EQ(info.favorecido, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(info.rotuloDocumento, QStringLiteral("C.P.F"));
    // The three leading zeros of the stored document are dropped and the remaining eleven digits
    // punctuated as a CPF.
    EXPECT_EQ(info.documento, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(info.saldos.naoProcessado, dinheiro("200"));
    // The proposed part follows the balance: 200 is still not processed, so liquidado starts as
    // false.
    EXPECT_FALSE(info.liquidado);
    EXPECT_TRUE(documentoCpf(QStringLiteral("1"))); // "P. Física" in the register

    // A number that is not registered still gives a usable result: zero balances, a placeholder
    // history and one message. The message list also proves that the successful lookup above was
    // silent.
    const InfoCancelamentoRP nada = escolherEmpenhoCancelamento(banco(), 99, QStringLiteral("2020"));
    EXPECT_FALSE(nada.encontrado);
    EXPECT_EQ(nada.historicoEmpenho, QStringLiteral("EMPENHO NÃO LOCALIZADO..."));
    EXPECT_EQ(nada.saldos.processado, Currency());
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Empenho de Nº: 99 do Ano: 2020 não está Cadastrado em Restos a Pagar!")});

    // The register's list by the creditor's CPF, typed without the "000".
    const ConsultaListaRP c = consultaListaRestos(FiltroListaRP::Cpf, QStringLiteral("529982"));
    db::Query q(banco());
    q.setSql(c.sql);
    // The filter's value travels as a parameter, so the text and the parameters of the returned
    // query have to be used together.
    q.bind(c.params);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("NOME")).asString(), QStringLiteral("MARIA DA SILVA"));
}

TEST_F(RestosAPagarTeste, CancellationListAndVoucherAsPdf)
{
    // Two órgãos of 2020 and one commitment of 2019.
    inscrito(20, "300", "200");
    inscrito(21, "300", "200");
    // Moves commitment 21 to another órgão directly in the table, so the year 2020 prints two
    // groups with totals of their own.
    banco().execute(QStringLiteral("update TBRESTOSAPG set ORGAO = '03001' where NEMP = 21"));
    {
        RestoAPagar rp = resto(22, "2019");
        // With the earlier amounts at zero, the whole 1000 is inscribed as not processed, which
        // leaves room for the cancellation of 10.
        rp.canceladoAnt = rp.liquidadoAnt = rp.pagoAnt = Currency();
        ScriptedInteraction ui;
        ui.yes();
        ASSERT_TRUE(gravarRestoAPagar(banco(), contexto(), rp));
    }
    ScriptedInteraction ui;
    // These get the numbers 1, 2 and 3. Commitment 20 has two, so its órgão totals 50 + 25 = 75.
    // With the 60 of the other órgão the year 2020 comes to 135.
    for (auto [nemp, valor] : {std::pair{20, "50"}, std::pair{20, "25"}, std::pair{21, "60"}}) {
        CancelamentoRP c = cancela(nemp, valor, false);
        ui.yes();
        ASSERT_TRUE(gravarCancelamento(banco(), contexto(), c)) << ui.messages().join('|').toStdString();
    }
    CancelamentoRP c = cancela(22, "10", false);
    // cancela() sets 2020, and the resto is found by number and year together, so the year has to
    // be changed before saving. The 10 brings the grand total to 145.
    c.ano = QStringLiteral("2019");
    ui.yes();
    ASSERT_TRUE(gravarCancelamento(banco(), contexto(), c));

    // The directory and both PDF files are removed when this object goes out of scope.
    QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("lista.pdf"));
    TQr_Emi_Rel_CancelamentoRP rel(2021);
    rel.setRows(consultaCancelamentosRP(banco()));
    ASSERT_TRUE(report::writePdf(rel.prepare(), lista));
    const QString texto = textoDaPagina(lista);
    for (const char* esperado :
         {"CANCELAMENTO DE RESTOS A PAGAR", "CANCELADOS NO EXERCÍCIO DE 2021", "Ano: 2019", "Ano: 2020",
          "Órgão: 02001 - SECRETARIA DE ADMINISTRACAO", "Órgão: 03001 - CAMARA MUNICIPAL",
          "Fornecedor: 00052998224725 MARIA DA SILVA", "000001 0000020/2020", "Total do Órgão - R$ 75,00",
          "Total do Órgão - R$ 60,00", "Total do Ano - R$ 135,00", "Total do Ano - R$ 10,00", "Total Geral R$ 145,00",
          "GESTOR", "CONTADOR"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The year of origin orders the groups: 2019 before 2020.
    EXPECT_LT(texto.indexOf(QStringLiteral("Ano: 2019")), texto.indexOf(QStringLiteral("Ano: 2020")));

    const QString guia = pasta.filePath(QStringLiteral("guia.pdf"));
    // The voucher prints the operator's name from the shared context, so it is set before the
    // report is prepared.
    ctx().NomeOperador = QStringLiteral("JOSE EMITENTE");
    TQrEmi_CancelamentoRP voucher;
    // Number 3 is the cancellation of 60 on commitment 21. The voucher shows it beside the resto's
    // inscribed total of 500, which is 300 + 200, and "N" because it was taken from the part not
    // processed.
    voucher.setRows(consultaGuiasCancelamentoRP(banco(), {3}));
    ASSERT_TRUE(report::writePdf(voucher.prepare(), guia));
    const QString g = textoDaPagina(guia);
    for (const char* esperado :
         {"CANCELAMENTO DE RESTOS A PAGAR", "Cód. Cancelamento: 000003", "Data do Cancelamento: 09/03/2021",
          "Valor Cancelado R$: 60,00", "Credor do Empenho de Restos a Pagar", "Número do Empenho: 0000021", "Ano: 2020",
          "Data do Empenho: 04/05/2020", "Despesas Liquidada: N", "Valor do Restos a Pagar R$: 500,00",
          "A Favor de MARIA DA SILVA", "Endereço RUA DO SOL", "Motivo da Anulação",
          "Funcionário Emitente: JOSE EMITENTE", "Ordenador da Despesa"})
        EXPECT_TRUE(g.contains(QString::fromUtf8(esperado))) << esperado << "\n" << g.toStdString();
    // A single cancellation has to fit on one page.
    EXPECT_EQ(pdfPages(guia), 1);
}

} // namespace

} // namespace tavrin::test
