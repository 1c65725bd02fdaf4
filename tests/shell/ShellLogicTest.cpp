#include "shell/Competencia.h"
#include "shell/Estados.h"
#include "shell/GruposTrabalho.h"
#include "shell/Senha.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Estados, TituloEstado)
{
    struct { const char* estado; const char* titulo; } cases[] = {
        {"PARAÍBA", "ESTADO DA PARAÍBA"}, {"BAHIA", "ESTADO DA BAHIA"}, {"SÃO PAULO", "ESTADO DE SÃO PAULO"},
        {"RODÔNIA", "ESTADO DE RODÔNIA"}, {"", "ESTADO DE "}, {"MARANHÃ", "ESTADO DO MARANHÃ"},
        {"RIO GRANDE DO NORTE", "ESTADO DO RIO GRANDE DO NORTE"}, {"DISTRITO FEDERAL", "DISTRITO FEDERAL"},
        {"MARANHÃO", "anterior"}, {"paraíba", "anterior"},
    };
    for (auto c : cases)
        EXPECT_EQ(TituloEstadoPara(QString::fromUtf8(c.estado), "anterior"), QString::fromUtf8(c.titulo)) << c.estado;
    for (const QString& e : EstadosBrasileiros())
        EXPECT_NE(TituloEstadoPara(e, "x"), "x") << e.toStdString();
}

TEST(Competencia, PeriodosFiscais)
{
    const PeriodosFiscais fev = CalcularPeriodosFiscais(2, 2021);
    EXPECT_EQ(fev.ANO_ATUA, "2021");
    EXPECT_EQ(fev.ANO_ANTERIOR, "2020");
    EXPECT_EQ(fev.MES_INICIO, "012021");
    EXPECT_EQ(fev.BM_INICIO, "012021");
    EXPECT_EQ(fev.BM_FIM, "022021");
    EXPECT_EQ(fev.SM_INICIO, "012020");
    EXPECT_EQ(fev.SM_FIM, "062020");
    EXPECT_EQ(fev.AN_INICIO, "032020");
    EXPECT_EQ(fev.AN_FIM, "022021");
    const PeriodosFiscais dez = CalcularPeriodosFiscais(12, 2021);
    EXPECT_EQ(dez.SM_INICIO, "072020");
    EXPECT_EQ(dez.AN_INICIO, "012021");
    EXPECT_EQ(dez.AN_FIM, "122021");
}

TEST(Competencia, TypedCompetenciaIsChecked)
{
    EXPECT_FALSE(ValidarCompetencia("02", "2021", "2021").has_value());
    EXPECT_EQ(*ValidarCompetencia("2", "2021", "2021"), kMsgCompetenciaFormato);
    EXPECT_EQ(*ValidarCompetencia("02", "21", "2021"), kMsgCompetenciaFormato);
    EXPECT_TRUE(ValidarCompetencia("13", "2021", "2021").has_value());
    EXPECT_TRUE(ValidarCompetencia("00", "2021", "2021").has_value());
    EXPECT_TRUE(ValidarCompetencia("05", "2020", "2021").has_value());
    EXPECT_TRUE(CompetenciaDoAno("052021", "2021"));
    EXPECT_FALSE(CompetenciaDoAno("132021", "2021"));
    EXPECT_FALSE(CompetenciaDoAno("052020", "2021"));
    EXPECT_FALSE(CompetenciaDoAno("52021", "2021"));
    EXPECT_EQ(CompletarMes("1"), "01");
}

TEST(GruposTrabalho, ListAndLines)
{
    EXPECT_EQ(*LerGruposTrabalho("2,3"), (QList<int>{2, 3}));
    EXPECT_EQ(*LerGruposTrabalho(" 2 , 3 "), (QList<int>{2, 3}));
    EXPECT_TRUE(LerGruposTrabalho("")->isEmpty());
    for (const char* bad : {"2,", "2;3", "1) or (1=1", "a", "2,,3"})
        EXPECT_FALSE(LerGruposTrabalho(bad).has_value()) << bad;

    const QList<OrgaoGrupo> orgaos = {
        {"01", "CAMARA", 0, "N", "N", "", "1"}, {"02", "GABINETE", 0, "N", "N", "", "1"},
        {"10", "FUNDO SAUDE", 2, "N", "N", "", "2"}, {"11", "FMS AUX", 2, "N", "N", "", "2"},
        {"20", "IPM", 3, "N", "N", "", "3"}, {"21", "OUTRO ZERO", 0, "N", "N", "", "1"}};
    EXPECT_EQ(LinhasGruposTrabalho(orgaos, "SOUSA"),
              (QStringList{"0 - SOUSA", "2 - FUNDO SAUDE", "3 - IPM"}));
    EXPECT_EQ(GrupoDaLinha("3 - IPM"), 3);
    EXPECT_EQ(GrupoDaLinha("12 - X"), 12);
}

TEST(Senha, HashIsSaltedAndVerifies)
{
    const QString h1 = GerarHashSenha("segredo1");
    const QString h2 = GerarHashSenha("segredo1");
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains("segredo1"));
    EXPECT_TRUE(ConferirHashSenha(h1, "segredo1"));
    EXPECT_FALSE(ConferirHashSenha(h1, "segredo2"));
    EXPECT_FALSE(ConferirHashSenha("", "segredo1"));
}

#include "shell/InstanciaUnica.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

TEST(InstanciaUnica, SecondStartIsRefusedAndWakesTheFirst)
{
    int argc = 1;
    char arg0[] = "t";
    char* argv[] = {arg0};
    QCoreApplication app(argc, argv);
    const QString chave = "tavrin-teste-" + QUuid::createUuid().toString(QUuid::Id128);
    InstanciaUnica primeira(chave);
    ASSERT_TRUE(primeira.tornarPrincipal());
    bool ativada = false;
    QObject::connect(&primeira, &InstanciaUnica::ativacaoSolicitada, [&] { ativada = true; });
    {
        InstanciaUnica segunda(chave);
        EXPECT_FALSE(segunda.tornarPrincipal());
    }
    QElapsedTimer t;
    t.start();
    while (!ativada && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ativada);
}

#include "core/Contexto.h"
#include "db/Database.h"
#include "shell/Bancos.h"
#include "shell/BancoAno.h"
#include "shell/Login.h"
#include "shell/Sessao.h"

#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QFile>

TEST(Login, VersionCheckOnlyStopsForAPublishedDifferentVersion)
{
    test::TempProgramFolder pasta;
    ctx().VersaoSistema = "7.02.043";
    test::ScriptedInteraction s;
    QString aberta;
    auto abrir = [&](const QString& p) { aberta = p; };
    EXPECT_TRUE(VerificarVersao(abrir));  // no address configured: no check
    const QString publicado = pasta.write("publicado.txt", "7.02.044\n");
    pasta.write("Config\\tavrin.ini", ("[Versao]\nArquivo=file://" + publicado + "\nPaginaAtualizacao=https://exemplo.invalid/atualizar\n"
                                       "[Fabricante]\nSite=https://exemplo.invalid\n").toUtf8());
    EXPECT_FALSE(VerificarVersao(abrir));
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_EQ(s.messages().front(), "Atualize a versão do TAVRIN2021 para que o Sistema possa funcionar corretamente. "
                                    "Acesse https://exemplo.invalid\rSua Versão: 7.02.043\rVersão Disponível: 7.02.044");
    EXPECT_EQ(aberta, "https://exemplo.invalid/atualizar");
    EXPECT_FALSE(QFile::exists(pasta.file("Config\\tavrin2021.txt")));
    s.clear();
    for (const char* linha : {"7.02.043\n", "7.02.44\n", "07.02.0443\n"}) {
        pasta.write("publicado.txt", linha);
        EXPECT_TRUE(VerificarVersao(abrir)) << linha;
    }
    pasta.write("Config\\tavrin.ini", "[Versao]\nArquivo=http://127.0.0.1:9/versao.txt\n");
    EXPECT_TRUE(VerificarVersao(abrir));
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(CpfDaLinhaDeComando({"tavrin", "52998224725"}), "52998224725");
    EXPECT_EQ(CpfDaLinhaDeComando({"tavrin", "5299822472"}), "");
}

TEST(Login, YearDatabaseFallsBackToTheSecondaryServer)
{
    test::TempProgramFolder pasta;
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    {
        db::Database b;
        QDir().mkpath(pasta.path() + "Dados/2021");
        CriarBancoAno(b, pasta.path() + "Dados/2021/DBKVEL.FDB", 2021);
    }
    UnidadeTrabalho u{1, "01", "PREFEITURA", pasta.path() + "Dados/", "SOUSA", "BAHIA"};
    // Nothing listens on the first server; the secondary file names none
    // (the local database).
    ctx().ServidorBanco = "127.0.0.1/9";
    EXPECT_THROW(AbrirBancoUnidade(u, "2021", false), std::exception);
    EXPECT_FALSE(ctx().LoginConfirmado);
    pasta.write("Config\\ipServidor_Secundario.ini", "\n");
    AbrirBancoUnidade(u, "2021", true);
    EXPECT_TRUE(BancoAno().connected());
    EXPECT_EQ(ctx().ServidorBanco, "");
    EXPECT_EQ(ctx().CaminhoBancoExercicio, pasta.path() + "Dados/2021/DBKVEL.FDB");
    EXPECT_EQ(ctx().TituloEstado, "ESTADO DA BAHIA");
    EXPECT_THROW(AbrirBancoUnidade(u, "20/1", true), std::invalid_argument);
    BancoAno().disconnect();
}
