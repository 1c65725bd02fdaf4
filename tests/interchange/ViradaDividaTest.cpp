// The consolidated debt across the year's turn, through the program's
// functions: a generated 2021 that receives a loan through its credit
// operations revenue (and registers it as a debt), amortises and pays
// interest on the debts of the years before it, and an instalment debt
// registered in December through the debt window, which never passes
// through revenue; its journal written in December; 2022 opened from it by
// "Habilitar Exercício Seguinte", its non-current balances imported and
// its journal written. Each debt account closes 2021 at what its debts
// owe, the loan counted once, opens 2022 at that closing, once, and closes
// 2022, which moves none of them, there again.
#include "AnosExercicioAnteriorTeste.h"
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "MovimentosDividaTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "interchange/AberturaExercicio.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "registries/CadastroDividaConsolidada.h"
#include "registries/Registry.h"
#include "shell/Bancos.h"
#include "shell/TdmAnoAnterior.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tavrin::test {

namespace {

// What each debt of the register owes at the year's close, by its account
// and managing unit: its principal (opened in January when contracted
// before the year, contracted in it otherwise) less what was cancelled,
// and the year's movements on it.
const QString kSqlDevidoPorConta = QStringLiteral(R"(
select d.CONTABIL_PCASP || ' ' || d.UND_GESTORA,
       d.VALOR_PRINCIPAL - d.VALOR_CANCELADO + coalesce((select sum(m.V) from (%1) m where m.ID = d.ID_DIVIDA), 0)
  from TBDIVIDACONSOLIDADA d)")
                                       .arg(kSqlMovimentosDividas);

// Credits less debits of the journal lines `onde` on the register's
// accounts, by account and managing unit.
std::map<QString, Currency> saldosDasDividas(db::Database& banco, const QString& onde)
{
    return valoresPorChave(banco, QStringLiteral("select CONTABIL || ' ' || UND_GESTORA, sum(iif(DC = 2, VALOR, "
                                                 "-VALOR)) from TBLANCONTABIL where CONTABIL in (select "
                                                 "CONTABIL_PCASP from TBDIVIDACONSOLIDADA) %1 group by 1")
                                      .arg(onde));
}

class ViradaDivida : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        dados_ = pasta_->path() + QStringLiteral("Dados01/");
        QDir().mkpath(dados_ + QStringLiteral("2021"));
        QDir().mkpath(dados_ + QStringLiteral("2022"));
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(457);
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), caminho(2021), p);
        ContextoTrabalho& c = ctx();
        c.NivelAcesso = 1;
        c.IdUnidadeTrabalho = QStringLiteral("01");
        c.CpfOperador = QStringLiteral("12345678909");
        c.NomeOperador = QStringLiteral("OPERADOR");
        c.CnpjEntidade = QStringLiteral("12345678000199");
        c.VersaoFonte = QStringLiteral("1");
        c.VersaoReceita = QString::number(kVersaoReceitaPadrao);
        c.ServidorBanco.clear();
        c.ModoOperacao = 2;
        exercicio(2021, 12);
    }
    void TearDown() override
    {
        BancoAno().disconnect();
        anterior_.disconnect();
        pasta_.reset();
    }

    QString caminho(int ano) const { return dados_ + QString::number(ano) + QStringLiteral("/DBKVEL.FDB"); }

    static void exercicio(int ano, int mes)
    {
        ContextoTrabalho& c = ctx();
        c.AnoExercicio = QString::number(ano);
        c.CompetenciaAtual = QStringLiteral("%1%2").arg(mes, 2, 10, QChar(u'0')).arg(ano);
    }

    // An instalment agreement of December, typed in the debt window: an INSS
    // term (the register holds one already, so the window asks) on a
    // long-term liability of its own, part of it cancelled.
    void registrarParcelamento(const QString& conta)
    {
        Registry r(registroDividaConsolidada());
        r.abrir();
        ASSERT_TRUE(r.incluir());
        r.definir("NUMERO", "77");
        r.definir("DATA", QDate(2021, 12, 10));
        r.definir("ORIGEM", "REPARCELAMENTO DE CONTRIBUICOES PREVIDENCIARIAS - INSS");
        r.definir("TIPO", 1);
        r.definir("VALOR_PRINCIPAL", Currency::fromCents(4321012));
        r.definir("VALOR_CANCELADO", Currency::fromCents(123456));
        r.definir("CONTABIL_PCASP", conta);
        r.definir("FORNECEDOR",
                  BancoAno()
                      .value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC where char_length(trim(CPFCNPJ)) = 14"))
                      .asString());
        r.definir("UND_GESTORA", "201001");
        ScriptedInteraction s;
        s.yes().yes(); // save; and another INSS term
        ASSERT_TRUE(r.gravar()) << s.messages().join(" | ").toStdString();
    }

    std::unique_ptr<TempProgramFolder> pasta_;
    QString dados_;
    db::Database anterior_;
};

TEST_F(ViradaDivida, EachDebtAccountClosesOnceAndOpensTheNewYearAtItsClosing)
{
    // What 2021 holds: a loan received through the credit operations
    // revenue, and amortisations of the debts of the years before it paid.
    db::Database& b = BancoAno();
    ASSERT_GT(b.value(QStringLiteral("select sum(iif(TPLANCAMENTO = 2, -VALOR, VALOR)) from TBCAIXA where RD = 1 and "
                                     "OE = 1 and CODRECEITA = '2112010100'"))
                  .asCurrency(),
              Currency());
    ASSERT_GT(b.value(QStringLiteral("select count(*) from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join "
                                     "TBDIVIDACONSOLIDADA d on d.ID_DIVIDA = e.DIVIDACONSOLIDADA where c.RD = 2 and "
                                     "c.OE = 1 and c.TPLANCAMENTO = 1 and d.ANO < '2021' and e.NDESP starting with "
                                     "'469071'"))
                  .asInt(),
              0);
    const QString parcelamento = QStringLiteral("221410100");
    ASSERT_EQ(b.value(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = :c and ESCRITURACAO = 'S'"),
                      {{"c", parcelamento}})
                  .asInt(),
              1);
    registrarParcelamento(parcelamento);
    const ResultadoGeracao r2021 = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r2021.falhou) << r2021.texto.toStdString();

    // Within 2021 every debt is counted once: the loan through the revenue
    // that received it, the instalment agreement at the closing.
    const std::map<QString, Currency> fechamento = saldosDasDividas(b, {});
    ASSERT_TRUE(fechamento.count(QStringLiteral("222110298 201001")));
    ASSERT_TRUE(fechamento.count(parcelamento + QStringLiteral(" 201001")));
    EXPECT_EQ(textoValores(fechamento), textoValores(valoresPorChave(b, kSqlDevidoPorConta)));

    // The turn, as the README's year's end does it.
    b.disconnect();
    {
        ParametrosAbertura p;
        p.pastaExercicio = dados_ + QStringLiteral("2021/");
        p.anoAtual = 2021;
        const ResultadoAbertura r = habilitarExercicioSeguinte(p);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    }
    anterior_.connect(caminho(2021));
    b.connect(caminho(2022));
    exercicio(2022, 1);
    ctx().PastaExercicio = dados_ + QStringLiteral("2022/");
    ctx().VersaoFonte = QStringLiteral("2");
    {
        ScriptedInteraction s;
        s.cancel(); // the converter the box proposes
        const std::optional<int> conversor = perguntarConversor(b);
        ASSERT_TRUE(conversor.has_value());
        DadosImportacao d = DadosImportacao::atual();
        d.hoje = QDate(2022, 1, 10);
        TdmAnoAnterior dm;
        ASSERT_TRUE(
            importarSaldosNaoCirculante(anterior_, dm.cdsGrupoLCAtivoNaoCirculante.commandText(), b, *conversor, d))
            << s.messages().join(u'\n').toStdString();
    }
    const ResultadoGeracao r2022 = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(1, 2022));
    ASSERT_FALSE(r2022.falhou) << r2022.texto.toStdString();

    // Each debt account opens 2022 at its 2021 closing, once.
    EXPECT_EQ(textoValores(saldosDasDividas(b, QStringLiteral("and MMAA = '002022'"))), textoValores(fechamento));

    // And 2022, which moves no debt, closes them where they opened: what
    // 2021 cancelled is not cancelled again.
    exercicio(2022, 12);
    const ResultadoGeracao dezembro = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(12, 2022));
    ASSERT_FALSE(dezembro.falhou) << dezembro.texto.toStdString();
    EXPECT_EQ(textoValores(saldosDasDividas(b, {})), textoValores(fechamento));
}

} // namespace

} // namespace tavrin::test
