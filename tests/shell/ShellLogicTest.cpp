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
