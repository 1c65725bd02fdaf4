// The journal rebuild on a small hand-made year: the commitment, annulment
// and liquidation entries line by line, the event rules as read from the
// database, and the failures that keep the journal as it was.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "accounting/lancamentos/RegrasEventos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

// One commitment as a case describes it. The cases fill it by position, so the order of the fields
// is part of its use: {2, "3390300000", "0A1", "022021"} sets nemp, ndesp, sub and mmaa and leaves
// the rest at the defaults. A field added in the middle would shift the values of the longer
// lists.
struct Empenho {
    int nemp = 1;
    QString ndesp = QStringLiteral("3390390000");
    QString sub = QStringLiteral("001");
    // Month in two digits, then the year in four. Only the month is read from it to build the
    // row's date; the year of that date is always 2021.
    QString mmaa = QStringLiteral("012021");
    QString valor = QStringLiteral("1000.00");
    // One of the two organs inserted for the suite. A code that has no TBORGAO row, such as 07001,
    // makes the rebuild fail.
    QString orgao = QStringLiteral("02001");
    // Together with the element this decides the expense account of a liquidation: element 35 with
    // creditor type 3 has none and is refused.
    int tpCredor = 2;
    QString obra = {}; // NUMEROOBRA, empty: none
};

// One database serves the whole suite. SetUp empties the journal and its three source tables, so a
// case starts from no commitments; a change to the chart, the schema or the program's hooks is not
// undone there and has to be put back by the case that makes it.
class Lancamentos : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder comes first because the database copy is created inside it.
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirCopiaBancoComReferencia(*banco_, pasta_->path() + QStringLiteral("lancamentos.fdb"));
        // The generators' own MSC values: no template row keeps fewer items.
        banco_->execute(QStringLiteral("delete from TBTEMPLATE_MSC"));
        // Reference rows that SetUp leaves in place. The expected lines lean on them: organ 02001
        // leads to unit 201001, whose TBEMPRESA row gives the MSC_PO 10131, and the TBPCONTAS row
        // 77 is the PCONTAS_EXTRA of the liquidation lines.
        const char* linhas[] = {
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('02001', 'SECRETARIA DE ADMINISTRACAO', 1, 'N', '2', '201001', 'N')",
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('09001', 'FUNDO DE PREVIDENCIA', 9, 'S', '6', '901001', 'N')",
            "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11222333000181', '201001', '10131')",
            "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11444777000161', '901001', '10132')",
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, RPEXERCICIO) "
            "values (77, '2111', 'EMPENHOS A PAGAR', 'S', 1, 'C', 'A', '6', 0, '2021-01-01', 'N', '012021', 0, "
            "'52998224725', 0, 1, 'S')",
            // A works row booked on a chart row whose code was typed short.
            "insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, ANO_CRIACAO, RPPS) "
            "values ('12311', 'OBRAS', 'OBRAS', 'N', 'D', '2021', 'N')",
            "insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, "
            "PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR, CONTABIL_PCASP) values ('00000001', '2021-01-01', "
            "'PRACA', 'CENTRO', '01', '1', '1', '1', '122021', '012021', '2021-01-01', 'N', '52998224725', '12311')",
        };
        // The literals are UTF-8 and run one statement at a time, in the order of the array.
        for (const char* l : linhas)
            banco_->execute(QString::fromUtf8(l));
    }
    static void TearDownTestSuite()
    {
        // The database is closed before the folder that holds its file goes away.
        banco_.reset();
        pasta_.reset();
    }
    // GoogleTest runs this once per TEST_F. The tests that loop over a table of cases call it
    // again themselves, so that one case does not inherit the commitments of the last and NEMP 1
    // can be used anew.
    void SetUp() override
    {
        // The journal goes first and the commitments last, so liquidations and annulments are
        // deleted before the commitment they name.
        for (const char* t : {"TBLANCONTABIL", "TBLIQUIDACAO", "TBESTORNOEMP", "TBEMPENHO"})
            banco().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
        // Undoes the PODER '9' that one of the liquidation cases sets; the value is the one the
        // suite inserted.
        banco().execute(QStringLiteral("update TBORGAO set PODER = '6' where CODIGO = '09001'"));
    }

    static db::Database& banco() { return *banco_; }

    // Inserts one commitment, dated the 10th of its month. The valor must be a text
    // Currency::parse accepts, since the result is dereferenced unchecked. An empty obra is stored
    // as NULL, not as an empty text.
    static void empenho(const Empenho& e)
    {
        // The fixed parts of the classification come back in the expected lines: function 04 and
        // subfunction 122 as MSC_FS 04122, the detail 0131 as MSC_CF, and the STN sub-element 07
        // as the end of MSC_ND.
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, SUBELEMENTO_STN, DETALHE_FT, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, "
                "OBRA, NUMEROOBRA, BENS, MMAA, DATACAD, ANOLOA, OPERADOR) values (:nemp, :data, :orgao, '04', '122', "
                "'0002', '2001', :ndesp, '001', :sub, '07', '0131', :tpcredor, 1, '1', 'N', :valor, 0, 'N', :obra, "
                "'N', :mmaa, '2021-01-01', '2021', '52998224725')"),
            {{"nemp", e.nemp},
             {"data", QDate(2021, e.mmaa.left(2).toInt(), 10)},
             {"orgao", e.orgao},
             {"ndesp", e.ndesp},
             {"sub", e.sub},
             {"tpcredor", e.tpCredor},
             {"valor", *Currency::parse(e.valor)},
             {"obra", e.obra.isEmpty() ? db::Value() : db::Value(e.obra)},
             {"mmaa", e.mmaa}});
    }
    // Inserts a liquidation dated the 20th, after the commitment's 10th when both fall in one
    // month. The organ is always 02001, whatever organ the commitment carries. The codigo is what
    // failure messages quote as TBLIQUIDACAO CODIGO.
    static void liquidacao(int codigo, int nemp, int parcela, const QString& mmaa, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR, TIPO_NF) values (:codigo, :nemp, :parcela, '2021', "
                                       ":data, :valor, '02001', :mmaa, '2021-01-01', '52998224725', 1)"),
                        {{"codigo", codigo},
                         {"nemp", nemp},
                         {"parcela", parcela},
                         {"data", QDate(2021, mmaa.left(2).toInt(), 20)},
                         {"valor", *Currency::parse(valor)},
                         {"mmaa", mmaa}});
    }
    // Inserts an annulment of part or all of a commitment, dated the 25th and marked as not
    // liquidated (LIQUIDADO 'N').
    static void anulacao(int codigo, int nemp, const QString& mmaa, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                       "LIQUIDADO, MMAA, DATACAD, OPERADOR) values (:codigo, :nemp, '02001', '2021', "
                                       ":data, :valor, 'TESTE', 'N', :mmaa, '2021-01-01', '52998224725')"),
                        {{"codigo", codigo},
                         {"nemp", nemp},
                         {"data", QDate(2021, mmaa.left(2).toInt(), 25)},
                         {"valor", *Currency::parse(valor)},
                         {"mmaa", mmaa}});
    }
    // Rebuilds the journal up to and including the month given. With the default mode, sources of
    // later months post nothing.
    static ResultadoGeracao gerar(int mes, ModoGeracao modo = ModoGeracao::AteCompetencia, int ano = 2021)
    {
        return gerarLancamentosContabeis(banco(), modo, Competencia(mes, ano));
    }
    // Runs the journal check and shows its errors on failure. Warnings do not fail it: a journal
    // with avisos can still be aprovado.
    static void conferir()
    {
        const ConferenciaDiario c = conferirDiario(banco());
        EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    }

    // Static because GoogleTest builds a new fixture object for each test, while the database has
    // to outlive them all.
    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
};

std::unique_ptr<TempProgramFolder> Lancamentos::pasta_;
std::unique_ptr<db::Database> Lancamentos::banco_;

} // namespace

// Three commitments in January and a partial annulment in February. Diary and line numbers start
// with the month: the commitments get the diaries 1000001 to 1000003, and the annulment opens
// February at 2000001.
TEST_F(Lancamentos, CommitmentsPostTheirControlPairsAndAnnulmentsTheSamePairsSwapped)
{
    empenho({1, QStringLiteral("3390390000")});
    empenho({2, QStringLiteral("3390300000")});
    empenho({3, QStringLiteral("4490520000")});
    anulacao(1, 1, QStringLiteral("022021"), QStringLiteral("250.00"));
    const ResultadoGeracao r = gerar(2);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto linhas = linhasDiario(banco());

    const auto e39 = doDiario(linhas, 1000001);
    // The size is asserted before the lines are indexed, so a short result stops here instead of
    // reading past the end.
    ASSERT_EQ(e39.size(), 10u);
    // The helper writes each pair as debit/credit, with the pairs in journal order; the ten lines
    // make five pairs.
    EXPECT_EQ(contas(e39), u"622110000/622130100 522920101/622920101 611200000/611300000 821110100/821120100 "
                           u"712310200/812310201");
    // Lines alternate debit (DC 1) and credit (DC 2), two to a pair: i = 0 and 1 are pair 1, i = 4
    // and 5 are pair 3. The line number rises by one on each line, from 1000001 to 1000010.
    for (std::size_t i = 0; i < e39.size(); ++i) {
        EXPECT_EQ(e39[i].NUMERO, 1000001 + static_cast<long long>(i));
        EXPECT_EQ(e39[i].PAR, 1 + int(i / 2));
        EXPECT_EQ(e39[i].DC, 1 + int(i % 2));
        EXPECT_EQ(e39[i].HISTORICO, u"Despesa Orçamentária. NE: 0000001 ANO: 2021");
        // Number 0000001, year 2021, organ 02001, function 04, subfunction 122, programme 0002,
        // action 2001, the first eight digits of the element 33903900, then 001 twice, the value
        // that both the source and the sub-element have here.
        EXPECT_EQ(e39[i].CLASSIFIC_DO, u"0000001202102001041220002200133903900001001");
        EXPECT_EQ(e39[i].TIPO, 1);
        EXPECT_EQ(e39[i].TPMOVIMENTO, 2);
        EXPECT_EQ(e39[i].VALOR, *Currency::parse(u"1000.00"));
        EXPECT_EQ(e39[i].UND_GESTORA, u"201001");
        EXPECT_EQ(e39[i].MSC_PO, u"10131");
        // 2021: the detail leaves FR for CF. The available credit is taken
        // from the key the budget opened it on: no detail, the element.
        const bool credito = e39[i].CONTABIL == u"622110000";
        EXPECT_EQ(e39[i].MSC_FR, u"10010000");
        EXPECT_EQ(e39[i].MSC_CF, credito ? QString() : QStringLiteral("0131")) << i;
        // On the other accounts the first six digits of the element are followed by the STN
        // sub-element: 339039 and 07 give 33903907.
        EXPECT_EQ(e39[i].MSC_ND, credito ? QStringLiteral("33903900") : QStringLiteral("33903907")) << i;
        EXPECT_EQ(e39[i].MSC_FS, u"04122");
        EXPECT_EQ(e39[i].MSC_DC, u"1");
    }
    // Element 339039, function and subfunction 04122, then 1001, which are also the first four
    // digits of MSC_FR. The first pair carries no reference on its debit.
    EXPECT_EQ(e39[2].REFERENCIA, u"339039041221001");
    EXPECT_EQ(e39[4].REFERENCIA, u"339039041221001");
    EXPECT_EQ(e39[0].REFERENCIA, u"");

    const auto e30 = doDiario(linhas, 1000002);
    // This element has four pairs, without the fifth one of element 39. Pair numbers run on
    // through the month: 1 to 5 for the first commitment, 6 to 9 here, and the next commitment
    // starts at 10.
    ASSERT_EQ(e30.size(), 8u);
    EXPECT_EQ(e30.front().PAR, 6);
    EXPECT_EQ(e30.back().PAR, 9);
    const auto e52 = doDiario(linhas, 1000003);
    ASSERT_EQ(e52.size(), 10u);
    EXPECT_EQ(e52[8].CONTABIL, u"712310400");
    EXPECT_EQ(e52[9].CONTABIL, u"812310401");
    EXPECT_EQ(e52.front().PAR, 10);

    const auto anulada = doDiario(linhas, 2000001);
    ASSERT_EQ(anulada.size(), 10u);
    // Both the line number and the pair number start again with the new month.
    EXPECT_EQ(anulada.front().NUMERO, 2000001);
    EXPECT_EQ(anulada.front().PAR, 1);
    // The pairs keep the order they have in the commitment; only debit and credit change places
    // within each.
    EXPECT_EQ(contas(anulada), u"622130100/622110000 622920101/522920101 611300000/611200000 821120100/821110100 "
                               u"812310201/712310200");
    // One row per line of the annulment, in journal order. The blank before the colon differs
    // between lines and is compared exactly as written, so it must not be evened out. References
    // stand on the first line and on both lines of pairs 2 and 3; the first one lacks the final
    // 1001.
    const struct {
        const char* historico;
        const char* referencia;
    } esperadas[] = {
        {"Anulação do Empenho: 0000001", "33903904122"},
        {"Anulação do Empenho : 0000001", ""},
        {"Anulação do Empenho : 0000001", "339039041221001"},
        {"Anulação do Empenho : 0000001", "339039041221001"},
        {"Anulação do Empenho : 0000001", "339039041221001"},
        {"Anulação do Empenho : 0000001", "339039041221001"},
        {"Anulação do Empenho: 0000001", ""},
        {"Anulação do Empenho: 0000001", ""},
        {"Anulação do Empenho: 0000001 ANO: 2021", ""},
        {"Anulação do Empenho: 0000001 ANO: 2021", ""},
    };
    for (std::size_t i = 0; i < anulada.size(); ++i) {
        EXPECT_EQ(anulada[i].HISTORICO, QString::fromUtf8(esperadas[i].historico)) << i;
        EXPECT_EQ(anulada[i].REFERENCIA, QString::fromUtf8(esperadas[i].referencia)) << i;
        EXPECT_EQ(anulada[i].TIPO, 2);
        EXPECT_EQ(anulada[i].VALOR, *Currency::parse(u"250.00"));
        EXPECT_EQ(anulada[i].DATA, QDate(2021, 2, 25));
        EXPECT_EQ(anulada[i].MMAA, u"022021");
        // The annulment gives the credit back to the key the budget opened it on.
        const bool credito = anulada[i].CONTABIL == u"622110000";
        EXPECT_EQ(anulada[i].MSC_CF, credito ? QString() : QStringLiteral("0131")) << i;
        EXPECT_EQ(anulada[i].MSC_ND, credito ? QStringLiteral("33903900") : QStringLiteral("33903907")) << i;
    }
    // 10 + 8 + 10 lines of the commitments and 10 of the annulment.
    EXPECT_EQ(r.texto, QStringLiteral("Foram realizados 38 Lançamento Contábeis."));
    conferir();
}

// Each case commits in January and liquidates in February. The first three pairs are the same
// throughout; what changes with the element, the sub-element or the PODER of an organ is what
// follows them.
TEST_F(Lancamentos, LiquidationsPostControlPairsAndTheElementPairs)
{
    const struct {
        const char* nome;
        const char* ndesp;
        const char* sub;
        bool previdencia;
        // Total of the liquidation's lines: six of control, then two or four more.
        std::size_t linhas;
        // The debit and the reference come from the line before the last. Where that line has no
        // reference the text ends in a blank, which the comparison needs.
        const char* ultimoPar; // accounts and reference of the last pair
    } casos[] = {
        {"30/005", "3390300000", "005", false, 10, "115610100/213110199 2021"},
        // No rule books element 44: the asset of its nature (a capital group) against the liability.
        {"44/90", "4490440000", "001", false, 8, "123119908/213110199 2021"},
        {"39/030", "3390390000", "030", false, 10, "812310201/812310202 "},
        {"01 com PODER 9", "3190010000", "001", true, 8, "321119900/211210100 "},
        {"01 sem RPPS", "3190010000", "001", false, 8, "322210000/211210100 "},
    };
    for (const auto& c : casos) {
        SetUp();
        // The organ changed is 09001, while the commitment belongs to 02001. That an organ with
        // PODER '9' exists is enough to move the debit of element 01 from 322210000 to 321119900.
        // The update has to follow SetUp, which sets the value back.
        if (c.previdencia)
            banco().execute(QStringLiteral("update TBORGAO set PODER = '9' where CODIGO = '09001'"));
        Empenho e{1, QString::fromLatin1(c.ndesp), QString::fromLatin1(c.sub)};
        empenho(e);
        liquidacao(5, 1, 1, QStringLiteral("022021"), QStringLiteral("400.00"));
        const ResultadoGeracao r = gerar(2);
        ASSERT_FALSE(r.falhou) << c.nome << r.texto.toStdString();
        // Only February is read, so the January lines of the commitment stay out and index 0 is
        // the first line of the liquidation.
        const auto liq = linhasDiario(banco(), QStringLiteral("where MMAA = '022021'"));
        // An assertion, because the slice of six lines and the index size() - 2 below need at
        // least that many lines.
        ASSERT_EQ(liq.size(), c.linhas) << c.nome;
        EXPECT_EQ(contas({liq.begin(), liq.begin() + 6}),
                  u"622130100/622130300 622920101/622920103 821120100/821130100")
            << c.nome;
        const LinhaDiario& d = liq[liq.size() - 2];
        EXPECT_EQ(d.CONTABIL + u'/' + liq.back().CONTABIL + u' ' + d.REFERENCIA, QString::fromLatin1(c.ultimoPar))
            << c.nome;
        EXPECT_EQ(liq[0].HISTORICO, u"Liquidação do Empenho: 0000001 Parcela: 1") << c.nome;
        // The credit of the second pair carries element, function and subfunction, for example
        // 33903004122 for 3390300000; its debit carries none.
        EXPECT_EQ(liq[3].REFERENCIA, QString::fromLatin1(c.ndesp).left(6) + QStringLiteral("04122")) << c.nome;
        EXPECT_EQ(liq[2].REFERENCIA, u"") << c.nome;
        // The last pair of a longer liquidation leaves the parcela out of its history. All the
        // cases here have 8 or 10 lines and so take the first branch.
        EXPECT_EQ(liq.back().HISTORICO, liq.size() > 6 ? QStringLiteral("Liquidação do Empenho: 0000001")
                                                       : QStringLiteral("Liquidação do Empenho: 0000001 Parcela: 1"))
            << c.nome;
        for (const LinhaDiario& l : liq) {
            EXPECT_EQ(l.PCONTAS_EXTRA, 77) << c.nome;
            EXPECT_EQ(l.VALOR, *Currency::parse(u"400.00")) << c.nome;
            // The commitment's diary counts in January, so the liquidation is the first diary of
            // February.
            EXPECT_EQ(l.DIARIO_FIN, 2000001) << c.nome;
        }
        conferir();
    }
}

// The rebuild makes a good journal, and pairs on unsuitable accounts are then written straight
// into the table. The check must name those accounts without rejecting the journal.
TEST_F(Lancamentos, AccountsOffTheYearsChartAreWarningsOfTheCheck)
{
    empenho({1, QStringLiteral("3390060000")});
    liquidacao(1, 1, 1, QStringLiteral("012021"), QStringLiteral("100.00"));
    ASSERT_FALSE(gerar(1).falhou);
    // Pairs a journal of an earlier version may hold: on an account the
    // chart closes to entries, and on one it lacks.
    const char* const contas[][2] = {{"113820000", "500000"}, {"324910000", "600000"}};
    // Copies the first pair of the commitment, both lines on the same account, so debit and credit
    // still match in value. The offset moves line number and diary together, 1000001 to 1500001
    // and 1600001, which keeps the copies clear of the numbers in use.
    for (const auto& [conta, deslocamento] : contas)
        banco().execute(
            QStringLiteral(
                "insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, "
                "EXTRA, MMAA, PAR, UND_GESTORA, DIARIO_FIN) select NUMERO + %2, '%1', DATA, TIPO, "
                "TPMOVIMENTO, HISTORICO, DC, VALOR, EXTRA, MMAA, PAR, UND_GESTORA, DIARIO_FIN + %2 from "
                "TBLANCONTABIL where NUMERO in (1000001, 1000002)")
                .arg(QString::fromLatin1(conta), QString::fromLatin1(deslocamento)));
    const ConferenciaDiario c = conferirDiario(banco());
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    // Each account is reported once, though it has two lines. The order of the list is compared
    // too.
    EXPECT_EQ(c.avisos, QStringList({QStringLiteral("Conta 113820000 não aceita lançamentos no plano do exercício."),
                                     QStringLiteral("Conta 324910000 não está no plano de contas do exercício.")}));
}

// A chart of another edition that lacks the account the element table
// names for a sub-element: the rebuild refuses the line, naming the account
// and the liquidation, and writes nothing of the month.
TEST_F(Lancamentos, ALineOnAnAccountTheChartLacksIsRefusedNamingTheAccountAndItsRow)
{
    Empenho e;
    e.ndesp = QStringLiteral("3390300000");
    e.sub = QStringLiteral("016"); // material de expediente
    empenho(e);
    liquidacao(5, 1, 1, QStringLiteral("012021"), QStringLiteral("100.00"));
    const QString linhasNaConta = QStringLiteral("select count(*) from TBLANCONTABIL where CONTABIL = '331111600'");
    // A first rebuild on the full chart proves that this sub-element does post to 331111600, and
    // leaves the journal that the refusal must keep.
    ASSERT_FALSE(gerar(1).falhou);
    EXPECT_EQ(banco().value(linhasNaConta).asInt(), 1);

    // Renaming the chart row takes the account off the chart without losing the row's other
    // columns.
    banco().execute(QStringLiteral("update TBCONTABIL_PCASP set CODIGO = '331111698' where CODIGO = '331111600'"));
    const ResultadoGeracao r = gerar(1);
    // Put back before the result is examined: SetUp does not restore the chart, and the later
    // tests share it.
    banco().execute(QStringLiteral("update TBCONTABIL_PCASP set CODIGO = '331111600' where CODIGO = '331111698'"));
    EXPECT_TRUE(r.falhou);
    EXPECT_TRUE(r.texto.contains(QStringLiteral("TBLIQUIDACAO CODIGO 5: conta contábil 331111600 não está no plano de "
                                                "contas do exercício")))
        << r.texto.toStdString();
    EXPECT_EQ(banco().value(linhasNaConta).asInt(), 1) << "the journal stays the one of the last rebuild";
}

// A commitment and its two liquidations in one month take the diaries 1000001, 1000002 and
// 1000003, while line and pair numbers run on without a gap.
TEST_F(Lancamentos, TwoLiquidationsOfAMonthTakeTheNextDiaryAndTheNextPair)
{
    empenho({1, QStringLiteral("3390390000")});
    liquidacao(1, 1, 1, QStringLiteral("012021"), QStringLiteral("100.00"));
    liquidacao(2, 1, 2, QStringLiteral("012021"), QStringLiteral("200.00"));
    ASSERT_FALSE(gerar(1).falhou);
    const auto linhas = linhasDiario(banco());
    const auto primeira = doDiario(linhas, 1000002), segunda = doDiario(linhas, 1000003);
    ASSERT_EQ(primeira.size(), 10u);
    ASSERT_EQ(segunda.size(), 10u);
    // The commitment's pairs 1 to 5, then 6 to 10 and 11 to 15.
    EXPECT_EQ(primeira.front().PAR, 6);
    // The first liquidation ends on pair 10, so the second begins on 11.
    EXPECT_EQ(segunda.front().PAR, primeira.back().PAR + 1);
    EXPECT_EQ(segunda.front().NUMERO, primeira.back().NUMERO + 1);
    conferir();
}

// Reads rules written for the purpose and asks which ones fire, without rebuilding a journal.
// Universal rules have a REFERENCIA of ten zeros; the others match the start of what is left of a
// code after a given position.
TEST_F(Lancamentos, EventRulesFireByUniversalPassAndLongestPrefix)
{
    // Events 90 and 91 are emptied first, so only the six rules inserted below can answer for
    // them.
    banco().execute(QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO in (90, 91)"));
    // Six accounts of the chart, told apart by the debit each rule carries.
    QStringList conta;
    {
        db::Query q(banco());
        // Seven codes for six rules: index 0 is the credit of all of them, and 1 to 6 are the
        // debits that identify them. The order by makes the choice repeatable.
        q.setSql(QStringLiteral("select first 7 CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' order by 1"));
        q.open();
        for (; !q.eof(); q.next())
            conta << q.field(0).asString();
    }
    ASSERT_EQ(conta.size(), 7);
    // Rules 1 to 3 form the prefix contest, a short reference against two equal longer ones; 4 and
    // 5 are universal. Rule 6 is universal too, but of another event, to show that events do not
    // mix.
    const struct {
        int codigo, evento, debito;
        const char* ref;
    } regras[] = {
        {9001, 90, 1, "39"},         {9002, 90, 2, "3901"},       {9003, 90, 3, "3901"},
        {9004, 90, 4, "0000000000"}, {9005, 90, 5, "0000000000"}, {9006, 91, 6, "0000000000"},
    };
    for (const auto& r : regras)
        banco().execute(QStringLiteral("insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, "
                                       "REFERENCIA, PADRAO, DATACAD, OPERADOR) values (:c, :e, :d, :k, :r, "
                                       "'N', '2021-01-01', '52998224725')"),
                        {{"c", r.codigo}, {"e", r.evento}, {"d", conta[r.debito]}, {"k", conta[0]}, {"r", r.ref}});
    // The rules are read in one go from a read-only snapshot, so they have to be in the table
    // before this point.
    db::Transaction t(banco(), db::TransactionOptions::readOnlySnapshot());
    const RegrasEventos lidas = RegrasEventos::ler(banco(), t);
    // The rules fired, by the number of their debit account above.
    auto debitos = [&](const std::vector<const RegraEvento*>& v) {
        // Turns the rules into their numbers in the order they were returned, so the comparisons
        // below also fix that order. A debit outside the list would show as -1.
        QStringList r;
        for (const RegraEvento* x : v)
            r << QString::number(conta.indexOf(x->CONTA_DEB));
        return r.join(u' ');
    };
    EXPECT_EQ(debitos(lidas.universais(90)), u"4 5");
    // From position 4 the code reads 390100. Both "39" and "3901" fit; the longer wins, and the
    // two rules that share it both fire.
    EXPECT_EQ(debitos(lidas.porPrefixo(90, QStringLiteral("3390390100"), 4)), u"2 3");
    // Here the rest is 390200, which "3901" does not fit, so the shorter "39" fires.
    EXPECT_EQ(debitos(lidas.porPrefixo(90, QStringLiteral("3390390200"), 4)), u"1");
    // The rest is 300100 and no reference fits. The universal rules do not step in; they have
    // their own pass.
    EXPECT_EQ(debitos(lidas.porPrefixo(90, QStringLiteral("3390300100"), 4)), u"");
    // The universal rules match in the prefix pass only a code of zeros.
    EXPECT_EQ(debitos(lidas.porPrefixo(90, QStringLiteral("0000000000"), 0)), u"4 5");
    EXPECT_EQ(debitos(lidas.universais(91)), u"6");
    // An event without rules gives an empty list in both passes, not an error.
    EXPECT_TRUE(lidas.universais(92).empty());
    EXPECT_TRUE(lidas.porPrefixo(92, QStringLiteral("3390390100"), 4).empty());
}

// A good journal is built first, then a February row that one of the generators must refuse is
// added. The second rebuild has to name the month, the table and the row, and leave the journal as
// it was.
TEST_F(Lancamentos, AFailedGeneratorKeepsTheJournalAndNamesItsRow)
{
    // The commitment is always NEMP 2, because the loop liquidates that number. The unknown organ
    // already stops the commitments' generator, so that message names TBEMPENHO; the other three
    // pass it and fail in the liquidations.
    const struct {
        const char* nome;
        Empenho empenho; // liquidated in February as TBLIQUIDACAO CODIGO 9
        const char* falha;
    } casos[] = {
        {"sub-elemento",
         {2, QStringLiteral("3390300000"), QStringLiteral("0A1"), QStringLiteral("022021")},
         "   * Lançamentos das LIQUIDAÇÕES DOS EMPENHOS 022021 - TBLIQUIDACAO CODIGO 9: SUBELEMENTO \"0A1\" do "
         "empenho 0000002 não é um número"},
        {"órgão",
         {2, QStringLiteral("3390300000"), QStringLiteral("001"), QStringLiteral("022021"), QStringLiteral("100.00"),
          QStringLiteral("07001")},
         "   * Lançamentos dos EMPENHOS 022021 - TBEMPENHO NEMP 2: órgão 07001 não encontrado (o órgão e a sua Unidade "
         "Gestora se cadastram em Tabelas → Tabelas → \"Poder e Unidade Orçamentária\")"},
        {"folha",
         {2, QStringLiteral("3390350000"), QStringLiteral("001"), QStringLiteral("022021"), QStringLiteral("100.00"),
          QStringLiteral("02001"), 3},
         "   * Lançamentos das LIQUIDAÇÕES DOS EMPENHOS 022021 - TBLIQUIDACAO CODIGO 9: empenho 0000002 do elemento "
         "35 sem conta de despesa para o tipo de credor 3"},
        {"conta da obra",
         {2, QStringLiteral("4490510000"), QStringLiteral("001"), QStringLiteral("022021"), QStringLiteral("100.00"),
          QStringLiteral("02001"), 2, QStringLiteral("00000001")},
         "   * Lançamentos das LIQUIDAÇÕES DOS EMPENHOS 022021 - TBLIQUIDACAO CODIGO 9: conta contábil \"12311\" não é "
         "um código PCASP de nove dígitos"},
    };
    for (const auto& c : casos) {
        SetUp();
        empenho({1, QStringLiteral("3390390000")});
        liquidacao(1, 1, 1, QStringLiteral("012021"), QStringLiteral("100.00"));
        ASSERT_FALSE(gerar(2).falhou);
        // The whole journal before the failure, used both for the count in the message and for the
        // final comparison.
        const auto antes = diarioCompleto(banco());
        empenho(c.empenho);
        liquidacao(9, 2, 1, QStringLiteral("022021"), QStringLiteral("50.00"));
        const ResultadoGeracao r = gerar(2);
        EXPECT_TRUE(r.falhou) << c.nome;
        // Only the first failure is fixed, up to the carriage return that ends its line; further
        // ones may follow it.
        EXPECT_TRUE(r.texto.startsWith(kMsgErrosGeracaoLancamentos + u'\r' + QString::fromUtf8(c.falha) + u'\r'))
            << c.nome << "\n"
            << r.texto.toStdString();
        // It says the journal was kept, with its lines of before: nothing "realizado".
        EXPECT_TRUE(r.texto.endsWith(kMsgLancamentosMantidos + QStringLiteral("\r\r") +
                                     QStringLiteral("O Diário foi mantido como estava: continuam gravados os %1 "
                                                    "Lançamentos Contábeis de antes da geração.")
                                         .arg(antes.size())))
            << c.nome << "\n"
            << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains(QStringLiteral("Foram realizados"))) << c.nome;
        EXPECT_EQ(diarioCompleto(banco()), antes) << c.nome;
    }
}

// Here the refusal comes from the database in the middle of a pair, not from a generator that
// finds its data wrong. The liquidation's other lines raise no error of their own, so an equal
// journal shows that no half pair stays behind.
TEST_F(Lancamentos, ADatabaseRefusalOfACreditLineKeepsTheJournal)
{
    empenho({1, QStringLiteral("3390390000")});
    ASSERT_FALSE(gerar(2).falhou);
    const auto antes = diarioCompleto(banco());
    liquidacao(9, 1, 1, QStringLiteral("022021"), QStringLiteral("50.00"));
    // The database refuses the credit of the liquidation's first pair.
    banco().executeRaw(QStringLiteral("create trigger TR_TESTE_RECUSA for TBLANCONTABIL before insert as begin "
                                      "if (new.DC = 2 and new.CONTABIL = '622130300') then new.HISTORICO = null; end"));
    const ResultadoGeracao r = gerar(2);
    // Dropped before anything is checked: the trigger belongs to the schema, which SetUp does not
    // reset, and would refuse the liquidations of later tests.
    banco().executeRaw(QStringLiteral("drop trigger TR_TESTE_RECUSA"));
    EXPECT_TRUE(r.falhou);
    // Compared only up to the row's number, because what follows is the database's own error text.
    EXPECT_TRUE(r.texto.startsWith(kMsgErrosGeracaoLancamentos +
                                   QStringLiteral("\r   * Lançamentos das LIQUIDAÇÕES DOS EMPENHOS 022021 - "
                                                  "TBLIQUIDACAO CODIGO 9: ")))
        << r.texto.toStdString();
    EXPECT_EQ(diarioCompleto(banco()), antes);
}

// Goes through the hooks the execution screens call instead of the generator itself. The hook
// takes the month from the context and returns an empty text on success or the failure message
// otherwise.
TEST_F(Lancamentos, TheExecutionScreenRebuildsUpToTheCompetenciaAndHearsOnlyOfFailures)
{
    registrarLancamentosContabeis(banco());
    // This local name hides the fixture's gerar for the rest of the test. It refers to the
    // registered hook itself, so it must not be called once the hook is cleared at the end.
    const auto& gerar = escritoresContabeis().GerarLancamentosContabeis;
    ASSERT_TRUE(gerar);
    empenho({1, QStringLiteral("3390390000")});
    empenho({2, QStringLiteral("3390300000"), QStringLiteral("001"), QStringLiteral("032021")});
    ctx().CompetenciaAtual = QStringLiteral("022021");
    EXPECT_EQ(gerar(), QString());
    // Only the ten lines of the January commitment: the one of March lies beyond the competência
    // 022021.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInt(), 10);

    const auto& recusada = escritoresContabeis().GeracaoRecusada;
    ASSERT_TRUE(recusada);
    // An empty text is the answer of a rebuild that went well, so it must not count as a refusal.
    EXPECT_FALSE(recusada(QString()));

    liquidacao(9, 1, 1, QStringLiteral("022021"), QStringLiteral("50.00"));
    // The organ has no row in TBORGAO, so a commitment that posted a moment ago is now refused.
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '07001' where NEMP = 1"));
    // Refused: the pages that go on after it hear that nothing was written.
    const QString falha = gerar();
    EXPECT_TRUE(falha.startsWith(kMsgErrosGeracaoLancamentos));
    EXPECT_TRUE(recusada(falha));
    // The ten lines of the first rebuild are still there, with none of the new liquidation.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInt(), 10);

    // Month 00 is no competência to rebuild up to.
    ctx().CompetenciaAtual = QStringLiteral("002021");
    EXPECT_EQ(gerar(), kMsgCompetenciaLancamentos + QStringLiteral("002021"));
    // The hooks are shared by the whole program, so they are emptied for whatever runs next.
    escritoresContabeis().GerarLancamentosContabeis = {};
    escritoresContabeis().GeracaoRecusada = {};
}

} // namespace tavrin::test
