// The RPPS accounts registry: the save's checks and stamps, the duplicate
// code, the delete of an account the main chart points to, and the search
// by description with a text that holds a quote.
#include "ParametrosTeste.h"

#include "ScriptedInteraction.h"
#include "core/Mensagens.h"
#include "fiscal/parametros/ContasContabilRPPS.h"
#include "fiscal/parametros/MensagensParametros.h"
#include "registries/Registry.h"

namespace tavrin::test {

namespace {

class ContasRPPS : public ParametrosTeste {
protected:
    void SetUp() override
    {
        ParametrosTeste::SetUp();
        banco().execute(QStringLiteral("update TBPCONTAS set CODCONTARPPS = null"));
        banco().execute(QStringLiteral("delete from TBCONTABILRPPS"));
    }
    static void novaConta(Registry& r, const QString& codigo, const QString& descricao)
    {
        ASSERT_TRUE(r.incluir());
        r.definir(QStringLiteral("CODCONTA"), codigo);
        r.definir(QStringLiteral("DESCRICAO"), descricao);
        r.definir(QStringLiteral("DESCFUNCAO"), QStringLiteral("REGISTRA OS VALORES"));
        r.definir(QStringLiteral("TSC"), QStringLiteral("2"));
    }
    static QStringList nomesListados(Registry& r)
    {
        QStringList nomes;
        for (r.dados().first(); !r.dados().eof(); r.dados().next())
            nomes << r.texto(QStringLiteral("DESCRICAO"));
        return nomes;
    }
};

TEST_F(ContasRPPS, SaveChecksStampsAndRefusesADuplicate)
{
    ScriptedInteraction ui;
    Registry r(registroContasContabilRPPS());
    r.abrir();
    novaConta(r, QStringLiteral("1234567890"), QStringLiteral("RECEITA PREVIDENCIARIA"));
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesInvalidas});

    r.definir(QStringLiteral("CODCONTA"), QStringLiteral("12345678901"));
    ui.clear();
    ui.yes();
    EXPECT_TRUE(r.gravar()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmaGravacaoContaRPPS});
    const QString linha =
        banco()
            .value(QStringLiteral("select TIPOCONTA || ACEITALAN || NS || MMAA || OPERADOR from TBCONTABILRPPS"))
            .asString();
    EXPECT_EQ(linha, QStringLiteral("7N2") + QStringLiteral("052021") + QStringLiteral("52998224725"));

    novaConta(r, QStringLiteral("12345678901"), QStringLiteral("OUTRA CONTA"));
    ui.clear();
    ui.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui.messages(), QStringList{kMsgCodigoJaCadastrado});
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCONTABILRPPS")).asInteger(), 1);
}

TEST_F(ContasRPPS, AnAccountTheMainChartPointsToIsNotDeleted)
{
    ScriptedInteraction ui;
    Registry r(registroContasContabilRPPS());
    r.abrir();
    novaConta(r, QStringLiteral("11111111111"), QStringLiteral("CONTA LIGADA"));
    ui.yes();
    ASSERT_TRUE(r.gravar());
    banco().execute(QStringLiteral("update TBPCONTAS set CODCONTARPPS = '11111111111' where CODIGO = 10"));
    ASSERT_TRUE(r.localizar(QStringLiteral("11111111111")));
    ui.clear();
    ui.yes();
    EXPECT_FALSE(r.excluir());
    EXPECT_EQ(ui.messages(), QStringList{kMsgContaRPPSReferenciada});
    EXPECT_EQ(r.texto(QStringLiteral("CODCONTA")), QStringLiteral("11111111111"));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCONTABILRPPS")).asInteger(), 1);

    banco().execute(QStringLiteral("update TBPCONTAS set CODCONTARPPS = null"));
    ui.clear();
    ui.yes();
    EXPECT_TRUE(r.excluir());
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCONTABILRPPS")).asInteger(), 0);
}

TEST_F(ContasRPPS, TheDescriptionSearchListsThePrefixByNameAndTakesAQuoteAsText)
{
    ScriptedInteraction ui;
    Registry r(registroContasContabilRPPS());
    r.abrir();
    int n = 0;
    for (const char* nome : {"REMUNERACAO", "DESPESA RE", "RECEITA"}) {
        novaConta(r, QStringLiteral("2000000000%1").arg(++n), QString::fromLatin1(nome));
        ui.yes();
        ASSERT_TRUE(r.gravar()) << ui.messages().join('|').toStdString();
    }
    r.buscarDescricao(QStringLiteral("RE"));
    EXPECT_EQ(nomesListados(r), QStringList({"RECEITA", "REMUNERACAO"}));
    r.buscarDescricao(QStringLiteral("O'BRIEN"));
    EXPECT_TRUE(nomesListados(r).isEmpty());
    r.buscarDescricao(QStringLiteral("%"));
    EXPECT_TRUE(nomesListados(r).isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace

} // namespace tavrin::test
