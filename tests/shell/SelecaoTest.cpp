// The pick dialogs on a real year database, offscreen: the answers they
// leave in the working context and their refusals.
#include "core/Contexto.h"
#include "db/Database.h"
#include "kit/forms/Aplicacao.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/ListaCodigos.h"
#include "shell/Selecao.h"
#include "shell/forms/TFrmContabilPCASP.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "shell/forms/TFrmSelecaoCampo.h"
#include "shell/forms/TFrmSelecaoGenerica.h"
#include "shell/forms/TFrmSelecionarFornec.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Runs the dialogs against the year database of a fresh test installation. SetUp puts into the
// shared context what they read, namely competência 03/2021, state PB and work group 1, so the
// rows a test inserts are listed or left out by those values.
class Selecoes : public InstalacaoDeTeste {
protected:
    static void SetUpTestSuite()
    {
        // Qt keeps references to argc and argv for as long as the application object lives, so
        // these are static, not locals of this function.
        static int argc = 1;
        static char nome[] = "shell_selecao_tests";
        static char* argv[] = {nome, nullptr};
        // A process can hold just one application object. It is left alive on purpose, and a suite
        // that finds one already there uses it.
        if (!QApplication::instance())
            new Aplicacao(argc, argv);
    }
    void SetUp() override
    {
        // The base goes first: the year database opened on the next line lies in the installation
        // it prepares.
        InstalacaoDeTeste::SetUp();
        ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
        ctx().CompetenciaAtual = "032021";
        ctx().UfRetencao = "PB";
        ctx().GrupoTrabalho = 1;
        // Each case registers its own managing units.
        ano.execute("delete from TBEMPRESA");
    }
    void TearDown() override
    {
        // Closed before the base tears the installation down, the reverse of the order in SetUp.
        ano.disconnect();
        InstalacaoDeTeste::TearDown();
    }
    // Thirteen zeros and a one-letter code make the 14 characters of a CNPJ, so unit "A" gets
    // "0000000000000A" and no two units share one. A longer code would overflow that width.
    void unidade(const QString& ug, const QString& nome)
    {
        ano.execute("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values (:cnpj, :n, :ug)",
                    {{"cnpj", "0000000000000" + ug}, {"n", nome}, {"ug", ug}});
    }
    // The document is passed at 14 characters, a CPF with three leading zeros, and mmaa is the
    // month and year of registration, as "012021".
    void fornecedor(int codigo, const QString& nome, const QString& doc, const QString& tipo, const QString& mmaa)
    {
        ano.execute("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                    "values (:c, :n, :t, :m, '2021-01-01', :d, '52998224725')",
                    {{"c", codigo}, {"n", nome}, {"t", tipo}, {"m", mmaa}, {"d", doc}});
    }
    // Selects whole rows one at a time, each added to those before it. The grid therefore sees a
    // separate selection change per row, which is what lets the single-choice mode object at the
    // second one.
    static void selecionar(GradeDataset* g, QList<int> linhas)
    {
        g->clearSelection();
        for (int l : linhas)
            g->selectionModel()->select(g->model()->index(l, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Connected in SetUp and handed to the dialogs that read the year's tables; the tests also use
    // it to insert rows and to check answers.
    db::Database ano;
};

} // namespace

TEST(Selecao, ListAnswerAndFieldCondition)
{
    // The expected text has a space on both sides of each quoted code, and an empty list gives
    // empty text, not a pair of quotes.
    EXPECT_EQ(listaParaSql({"A", "B"}), " 'A' , 'B' ");
    EXPECT_EQ(listaParaSql({"A"}), " 'A' ");
    EXPECT_EQ(listaParaSql({}), "");
    // A quote inside a code is doubled and read back as it was.
    EXPECT_EQ(listaParaSql({"O'B", "A"}), " 'O''B' , 'A' ");
    // The middle code is a lone quote, written as four quotes in a row, the hardest case for the
    // reader to split correctly.
    EXPECT_EQ(CodigosDaLista(listaParaSql({"O'B", "'", "A"})), QStringList({"O'B", "'", "A"}));
    struct Caso {
        int campo;
        QString codigo;
        std::optional<QString> condicao;
    };
    // Field 5 matches by prefix, so 339030 also covers longer codes beginning with it, while
    // fields 0 and 7 ask for equality. No field chosen (-1), an empty code or a code with quotes
    // in it gives nullopt, not an empty condition.
    const Caso casos[] = {
        {5, "339030", QString(" and NDESP like '339030%' ")},
        {0, "02001", QString(" and ORGAO = '02001' ")},
        {7, "01", QString(" and SUBELEMENTO = '01' ")},
        {-1, "02001", std::nullopt},
        {0, "", std::nullopt},
        {0, "1' or '1'='1", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(condicaoCampo(c.campo, c.codigo), c.condicao) << c.codigo.toStdString();
}

TEST_F(Selecoes, GenericMode1AnswersTheSelectedUnits)
{
    test::ScriptedInteraction s;
    unidade("A", "Prefeitura");
    unidade("B", "Câmara");
    // CodigosSelecionados works in both directions: the dialog finds its mode there and leaves its
    // answer in the same place. It has to be set again before each new dialog, because the
    // previous answer has replaced the mode.
    ctx().CodigosSelecionados = "1";
    TFrmSelecaoGenerica f(ano);
    ASSERT_EQ(f.grade()->model()->rowCount(), 2);
    // With no row selected, OK shows the refusal and the same dialog can still be used for the
    // real choice below.
    f.botaoOk()->click();
    EXPECT_EQ(s.messages(), QStringList({kMsgEscolhaUmRegistro}));
    selecionar(f.grade(), {0, 1});
    f.botaoOk()->click();
    EXPECT_EQ(ctx().CodigosSelecionados, " 'A' , 'B' ");

    // A unit whose code holds a quote: the answer still finds its row, as
    // bound codes and as the SQL in-list it is shaped for.
    ano.execute("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('00000000000009', 'Fundo', 'O''B')");
    ctx().CodigosSelecionados = "1";
    TFrmSelecaoGenerica aspas(ano);
    ASSERT_EQ(aspas.grade()->model()->rowCount(), 3);
    selecionar(aspas.grade(), {0, 1, 2});
    aspas.botaoOk()->click();
    const QString resposta = ctx().CodigosSelecionados;
    // Only the presence of the doubled quote is checked here, since the order of the three rows in
    // the answer is not what this case is about.
    EXPECT_TRUE(resposta.contains("'O''B'")) << resposta.toStdString();
    db::Params p;
    // Returns the placeholders for the in-list and fills p with one value per code, so text and
    // parameters must go into the same query.
    const QString marcadores = MarcadoresDaLista("ug", CodigosDaLista(resposta), p);
    // The inner query sorts the codes so that list() joins them in a fixed order and the result
    // can be compared as one string.
    EXPECT_EQ(ano.value("select list(UND_GESTORA, '|') from (select UND_GESTORA from TBEMPRESA where UND_GESTORA "
                        "in (" +
                            marcadores + ") order by UND_GESTORA)",
                        p)
                  .asString(),
              "A|B|O'B");
    // The same answer placed straight into the SQL text: the doubled quote keeps O'B a single
    // literal, so all three rows are counted.
    EXPECT_EQ(ano.value("select count(*) from TBEMPRESA where UND_GESTORA in (" + resposta + ")").asInt(), 3);

    // Cancelled, or closed by the window's button: an empty answer, not the mode.
    ctx().CodigosSelecionados = "1";
    TFrmSelecaoGenerica g(ano);
    g.show();
    g.close();
    EXPECT_EQ(ctx().CodigosSelecionados, "");

    // Typed text is bound: a quote finds nothing and breaks nothing.
    ctx().CodigosSelecionados = "1";
    TFrmSelecaoGenerica h(ano);
    // Setting the text is enough to refilter the grid. Of Prefeitura, Câmara and Fundo, Câmara
    // alone has a C, hence no row for "C'" and one for "C".
    h.findChild<QLineEdit*>("Edit1")->setText("C'");
    EXPECT_EQ(h.grade()->model()->rowCount(), 0);
    h.findChild<QLineEdit*>("Edit1")->setText("C");
    EXPECT_EQ(h.grade()->model()->rowCount(), 1);
}

TEST_F(Selecoes, GenericMode2TakesOneRow)
{
    test::ScriptedInteraction s;
    ano.execute("insert into TBTIPO_RETENCAO (CODIGO, DESCRICAO, UF) values (4, 'ISS', 'PB')");
    ano.execute("insert into TBTIPO_RETENCAO (CODIGO, DESCRICAO, UF) values (6, 'IRRF', 'PB')");
    // The context's state is PB, so this RN row must stay out of the list and two rows remain.
    ano.execute("insert into TBTIPO_RETENCAO (CODIGO, DESCRICAO, UF) values (7, 'INSS', 'RN')");
    ctx().CodigosSelecionados = "2";
    TFrmSelecaoGenerica f(ano);
    EXPECT_FALSE(f.botaoCancelar()->isEnabled());
    ASSERT_EQ(f.grade()->model()->rowCount(), 2);
    // The message comes from selecting the second row, before OK is pressed, and the whole
    // selection is dropped, the first row included.
    selecionar(f.grade(), {0, 1});
    EXPECT_EQ(s.messages(), QStringList({kMsgApenasUmaOpcao}));
    EXPECT_TRUE(f.grade()->linhasSelecionadas().isEmpty());
    selecionar(f.grade(), {1});
    f.botaoOk()->click();
    // This mode answers the bare code, without the quotes and spaces of the list modes.
    EXPECT_EQ(ctx().CodigosSelecionados, "6");
    EXPECT_EQ(s.messages().last(), "Código selecionado: 6 - IRRF");
}

TEST_F(Selecoes, GenericMode4TicksCreditorsUpToTheCompetencia)
{
    test::ScriptedInteraction s;
    fornecedor(1, "ANA", "00052998224725", "1", "012021");
    fornecedor(2, "BRUNO", "00011144477735", "1", "022021");
    // Type "2" is not offered in this mode, although the creditor was registered in time.
    fornecedor(3, "LOJA", "11222333000181", "2", "012021");
    fornecedor(4, "CARLA", "00039053344705", "1", "042021"); // registered after the competência
    ctx().CodigosSelecionados = "4";
    TFrmSelecaoGenerica f(ano);
    // ANA and BRUNO remain: LOJA is of the other type and CARLA came in 04/2021, after the 03/2021
    // set in SetUp.
    ASSERT_EQ(f.grade()->model()->rowCount(), 2);
    QAbstractItemModel* m = f.grade()->model();
    // The choice here is the tick in the first column, not the selected row. Row 1 is BRUNO, and
    // the answer is his document rather than his CODIGO.
    m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    f.botaoOk()->click();
    EXPECT_EQ(ctx().CodigosSelecionados, " '00011144477735' ");

    ctx().CodigosSelecionados = "4";
    TFrmSelecaoGenerica g(ano);
    g.botaoCancelar()->click();
    // Cancelling mode 4 answers "0", whereas mode 1 leaves the text empty; a caller has to test
    // for the value of its own mode.
    EXPECT_EQ(ctx().CodigosSelecionados, "0");
}

TEST_F(Selecoes, FieldCreditorAndPcaspPickers)
{
    test::ScriptedInteraction s;
    TFrmSelecaoCampo campo;
    campo.botaoOk()->click();
    EXPECT_EQ(s.messages(), QStringList({kMsgEscolhaCampo}));
    // Button 5 is the same index that condicaoCampo takes, so the filter below is the prefix
    // condition on NDESP.
    campo.campos()->botao(5)->click();
    campo.codigo()->setText("339030");
    campo.botaoOk()->click();
    EXPECT_TRUE(ctx().SelecaoCampoConfirmada);
    EXPECT_EQ(ctx().FiltroCamposSelecionados, " and NDESP like '339030%' ");

    fornecedor(1, "ANA", "00052998224725", "1", "012021");
    fornecedor(3, "LOJA", "11222333000181", "2", "012021");
    // A leftover answer, to show that the new choice replaces it.
    ctx().FornecedorSelecionado = "anterior";
    TFrmSelecionarFornec forn(ano);
    EXPECT_EQ(forn.lista().recordCount(), 2);
    forn.cpf()->setText("529.98");
    // setText does not emit textEdited, which Qt keeps for the user's typing, so the test emits it
    // itself to run the search. The fragment 529.98 finds 00052998224725 in spite of its dot and
    // the stored leading zeros.
    emit forn.cpf()->textEdited(forn.cpf()->text());
    ASSERT_EQ(forn.lista().recordCount(), 1);
    forn.botaoSelecionar()->click();
    EXPECT_EQ(ctx().FornecedorSelecionado, "00052998224725");

    ctx().CodigosSelecionados = "";
    TFrmContabilPCASP pcasp(ano);
    ASSERT_GT(pcasp.lista().recordCount(), 0);
    // The chart's columns titled as the registry names them.
    for (const auto& [campo, titulo] :
         {std::pair{"CODIGO", "Código Contábil PCASP"}, std::pair{"ESCRITURACAO", "Escrituração"},
          std::pair{"ATRIBUTO_SF", "Atributo SF"}, std::pair{"ANO_CRIACAO", "Ano Criação"}})
        EXPECT_EQ(pcasp.lista().field(QString::fromLatin1(campo)).label(), QString::fromUtf8(titulo)) << campo;
    pcasp.codigo()->setText("1111");
    ASSERT_GT(pcasp.lista().recordCount(), 0);
    EXPECT_TRUE(pcasp.lista().value("CODIGO").asString().startsWith("1111"));
    const QString atual = pcasp.lista().value("CODIGO").asString();
    pcasp.show();
    // Closing this dialog answers the code of the current row, unlike the generic one in mode 1,
    // which answers nothing.
    pcasp.close();
    EXPECT_EQ(ctx().CodigosSelecionados, atual);
    // A whole code, as wide as the column, finds its account alone; one digit
    // less, every account that begins with them.
    const QString conta = atual.trimmed();
    ASSERT_EQ(conta.size(), 9);
    pcasp.codigo()->setText(conta);
    ASSERT_EQ(pcasp.lista().recordCount(), 1);
    EXPECT_EQ(pcasp.lista().value("CODIGO").asString().trimmed(), conta);
    pcasp.codigo()->setText(conta.left(8));
    EXPECT_EQ(pcasp.lista().recordCount(),
              ano.value("select count(*) from TBCONTABIL_PCASP where CODIGO starting with :p", {{"p", conta.left(8)}})
                  .asInt());
}

TEST_F(Selecoes, AccountSearchClosedByItsButtonAnswersTheTickedRows)
{
    test::ScriptedInteraction s;
    // Both accounts belong to work group 1 and were registered in 01/2021, in line with the
    // context of SetUp, so both are listed.
    for (int codigo : {7, 9}) {
        ano.execute("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                    "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, CONTA) "
                    "values (:c, '1', 'BANCO', 'S', 0, 'N', '1', '1', 0, '2021-01-01', 'N', '012021', 0, "
                    "'52998224725', 0, 1, :conta)",
                    {{"c", codigo}, {"conta", QString("4455-%1").arg(codigo)}});
    }
    ctx().CodigosSelecionados = "1";
    TFrmPesquisaGeral f(ano);
    ASSERT_EQ(f.lista().recordCount(), 2);
    f.botaoSelecionar()->click();
    EXPECT_EQ(s.messages(), QStringList({kMsgEscolhaUmRegistro}));
    // Record numbers start at 1, so this is the second account, code 9. The tick is a field of the
    // list and counts once it is posted.
    f.lista().setRecNo(2);
    f.lista().edit();
    f.lista().setValue(kCampoSelecionado, true);
    f.lista().post();
    f.show();
    f.close();
    // Closing the window keeps the ticks: the answer has the ticked account and leaves out code 7.
    EXPECT_EQ(ctx().CodigosSelecionados, " '9' ");
}
