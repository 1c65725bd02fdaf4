// The first installation: every field checked in place, and a stop at any
// step leaves either no installation (offered again) or a whole one.
#include "core/Contexto.h"
#include "db/Database.h"
#include "shell/Acesso.h"
#include "shell/Login.h"
#include "shell/PrimeiraInstalacao.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// What a kill does: the run stops where it is, nothing is cleaned up.
struct Parada {};

const QString kCpfAdm = "52998224725";

} // namespace

TEST(PrimeiraInstalacao, EveryFieldIsCheckedAndNamed)
{
    test::TempProgramFolder pasta;
    const DadosInstalacao bons = DadosInstalacaoDeTeste(pasta.path());
    EXPECT_TRUE(ConferirInstalacao(bons).isEmpty());

    using C = CampoInstalacao;
    struct Caso {
        std::function<void(DadosInstalacao&)> mudar;
        ErroInstalacao erro;
    };
    const Caso casos[] = {
        {[](DadosInstalacao& d) { d.nomeAdministrador = "  "; }, {C::Nome, kMsgNomeAdministrador}},
        {[](DadosInstalacao& d) { d.nomeAdministrador = "ANASTACIA MARIA DA SILVA"; },
         {C::Nome, kMsgNomeAdministrador}},
        {[](DadosInstalacao& d) { d.cpf = "529.982.247-26"; }, {C::Cpf, kMsgInstalacaoCpfInvalido}},
        {[](DadosInstalacao& d) { d.cpf = "529.982.24a-25"; }, {C::Cpf, kMsgInstalacaoCpfInvalido}},
        {[](DadosInstalacao& d) { d.senha = d.confirmacao = ""; }, {C::Senha, kMsgSenhaTamanho}},
        // One character more than the login's password field takes.
        {[](DadosInstalacao& d) { d.senha = d.confirmacao = "123456789012"; }, {C::Senha, kMsgSenhaTamanho}},
        {[](DadosInstalacao& d) { d.confirmacao = "outra"; }, {C::Confirmacao, kMsgSenhasDiferentes}},
        {[](DadosInstalacao& d) { d.prefeitura = QString(61, u'P'); }, {C::Prefeitura, kMsgPrefeitura}},
        {[](DadosInstalacao& d) { d.municipio = ""; }, {C::Municipio, kMsgMunicipio}},
        {[](DadosInstalacao& d) { d.estado = "PARAIBA"; }, {C::Estado, kMsgEstado}},
        {[](DadosInstalacao& d) { d.pastaDados = "Dados"; }, {C::PastaDados, kMsgPastaDados}},
        {[](DadosInstalacao& d) { d.ano = "2017"; }, {C::Ano, kMsgAnoInstalacao}},
        {[](DadosInstalacao& d) { d.ano = "21"; }, {C::Ano, kMsgAnoInstalacao}},
    };
    for (const Caso& c : casos) {
        DadosInstalacao d = bons;
        c.mudar(d);
        EXPECT_EQ(ConferirInstalacao(d), QList<ErroInstalacao>{c.erro}) << c.erro.mensagem.toStdString();
    }
    DadosInstalacao onze = bons;
    onze.senha = onze.confirmacao = "12345678901";
    EXPECT_EQ(onze.senha.size(), kTamanhoMaximoSenha);
    EXPECT_TRUE(ConferirInstalacao(onze).isEmpty());
    // Several wrong fields: each is named.
    DadosInstalacao varios = bons;
    varios.cpf.clear();
    varios.ano.clear();
    EXPECT_EQ(ConferirInstalacao(varios).size(), 2);
}

TEST(PrimeiraInstalacao, AStopAtAnyStepLeavesNoneOrAWholeInstallation)
{
    // Made once, copied into each new program folder; in a folder of this
    // run's own, since other test runs may go on at the same time.
    QTemporaryDir pastaModelo;
    ASSERT_TRUE(pastaModelo.isValid());
    QString modelo;
    for (PassoInstalacao parada : {PassoInstalacao::Modelo, PassoInstalacao::BancoAcesso, PassoInstalacao::BancoAno,
                                   PassoInstalacao::Operador, PassoInstalacao::Concluida}) {
        SCOPED_TRACE(static_cast<int>(parada));
        test::TempProgramFolder pasta;
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        if (!modelo.isEmpty())
            ASSERT_TRUE(QFile::copy(modelo, pasta.file("Config/DBKVEL.FDB")));
        DadosInstalacao d = DadosInstalacaoDeTeste(pasta.path());
        d.senha = d.confirmacao = "12345678901";
        EXPECT_THROW(CriarInstalacao(d, {},
                                     [&](PassoInstalacao p) {
                                         if (p == parada)
                                             throw Parada{};
                                     }),
                     Parada);
        if (modelo.isEmpty()) {
            modelo = pastaModelo.filePath("modelo.fdb");
            ASSERT_TRUE(QFile::copy(pasta.file("Config/DBKVEL.FDB"), modelo));
        }

        // The next start: offered again until the very last step.
        EXPECT_EQ(InstalacaoAusente(), parada != PassoInstalacao::Concluida);
        if (InstalacaoAusente())
            CriarInstalacao(d);
        ASSERT_FALSE(InstalacaoAusente());

        db::Database banco;
        ModuloAcesso acesso(banco);
        acesso.conectar();
        const auto adm = acesso.autenticar(kCpfAdm, "12345678901");
        ASSERT_TRUE(adm.has_value());
        EXPECT_EQ(adm->acesso, 1);
        ASSERT_EQ(acesso.unidadesDoAno("2021", kCpfAdm).size(), 1);
        banco.disconnect();
        db::Database ano;
        ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
        EXPECT_EQ(ano.value("select OPERADOR from TBNOTAS").asString(), kCpfAdm);
        ano.disconnect();
        EXPECT_FALSE(QFile::exists(pasta.path() + "DBACESSO.FDB.criando"));
        EXPECT_FALSE(QFile::exists(pasta.path() + "Dados/01/2021/DBKVEL.FDB.criando"));
    }
}

TEST(PrimeiraInstalacao, FailureLeavesNothingBehindAndIsSaid)
{
    test::TempProgramFolder pasta;
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    // The year database's place holds something that is no database: it is
    // neither used nor overwritten, and nothing else stays.
    pasta.write("Dados/01/2021/DBKVEL.FDB", "x");
    test::ScriptedInteraction s;
    std::vector<bool> espera;
    EXPECT_FALSE(InstalarComMensagens(DadosInstalacaoDeTeste(pasta.path()), [&](bool m) { espera.push_back(m); }));
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages().front().startsWith(kMsgInstalacaoFalhou));
    EXPECT_TRUE(s.messages().front().contains("DBKVEL.FDB"));
    EXPECT_EQ(espera, (std::vector<bool>{true, false}));
    EXPECT_FALSE(QFile::exists(pasta.path() + "DBACESSO.FDB"));
    EXPECT_FALSE(QFile::exists(pasta.path() + "DBACESSO.FDB.criando"));
    EXPECT_EQ(QFile(pasta.path() + "Dados/01/2021/DBKVEL.FDB").size(), 1);
    EXPECT_TRUE(InstalacaoAusente());
}
