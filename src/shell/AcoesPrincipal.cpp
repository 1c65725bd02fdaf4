#include "shell/AcoesPrincipal.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/RelacionamentosPCASP.h"
#include "shell/Segredos.h"
#include "shell/TravasControle.h"

#include <QFileInfo>
#include <QProcess>

namespace tavrin {

namespace {

const QString kSqlTravaPlano = QStringLiteral(R"(select PCONTAS_TRAVADO from TBNOTAS)");
const QString kSqlGravarTravaPlano = QStringLiteral(R"(update TBNOTAS set PCONTAS_TRAVADO = :travado)");
const QString kSqlControleEmpenho = QStringLiteral(R"(select CONTROLE_EMPENHO from TBEMPRESA where UND_GESTORA = :ug)");
const QString kSqlAnosPlanejamento =
    QStringLiteral(R"(select ANO1PPA, ANO2PPA, ANO3PPA, ANO4PPA, ANOLOA from TBNOTAS)");
const QString kSqlAnoLoa = QStringLiteral(R"(select ANOLOA from TBNOTAS)");

// Actions that leave ModoTelaExecucao for the execution screen.
int modoExecucao(const QString& acao)
{
    static const QList<QPair<QString, int>> modos = {{"ActionPreparacao", 1},  {"ActionManutencaoDosDados", 2},
                                                     {"ActionAtualizacao", 3}, {"ActionGerarSagresCaptura", 5},
                                                     {"Consulta", 7},          {"ActionArqExternos", 8}};
    for (const auto& m : modos)
        if (m.first == acao)
            return m.second;
    return 0;
}

const QStringList kCopiamAnos = {"ActionPPACompetencia",   "ActionPPAReceitasPrevistas", "ActionPPADespesasPrevistas",
                                 "ActionPPAEmissão",       "ActionLOACompetencia",       "ActionLOARecPrevistas",
                                 "ActionLOADespPrevistas", "ActionLOAEvoReceita",        "ActionLOAEvolDespesa",
                                 "ActionLOAEmissao"};

// Commands that run a routine of their own instead of opening a window.
const QStringList kRotinasProprias = {"SegurancaPContas", "acPesquisaRelatorios", "ActionSuporte"};

} // namespace

QString AcoesPrincipal::programaSuporte()
{
    return ctx().caminhoPrograma(configuracao(QStringLiteral("Suporte/Programa"), QStringLiteral("SuporteQuintaleva")));
}

bool AcoesPrincipal::executar(const QString& acao)
{
    const ComandoFaixa* c = comandoDaAcao(acao);
    if (!c)
        return false;
    ContextoTrabalho& x = ctx();
    // The three year-exchange actions leave their mode whatever the level.
    if (acao == "ActionImportarOrcamento")
        x.ModoOperacao = 1;
    else if (acao == "ActionNovoExecicio")
        x.ModoOperacao = 2;
    else if (acao == "ActionNovoExercicio")
        x.ModoOperacao = 3;
    if (!c->niveis.permite(x.NivelAcesso))
        return false;
    if (!disponivel(*c)) {
        ui().info(kMsgRotinaIndisponivel);
        return false;
    }
    return executarComando(*c);
}

QString AcoesPrincipal::janelaDoComando(const ComandoFaixa& c)
{
    if (c.acao == "ActionComplemenEduc" && ctx().CompetenciaAtual.mid(2, 4) > QStringLiteral("2020"))
        return QStringLiteral("TFrmCadComplemenrEduc_ED11"); // a text comparison of the year, as stored
    return c.formulario;
}

bool AcoesPrincipal::disponivel(const ComandoFaixa& c) const
{
    if (kRotinasProprias.contains(c.acao) || abreLista(c) || c.acao == QStringLiteral("Sair"))
        return true;
    const QString janela = janelaDoComando(c);
    if (janela.isEmpty())
        return false;
    return !janelaDisponivel || janelaDisponivel(janela);
}

bool AcoesPrincipal::executarComando(const ComandoFaixa& c)
{
    ContextoTrabalho& x = ctx();
    const QString& acao = c.acao;
    const QString janela = janelaDoComando(c);

    if (acao == "ActionPlanoDeContas" && !planoDeContasLiberado())
        return false;
    if (acao == "SegurancaPContas") {
        segurancaPlanoContas();
        return false;
    }
    if (acao == "Aut_Empenho" && !controleEmpenhoHabilitado())
        return false;
    if (acao == "ActionAtualizacao" || acao == "ActionGerarSagresCaptura") {
        const QString problemas = VerificarRelacionamentosPCASP(banco_);
        if (!problemas.isEmpty()) {
            ui().error(problemas);
            return false;
        }
    }
    if (acao == "ActionBackup" && x.CompetenciaAtual.size() != 6) {
        ui().error(kMsgSelecioneCompetencia, kCaptionAtencao);
        return false;
    }
    if (acao == "Action6") {
        const auto palavra = ui().password(kCaptionLogSistema, kPromptSenhaAutorizacao);
        if (x.NivelAcesso != 1 || !palavra || !confereAutorizacaoAuditoria(*palavra)) {
            ui().error(kMsgSemAcessoFuncionalidade);
            return false;
        }
    }
    if (acao == "acPesquisaRelatorios") {
        ui().showMessage(kMsgPesquisaDesabilitada);
        return false;
    }
    if (acao == "ActionSuporte")
        return suporte();

    // Hand-over values.
    if (const int modo = modoExecucao(acao))
        x.ModoTelaExecucao = modo;
    if (kCopiamAnos.contains(acao))
        copiarAnosPlanejamento();
    if (acao == "ActionPPACompetencia")
        x.ModoTelaPPA = QStringLiteral("competencia");
    else if (acao == "ActionPPAEmissão")
        x.ModoTelaPPA = QStringLiteral("relatorio");
    else if (acao == "ActionLOACompetencia")
        x.ModoTelaLOA = QStringLiteral("competencia");
    else if (acao == "ActionLOAEmissao")
        x.ModoTelaLOA = QStringLiteral("relatorio");
    else if (acao == "ActionLOAEvoReceita")
        x.TipoHistoricoLOA = QStringLiteral("1");
    else if (acao == "ActionLOAEvolDespesa")
        x.TipoHistoricoLOA = QStringLiteral("2");
    else if (acao == "ActionContasContabeisSTN")
        x.CodigosSelecionados.clear();
    else if (acao == "ActionLiquidacaoRP") {
        x.NumeroEmpenhoSelecionado = 0;
        x.AnoEmpenhoSelecionado.clear();
    } else if (acao == "Impressão")
        x.AnoLOA = banco_.value(kSqlAnoLoa).asString();

    if (janela.isEmpty())
        return false;
    if (abrir)
        abrir(c, janela);
    return true;
}

bool AcoesPrincipal::planoDeContasLiberado()
{
    // Anything but "N" (an empty flag too) keeps the chart closed, but for a
    // rebuild's flag whose holder no longer exists.
    if (!db::travaDisponivel(banco_, kTravaPlanoContas)) {
        ui().error(kMsgPlanoBloqueado);
        return false;
    }
    return true;
}

void AcoesPrincipal::segurancaPlanoContas()
{
    // Anything but "N" holds every rebuild back: the command frees it.
    const bool travado = banco_.value(kSqlTravaPlano).asString() != QStringLiteral("N");
    if (!ui().question(kCaptionSistema, travado ? kMsgDesbloquearPlano : kMsgBloquearPlano))
        return;
    const auto senha = ui().password(kCaptionSenha, kPromptSenhaPlano);
    if (!senha || !confereSenhaPlanoContas(*senha, ctx().CnpjEntidade)) {
        ui().warning(kMsgSenhaInvalida, kCaptionSistema);
        return;
    }
    banco_.execute(kSqlGravarTravaPlano, {{"travado", travado ? QStringLiteral("N") : QStringLiteral("S")}});
}

bool AcoesPrincipal::controleEmpenhoHabilitado()
{
    if (banco_.value(kSqlControleEmpenho, {{"ug", ctx().UnidadeGestora}}).asString() != QStringLiteral("S")) {
        ui().info(kMsgEnteSemControle);
        return false;
    }
    return true;
}

void AcoesPrincipal::copiarAnosPlanejamento()
{
    db::Query q(banco_);
    q.setSql(kSqlAnosPlanejamento);
    q.open();
    ContextoTrabalho& x = ctx();
    x.AnoPPA1 = q.field("ANO1PPA").asString();
    x.AnoPPA2 = q.field("ANO2PPA").asString();
    x.AnoPPA3 = q.field("ANO3PPA").asString();
    x.AnoPPA4 = q.field("ANO4PPA").asString();
    x.AnoLOA = q.field("ANOLOA").asString();
}

bool AcoesPrincipal::suporte()
{
    const QString programa = programaSuporte();
    if (!QFileInfo(programa).isFile()) {
        const QString telefone = configuracao(QStringLiteral("Suporte/Telefone"));
        QString texto = kMsgSuporteAusente + QStringLiteral("\r\r");
        texto += telefone.isEmpty()
                     ? QStringLiteral("Entre em contato com o suporte da Quintaleva.")
                     : QStringLiteral("Entre em contato com o suporte da Quintaleva pelo telefone ") + telefone + u'.';
        ui().error(texto, kCaptionAtencao);
        return false;
    }
    if (!ui().question(kCaptionAtencao, kMsgSuporteContinuar))
        return false;
    if (minimizar)
        minimizar();
    if (iniciarPrograma)
        return iniciarPrograma(programa, {});
    return QProcess::startDetached(programa, {});
}

} // namespace tavrin
