// The generator's small year rebuilt to December with the budget opening,
// credit and restos a pagar entries: the journal check passes and every
// kind of entry of these generators posted lines.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

class RestosAnoGerado : public ::testing::Test {
protected:
    void SetUp() override { ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao); }
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirAnoGerado(*banco_, pasta_->path() + QStringLiteral("restos-ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        regrasDeFalta();
        // The small year pays its processed restos a pagar in full before
        // their cancellation date: one cancellation of a processed part
        // stands for the rest.
        banco_->execute(QStringLiteral(
            "insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, HISTORICO, MMAA, "
            "DATACAD, OPERADOR, LIQUIDADO_EXRC) select first 1 (select coalesce(max(NUMERO_EST), 0) + 1 from "
            "TBCANCEL_RESTOS), NEMP, ANO, ORGAO, '2021-11-10', 'S', 1, 'CANCELAMENTO', '112021', '2021-11-10', "
            "OPERADOR, 'N' from TBRESTOSAPG where VALOR_RP_P > 0 order by ANO, NEMP"));
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    // Until the year's standard rules of the restos a pagar events are
    // shipped, a few universal ones stand for them.
    static void regrasDeFalta()
    {
        if (banco_->value(QStringLiteral("select count(*) from TBEVENTO_CONTABIL where EVENTO in (7, 8, 9, 10)"))
                .asInt() > 0)
            return;
        const struct {
            int evento;
            const char* debito;
            const char* credito;
        } regras[] = {
            {7, "532200000", "632100000"}, {8, "531200000", "631100000"},  {9, "632100000", "632990000"},
            {9, "213110199", "463110000"}, {10, "631100000", "631990000"}, {25, "631100000", "631200000"},
        };
        int codigo = 990000;
        for (const auto& r : regras)
            banco_->execute(QStringLiteral("insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, "
                                           "REFERENCIA, PADRAO, DATACAD, OPERADOR) values (:c, :e, :d, :k, "
                                           "'0000000000', 'N', '2021-01-01', '52998224725')"),
                            {{"c", ++codigo},
                             {"e", r.evento},
                             {"d", QString::fromLatin1(r.debito)},
                             {"k", QString::fromLatin1(r.credito)}});
    }
    static long long contar(const QString& condicao)
    {
        // `condicao` is a fixed text of the tests.
        return banco_->value(QStringLiteral("select count(*) from TBLANCONTABIL where ") + condicao).asInteger();
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
};

std::unique_ptr<TempProgramFolder> RestosAnoGerado::pasta_;
std::unique_ptr<db::Database> RestosAnoGerado::banco_;

} // namespace

TEST_F(RestosAnoGerado, TheYearRebuiltToDecemberPassesTheCheckAndEveryEventPosted)
{
    const ResultadoGeracao r = gerarLancamentosContabeis(*banco_, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const ConferenciaDiario c = conferirDiario(*banco_);
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    const struct {
        const char* oque;
        const char* condicao;
    } esperados[] = {
        {"PPA", "HISTORICO starting with 'PPA - ' and MMAA = '012021'"},
        {"LOA", "HISTORICO starting with 'LOA - ' and MMAA = '012021'"},
        {"decretos", "HISTORICO containing ' - DECRETO: '"},
        {"evento 7", "HISTORICO starting with 'Inscrição de Restos a Pagar (Processado)' and TPMOVIMENTO = 2"},
        {"abertura dos processados", "HISTORICO starting with 'Inscrição de Restos a Pagar (Processado)' and "
                                     "MMAA = '002021' and CONTABIL = '237110200'"},
        {"evento 8", "HISTORICO starting with 'Inscrição de Restos a Pagar (Não Processado)'"},
        {"evento 9", "HISTORICO starting with 'Cancelamento de Restos a Pagar (Processado)'"},
        {"evento 10", "HISTORICO starting with 'Cancelamento de Restos a Pagar (Não Processado)'"},
        {"evento 25", "HISTORICO starting with 'Liquidação de Restos a Pagar'"},
    };
    for (const auto& e : esperados)
        EXPECT_GT(contar(QString::fromUtf8(e.condicao)), 0) << e.oque;
    // Each processed restos a pagar opens its liability once.
    EXPECT_EQ(contar(QStringLiteral("MMAA = '002021' and DC = 1 and HISTORICO starting with 'Inscrição de Restos'")),
              banco_->value(QStringLiteral("select count(*) from TBRESTOSAPG where VALOR_RP_P > 0")).asInteger());
}

} // namespace tavrin::test
