// The annual run over the small generated year, after the monthly update:
// every step of the launcher's catalogue in each print scope the update can
// leave (incorporations, managing units without incorporated bodies, the
// work group) runs its queries and its layout without a database error and
// prints its rows or the no-movement page.
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "report/Report.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "statements/balanco/BalancoAnual.h"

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
        CriarBancoAno(BancoAno(), pasta_->path() + QStringLiteral("balanco-anual.fdb"), 2021);
        gerador::gerarAno(BancoAno(), gerador::ParametrosGeracao::pequeno(7));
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

} // namespace tavrin::test
