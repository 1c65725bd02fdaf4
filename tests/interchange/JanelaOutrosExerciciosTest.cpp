// "Habilitar Exercício Seguinte" through its window: the mode read at show,
// the refusals outside 2021 or away from the server, and the new year built
// after the operator's confirmation; the window closes itself in every case.
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "interchange/forms/TFrmOutrosExercicios.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/UnidadesAno.h"
#include "shell/forms/TFrmEspera.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

// A wait form on the screen.
bool esperaVisivel()
{
    // A TFrmEspera that exists but is hidden does not count. The callers read the answer at one
    // instant: when a message arrives or at a timer tick.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TFrmEspera*>(w) && w->isVisible())
            return true;
    return false;
}

// The answers, noting the messages shown over a wait form.
class RespostasSobEspera : public ScriptedInteraction {
public:
    void message(const QString& caption, const QString& text, MsgIcon icon) override
    {
        // The wait form is looked for before the base class takes the message, so the note tells
        // what was on the screen when the window gave it. Passing the message on keeps messages()
        // and shown() complete.
        if (esperaVisivel())
            sobEspera << text;
        ScriptedInteraction::message(caption, text, icon);
    }
    QStringList sobEspera;
};

// Each test gets its own program folder, with a generated 2021 and an access database that lists
// unit 1 in that year. The tests steer the window through ctx(), which outlives them, so SetUp
// writes its fields again each time.
class JanelaOutrosExercicios : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        const QString pastaAno = pasta_->path() + QStringLiteral("Dados01/2021/");
        QDir().mkpath(pastaAno);
        abrirAnoGerado(BancoAno(), pastaAno + QStringLiteral("DBKVEL.FDB"), gerador::ParametrosGeracao::pequeno(1));
        ContextoTrabalho& c = ctx();
        c.AnoExercicio = QStringLiteral("2021");
        c.CompetenciaAtual = QStringLiteral("122021");
        c.PastaExercicio = pastaAno;
        c.IdUnidadeTrabalho = QStringLiteral("01");
        c.ServidorBanco.clear();
        c.ModoOperacao = 3;
        // The unit takes part in 2021 only, as an installation of 2021 leaves it.
        ModuloAcesso::criarBanco(BancoAcesso(), pasta_->path() + QStringLiteral("DBACESSO.FDB"));
        // The unit gets ID 1, the value that the ACESSOANO row below and anosDaUnidade use as
        // ID_ENTIDADE. CAMINHO is the folder above the years, without 2021.
        BancoAcesso().execute(QStringLiteral("insert into ACESSO (ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO) "
                                             "values (1, '01', 'PREFEITURA', :caminho, 'SOUSA', 'PARAÍBA')"),
                              {{"caminho", pasta_->path() + QStringLiteral("Dados01/")}});
        BancoAcesso().execute(QStringLiteral("insert into ACESSOANO (ANO, ID_ENTIDADE) values ('2021', 1)"));
    }
    int anosDaUnidade(const char* ano)
    {
        // A count rather than a yes or no, so that a unit entered twice in the same year shows as
        // 2 and fails the checks for 1.
        return int(BancoAcesso()
                       .value(QStringLiteral("select count(*) from ACESSOANO where ID_ENTIDADE = 1 and ANO = :ano"),
                              {{"ano", QString::fromLatin1(ano)}})
                       .asInteger());
    }
    void TearDown() override
    {
        // Both databases lie inside the temporary folder, so they are disconnected before
        // pasta_.reset() lets it go. The server name is cleared because one test sets it and ctx()
        // outlives the fixture.
        BancoAcesso().disconnect();
        BancoAno().disconnect();
        ctx().ServidorBanco.clear();
        pasta_.reset();
    }
    QString arquivo2022() const { return pasta_->path() + QStringLiteral("Dados01/2022/DBKVEL.FDB"); }
    // Shows the window as the ribbon does; false when it had to be closed by
    // force. `esperaVista` tells whether a wait form showed meanwhile.
    static bool exibir(const QString& imagem = {}, bool* esperaVista = nullptr)
    {
        TFrmOutrosExercicios janela;
        QTimer olhar;
        if (esperaVista) {
            *esperaVista = false;
            // A timer of 0 ms fires whenever the event loop has nothing else to do, so a wait form
            // is noticed if events run while it is up. The |= keeps a sighting after the form has
            // gone.
            QObject::connect(&olhar, &QTimer::timeout, &janela, [esperaVista] { *esperaVista |= esperaVisivel(); });
            olhar.start(0);
        }
        bool fechouSozinha = true;
        // A window still open after 30 seconds is rejected and the result turns false, so a window
        // that waits forever fails the test instead of blocking the run. With janela as context,
        // the shot is dropped if the window is destroyed first.
        QTimer::singleShot(30000, &janela, [&] {
            fechouSozinha = false;
            janela.reject();
        });
        if (!imagem.isEmpty())
            QTimer::singleShot(0, &janela, [&janela, imagem] { janela.grab().save(imagem); });
        // The timers are set before this call because it returns only once the window has closed;
        // the image, queued at 0 ms, is taken when the event loop starts.
        janela.exibir();
        return fechouSozinha;
    }

    std::unique_ptr<TempProgramFolder> pasta_;
};

TEST_F(JanelaOutrosExercicios, ModeThreeConfirmedOnTheServerOpensTheNextYearAndCloses)
{
    RespostasSobEspera s;
    s.yes();
    // The wait form shows while the new year is built and is gone before
    // the closing message.
    bool esperaVista = false;
    ASSERT_TRUE(exibir(QStringLiteral("/tmp/TFrmOutrosExercicios.png"), &esperaVista));
    EXPECT_TRUE(esperaVista);
    EXPECT_TRUE(s.sobEspera.isEmpty()) << s.sobEspera.join(u'\n').toStdString();
    // Two notices come before the question and the closing message after the year is built. The
    // text is compared letter for letter, so new wording in the window has to be repeated here.
    EXPECT_EQ(s.messages(), (QStringList{QStringLiteral("Certifique-se de que não há arquivos e/ou informações para o "
                                                        "EXECÍCIO de 2022."),
                                         QStringLiteral("Se existir arquivos no EXECÍCIO de 2022 será apagado."),
                                         QStringLiteral("EXECÍCIO de 2022 habilitado.\nSaia do Sistema e entre como o "
                                                        "novo ano.")}));
    EXPECT_EQ(s.questions(), QStringList{QStringLiteral("Deseja habilitar o EXECÍCIO de 2022?")});
    // The first notice carries the question icon, the second the warning's.
    ASSERT_GE(s.shown().size(), 2u);
    EXPECT_EQ(s.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(s.shown()[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(QFileInfo::exists(arquivo2022()));
    // The unit takes part in the new year, so the login lists it there; a
    // unit already in it is not added twice.
    EXPECT_EQ(anosDaUnidade("2022"), 1);
    EXPECT_FALSE(IncluirUnidadeNoAno(BancoAcesso(), QStringLiteral("2022"), 1));
    EXPECT_EQ(anosDaUnidade("2022"), 1);
    EXPECT_EQ(anosDaUnidade("2021"), 1);
}

TEST_F(JanelaOutrosExercicios, RefusalsAndDeclineCopyNothing)
{
    struct Caso {
        const char* ano;
        const char* servidor;
        bool confirma;
        QStringList mensagens;
    };
    // The refusals name the exercise after ano: 2020 speaks of 2021 and 2019 of 2020, each with
    // its own ending. The last case is 2021 on the server, where both notices come and the answer
    // No stops the rest.
    const Caso casos[] = {
        {"2020",
         "",
         false,
         {QStringLiteral("A opção para habilitar o exercício de 2021 não estar disponível.\rO exercício de 2021 de "
                         "uma unidade de 2020 vem de uma nova instalação do programa, feita em outra pasta com a "
                         "\"Pasta de dados da unidade\" que guarda a pasta desta unidade; depois, nesta instalação, "
                         "um administrador marca a unidade no exercício de 2021 em \"Entidades/Exercício\" da tela "
                         "de acesso. Em 2021, Manutenção → \"Importar Informações do Exercício Anterior\" traz de "
                         "2020 os saldos, os Restos a Pagar e as Dívidas Consolidadas.")}},
        {"2019",
         "",
         false,
         {QStringLiteral("A opção para habilitar o exercício de 2020 não estar disponível.\rO exercício de 2020 de "
                         "uma unidade de 2019 vem de uma nova instalação do programa, feita em outra pasta com a "
                         "\"Pasta de dados da unidade\" que guarda a pasta desta unidade; depois, nesta instalação, "
                         "um administrador marca a unidade no exercício de 2020 em \"Entidades/Exercício\" da tela "
                         "de acesso. Em 2020, os saldos de abertura e os Restos a Pagar de 2019 são digitados em "
                         "Execução Orçamentária.")}},
        {"2021", "srvprefeitura", false, {QStringLiteral("Esta opção só pode ser execultada no SERVIDOR.")}},
        {"2021",
         "",
         false,
         {QStringLiteral("Certifique-se de que não há arquivos e/ou informações para o EXECÍCIO de 2022."),
          QStringLiteral("Se existir arquivos no EXECÍCIO de 2022 será apagado.")}},
    };
    // The cases share one folder and one pair of databases, so anything a case left behind for
    // 2022 would also fail the ones after it.
    for (const Caso& c : casos) {
        ctx().AnoExercicio = QString::fromLatin1(c.ano);
        ctx().ServidorBanco = QString::fromLatin1(c.servidor);
        ScriptedInteraction s;
        s.no();
        // Starts true so that the check below holds only if exibir reset it and saw no wait form.
        bool esperaVista = true;
        ASSERT_TRUE(exibir({}, &esperaVista)) << c.ano << c.servidor;
        EXPECT_FALSE(esperaVista) << c.ano << c.servidor;
        EXPECT_EQ(s.messages(), c.mensagens) << c.ano << c.servidor;
        // An empty 2022 folder is tolerated; one that holds an entry fails.
        EXPECT_FALSE(QFileInfo::exists(pasta_->path() + QStringLiteral("Dados01/2022")) &&
                     !QDir(pasta_->path() + QStringLiteral("Dados01/2022")).isEmpty())
            << c.ano << c.servidor;
        EXPECT_EQ(anosDaUnidade("2022"), 0) << c.ano << c.servidor;
    }
}

} // namespace

} // namespace tavrin::test
