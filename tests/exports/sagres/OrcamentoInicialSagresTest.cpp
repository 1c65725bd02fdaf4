// The initial-budget run: its names, the folder it never makes, the failure
// list, the proposal's revenue of 2021 under the next edition; and the
// window driven offscreen on the small generated 2021, for a unit that may
// not send the budget's structure and for one that sends it.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"
#include "ScriptedInteraction.h"

#include "core/Contexto.h"
#include "core/MarcaConjunto.h"
#include "exports/forms/TFrmSagresOrcamento.h"
#include "exports/sagres/BalanceteSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2021.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// A generator that answers without a database: the programme and action
// files fail, the proposal's revenue notes the edition it was made under.
class GeradorFalho : public TSagres2021 {
public:
    GeradorFalho(int versao, std::vector<int>& versoes) : TSagres2021(contexto(versao)), versoes_(versoes) {}
    ResultadoSagres Programas(const QString&, const Dia&) override { return {false, QStringLiteral("falhou")}; }
    ResultadoSagres Acao(const QString&, const Dia&) override { return {false, QStringLiteral("falhou")}; }
    ResultadoSagres PLOAReceitaPrevista(const QString&) override
    {
        versoes_.push_back(c_.versaoReceita);
        return {};
    }
    ResultadoSagres PLOAAcao(const QString&) override { return {}; }
    ResultadoSagres PLOADotacao(const QString&) override { return {}; }
    ResultadoSagres PLOAPrograma(const QString&) override { return {}; }
    ResultadoSagres PLOAUnidadeOrcamentaria(const QString&) override { return {}; }

private:
    static ContextoSagres contexto(int versao)
    {
        ContextoSagres c{nullptr, QStringLiteral("012021"), kUnidadeSagres};
        c.versaoReceita = versao;
        return c;
    }
    std::vector<int>& versoes_;
};

PedidoOrcamento pedido(const QString& pasta)
{
    PedidoOrcamento p;
    p.pasta = pasta;
    p.unidadeGestora = kUnidadeSagres;
    p.competencia = QStringLiteral("012021");
    return p;
}

} // namespace

TEST(OrcamentoInicialSagres, NomesDosArquivos)
{
    PedidoOrcamento p = pedido(QStringLiteral("/saida"));
    auto nome = [&](const char* caixa, std::size_t arquivo = 0) {
        const CaixaOrcamento& c = caixasOrcamento()[std::size_t(linhaCaixaOrcamento(QString::fromLatin1(caixa)))];
        return nomeArquivoOrcamento(p, c, c.arquivos[arquivo]);
    };
    EXPECT_EQ(nome("CheckBox12"), QStringLiteral("/saida/201001012021UnidadeOrcamentaria.txt"));
    EXPECT_EQ(nome("CheckBox13"), QStringLiteral("/saida/20100101012021Fornecedores.txt"));
    EXPECT_EQ(nome("CheckBox1"), QStringLiteral("/saida/2010012022PloaAcao.txt"));
    EXPECT_EQ(legendaPloa(p.competencia), QStringLiteral("PLOA 2022"));
    // "Pasta Importar": the capture folder of the adjusted unit.
    p.pastaImportar = true;
    p.pastaCapturaSagres = QStringLiteral("/captura");
    p.unidadeGestora = QStringLiteral("301002");
    EXPECT_EQ(pastaOrcamento(p), QStringLiteral("/captura/201002/IMPORTAR/"));
    EXPECT_EQ(nome("CheckBox10"), QStringLiteral("/captura/201002/IMPORTAR/301002012021ReceitaPrevista.txt"));
}

TEST(OrcamentoInicialSagres, CaixasDaPrefeitura)
{
    // clang-format off
    const struct { const char* unidade; int unidades; const char* competencia; bool so; } casos[] = {
        {"301002", 3, "012020", true},  {"301002", 1, "012020", false}, {"301002", 3, "012018", false},
        {"201001", 3, "012020", false}, {"101001", 3, "012021", false}, {"701001", 3, "012021", true},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(
            orcamentoSoDaPrefeitura(QString::fromLatin1(c.unidade), c.unidades, QString::fromLatin1(c.competencia)),
            c.so)
            << c.unidade << " " << c.competencia;
    const MarcasOrcamento todas = selecionarTodasOrcamento(false), semEstrutura = selecionarTodasOrcamento(true);
    for (std::size_t l = 0; l < caixasOrcamento().size(); ++l) {
        const CaixaOrcamento& c = caixasOrcamento()[l];
        EXPECT_EQ(todas[l], c.periodo != PeriodoNome::ProximoAno) << c.nomeObjeto.toStdString();
        EXPECT_EQ(semEstrutura[l], todas[l] && !c.estrutura) << c.nomeObjeto.toStdString();
    }
}

TEST(OrcamentoInicialSagres, FalhasListadasEReceitaDaPropostaNaEdicaoSeguinte)
{
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("orcamento-falhas"));
    std::vector<int> versoes;
    const FabricaSagres fabrica = [&](int versao) { return std::make_unique<GeradorFalho>(versao, versoes); };
    PedidoOrcamento p = pedido(pasta.caminho());
    p.marcadas = {linhaCaixaOrcamento(QStringLiteral("CheckBox3")), linhaCaixaOrcamento(QStringLiteral("CheckBox1")),
                  linhaCaixaOrcamento(QStringLiteral("CheckBox2"))};
    std::vector<int> fim;
    const ResultadoOrcamento r = gerarOrcamentoSagres(p, 2, fabrica, {{}, [&](int l) { fim.push_back(l); }});
    // The proposal's operations answered done without a file: named as not written.
    EXPECT_EQ(r.mensagem(), kMsgErroGeracaoArquivos + QStringLiteral("\rPrograma;\rAção;\r") +
                                kMsgArquivosNaoEscritosSagres.arg(QStringLiteral(
                                    "2010012022PloaAcao.txt, 2010012022PloaDotacao.txt, 2010012022PloaPrograma.txt, "
                                    "2010012022PloaReceitaPrevista.txt, 2010012022PloaUnidadeOrcamentaria.txt")));
    // The proposal of 2022 under the 2022 revenue table; once per box, in order.
    EXPECT_EQ(versoes, std::vector<int>{3});
    EXPECT_EQ(fim, (std::vector<int>{1, 2, 3}));

    // Without the capture program's folder every file fails and none is made.
    p.pastaImportar = true;
    p.pastaCapturaSagres = pasta.caminho();
    p.marcadas = {linhaCaixaOrcamento(QStringLiteral("CheckBox13")), linhaCaixaOrcamento(QStringLiteral("CheckBox1"))};
    const ResultadoOrcamento semPasta = gerarOrcamentoSagres(p, 2, fabrica, {});
    EXPECT_EQ(semPasta.falhas, (QStringList{"PLOA Ação;", "PLOA Dotação;", "PLOA Programa;", "PLOA Receita Prevista;",
                                            "PLOA Unidade Orçamentária;", "Fornecedores;"}));
    EXPECT_EQ(versoes.size(), 1u);
    EXPECT_FALSE(QDir(pasta.caminho() + QStringLiteral("/201001")).exists());
}

// The proposal's files written as one set: a run cut during the renames is
// told by the next one, which leaves the whole set; a rename failing halfway
// puts the earlier files back.
TEST(OrcamentoInicialSagres, OsArquivosDaGeracaoEntramJuntos)
{
    class GeradorEscreve : public GeradorFalho {
    public:
        using GeradorFalho::GeradorFalho;
        ResultadoSagres PLOAAcao(const QString& l) override { return escrever(l); }
        ResultadoSagres PLOADotacao(const QString& l) override { return escrever(l); }

    private:
        static ResultadoSagres escrever(const QString& l)
        {
            QFile f(l);
            return {f.open(QIODevice::WriteOnly) && f.write("novo\r\n") == 6, QStringLiteral("não gravou")};
        }
    };
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("orcamento-conjunto"));
    std::vector<int> versoes;
    const FabricaSagres fabrica = [&](int versao) { return std::make_unique<GeradorEscreve>(versao, versoes); };
    PedidoOrcamento p = pedido(pasta.caminho());
    p.marcadas = {linhaCaixaOrcamento(QStringLiteral("CheckBox1")), linhaCaixaOrcamento(QStringLiteral("CheckBox2"))};
    const QString acao = pasta.arquivo(QStringLiteral("2010012022PloaAcao.txt"));
    const QString dotacao = pasta.arquivo(QStringLiteral("2010012022PloaDotacao.txt"));
    const auto conteudo = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
    };
    for (const QString& a : {acao, dotacao}) {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("velho\r\n");
    }
    const QStringList nomes = pasta.nomes();

    AcompanhamentoOrcamento corte;
    struct Corte {};
    corte.aposTroca = [](int passo) {
        if (passo == 1)
            throw Corte{};
    };
    EXPECT_THROW(gerarOrcamentoSagres(p, 2, fabrica, corte), Corte);
    const ResultadoOrcamento seguinte = gerarOrcamentoSagres(p, 2, fabrica, {});
    EXPECT_TRUE(seguinte.mensagem().endsWith(
        kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(pasta.caminho() + QStringLiteral("/")))))
        << seguinte.mensagem().toStdString();
    EXPECT_EQ(seguinte.arquivos, (QStringList{acao, dotacao}));
    EXPECT_EQ(conteudo(acao), "novo\r\n");
    EXPECT_EQ(conteudo(dotacao), "novo\r\n");
    EXPECT_EQ(pasta.nomes(), nomes);

    // The second file's name taken by a folder: the first goes back as it was.
    for (const QString& a : {acao, dotacao}) {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("velho\r\n");
    }
    ASSERT_TRUE(QFile::remove(dotacao));
    ASSERT_TRUE(QDir().mkpath(dotacao + QStringLiteral("/ocupado")));
    const ResultadoOrcamento falha = gerarOrcamentoSagres(p, 2, fabrica, {});
    EXPECT_TRUE(falha.arquivos.isEmpty());
    EXPECT_TRUE(falha.falhas.contains(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(dotacao)))
        << falha.falhas.join(u'\n').toStdString();
    EXPECT_EQ(conteudo(acao), "velho\r\n");
    EXPECT_EQ(pasta.nomes(), nomes);
}

class JanelaOrcamentoSagres : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco_ = &anoGeradoSagres(2021);
        salvo_ = ctx();
        ctx().CompetenciaAtual = QStringLiteral("012021");
        ctx().TerminalService = false;
        ctx().VersaoReceita = QStringLiteral("2");
    }
    void TearDown() override { ctx() = salvo_; }
    template <class T>
    static T* achar(QWidget& w, const char* nome)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    db::Database* banco_ = nullptr;
    ContextoTrabalho salvo_;
};

TEST_F(JanelaOrcamentoSagres, UnidadeQueNaoEnviaAEstrutura)
{
    ASSERT_GT(banco_->value(QStringLiteral("select count(*) from TBEMPRESA")).asInt(), 1);
    ctx().UnidadeGestora = QStringLiteral("301001");
    ScriptedInteraction ui;
    TFrmSagresOrcamento w(*banco_);
    EXPECT_EQ(ui.messages(), QStringList{kMsgOrcamentoSoPrefeitura});
    EXPECT_EQ(achar<QCheckBox>(w, "CheckBox1")->text(), QStringLiteral("PLOA 2022"));
    achar<QPushButton>(w, "SpeedButton1")->click();
    for (const char* nome : {"CheckBox12", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox10"}) {
        EXPECT_FALSE(achar<QCheckBox>(w, nome)->isEnabled()) << nome;
        EXPECT_FALSE(achar<QCheckBox>(w, nome)->isChecked()) << nome;
    }
    EXPECT_TRUE(achar<QCheckBox>(w, "CheckBox13")->isChecked());
    EXPECT_FALSE(achar<QCheckBox>(w, "CheckBox1")->isChecked());
}

TEST_F(JanelaOrcamentoSagres, DiarioEGeracaoNaPastaEscolhida)
{
    ctx().UnidadeGestora = kUnidadeSagres;
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-orcamento"));
    TFrmSagresOrcamento w(*banco_);
    EXPECT_EQ(ui.messages(), QStringList());
    ui.type(pasta.caminho());
    achar<QPushButton>(w, "BitBtn1")->click();
    // The daily option warns when ticked, not when unticked, and ticks the
    // five budget boxes.
    achar<QCheckBox>(w, "CheckBox5")->setChecked(true);
    achar<QCheckBox>(w, "CheckBox5")->setChecked(false);
    EXPECT_EQ(ui.messages(), QStringList{kMsgDiarioOrcamento});
    for (const char* nome : {"CheckBox12", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox10"})
        EXPECT_TRUE(achar<QCheckBox>(w, nome)->isChecked()) << nome;
    achar<QCheckBox>(w, "CheckBox1")->setChecked(true);
    w.resize(900, 560);
    w.grab().save(QStringLiteral("/tmp/sagres-orcamento.png"));

    ui.clear();
    achar<QPushButton>(w, "SpeedButton5")->click();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_TRUE(sucessoSagres(ui.shown()[0].text, {pasta.caminho()}))
        << w.ultimoResultado().motivos.join(u'\n').toStdString();
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ctx().VersaoReceita, QStringLiteral("2"));
    EXPECT_FALSE(achar<QCheckBox>(w, "CheckBox4")->isChecked());
    EXPECT_EQ(
        lerArquivoSagres(pasta.arquivo(QStringLiteral("201001012021Dotacao.txt")), layoutDotacao(), Codificacao::Utf8)
            .size(),
        std::size_t(banco_
                        ->value(QStringLiteral("select count(*) from (select 1 UM from TBLOADESPESAS where ANOLOA = "
                                               "'2021' and VL_LEIATUAL > 0 group by ORGAO, FUNCAO, SUBFUNCAO, "
                                               "PROGRAMA, ACAO, substring(NDESP from 1 for 6), FONTE)"))
                        .asInt()));
    EXPECT_TRUE(QFile::exists(pasta.arquivo(QStringLiteral("201001012021UnidadeOrcamentaria.txt"))));
    // No proposal rows in the generated year: only its appropriation file, empty.
    EXPECT_EQ(lerBytes(pasta.arquivo(QStringLiteral("2010012022PloaDotacao.txt"))).size(), 0);
}

// The initial-budget run through the window, the folder typed in its box:
// nothing ticked, a year without a layout, a folder that is not there, and
// a box whose file has no record, named as written empty.
TEST_F(JanelaOrcamentoSagres, CadaGeracaoDizOQueFezSemSucessoSobreArquivoAusenteOuVazio)
{
    ctx().UnidadeGestora = kUnidadeSagres;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-orcamento-casos"));
    const QString ausente = pasta.arquivo(QStringLiteral("nao-existe"));
    struct Caso {
        const char* nome;
        QString competencia;
        QString local;
        QStringList caixas;
        QString mensagem;
        QStringList arquivos;
    };
    const Caso casos[] = {
        {"nada marcado", QStringLiteral("012021"), pasta.caminho(), {}, kMsgNenhumArquivoMarcado, {}},
        {"exercício sem leiaute",
         QStringLiteral("012017"),
         pasta.caminho(),
         {QStringLiteral("CheckBox13")},
         kMsgExercicioSemSagres.arg(QStringLiteral("2017")),
         {}},
        {"pasta inexistente",
         QStringLiteral("012021"),
         ausente,
         {QStringLiteral("CheckBox13")},
         kMsgPastaInexistenteSagres.arg(ausente + u'/'),
         {}},
        // The generated year has no proposal rows: its appropriation file is empty.
        {"proposta sem registros",
         QStringLiteral("012021"),
         pasta.caminho(),
         {QStringLiteral("CheckBox1")},
         kMsgArquivosGerados + u'\r' + kMsgArquivosVaziosSagres.arg(QStringLiteral("2010012022PloaDotacao.txt")) +
             u'\r' +
             kMsgArquivosNaoEscritosSagres.arg(QStringLiteral("2010012022PloaAcao.txt, 2010012022PloaPrograma.txt, "
                                                              "2010012022PloaReceitaPrevista.txt, "
                                                              "2010012022PloaUnidadeOrcamentaria.txt")),
         {QStringLiteral("2010012022PloaDotacao.txt")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx().CompetenciaAtual = c.competencia;
        ScriptedInteraction ui;
        TFrmSagresOrcamento w(*banco_);
        gerarPelaJanela(w, c.local, c.caixas);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].text, c.mensagem);
        EXPECT_EQ(pasta.nomes(), c.arquivos);
        w.close();
    }
}

} // namespace tavrin::test
