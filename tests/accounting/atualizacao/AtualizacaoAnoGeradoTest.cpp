// The monthly run over the small generated year: every movement reaches
// both of its accounts, so the totals balance; a run depends only on its
// competência, not on what ran before.
#include "GeradorAno.h"
#include "TempProgramFolder.h"
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

class AtualizacaoAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        CriarBancoAno(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-atualizacao.fdb"), 2021);
        gerador::gerarAno(BancoAno(), gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }

    // One run in the competência; its log.
    static QStringList rodar(const QString& competencia)
    {
        QStringList log;
        atualizacao::AtualizacaoMensal run(BancoAno(), {competencia, 0, 1, {}}, [&log](const QString& l) { log << l; });
        const auto r = run.executar();
        EXPECT_TRUE(r.concluida) << r.mensagem.toStdString();
        return log;
    }

    // Every total the run writes, as text, row by row.
    static QStringList totais()
    {
        QStringList linhas;
        for (const char* sql :
             {"select CODIGO, VANOD, VANOC, DEBITO, CREDITO, VALORANTD, VALORANTC, BIMESTREDEB, BIMESTRECRE, "
              "VCANCELAMENTODEB, VCANCELAMENTOCRED from TBPCONTAS order by CODIGO",
              "select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA, VL_SUP, VL_ANU, VL_ESP, VL_EXT, "
              "VL_REMANDEB, VL_REMANCRED from TBLOADESPESAS order by 1, 2, 3, 4, 5, 6, 7, 8",
              "select CODIGO, VALORLEI, VALORMES, VALORATMES, VALORBIM from TBRECFOR order by CODIGO"}) {
            db::Query q(BancoAno());
            q.setSql(QString::fromLatin1(sql));
            q.open();
            for (; !q.eof(); q.next()) {
                QStringList campos;
                for (std::size_t i = 0; i < q.columns().size(); ++i)
                    campos << q.field(int(i)).asString();
                linhas << campos.join(u';');
            }
        }
        return linhas;
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> AtualizacaoAnoGerado::pasta_;

} // namespace

TEST_F(AtualizacaoAnoGerado, NoStepFailsAndTheTotalsBalance)
{
    for (const QString& competencia : {QStringLiteral("032021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const QStringList log = rodar(competencia);
        EXPECT_EQ(log.filter(QStringLiteral("ERRO")), QStringList());
        EXPECT_GT(BancoAno().value(QStringLiteral("select count(*) from TBRECFOR")).asInt(), 0);
        for (const char* par : {"sum(DEBITO), sum(CREDITO)", "sum(VALORANTD), sum(VALORANTC)",
                                "sum(BIMESTREDEB), sum(BIMESTRECRE)", "sum(VANOD), sum(VANOC)"}) {
            db::Query q(BancoAno());
            q.setSql(QStringLiteral("select %1 from TBPCONTAS").arg(QLatin1String(par)));
            q.open();
            EXPECT_EQ(q.field(0).asCurrency(), q.field(1).asCurrency()) << par;
        }
    }
    EXPECT_GT(BancoAno().value(QStringLiteral("select sum(DEBITO) from TBPCONTAS")).asCurrency(), Currency());
}

TEST_F(AtualizacaoAnoGerado, ARunDependsOnlyOnItsCompetencia)
{
    rodar(QStringLiteral("032021"));
    const QStringList uma = totais();
    rodar(QStringLiteral("032021"));
    EXPECT_EQ(totais(), uma);
    rodar(QStringLiteral("052021"));
    EXPECT_NE(totais(), uma);
    rodar(QStringLiteral("032021"));
    EXPECT_EQ(totais(), uma);
}

} // namespace tavrin::test
