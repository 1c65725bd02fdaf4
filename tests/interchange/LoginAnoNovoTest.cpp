// The 2022 the opening of the next exercise makes is entered through the
// login like any year: the unit opens at this build's schema version. A 2022
// database at control version 0 (the number an older rollover wrote) is
// brought to it without replaying the steps its copied layout already holds,
// and its first monthly update finds no fault in what 2021 left.
#include "AnosExercicioAnteriorTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "shell/CadeiaVersao.h"
#include "shell/Login.h"
#include "shell/Sessao.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tavrin::test {

TEST(LoginAnoNovo, TheRolledOverYearOpensThroughTheLoginAndReachesTheCurrentSchema)
{
    TempProgramFolder pasta;
    QDir referencia(sourceDir() + QStringLiteral("/sql/referencia"));
    for (const QString& nome : referencia.entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(referencia.filePath(nome), pasta.path() + nome));
    {
        db::Database anterior;
        abrirAnosExercicioAnterior(anterior, BancoAno(), pasta.path() + QStringLiteral("Dados01/"));
        ASSERT_EQ(BancoAno().value(QStringLiteral("select CONTROLEVERSAO from TBNOTAS")).asInt(), kVersaoAtualSchema);
        BancoAno().execute(QStringLiteral("update TBNOTAS set CONTROLEVERSAO = 0"));
        BancoAno().disconnect();
    }
    const QString cpf = kCpfOperadorExercicios;
    criarAcessoExercicios(pasta.path(), QStringLiteral("Dados"), {1}, {1});
    BancoAcesso().disconnect();

    ScriptedInteraction s;
    s.type(QStringLiteral("2022"));
    ModuloAcesso acesso(BancoAcesso());
    ProcessoLogin login(acesso);
    ASSERT_TRUE(login.confirmar(cpf, QStringLiteral("s3nha"))) << s.messages().join(u'\n').toStdString();
    ASSERT_EQ(login.unidades().size(), 1);
    ASSERT_TRUE(login.escolherUnidade(1));
    ASSERT_TRUE(login.abrirUnidade()) << s.messages().join(u'\n').toStdString();
    EXPECT_EQ(ctx().AnoExercicio, QStringLiteral("2022"));
    ASSERT_TRUE(PrepararBancoAno(BancoAno(), QDate::currentDate())) << s.messages().join(u'\n').toStdString();
    EXPECT_EQ(BancoAno().value(QStringLiteral("select CONTROLEVERSAO from TBNOTAS")).asInt(), kVersaoAtualSchema);
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("012022"));

    // Its first "Atualizar", every body included, in January and again in
    // December (after a change of competência): the decrees and
    // reallocations of 2021 the opening kept name no appropriation of 2022
    // and are not read. The one line left asks for the year's forecast,
    // which the rolled-over year keeps only under the LOA of 2021.
    ASSERT_GT(
        BancoAno().value(QStringLiteral("select count(*) from TBDECRETO where extract(year from DATA) = 2021")).asInt(),
        0)
        << "the generated 2021 has no decree";
    for (const QString& competencia : {QStringLiteral("012022"), QStringLiteral("122022")}) {
        SCOPED_TRACE(competencia.toStdString());
        ctx().CompetenciaAtual = competencia;
        s.clear();
        QStringList log;
        ASSERT_TRUE(atualizacao::AtualizarTotaisMensais(atualizacao::ComIncorporacoes,
                                                        [&log](const QString& l) { log << l; }, {}));
        EXPECT_EQ(log.filter(QStringLiteral("ERRO")).join(u'\n').toStdString(),
                  atualizacao::kMsgPrevisaoOutroAno.arg(QStringLiteral("2021"), QStringLiteral("2022")).toStdString());
        EXPECT_TRUE(log.contains(QStringLiteral("Decreto - OK")));
        EXPECT_TRUE(log.contains(QStringLiteral("Remanejamento de Dotaçao - OK")));
        EXPECT_EQ(s.messages().join(u'\n').toStdString(), atualizacao::mensagemAtualizacaoComErros(1).toStdString());
    }
    BancoAno().disconnect();
}

} // namespace tavrin::test
