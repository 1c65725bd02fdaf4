// The registry pattern on the função registry, and every declaration
// against the year database's schema.
#include "BancoRegistros.h"

#include "registries/Registros.h"
#include "registries/RegistrosOrcamento.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Padrao : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute(QStringLiteral("delete from TBFUNCAO where CODIGO <> '04'"));
    }
};

TEST_F(Padrao, DuplicateCodeOnInsertIsRefusedAndWritesNothing)
{
    Registry r(registroFuncao());
    r.abrir();
    r.incluir();
    r.definir("CODIGO", "04");
    r.definir("DESCR", "OUTRA");
    ui_.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCodigoJaCadastrado});
    EXPECT_EQ(r.modo(), Registry::Modo::Inclusao);
    EXPECT_TRUE(r.editando());
    EXPECT_EQ(contar("select count(*) from TBFUNCAO where CODIGO = '04' and DESCR = 'ADMINISTRACAO'"), 1);
    EXPECT_EQ(contar("select count(*) from TBFUNCAO"), 1);
}

TEST_F(Padrao, ShortCodeIsInvalidBeforeAnyQuestion)
{
    Registry r(registroFuncao());
    r.abrir();
    r.incluir();
    r.definir("CODIGO", "5");
    r.definir("DESCR", "SAUDE");
    EXPECT_FALSE(r.gravar());
    EXPECT_TRUE(ui_.questions().isEmpty());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas});
    EXPECT_TRUE(r.editando());
}

TEST_F(Padrao, SaveStampsAndReturnsToTheList)
{
    Registry r(registroFuncao());
    r.abrir();
    r.incluir();
    r.definir("CODIGO", "10");
    r.definir("DESCR", "SAUDE");
    ui_.yes();
    ASSERT_TRUE(r.gravar());
    EXPECT_EQ(r.modo(), Registry::Modo::Lista);
    EXPECT_EQ(r.foco(), "btnIncluir");
    EXPECT_EQ(contar("select count(*) from TBFUNCAO where CODIGO = '10' and OPERADOR = '52998224725' and DATACAD = "
                     "current_date"),
              1);
    // Alter: the code is locked, the description saved.
    ASSERT_TRUE(r.localizar(QStringLiteral("10")));
    ASSERT_TRUE(r.alterar());
    EXPECT_FALSE(r.habilitado("CODIGO"));
    r.definir("DESCR", "SAUDE PUBLICA");
    ui_.yes();
    ASSERT_TRUE(r.gravar());
    EXPECT_EQ(r.foco(), "btnAlterar");
    EXPECT_EQ(banco().value("select DESCR from TBFUNCAO where CODIGO = '10'").asString(), "SAUDE PUBLICA");
}

TEST_F(Padrao, RefusedDeleteShowsTheTextAndKeepsTheRowCurrent)
{
    dotacao(QStringLiteral("100.00")); // uses função 04
    banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')"));
    Registry r(registroFuncao());
    r.abrir();
    ASSERT_TRUE(r.localizar(QStringLiteral("04")));
    ui_.yes();
    EXPECT_FALSE(r.excluir());
    EXPECT_EQ(ui_.messages(),
              QStringList{QStringLiteral(
                  "Não foi possível excluir esta função porque já existe referência para ela no sistema!")});
    EXPECT_EQ(ui_.shown().back().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(r.dados().recordCount(), 2);
    EXPECT_EQ(r.texto("CODIGO"), "04");
    // An unreferenced row goes; No deletes nothing.
    ASSERT_TRUE(r.localizar(QStringLiteral("10")));
    ui_.no();
    EXPECT_FALSE(r.excluir());
    ui_.yes();
    EXPECT_TRUE(r.excluir());
    EXPECT_EQ(contar("select count(*) from TBFUNCAO"), 1);
}

TEST_F(Padrao, SearchesByCodeAndByDescriptionPrefix)
{
    for (const char* l : {"insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')",
                          "insert into TBFUNCAO (CODIGO, DESCR) values ('08', 'SANEAMENTO')",
                          "insert into TBFUNCAO (CODIGO, DESCR) values ('12', 'EDUCACAO')"})
        banco().execute(QString::fromUtf8(l));
    Registry r(registroFuncao());
    r.abrir();
    r.buscarDescricao(QStringLiteral("SA"));
    ASSERT_EQ(r.dados().recordCount(), 2);
    EXPECT_EQ(r.texto("DESCR"), "SANEAMENTO");
    // Quotes and wildcards are text to look for, not SQL.
    r.buscarDescricao(QStringLiteral("%' or '1'='1"));
    EXPECT_EQ(r.dados().recordCount(), 0);
    r.buscarDescricao(QString());
    EXPECT_EQ(r.dados().recordCount(), 4);
    EXPECT_EQ(r.texto("DESCR"), "ADMINISTRACAO");
    r.recarregar();
    EXPECT_FALSE(r.buscarCodigo(QStringLiteral("1"))); // shorter than the code: nothing
    EXPECT_TRUE(ui_.messages().isEmpty());
    EXPECT_TRUE(r.buscarCodigo(QStringLiteral("12")));
    EXPECT_EQ(r.texto("DESCR"), "EDUCACAO");
    EXPECT_FALSE(r.buscarCodigo(QStringLiteral("99")));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCodigoNaoCadastrado});
}

TEST_F(Padrao, AlterOnAnEmptyListDoesNothingAndCloseRestoresTheDefaultText)
{
    banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')"));
    {
        Registry r(registroFuncao());
        r.abrir();
        r.buscarDescricao(QStringLiteral("ZZZ"));
        EXPECT_FALSE(r.alterar());
        EXPECT_EQ(r.modo(), Registry::Modo::Lista);
        r.incluir();
        EXPECT_TRUE(r.sair());
        EXPECT_FALSE(r.editando());
        r.fechar();
        EXPECT_EQ(r.dados().commandText(), r.dados().defaultCommandText());
    }
}

// Every declaration: its grid, inputs and lookups name columns and datasets
// that exist, and its list and description search run.
TEST_F(Padrao, EveryDeclarationMatchesTheSchema)
{
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    for (const RegistryDef& d : todosRegistros()) {
        SCOPED_TRACE(d.classe.toStdString());
        Registry r(d);
        ASSERT_NO_THROW(r.abrir());
        for (const ColunaGrade& c : d.grade)
            EXPECT_GE(r.dados().fieldIndex(c.coluna), 0) << c.coluna.toStdString();
        for (const CampoRegistro& c : d.campos) {
            if (c.entrada == Entrada::Opcao || c.entrada == Entrada::Leitura)
                continue;
            EXPECT_GE(r.dados().fieldIndex(c.nome), 0) << c.nome.toStdString();
            if (c.entrada == Entrada::Lookup) {
                EXPECT_NO_THROW(r.lista(c.lookupDataset));
            }
            if (c.entrada == Entrada::Radio || c.entrada == Entrada::Lista) {
                EXPECT_EQ(c.textos.size(), c.valores.size());
            }
        }
        EXPECT_GE(r.dados().fieldIndex(d.codigo), 0);
        if (!d.sqlBusca.isEmpty()) {
            EXPECT_NO_THROW(r.buscarDescricao(QStringLiteral("A")));
        }
        EXPECT_FALSE(d.msgRecusa.isEmpty());
        r.fechar();
        // The shared dataset is left as it was: another form may read other columns from it.
        r.dados().reopen(QStringLiteral("select %1 from %2").arg(d.codigo, d.tabela));
        EXPECT_EQ(r.dados().fieldCount(), 1);
        r.dados().restoreDefaultCommandText();
    }
    EXPECT_TRUE(registroDaClasse(QStringLiteral("TFuncaoNovo")).has_value());
    EXPECT_FALSE(registroDaClasse(QStringLiteral("TNada")).has_value());
}

} // namespace

namespace {

// Another workstation saves the same code between this one's duplicate test
// and its save: the database refuses it, the operator hears it as a
// duplicate, and the typed row stays pending.
TEST_F(Padrao, CodeSavedMeanwhileByAnotherWorkstationIsADuplicate)
{
    RegistryDef def = registroFuncao();
    def.antesGravar = [](Registry&) {
        db::Database outra;
        outra.connect(caminhoBanco());
        outra.execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('11', 'DA OUTRA ESTACAO')"));
        outra.disconnect();
    };
    Registry r(def);
    r.abrir();
    r.incluir();
    r.definir("CODIGO", "11");
    r.definir("DESCR", "DESTA ESTACAO");
    ui_.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCodigoJaCadastrado});
    EXPECT_TRUE(r.editando());
    EXPECT_EQ(r.texto("DESCR"), "DESTA ESTACAO");
    EXPECT_EQ(banco().value("select DESCR from TBFUNCAO where CODIGO = '11'").asString(), "DA OUTRA ESTACAO");
}

} // namespace
