// The MSC over a whole generated year's journal (with the fiscal revenue
// codes, under the program's revenue edition), as the engine writes it:
// validated, then March's, December's and the closing files read back against
// the official layout, March's endings against the journal balances, and no
// journal line on an account that takes no entries.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"
#include "VerificadorMSC.h"

#include "GeradorAno.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/RegistroMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace tavrin::test {

namespace {

class MscAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.receitasFiscais = true;
        abrirAnoGerado(*banco_, pasta_->path() + QStringLiteral("ano-gerado.fdb"), p);
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        // A restos a pagar liquidated once becomes a contract debt's
        // principal (element 71) with no debt registered: the liquidation
        // whose debit once went to the class account 300000000.
        db::Query q(*banco_);
        q.setSql(QStringLiteral("select first 1 EMPENHO, ANO from TBLIQUIDACAO_RP group by EMPENHO, ANO "
                                "having count(*) = 1 order by EMPENHO, ANO"));
        q.open();
        ASSERT_FALSE(q.eof());
        restoDivida_ = {q.field(0).asInt(), q.field(1).asString()};
        banco_->execute(QStringLiteral("update TBRESTOSAPG set NDESP = '4690710000', DIVIDACONSOLIDADA = null "
                                       "where NEMP = :nemp and ANO = :ano"),
                        {{"nemp", restoDivida_.first}, {"ano", restoDivida_.second}});
        // The powers of the generated units: chamber, pension fund, the rest
        // the city hall's.
        banco_->execute(QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2507507', MSC_PO = case UND_GESTORA "
                                       "when '101001' then '20231' when '401001' then '10132' else '10131' end"));
        const ResultadoGeracao r =
            gerarLancamentosContabeis(*banco_, ModoGeracao::AteCompetencia, Competencia(12, 2021));
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        validarInformacoesComplementaresMSC(*banco_, 2021);
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    static db::Database& banco() { return *banco_; }

    // Every power the journal names.
    static QStringList poderes()
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select distinct MSC_PO from TBLANCONTABIL where MSC_PO is not null"));
        q.open();
        QStringList p;
        for (; !q.eof(); q.next())
            p << q.field(0).asString();
        return p;
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
    static std::pair<int, QString> restoDivida_; // NEMP, ANO
};

std::unique_ptr<TempProgramFolder> MscAnoGerado::pasta_;
std::unique_ptr<db::Database> MscAnoGerado::banco_;
std::pair<int, QString> MscAnoGerado::restoDivida_;

} // namespace

TEST_F(MscAnoGerado, MarchAndClosingFilesFollowTheLayoutAndTheJournal)
{
    const QStringList p = poderes();
    ASSERT_FALSE(p.isEmpty());
    const QString marco = pasta_->path() + QStringLiteral("SiconfiMSC_032021.csv");
    const QString encerramento = pasta_->path() + QStringLiteral("SiconfiMSC_Encerramento_122021.csv");
    gerarMscCsv(banco(), marco, p, TipoMSC::Mensal, Competencia(3, 2021));
    gerarMscCsv(banco(), encerramento, p, TipoMSC::Encerramento, Competencia(12, 2021));
    for (const QString& f : {marco, encerramento})
        EXPECT_EQ(verificarArquivoMSC(f), QStringList{}) << f.toStdString();
    EXPECT_GT(linhasArquivo(marco).size(), 20);

    // Each account's endings over its keys are its journal balance at the
    // end of March, summed over the managing units (no line without PO, no
    // closing line before December).
    ASSERT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBLANCONTABIL where MSC_PO is null or "
                                        "(TPMOVIMENTO = 3 and MMAA <= '032021')"))
                  .asInteger(),
              0);
    std::map<QString, Currency> doArquivo, doDiario;
    for (const auto& [chave, v] : valoresPorChave(marco))
        if (const auto it = v.find(QStringLiteral("ending_balance")); it != v.end())
            doArquivo[chave.section(u';', 0, 0)] += it->second;
    GerarBalanceteContabilExercicio(banco(), Competencia(3, 2021), QStringLiteral("52998224725"));
    db::Query q(banco());
    q.setSql(QStringLiteral("select REFERENCIA1, sum(VALOR01 - VALOR02 + VALOR05 - VALOR06) from TBREL_CONTABIL "
                            "where RELATORIO = 898 group by REFERENCIA1"));
    q.open();
    for (; !q.eof(); q.next())
        doDiario[q.field(0).asString().trimmed()] = q.field(1).asCurrency();
    for (auto it = doDiario.begin(); it != doDiario.end();)
        it = it->second == Currency() && !doArquivo.count(it->first) ? doDiario.erase(it) : std::next(it);
    EXPECT_EQ(doArquivo, doDiario);

    // By account and whole FR: the lines of the earlier years' resources
    // (exercise digit 2) stay apart from the year's own.
    const db::Params marcoParams{{"c", QStringLiteral("032021")}};
    EXPECT_EQ(frDiferentesDoDiario(marco, banco(), QStringLiteral("MMAA <= :c and TPMOVIMENTO < 3"), marcoParams),
              QStringList{});
    EXPECT_EQ(frDiferentesDoDiario(marco, banco(), QStringLiteral("MMAA < :c and TPMOVIMENTO < 3"), marcoParams,
                                   QStringLiteral("beginning_balance")),
              QStringList{});
    EXPECT_EQ(frDiferentesDoDiario(encerramento, banco(), QStringLiteral("TPMOVIMENTO <= 3")), QStringList{});
}

// December's and the closing files through the outside-files page's writer,
// as a user runs them after the rebuild: written, sound, with no line on a
// summary account in the journal and the liquidation of the debt's principal
// on the loan it pays.
TEST_F(MscAnoGerado, DecemberAndClosingFilesAreWrittenWithNoLineOnASummaryAccount)
{
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBLANCONTABIL l join TBCONTABIL_PCASP p on p.CODIGO = "
                                        "l.CONTABIL where p.ESCRITURACAO <> 'S'"))
                  .asInteger(),
              0);
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select list(CONTABIL || '/' || DC) from TBLANCONTABIL where HISTORICO = "
                                        ":h and CONTABIL starting with '2'"),
                         {{"h", QStringLiteral("Liquidação de Restos a Pagar - EMP: %1 ANO: %2")
                                    .arg(restoDivida_.first, 7, 10, QChar(u'0'))
                                    .arg(restoDivida_.second)}})
                  .asString(),
              QStringLiteral("212110201/1,213110199/2"));

    registrarArquivosMSC(banco());
    ctx().CompetenciaAtual = QStringLiteral("122021");
    const auto& gerar = escritoresContabeis().GerarMSCCsv;
    const QString dezembro = pasta_->path() + QStringLiteral("SiconfiMSC_122021.csv");
    for (const char* tipo : {"", "2"}) {
        const QString arquivo =
            *tipo ? pasta_->path() + QStringLiteral("SiconfiMSC_Encerramento_122021.csv") : dezembro;
        const ResultadoEscritor r = gerar(arquivo, kCodigosPoderesMsc, QString::fromLatin1(tipo));
        ASSERT_TRUE(r.ok) << r.motivo.toStdString();
        EXPECT_EQ(verificarArquivoMSC(arquivo), QStringList{}) << tipo;
        EXPECT_GT(linhasArquivo(arquivo).size(), 20) << tipo;
    }
    escritoresContabeis() = {};

    // The year opened with cash of earlier years' resources: December's
    // file carries each such bank account and fonte with the exercise digit
    // 2, from its beginning balance on.
    db::Query q(banco());
    q.setSql(QStringLiteral("select distinct p.CONTABIL_PCASP, c.FT_EXERCICIO || c.TPPAGO from TBCAIXA c join "
                            "TBPCONTAS p on p.CODIGO = c.CODCONTA where c.RD = 0 and c.OE = 0 and p.TIPOCONTA = '1' "
                            "and c.FT_EXERCICIO = '2' and coalesce(c.ATRIBUTO_SF_DEB, '') <> 'P'"));
    q.open();
    ASSERT_FALSE(q.eof()) << "the generated year opens no cash of earlier years' resources";
    const auto inicio = saldosPorContaFR(dezembro, QStringLiteral("beginning_balance"));
    for (; !q.eof(); q.next()) {
        const std::pair<QString, QString> chave{q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
        EXPECT_TRUE(inicio.count(chave)) << chave.first.toStdString() << " FR " << chave.second.toStdString();
    }
    EXPECT_EQ(frDiferentesDoDiario(dezembro, banco(), QStringLiteral("MMAA < '122021' and TPMOVIMENTO < 3"), {},
                                   QStringLiteral("beginning_balance")),
              QStringList{});
}

} // namespace tavrin::test
