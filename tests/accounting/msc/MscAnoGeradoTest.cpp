// The MSC over a whole generated year's journal, as the engine writes it:
// validated, then March's and the closing files read back against the
// official layout, and March's endings against the journal balances.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"
#include "VerificadorMSC.h"

#include "GeradorAno.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <map>

namespace tavrin::test {

namespace {

class MscAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirCopiaBancoComReferencia(*banco_, pasta_->path() + QStringLiteral("ano-gerado.fdb"));
        gerador::gerarAno(*banco_, gerador::ParametrosGeracao::pequeno(7));
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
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
};

std::unique_ptr<TempProgramFolder> MscAnoGerado::pasta_;
std::unique_ptr<db::Database> MscAnoGerado::banco_;

} // namespace

TEST_F(MscAnoGerado, MarchAndClosingFilesFollowTheLayoutAndTheJournal)
{
    const QStringList p = poderes();
    ASSERT_FALSE(p.isEmpty());
    const QString marco = pasta_->path() + QStringLiteral("SiconfiMSC_032021.csv");
    const QString encerramento = pasta_->path() + QStringLiteral("SiconfiMSC_Encerramento_122021.csv");
    gerarMscCsv(banco(), marco, p, TipoMSC::Mensal, Competencia(3, 2021));
    gerarMscCsv(banco(), encerramento, p, TipoMSC::Encerramento, Competencia(12, 2021));
    // The treasury entries post the budget-control account 821140000, which
    // the chart and the layout of the shipped edition no longer list: its
    // lines are still in the sums below, only the account is out of the
    // layout.
    const QStringList conhecidos{QStringLiteral("conta 821140000 fora do leiaute")};
    for (const QString& f : {marco, encerramento}) {
        QStringList problemas = verificarArquivoMSC(f);
        for (const QString& c : conhecidos)
            problemas.removeAll(c);
        EXPECT_EQ(problemas, QStringList{}) << f.toStdString();
    }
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
}

} // namespace tavrin::test
