// The administration windows offscreen, driven through their controls: the
// backup window's restore option by level, the operators window including
// an operator with every unit, the work-unit window's proposal, and the
// audit view narrowing its tabs as a CPF is typed.
#include "kit/forms/Aplicacao.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/ListaDupla.h"
#include "shell/forms/TFrmAuditoria.h"
#include "shell/forms/TFrmBakcup.h"
#include "shell/forms/TFrmCadSenha.h"
#include "shell/forms/TFrmCadUnidadeTrabalho.h"
#include "shell/forms/TFrmEntidadesParticipantesDoExercicio.h"

#include "AdmTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives the administration windows through their own buttons and fields, then checks the dialogs
// they raised and the rows, files and lists they left. One application object serves the whole
// suite, and each test starts in a session of unit 01, exercise 2021, month 03. A test makes the
// databases it needs first, sets the access level where it matters, builds the window, and queues
// its answers before the click that asks for them.
class AdmJanelas : public AdmTeste {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // rather than locals of this function.
        static int argc = 1;
        static char nome[] = "shell_adm_janelas";
        static char* argv[] = {nome, nullptr};
        // Qt allows one application object per process, so an existing one is reused.
        if (!QApplication::instance())
            new Aplicacao(argc, argv);
    }
    void SetUp() override
    {
        // The base fixture runs first, so the session values below are the ones that stand when a
        // window is built.
        AdmTeste::SetUp();
        ctx().IdUnidadeTrabalho = "01";
        ctx().CompetenciaAtual = "032021";
        ctx().AnoExercicio = "2021";
        // The folder ends in a slash because the file name is simply appended to it on the next
        // line.
        ctx().PastaExercicio = pasta.path() + "VUSK01/2021/";
        ctx().CaminhoBancoExercicio = ctx().PastaExercicio + "DBKVEL.FDB";
    }
    // Types over the current text: selecting it all first makes the keys replace it. Real key
    // events also raise the edit signals that setText would not.
    static void digitar(QLineEdit* e, const QString& t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }
};

} // namespace

TEST_F(AdmJanelas, BackupWindowOffersTheRestoreToLevelOneOnly)
{
    criarBancoAnoPequeno(BancoAno(), ctx().CaminhoBancoExercicio, 2);
    ScriptedInteraction s;
    // The level is set before the window is built, and the second half builds a new window for
    // level 1.
    ctx().NivelAcesso = 2;
    {
        TFrmBakcup janela(BancoAno());
        EXPECT_TRUE(janela.botaoCriar()->isEnabled());
        EXPECT_FALSE(janela.botaoRestaurar()->isEnabled());
        janela.opcoes()->botao(1)->click();
        EXPECT_EQ(s.messages(), QStringList{kMsgSemPermissao});
        // The refused click does not leave the option on restore; it falls back to index 0,
        // creating a backup.
        EXPECT_EQ(janela.opcoes()->indice(), 0);
        EXPECT_TRUE(janela.botaoCriar()->isEnabled());
        EXPECT_FALSE(janela.lista()->isEnabled());
        // Drops the refusal message, so the next check sees only what the backup itself says.
        s.clear();
        janela.botaoCriar()->click();
        EXPECT_EQ(s.messages(), QStringList{kMsgBackupRealizado});
        EXPECT_EQ(janela.lista()->count(), 1);
    }
    ctx().NivelAcesso = 1;
    TFrmBakcup janela(BancoAno());
    janela.opcoes()->botao(1)->click();
    EXPECT_FALSE(janela.botaoCriar()->isEnabled());
    EXPECT_TRUE(janela.botaoRestaurar()->isEnabled());
    EXPECT_TRUE(janela.lista()->isEnabled());
}

TEST_F(AdmJanelas, OperatorsWindowIncludesAnOperatorWithEveryUnit)
{
    // Three units, the number expected below both in the chosen list and in the operator's access
    // rows.
    acesso(3);
    ScriptedInteraction s;
    TFrmCadSenha janela(BancoAcesso());
    ASSERT_TRUE(janela.iniciar());
    EXPECT_EQ(janela.paginas()->tabText(0), "Senhas");
    janela.botaoIncluir()->click();
    // The first tab is reused for editing, so its title tells which mode the window is in.
    EXPECT_EQ(janela.paginas()->tabText(0), "Manutenção das Senhas");
    EXPECT_EQ(janela.nivel()->indice(), 0);
    digitar(janela.edUsuario(), "BETO");
    digitar(janela.edSenha(), "segredo");
    digitar(janela.edNome(), "BETO SOUZA");
    janela.edCpf()->definirValor(kCpfBeto);
    // The CPF was set by code and no focus left the field, so the check made on leaving it is
    // called by hand.
    ASSERT_TRUE(janela.cadastro().sairCpf(janela.edCpf()->valor()));
    janela.entes()->botaoIncluirTodos()->click();
    EXPECT_EQ(janela.entes()->escolhidos()->count(), 3);
    s.yes();
    janela.botaoGravar()->click();
    EXPECT_EQ(s.questions(), QStringList{kMsgConfirmaGravacaoUsuario});
    EXPECT_EQ(janela.paginas()->tabText(0), "Senhas");
    // Including every unit stores one row per unit, not a single row meaning all of them.
    EXPECT_EQ(
        BancoAcesso().value("select count(*) from ACESSO_OPERADOR where CPF_OPERADOR = :c", {{"c", kCpfBeto}}).asInt(),
        3);
}

TEST_F(AdmJanelas, WorkUnitAndParticipantsWindows)
{
    // With four units present the window proposes 5, which becomes the folder VUSK05 further down.
    acesso(4);
    db::Database modelo;
    criarModeloPequeno(modelo, pasta.path() + "Config/DBKVEL.FDB");
    // The test lets go of the model file before the window makes a unit's year from it.
    modelo.disconnect();
    ScriptedInteraction s;
    {
        TFrmCadUnidadeTrabalho janela(BancoAcesso());
        ASSERT_TRUE(janela.iniciar());
        janela.botaoIncluir()->click();
        EXPECT_EQ(janela.edId()->text(), "5");
        EXPECT_EQ(janela.edPrefeitura()->text(), "PREFEITURA MUNICIPAL DE ");
        digitar(janela.edMunicipio(), "Pombal");
        janela.cbEstado()->setCurrentText("PARAÍBA");
        s.yes();
        janela.botaoGrava()->click();
        EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join("|").toStdString();
        EXPECT_TRUE(QFile::exists(pasta.path() + "VUSK05/2021/DBKVEL.FDB"));
    }
    TFrmEntidadesParticipantesDoExercicio janela(BancoAcesso());
    ASSERT_TRUE(janela.iniciar());
    EXPECT_EQ(janela.anos()->currentText(), "2021");
    // The unit just made takes part in its year already.
    EXPECT_EQ(janela.entidades()->disponiveis()->count(), 4);
    // ASSERT, because item(0) is null on an empty list and the next line reads through it.
    ASSERT_EQ(janela.entidades()->escolhidos()->count(), 1);
    // The name is the proposed text as it stood, without its trailing space; the municipality
    // typed in its own field does not enter it.
    EXPECT_EQ(janela.entidades()->escolhidos()->item(0)->text(), "05-PREFEITURA MUNICIPAL DE");
    janela.entidades()->botaoIncluirTodos()->click();
    s.yes();
    janela.botaoConfirmar()->click();
    // The four units included here plus the new one that was already in the year.
    EXPECT_EQ(BancoAcesso().value("select count(*) from ACESSOANO where ANO = '2021'").asInt(), 5);
}

TEST_F(AdmJanelas, AuditViewNarrowsAsTheCpfIsTyped)
{
    // The tables are made by hand and mostly left empty; they are there for the audit window to
    // open on.
    db::Database& b = BancoAno();
    b.create(pasta.path() + "ano.fdb");
    b.executeRaw("create table TBFORNEC (NOME varchar(80), CPFCNPJ varchar(14))");
    b.executeRaw("create table TBEMPENHO (NEMP integer, DATA date, FORNECEDOR varchar(14), VALOR numeric(15,2), "
                 "DATACAD date, OPERADOR varchar(11))");
    for (const char* t : {"TBESTORNOEMP", "TBLIQUIDACAO", "TBESTORNOLIQ"})
        b.executeRaw(QString("create table %1 (CODIGO integer, EMPENHO integer, PARCELA integer, DATA date, "
                             "VALOR numeric(15,2), DATACAD date, OPERADOR varchar(11))")
                         .arg(t));
    b.executeRaw(
        "create table TBCAIXA (CODIGO integer, CHAVE integer, TPLANCAMENTO integer, CODRECEITA varchar(10), "
        "DATAMOV date, VALOR numeric(15,2), RD integer, OE integer, VL_EMP numeric(15,2), RETENCAO varchar(1), "
        "PARCELA integer, NEMP integer, DATACAD date, NEMP_RP integer, ANO_RP varchar(4), OPERADOR varchar(11), "
        "TIPO_LAN_REC integer)");
    // Both operators get a commitment in March, the session's month.
    for (const QString& cpf : {kCpfAna, kCpfBeto})
        b.execute("insert into TBEMPENHO values (1, '2021-03-05', null, 10, '2021-03-05', :c)", {{"c", cpf}});
    b.execute("insert into TBEMPENHO values (2, '2021-04-05', null, 10, '2021-04-05', :c)", {{"c", kCpfAna}});
    TFrmAuditoria janela(b);
    EXPECT_EQ(janela.abas()->currentIndex(), 0);
    EXPECT_EQ(janela.abas()->tabText(8), "Receita Orçamentária");
    // Three rows exist, but the April one is not counted.
    EXPECT_EQ(janela.DMAuditoria().cdsTBEmpenho.recordCount(), 2);
    digitar(janela.edCpf(), "111");
    // Three digits are enough to narrow the list, with no need for the whole CPF or a
    // confirmation.
    EXPECT_EQ(janela.DMAuditoria().cdsTBEmpenho.recordCount(), 1);
}

// Restoring through the window an archive whose name gives another exercise
// or another unit than the session's (unit 01, exercise 2021) asks first,
// No the default, and No leaves the year and the folder as they were; the
// session's own archive asks only the restore's own question.
TEST_F(AdmJanelas, BackupWindowAsksBeforeRestoringAnotherExerciseOrUnitsArchive)
{
    // Starts DADOS with two rows, the state the archive made below will hold.
    criarBancoAnoPequeno(BancoAno(), ctx().CaminhoBancoExercicio, 2);
    ctx().NivelAcesso = 1;
    ScriptedInteraction s;
    // This local pasta hides the fixture's member of the same name and holds the folder the
    // backups are written to.
    QString proprio, pasta;
    {
        TFrmBakcup janela(BancoAno());
        janela.botaoCriar()->click();
        ASSERT_EQ(janela.lista()->count(), 1);
        proprio = janela.lista()->item(0)->text();
        pasta = janela.processo().pasta();
    }
    ASSERT_TRUE(proprio.startsWith("VUSK01-2021-")) << proprio.toStdString();
    // Archives other units and exercises left in the folder.
    const struct {
        QString arquivo, unidade, ano;
    } outros[] = {
        {"VUSK01-2020-Gerado_no_Dia_30.12.2020_as_17.00.00.zip", "01", "2020"},
        {"VUSK02-2021-Gerado_no_Dia_10.03.2021_as_08.30.00.zip", "02", "2021"},
        {"VUSK03-2022-Gerado_no_Dia_05.01.2022_as_12.00.00.zip", "03", "2022"},
    };
    // Each is a copy of the session's own archive, so only the file name can make the window ask
    // about another unit or exercise.
    for (const auto& o : outros)
        ASSERT_TRUE(QFile::copy(pasta + proprio, pasta + o.arquivo));
    // A row added after the backup works as a marker: three rows mean nothing was restored, two
    // mean the archive came back.
    BancoAno().execute("insert into DADOS (ID, TXT) values (3, 'depois do backup')");
    // Built after the copies are in place, so its list holds the session's archive and the three
    // others.
    TFrmBakcup janela(BancoAno());
    janela.opcoes()->botao(1)->click();
    ASSERT_EQ(janela.lista()->count(), 4);
    const QStringList antes = janela.processo().arquivos();
    // An ASSERT in here leaves only the lambda, not the test that calls it.
    const auto escolher = [&janela](const QString& nome) {
        const QList<QListWidgetItem*> itens = janela.lista()->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << nome.toStdString();
        janela.lista()->setCurrentItem(itens.front());
        itens.front()->setSelected(true);
    };
    for (const auto& o : outros) {
        SCOPED_TRACE(o.arquivo.toStdString());
        escolher(o.arquivo);
        s.clear();
        // Answers go in the order of the questions: yes to the restore itself, no to the archive
        // being another's.
        s.yes().no();
        janela.botaoRestaurar()->click();
        EXPECT_EQ(s.questions(),
                  (QStringList{kMsgConfirmaRestauracao,
                               kMsgBackupOutroExercicio.arg(o.arquivo, o.unidade, o.ano, "01", "2021")}));
        // The last dialog is the warning, and it must have No as its default button.
        EXPECT_TRUE(s.shown().back().defaultNo);
        // The same list of archives as before shows that declining neither added nor removed one.
        EXPECT_EQ(janela.processo().arquivos(), antes);
        EXPECT_TRUE(BancoAno().connected());
        EXPECT_EQ(BancoAno().value("select count(*) from DADOS").asInt(), 3);
    }
    // The session's own archive: restored after the restore's own question.
    escolher(proprio);
    s.clear();
    // A single answer is queued because the session's own archive raises no second question.
    s.yes();
    janela.botaoRestaurar()->click();
    EXPECT_EQ(s.questions(), QStringList{kMsgConfirmaRestauracao});
    // The marker row is gone, so the data really came from the archive.
    EXPECT_EQ(BancoAno().value("select count(*) from DADOS").asInt(), 2);
}
