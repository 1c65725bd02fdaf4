// The annual run over the small generated year, after the monthly update:
// every step of the launcher's catalogue in each print scope the update can
// leave (incorporations, managing units without incorporated bodies, the
// work group) runs its queries and its layout without a database error and
// prints its rows or the no-movement page.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "report/Report.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/dcasp/AtualizacaoMCASP.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

class BalancoAnualAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("balanco-anual.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        ug_ = BancoAno().value(QStringLiteral("select min(UND_GESTORA) from TBORGAO")).asString().trimmed();
        grupo_ =
            BancoAno()
                .value(QStringLiteral("select min(GRUPO_CONT) from TBORGAO where UND_GESTORA = :ug"), {{"ug", ug_}})
                .asInt();
        // The monthly "Atualizar" of December with every body.
        atualizacao::ParametrosAtualizacao p{QStringLiteral("122021"), 0, grupo_, ug_};
        p.cpfOperador = kCpf;
        p.versaoReceita = ctx().VersaoReceita;
        const auto r = atualizacao::AtualizacaoMensal(BancoAno(), p).executar();
        ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ContextoTrabalho& x = ctx();
        x.CompetenciaAtual = QStringLiteral("122021");
        x.AnoExercicio = QStringLiteral("2021");
        x.CpfOperador = kCpf;
        x.GrupoTrabalho = grupo_;
        x.UnidadeGestora = ug_;
        x.NomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE SAO BENTO");
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static QString ug_;
    static int grupo_;
};

std::unique_ptr<TempProgramFolder> BalancoAnualAnoGerado::pasta_;
QString BalancoAnualAnoGerado::ug_;
int BalancoAnualAnoGerado::grupo_ = 0;

} // namespace

TEST_F(BalancoAnualAnoGerado, EveryStepRunsInEachScopeTheUpdateLeaves)
{
    // Every report box; the MCASP update, "ZERAR" and the date option left out.
    QSet<QString> todas;
    for (const CaixaBalanco& c : caixasBalancoAnual())
        todas.insert(QString::fromLatin1(c.caixa));
    for (const QString& opcao : {kCaixaAtualizarMcasp, kCaixaZerar, kCaixaDataHora})
        todas.remove(opcao);
    int esperados = 0;
    for (const PassoBalanco& p : passosBalancoAnual())
        if ((p.tipo == TipoPassoBalanco::Relatorio || p.tipo == TipoPassoBalanco::Dcasp) &&
            todas.contains(QString::fromLatin1(p.caixa)))
            ++esperados;

    // The scope marker and the Anexo XXII answer of the same scope.
    for (const auto& [ultima, opcaoXXII] : {std::pair{99, "1"}, std::pair{98, "3"}, std::pair{grupo_, "2"}}) {
        SCOPED_TRACE(ultima);
        ScriptedInteraction ui;
        ui.type(QString::fromLatin1(opcaoXXII));
        ctx().UltimaAtualizacao = ultima;
        QTemporaryDir saida;
        PedidoBalancoAnual pedido = pedidoBalancoAnual(todas, ctx());
        pedido.pasta = saida.path();
        PassosBalancoAnual passos;
        passos.escolherUnidades = [] { return std::optional<QString>(QStringLiteral(" '") + ug_ + u'\''); };
        const auto linhasTrabalho = [] {
            return BancoAno()
                .value(QStringLiteral("select count(*) from TBREL01 where OPERADOR = :op"), {{"op", kCpf}})
                .asInt();
        };
        const int antes = linhasTrabalho();
        QStringList comLinhas;
        int semMovimento = 0;
        const auto imprimir = [&](report::Report& r, const QString& arquivo) {
            // Laid out as the preview would: the layout's own reads run too.
            const report::Document d = r.prepare();
            EXPECT_FALSE(d.pages.empty()) << arquivo.toStdString();
            if (arquivo.endsWith(QStringLiteral("_PCA.pdf")))
                comLinhas << arquivo;
            else
                ++semMovimento;
        };
        try {
            const QStringList arquivos = emitirBalancoAnual(BancoAno(), pedido, imprimir, passos);
            EXPECT_EQ(arquivos.size(), esperados);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
        EXPECT_EQ(ui.pending(), 0u);
        // The generated year has movement: the budget annexes print rows in every scope.
        EXPECT_GE(comLinhas.size(), 8) << semMovimento;
        // Each step's work rows are gone after its print.
        EXPECT_EQ(linhasTrabalho(), antes);
    }
}

// The Câmara, a managing unit of its own, chosen alone in the MCASP update
// as the window does: on a year whose journal was never generated the update
// says so and the balance sheet prints the page without movement; with the
// journal generated the sheet holds the Câmara's own balances.
TEST_F(BalancoAnualAnoGerado, TheCamarasBalanceSheetIsItsJournalOrSaysThereIsNone)
{
    const QString camara = QStringLiteral("101001");
    ASSERT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = :u"), {{"u", camara}})
                  .asInteger(),
              1);
    // As the program wires the update and the journal at start.
    atualizacaoMCASP() = [](db::Database& banco, const QString& competencia, const QString& operador,
                            const PassosAtualizacaoMCASP& passos) {
        if (const std::optional<Competencia> c = Competencia::deMMAAAA(competencia))
            AtualizarInformacoesMCASP(banco, *c, operador, passos);
    };
    registrarLancamentosContabeis(BancoAno());
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    BancoAno().execute(QStringLiteral("delete from TBLANCONTABIL"));

    const auto emitir = [&](const char* resposta, QStringList& textos) {
        ScriptedInteraction ui;
        ui.type(QString::fromLatin1(resposta));
        QTemporaryDir saida;
        PedidoBalancoAnual pedido = pedidoBalancoAnual({kCaixaAtualizarMcasp, QStringLiteral("CheckBox31")}, ctx());
        pedido.pasta = saida.path();
        PassosBalancoAnual passos;
        passos.escolherUnidades = [&] { return std::optional<QString>(QStringLiteral(" '%1' ").arg(camara)); };
        emitirBalancoAnual(
            BancoAno(), pedido,
            [&](report::Report& r, const QString&) {
                for (const auto& p : r.prepare().pages)
                    textos << p.texts();
            },
            passos);
        return ui.messages();
    };

    QStringList textos;
    const QStringList mensagens = emitir("N", textos);
    ASSERT_EQ(mensagens.size(), 2) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(mensagens[0],
              kMsgDemonstracoesSemLancamentos.arg(QStringLiteral("UG 101001"), QStringLiteral("12/2021")) + u'\r');
    EXPECT_EQ(mensagens[1], kMsgAtualizacaoConcluida);
    EXPECT_TRUE(textos.contains(QStringLiteral("SEM MOVIMENTAÇÃO!"))) << textos.join(u'|').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("TOTAL DO ATIVO")));

    textos.clear();
    EXPECT_EQ(emitir("S", textos), QStringList{kMsgAtualizacaoConcluida});
    const auto total = [](const char* chave) {
        return BancoAno()
            .value(QStringLiteral("select VALOR01 from TBREL_CONTABIL where RELATORIO = 3 and REFERENCIA1 = :c"),
                   {{"c", QString::fromLatin1(chave)}})
            .asCurrency();
    };
    const Currency diario =
        BancoAno()
            .value(QStringLiteral("select sum(case when DC = 1 then VALOR else -VALOR end) from TBLANCONTABIL "
                                  "where CONTABIL starting with '1' and UND_GESTORA = :u and MMAA <= '122021'"),
                   {{"u", camara}})
            .asCurrency();
    EXPECT_FALSE(diario.isZero());
    EXPECT_EQ(total("TOTAL_AT"), diario);
    EXPECT_EQ(total("TOTAL_AT"), total("TOTAL_PAC") + total("TOTAL_PANC") + total("TOTAL_PAPL"));
    EXPECT_EQ(total("TOTAL_PA"), total("TOTAL_AT"));
    EXPECT_TRUE(textos.contains(diario.format())) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("UG 101001")));
}

} // namespace tavrin::test
