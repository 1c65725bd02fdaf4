// The ribbon's command table and what its actions do for each operator
// level, on a real year database of a test installation.
#include "core/Contexto.h"
#include "db/Database.h"
#include "shell/AcoesPrincipal.h"
#include "shell/Faixa.h"
#include "shell/RelacionamentosPCASP.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

class Acoes : public InstalacaoDeTeste {
protected:
    void SetUp() override
    {
        InstalacaoDeTeste::SetUp();
        ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
        ctx().NivelAcesso = 1;
        ctx().CompetenciaAtual = "012021";
        ctx().VersaoReceita = "2";
        ctx().CnpjEntidade = "08923971000115";
        ctx().UnidadeGestora = "201001";
        acoes.abrir = [this](const ComandoFaixa&, const QString& janela) { abertas << janela; };
    }
    void TearDown() override
    {
        ano.disconnect();
        InstalacaoDeTeste::TearDown();
    }
    void travarPlano(const QString& valor) { ano.execute("update TBNOTAS set PCONTAS_TRAVADO = :v", {{"v", valor}}); }
    QString travaPlano() { return ano.value("select PCONTAS_TRAVADO from TBNOTAS").asString(); }

    db::Database ano;
    AcoesPrincipal acoes{ano};
    QStringList abertas;
};

} // namespace

TEST(Faixa, TabsGroupsAndCaptionsInDisplayOrder)
{
    EXPECT_EQ(abasFaixa(), QStringList({"Tabelas", "Planejamento Orçamentário", "Execução Orçamentária", "Relatórios",
                                        "RREO e RGF", "Gerencial", "Manutenção"}));
    QStringList linhas;
    for (const ComandoFaixa& c : comandosFaixa())
        if (c.aba == "Execução Orçamentária")
            linhas << c.grupo + ":" + c.legenda;
    EXPECT_EQ(linhas,
              QStringList({"Execução:Abertura do Exercício ", "Execução:Execução Orçamentária", "Execução:Atualização",
                           "Execução:Consultas Diversas", "Execução:E&xportar SAGRES", "Execução:Exp&ortar SIAI",
                           "Execução:Arquivos Externos", "Execução:Rotinas Gerenciais", "Execução:Fornecedores",
                           "Restos a Pagar:Cadastro de Restos a Pagar", "Restos a Pagar:Liquidação de Restos a Pagar",
                           "Restos a Pagar:Cancelamento de Restos a Pagar", ":Sair"}));
    // Every action is named once (the tabs' "Sair" aside), and every tab ends with "Sair".
    QStringList acoes;
    for (const ComandoFaixa& c : comandosFaixa())
        if (c.acao != "Sair") {
            EXPECT_FALSE(acoes.contains(c.acao)) << c.acao.toStdString();
            acoes << c.acao;
        }
    EXPECT_EQ(acoes.size(), 71);
    for (const QString& aba : abasFaixa()) {
        const ComandoFaixa* ultimo = nullptr;
        for (const ComandoFaixa& c : comandosFaixa())
            if (c.aba == aba)
                ultimo = &c;
        EXPECT_EQ(ultimo->legenda, "Sair");
    }
}

TEST_F(Acoes, LevelGatesFollowTheActionTable)
{
    test::ScriptedInteraction s;
    ctx().NivelAcesso = 6;
    for (const char* acao : {"ActionTabelas", "ActionManutencaoDosDados", "ActionArqExternos"})
        EXPECT_FALSE(acoes.executar(acao)) << acao;
    EXPECT_TRUE(abertas.isEmpty());
    ctx().ModoTelaExecucao = 0;
    EXPECT_TRUE(acoes.executar("Consulta"));
    EXPECT_EQ(abertas, QStringList({"TTelaExecucao"}));
    EXPECT_EQ(ctx().ModoTelaExecucao, 7);

    ctx().NivelAcesso = 4;
    ctx().ModoTelaExecucao = 0;
    EXPECT_FALSE(acoes.executar("ActionAtualizacao"));
    EXPECT_EQ(ctx().ModoTelaExecucao, 0);

    // The year-exchange modes are left for every level, even when nothing opens.
    ctx().NivelAcesso = 2;
    ctx().ModoOperacao = 0;
    EXPECT_FALSE(acoes.executar("ActionImportarOrcamento"));
    EXPECT_EQ(ctx().ModoOperacao, 1);
    EXPECT_TRUE(s.shown().empty());

    ctx().NivelAcesso = 1;
    EXPECT_TRUE(acoes.executar("ActionAtualizacao"));
    EXPECT_EQ(ctx().ModoTelaExecucao, 3);
}

TEST_F(Acoes, HandOverValues)
{
    test::ScriptedInteraction s;
    ano.execute(
        "update TBNOTAS set ANO1PPA = '2018', ANO2PPA = '2019', ANO3PPA = '2020', ANO4PPA = '2021', ANOLOA = '2021'");
    EXPECT_TRUE(acoes.executar("ActionLOAEvolDespesa"));
    EXPECT_EQ(ctx().AnoPPA1, "2018");
    EXPECT_EQ(ctx().AnoPPA4, "2021");
    EXPECT_EQ(ctx().AnoLOA, "2021");
    EXPECT_EQ(ctx().TipoHistoricoLOA, "2");
    EXPECT_TRUE(acoes.executar("ActionPPAEmissão"));
    EXPECT_EQ(ctx().ModoTelaPPA, "relatorio");

    ctx().CompetenciaAtual = "122021";
    EXPECT_TRUE(acoes.executar("ActionComplemenEduc"));
    ctx().CompetenciaAtual = "122020";
    EXPECT_TRUE(acoes.executar("ActionComplemenEduc"));
    EXPECT_EQ(abertas.mid(2), QStringList({"TFrmCadComplemenrEduc_ED11", "TFrmCadComplemenrEduc"}));

    EXPECT_FALSE(acoes.executar("acPesquisaRelatorios"));
    EXPECT_EQ(s.messages(), QStringList({kMsgPesquisaDesabilitada}));

    ctx().CompetenciaAtual = "";
    EXPECT_FALSE(acoes.executar("ActionBackup"));
    EXPECT_EQ(s.messages().last(), kMsgSelecioneCompetencia);
    ctx().CompetenciaAtual = "012021";
    EXPECT_TRUE(acoes.executar("ActionBackup"));
}

TEST_F(Acoes, ChartOfAccountsLock)
{
    test::ScriptedInteraction s;
    for (const char* trava : {"S", ""}) {
        travarPlano(trava);
        EXPECT_FALSE(acoes.executar("ActionPlanoDeContas"));
        EXPECT_EQ(s.messages().last(), kMsgPlanoBloqueado);
        EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
    }
    travarPlano("N");
    EXPECT_TRUE(acoes.executar("ActionPlanoDeContas"));
    EXPECT_EQ(abertas, QStringList({"TFrmPContas"}));

    // A wrong password changes nothing; the right one (five digits of the CNPJ) locks.
    s.clear();
    s.yes().type("12345");
    acoes.executar("SegurancaPContas");
    EXPECT_EQ(s.questions(), QStringList({kMsgBloquearPlano}));
    EXPECT_EQ(s.messages(), QStringList({kMsgSenhaInvalida}));
    EXPECT_EQ(travaPlano(), "N");
    s.clear();
    s.yes().type("08923");
    acoes.executar("SegurancaPContas");
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(travaPlano(), "S");
    s.clear();
    s.yes().type("08923");
    acoes.executar("SegurancaPContas");
    EXPECT_EQ(s.questions(), QStringList({kMsgDesbloquearPlano}));
    EXPECT_EQ(travaPlano(), "N");
    // A flag left empty by a run that ended abnormally holds every rebuild
    // back: the command offers to free it.
    travarPlano("");
    s.clear();
    s.yes().type("08923");
    acoes.executar("SegurancaPContas");
    EXPECT_EQ(s.questions(), QStringList({kMsgDesbloquearPlano}));
    EXPECT_EQ(travaPlano(), "N");
    // The password never appears in what was shown.
    for (const test::Shown& v : s.shown())
        EXPECT_FALSE(v.text.contains("08923"));

    // A setting replaces the rule.
    QSettings(pasta.path() + "Config/tavrin.ini", QSettings::IniFormat).setValue("Seguranca/SenhaPlanoContas", "abcde");
    s.clear();
    s.yes().type("08923").yes().type("abcde");
    acoes.executar("SegurancaPContas");
    acoes.executar("SegurancaPContas");
    EXPECT_EQ(s.messages(), QStringList({kMsgSenhaInvalida}));
    EXPECT_EQ(travaPlano(), "S");
}

TEST_F(Acoes, AuditLogWordAndCommitmentControl)
{
    test::ScriptedInteraction s;
    s.type("errada").type("lavrista");
    EXPECT_FALSE(acoes.executar("Action6"));
    EXPECT_EQ(s.messages(), QStringList({kMsgSemAcessoFuncionalidade}));
    EXPECT_TRUE(acoes.executar("Action6"));
    EXPECT_EQ(abertas, QStringList({"TFrmAuditoria"}));

    // The installation's own word replaces the system's; the settings file,
    // holding it, is narrowed to its owner when it is read.
    const QString ini = pasta.path() + "Config/tavrin.ini";
    QSettings(ini, QSettings::IniFormat).setValue("Seguranca/PalavraAuditoria", "ourives");
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ReadOther);
    s.clear();
    abertas.clear();
    s.type("lavrista").type("ourives");
    EXPECT_FALSE(acoes.executar("Action6"));
    EXPECT_EQ(s.messages(), QStringList({kMsgSemAcessoFuncionalidade}));
    EXPECT_TRUE(acoes.executar("Action6"));
    EXPECT_EQ(abertas, QStringList({"TFrmAuditoria"}));
    EXPECT_FALSE(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    s.clear();
    EXPECT_FALSE(acoes.executar("Aut_Empenho"));
    EXPECT_EQ(s.messages(), QStringList({kMsgEnteSemControle}));
    ano.execute("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA, CONTROLE_EMPENHO) values ('08923971000115', 'PM', "
                "'201001', 'S')");
    EXPECT_TRUE(acoes.executar("Aut_Empenho"));
    EXPECT_EQ(abertas.last(), "TFrmCad_AutorEmpenho");
}

TEST_F(Acoes, PcaspLinksCheckedBeforeTheUpdateRun)
{
    test::ScriptedInteraction s;
    ASSERT_EQ(VerificarRelacionamentosPCASP(ano), "");
    ano.execute(
        "insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, INCORPORA, OPERADOR)"
        " values (1, 'Mesa', 'Sala', '2021-01-10', '1', '012021', 100, '2021-01-10', 'S', '52998224725')");
    const QString esperado = kMsgBensSemPCASP + "\r" + kMsgFacaRelacionamentos;
    EXPECT_EQ(VerificarRelacionamentosPCASP(ano), esperado);
    EXPECT_FALSE(acoes.executar("ActionAtualizacao"));
    EXPECT_FALSE(acoes.executar("ActionGerarSagresCaptura"));
    EXPECT_EQ(s.messages(), QStringList({esperado, esperado}));
    EXPECT_TRUE(abertas.isEmpty());

    // A revenue code without its STN code counts only when the year's LOA uses it.
    ano.execute("update TBBENS set CONTABIL_PCASP = (select first 1 CODIGO from TBCONTABIL_PCASP)");
    ano.execute("update or insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA, DATACAD, OPERADOR) "
                "values ('1112010000', 'IPTU', 2, 'S', '2021-01-01', '52998224725') matching (CODIGO, VERSAO)");
    EXPECT_EQ(VerificarRelacionamentosPCASP(ano), "");
}

// The update run refused for revenue codes without their STN code names
// each code of the year's budget left untied, in order, and where to tie
// it; a code the year's LOA does not use, or one of another version, is not
// named.
TEST_F(Acoes, TheUpdateRunNamesEachRevenueCodeWithoutItsStnCode)
{
    test::ScriptedInteraction s;
    ASSERT_EQ(VerificarRelacionamentosPCASP(ano), "");
    const char* const receita = "update or insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA, DATACAD, OPERADOR) "
                                "values (:c, :d, :v, 'S', '2021-01-01', '52998224725') matching (CODIGO, VERSAO)";
    const char* const previsao = "insert into TBLOARECEITA (CODIGO, DATACAD, OPERADOR, VL_PROPOSTA, ANOLOA, "
                                 "UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) values (:c, '2021-01-01', "
                                 "'52998224725', 0, '2021', '201001', '001', 1, :v)";
    const struct {
        const char *codigo, *descr;
        int versao;
        bool previsto;
    } receitas[] = {
        {"1621020100", "TRANSPORTE", 2, true},
        {"1112500100", "IPTU", 2, true},
        {"1699990100", "OUTROS", 2, false},
        {"1631990100", "SAUDE", 3, true},
    };
    for (const auto& r : receitas) {
        const db::Params p{{"c", QString::fromLatin1(r.codigo)}, {"d", QString::fromLatin1(r.descr)}, {"v", r.versao}};
        ano.execute(QString::fromLatin1(receita), p);
        if (r.previsto)
            ano.execute(QString::fromLatin1(previsao), {{"c", QString::fromLatin1(r.codigo)}, {"v", r.versao}});
    }
    const QString esperado = kMsgReceitaSemSTN + "\r" + linhaReceitaSemSTN("1112500100", "IPTU", "2") + "\r" +
                             linhaReceitaSemSTN("1621020100", "TRANSPORTE", "2") + "\r" + kMsgFacaRelacionamentos;
    EXPECT_EQ(VerificarRelacionamentosPCASP(ano), esperado);
    EXPECT_FALSE(acoes.executar("ActionAtualizacao"));
    EXPECT_EQ(s.messages(), QStringList{esperado});
    EXPECT_TRUE(abertas.isEmpty());
    for (const char* naMensagem : {"1112500100 - IPTU", "1621020100 - TRANSPORTE", "\"Receita Orçamentária\""})
        EXPECT_TRUE(esperado.contains(QString::fromUtf8(naMensagem))) << naMensagem;
}

TEST_F(Acoes, RemoteSupportStartsTheConfiguredProgram)
{
    test::ScriptedInteraction s;
    QStringList iniciados;
    acoes.iniciarPrograma = [&](const QString& p, const QStringList& args) {
        iniciados << p << args;
        return true;
    };
    EXPECT_FALSE(acoes.executar("ActionSuporte"));
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].startsWith(kMsgSuporteAusente + "\r\r"));

    QFile f(AcoesPrincipal::programaSuporte());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    s.clear();
    s.no().yes();
    EXPECT_FALSE(acoes.executar("ActionSuporte"));
    EXPECT_TRUE(acoes.executar("ActionSuporte"));
    EXPECT_EQ(s.questions(), QStringList({kMsgSuporteContinuar, kMsgSuporteContinuar}));
    EXPECT_EQ(iniciados, QStringList({AcoesPrincipal::programaSuporte()}));
}

TEST_F(Acoes, CommandsWhoseWindowIsNotBuiltSaySo)
{
    test::ScriptedInteraction s;
    acoes.janelaDisponivel = [](const QString& janela) { return janela == "TfrmTabelas"; };
    EXPECT_TRUE(acoes.executar("ActionTabelas"));
    // A window not registered, and a command without window or routine: the notice, nothing opened.
    EXPECT_FALSE(acoes.executar("ActionRecExerAnterior"));
    EXPECT_FALSE(acoes.executar("ActionRotGerenciais"));
    EXPECT_EQ(s.messages(), QStringList({kMsgRotinaIndisponivel, kMsgRotinaIndisponivel}));
    EXPECT_EQ(abertas, QStringList{"TfrmTabelas"});
    // A drop-down opener and the commands with routines of their own keep what they do.
    s.clear();
    EXPECT_FALSE(acoes.executar("ActionLOA"));
    EXPECT_FALSE(acoes.executar("acPesquisaRelatorios"));
    s.no();
    EXPECT_FALSE(acoes.executar("SegurancaPContas"));
    EXPECT_EQ(s.messages(), QStringList{kMsgPesquisaDesabilitada});
    EXPECT_EQ(s.questions(), QStringList{kMsgBloquearPlano});
    // The level gate comes first: a level that may not run it hears nothing.
    s.clear();
    ctx().NivelAcesso = 6;
    EXPECT_FALSE(acoes.executar("ActionTabelas"));
    ctx().NivelAcesso = 3;
    EXPECT_FALSE(acoes.executar("ActionRecExerAnterior"));
    EXPECT_TRUE(s.shown().empty());
    // The education form of the year is the one asked for.
    ctx().NivelAcesso = 1;
    ctx().CompetenciaAtual = "122021";
    QStringList pedidas;
    acoes.janelaDisponivel = [&](const QString& janela) {
        pedidas << janela;
        return true;
    };
    EXPECT_TRUE(acoes.executar("ActionComplemenEduc"));
    EXPECT_EQ(pedidas, QStringList{"TFrmCadComplemenrEduc_ED11"});
}
