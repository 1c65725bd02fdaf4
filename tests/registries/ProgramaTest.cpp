// The programme registry: objectives are required, the delete is refused
// when the programme is used anywhere, and the child registries number
// across the whole table.
#include "BancoRegistros.h"

#include "kit/CampoRecusado.h"
#include "registries/CadastroPrograma.h"

#include <QDate>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Tests of the programme registry and its two child registries, run against a database and a
// recorded user interface. SetUp() leaves '0002' as the only programme and empties both child
// tables, so the counts and next codes the tests expect can be fixed numbers. Each test drives a
// Registry through opening, filling, saving, deleting or leaving, then checks the messages in ui_
// and the rows in the tables. The programme and child registries share programaSelecionado(): a
// save sets it, and the children filter and label themselves by it.
class Programa : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute(QStringLiteral("delete from TBOBJETIVO_PROGRAMA"));
        banco().execute(QStringLiteral("delete from TBINDICADORES_PROGRAMA"));
        banco().execute(QStringLiteral("delete from TBPROGRAMA where CODIGO <> '0002'"));
    }
    // Needs a registry that is already open and leaves the new record unsaved. TIPO and OBJMILENIO
    // are not filled here, so they keep the defaults given by incluir().
    static void novoPrograma(Registry& r, const char* codigo)
    {
        r.incluir();
        r.definir("CODIGO", codigo);
        r.definir("DESCR", "SAUDE PARA TODOS");
        r.definir("PUB_ALVO", "POPULACAO");
    }
    // Writes straight to the table, past the registry, so a registry already open has to reload
    // before it counts the row.
    static void objetivo(int codigo, const char* programa)
    {
        banco().execute(
            QStringLiteral("insert into TBOBJETIVO_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO) values (:c, :p, 'OBJETIVO')"),
            {{"c", codigo}, {"p", QString::fromLatin1(programa)}});
    }
};

TEST_F(Programa, SavingANewProgrammeLeadsIntoItsObjectives)
{
    QStringList abertas;
    Registry r(registroPrograma());
    // Stands in for the window opener: it only notes the class name, so the test can check which
    // form was asked for and how often.
    r.abrirJanela = [&](const QString& classe) { abertas << classe; };
    r.abrir();
    novoPrograma(r, "0010");
    EXPECT_EQ(r.valor("TIPO").asInteger(), 2);
    EXPECT_EQ(r.valor("OBJMILENIO").asInteger(), 9);
    // Before the save the children cannot be opened.
    r.def().filhas[0].botoes[0].acao(r);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgGraveParaObjetivos});
    EXPECT_TRUE(abertas.isEmpty());
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCadastreObjetivos});
    EXPECT_EQ(abertas, QStringList{"TFrmObjetivo_Programa"});
    EXPECT_EQ(programaSelecionado().codigo, "0010");
    EXPECT_EQ(r.modo(), Registry::Modo::Alteracao);
    EXPECT_TRUE(r.editando());
    EXPECT_EQ(banco().value("select OPERADOR from TBPROGRAMA where CODIGO = '0010'").asString(), "5299");
    // Leaving without an objective is refused and the objectives open again.
    ui_.clear();
    EXPECT_FALSE(r.sair());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgObjetivoNecessario});
    // One opening came from the save and the second from the refused exit.
    EXPECT_EQ(abertas.size(), 2);
    // With an objective it can be left.
    objetivo(1, "0010");
    r.def().filhas[0].botoes[0].acao(r); // the objectives form closes, the grid reloads
    EXPECT_TRUE(r.sair());
    EXPECT_EQ(r.modo(), Registry::Modo::Lista);
}

// A programme's fields are the table's rules: each left out is refused
// naming it, with the message the month's import gives, and nothing written.
TEST_F(Programa, AProgrammeWithoutAFieldIsRefusedNamingIt)
{
    // Each row spoils one field of an otherwise valid record. The code and description are too
    // short rather than empty, while the empty values for TIPO and OBJMILENIO overwrite their
    // defaults.
    const struct {
        const char* coluna;
        db::Value valor;
        QString rotulo;
    } casos[] = {
        {"CODIGO", QStringLiteral("010"), kRotuloCodigoPrograma},
        {"DESCR", QStringLiteral("ABC"), kRotuloDescricaoPrograma},
        {"PUB_ALVO", QString(), kRotuloPublicoPrograma},
        {"TIPO", db::Value(), kRotuloTipoPrograma},
        {"OBJMILENIO", db::Value(), kRotuloMilenioPrograma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        // A fresh registry for each case keeps a refused record from leaking into the next.
        Registry r(registroPrograma());
        r.abrir();
        novoPrograma(r, "0010");
        r.definir(QString::fromLatin1(c.coluna), c.valor);
        ui_.clear();
        EXPECT_FALSE(r.gravar());
        EXPECT_EQ(ui_.messages(), QStringList{msgCampoRecusado(c.rotulo)});
        EXPECT_EQ(r.foco(), QString::fromLatin1(c.coluna));
        r.fechar();
    }
    // The one row left is '0002', kept by SetUp(); none of the five refused saves added another.
    EXPECT_EQ(contar("select count(*) from TBPROGRAMA"), 1);
}

TEST_F(Programa, ProgrammeUsedOnlyByCarriedOverCommitmentsIsNotDeletedNorAsked)
{
    banco().execute(QStringLiteral("insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0020', 'ANTIGO', 1)"));
    objetivo(1, "0020");
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, "
        "FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR) values (1, '2020', '02001', '04', "
        "'122', '0020', '2001', '3390300000', '001', '00', '2020-05-01', '11222333000181', 'RP', '2', 'N', '1', "
        "'052020', "
        "'2020-05-01', '52998224725')"));
    Registry r(registroPrograma());
    r.abrir();
    ASSERT_TRUE(r.localizar(QStringLiteral("0020")));
    EXPECT_FALSE(r.excluir());
    // The refusal comes before the confirmation, so the user is never asked about a delete that
    // cannot go ahead.
    EXPECT_TRUE(ui_.questions().isEmpty());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgProgramaReferenciado});
    // The objective must survive too: a refused delete may not have removed the children first.
    EXPECT_EQ(contar("select count(*) from TBOBJETIVO_PROGRAMA where PROGRAMA = '0020'"), 1);
    // With the only reference gone, the same registry, still placed on '0020', can delete it.
    banco().execute(QStringLiteral("delete from TBRESTOSAPG"));
    // Unused: the programme goes with its objectives.
    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(r.excluir());
    EXPECT_EQ(contar("select count(*) from TBPROGRAMA where CODIGO = '0020'"), 0);
    EXPECT_EQ(contar("select count(*) from TBOBJETIVO_PROGRAMA"), 0);
}

TEST_F(Programa, ChildCodesRunAcrossTheTableAndIndicatorsNeedADate)
{
    banco().execute(QStringLiteral("insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0030', 'OUTRO', 1)"));
    // Odd codes 1, 3, 5 and 7 go to '0002' and even codes 2, 4 and 6 to '0030'. The list for
    // '0002' therefore shows 4 rows, yet the next code is 8, not 5 as numbering by programme would
    // give.
    for (int i = 1; i <= 7; ++i)
        objetivo(i, i % 2 ? "0002" : "0030");
    // Set before the child registries are built and opened, since they take their programme from
    // it.
    programaSelecionado() = {QStringLiteral("0002"), QStringLiteral("GESTAO")};
    Registry o(registroObjetivoPrograma());
    o.abrir();
    EXPECT_EQ(o.dados().recordCount(), 4);
    EXPECT_EQ(o.rotulo("lblPrograma"), "0002 - GESTAO");
    o.incluir();
    EXPECT_EQ(o.valor("CODIGO").asInteger(), 8);
    EXPECT_EQ(o.texto("PROGRAMA"), "0002");
    o.sair();
    // Leaving drops the unsaved objective, so the count is unchanged.
    EXPECT_EQ(o.dados().recordCount(), 4);

    Registry ind(registroIndicadorPrograma());
    ind.abrir();
    ind.incluir();
    // Indicators number separately from the objectives: their table is empty, so the first code is
    // 1.
    EXPECT_EQ(ind.valor("CODIGO").asInteger(), 1);
    EXPECT_EQ(ind.texto("UND_MEDIDA"), "Unidade");
    ind.definir("DESCRICAO", "COBERTURA VACINAL");
    EXPECT_FALSE(ind.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas});
    ind.definir("DATA", QDate(2021, 1, 1));
    ui_.yes();
    EXPECT_TRUE(ind.gravar()) << ui_.messages().join(" | ").toStdString();
}

} // namespace
