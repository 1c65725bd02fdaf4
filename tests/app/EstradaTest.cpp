// The first day of a municipality, walked through the windows on a fresh
// program folder: the installation form, the login, the registries, the
// budget, the year opening, the accounts, and a commitment liquidated, paid
// with an INSS withholding (its guide printed to PDF), its rest annulled,
// then a revenue receipt and a transfer; then the month closed as its
// accountant does: "Atualizar", the balancete package to PDF, the trial
// balance, the MSC file, the Balanço Patrimonial and the RREO and RGF Anexo I.
// Every save must succeed, and after each step the appropriation's balance
// shown by the program must equal the figure plain SQL gives over the
// tables; every report read back from its PDF shows the figure plain SQL
// gives over the movement tables. The windows open by their names, through
// the main window's registration, as the ribbon opens them. The road does
// only what a user can: every widget it touches is visible and enabled, and
// each code it types was registered through its window first.
//
// With TAVRIN_CAPTURA set to a folder, some windows are also saved there as
// pictures for a person to look at.
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "accounting/msc/RegistroMSC.h"
#include "app/JanelasPrograma.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/AberturaExercicio.h"
#include "planning/SaldoDotacao.h"
#include "execution/TelaExecucao.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/forms/TEXECaixaDespesaOrcamentaria.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TFrmEstornoEmpenho.h"
#include "execution/forms/TFrmDecreto.h"
#include "execution/forms/TFrmEstornoLiquidacao.h"
#include "execution/forms/TFrmRemanejamentoRecursos.h"
#include "treasury/forms/TEXECaixaDespesaExtraOrcamentaria.h"
#include "treasury/forms/TEXECaixaDespesaRestosAPagar.h"
#include "treasury/forms/TEXECaixaReceitaExtraOrcamentaria.h"
#include "treasury/forms/TFrmConcilicao.h"
#include "treasury/forms/TFrmLiquidacao_RP.h"
#include "execution/forms/TfrmCadRestosAPg.h"
#include "execution/forms/TFrmLiquidacao.h"
#include "execution/forms/TTelaExecucao.h"
#include "interchange/forms/TFormStringGridRelacionamentoPContas.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/ListaDupla.h"
#include "planning/forms/TDespesaNovo.h"
#include "planning/forms/TLOADespesaNovo.h"
#include "planning/forms/TReceitaLOANovo.h"
#include "registries/CadastroPrograma.h"
#include "registries/Registros.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/forms/RegistryForm.h"
#include "registries/forms/TFrmFornecedor.h"
#include "registries/forms/TFrmPContas.h"
#include "report/forms/ReportPreview.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Inicio.h"
#include "shell/Login.h"
#include "shell/CadastroUnidades.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/forms/FrmNovaInstalacao.h"
#include "shell/forms/TFrmCadUnidadeTrabalho.h"
#include "shell/forms/TFrmCad_Empresa.h"
#include "shell/forms/TFrmPrincipal.h"
#include "reports/forms/TFrmPrepararImpressao.h"
#include "shell/forms/TFrmSelecaoGenerica.h"
#include "shell/forms/TFrmSenha.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/forms/TEXECaixaReceitaOrcamentaria.h"
#include "treasury/forms/TEXECaixaTransferenciaEntreContas.h"
#include "treasury/forms/TFrmConsutarSaldoFicha.h"

#include "../planning/ImprimirQt.h"
#include "AplicacaoJanelas.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tavrin::test {

namespace {

const QString kCpfAdm = QStringLiteral("52998224725");
const QString kCnpjCredor = QStringLiteral("11222333000181");
const QString kNomeSessentaLetras = QStringLiteral("PREFEITURA MUNICIPAL DE SOUSA - SECRETARIA DE FINANCAS E PLAN");
// The appropriation of the road.
const QString kOrgao = QStringLiteral("02001");
const QString kFuncao = QStringLiteral("04");
const QString kSubfuncao = QStringLiteral("122");
const QString kPrograma = QStringLiteral("0002");
const QString kAcao = QStringLiteral("2001");
const QString kNatureza = QStringLiteral("3390390000");
const QString kFonte = QStringLiteral("001");
// IPTU, as the revenue natures a new 2021 year ships hold it: its national
// code (the first eight digits) is one of TBRECEITA_STNTCE's.
const QString kReceita = QStringLiteral("1112500100");
const QString kReceitaStn = QStringLiteral("11125001");

template <class T>
T* achar(QWidget* w, const QString& nome)
{
    T* r = w->findChild<T*>(nome);
    EXPECT_TRUE(r) << nome.toStdString() << " em " << w->objectName().toStdString();
    return r;
}

// Typing as an operator does: focus, the old text selected, the keys, and
// the leaving of the field.
// The page of the tabs holding `w` brought to the front, as a click on its
// tab does (only a tab the operator can click).
void mostrarAba(QWidget* w)
{
    for (QWidget *filho = w, *p = w->parentWidget(); p; filho = p, p = p->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(p))
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget())) {
                const int i = abas->indexOf(filho);
                if (i >= 0 && i != abas->currentIndex() && abas->isTabVisible(i) && abas->isTabEnabled(i))
                    abas->setCurrentIndex(i);
            }
}

// A widget the operator can reach: shown and enabled.
bool alcancavel(const QWidget* w)
{
    EXPECT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString() << " fora do alcance";
    return w->isVisible() && w->isEnabled();
}

void digitar(QWidget* w, const QString& nome, const QString& texto)
{
    auto* e = achar<QLineEdit>(w, nome);
    if (!e)
        return;
    mostrarAba(e);
    if (!alcancavel(e))
        return;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
    emit e->editingFinished();
}

// Shown and active, as the window in front is: leaving a field then sends
// the focus-out that some fields check on.
void mostrar(QWidget* w)
{
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
}

// A lookup item chosen as with the mouse.
void escolher(ComboLookup* combo, const QString& chave)
{
    ASSERT_TRUE(combo);
    ASSERT_TRUE(alcancavel(combo));
    combo->definirChave(chave);
    ASSERT_GE(combo->currentIndex(), 0) << chave.toStdString();
    emit combo->activated(combo->currentIndex());
}

void clicar(QWidget* w, const QString& nome)
{
    if (auto* b = achar<QPushButton>(w, nome); b && alcancavel(b))
        b->click();
}

void apertar(QAbstractButton* b)
{
    ASSERT_TRUE(b);
    if (alcancavel(b))
        b->click();
}

// An item of a drop-down chosen as with the mouse: the one holding `dado`,
// else the first whose text begins with it.
void escolherNaLista(QWidget* w, const QString& nome, const QString& dado)
{
    auto* cb = achar<QComboBox>(w, nome);
    if (!cb)
        return;
    mostrarAba(cb);
    ASSERT_TRUE(alcancavel(cb)) << nome.toStdString();
    int i = cb->findData(dado);
    if (i < 0)
        i = cb->findText(dado, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << dado.toStdString() << " em " << nome.toStdString();
    cb->setCurrentIndex(i);
    emit cb->activated(i);
}

// A masked edit typed in as the operator does: a click near its right end
// (where typing must still begin at the first blank), then the keys.
void digitarMascara(QLineEdit* e, const QString& texto)
{
    ASSERT_TRUE(e && alcancavel(e));
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    QTest::keyClicks(e, texto);
    emit e->editingFinished();
}

// An input of a registry window typed as the operator does, whatever its
// kind: a look-up picked, a memo or a field typed, a date's digits typed
// into its mask.
void preencher(RegistryForm* f, const QString& coluna, const QString& texto)
{
    QWidget* w = f->entrada(coluna);
    ASSERT_TRUE(w) << coluna.toStdString();
    if (auto* combo = qobject_cast<ComboLookup*>(w)) {
        escolher(combo, texto);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        mostrarAba(memo);
        ASSERT_TRUE(alcancavel(memo));
        memo->setFocus();
        memo->selectAll();
        QTest::keyClicks(memo, texto);
    } else if (auto* mascara = qobject_cast<EditMascara*>(w)) {
        digitarMascara(mascara, texto);
    } else {
        digitar(f, w->objectName(), texto);
    }
}

// The row of the window's grid whose first column reads `texto` (as typed or
// as the same number), made the current one as a click does; the grid.
QTableView* marcarNaGrade(QWidget* janela, const QString& texto)
{
    QTableView* grade = nullptr;
    for (auto* g : janela->findChildren<QTableView*>())
        if (g->isVisible())
            grade = g;
    EXPECT_TRUE(grade) << janela->objectName().toStdString();
    if (!grade)
        return nullptr;
    for (int i = 0; i < grade->model()->rowCount(); ++i) {
        const QString celula = grade->model()->index(i, 0).data().toString().trimmed();
        if (celula == texto || (celula.toInt() > 0 && celula.toInt() == texto.toInt())) {
            grade->setFocus();
            grade->setCurrentIndex(grade->model()->index(i, 0));
            return grade;
        }
    }
    ADD_FAILURE() << texto.toStdString() << " não está na grade de " << janela->objectName().toStdString();
    return nullptr;
}

// A picture of the window for a person to look at (TAVRIN_CAPTURA set).
void capturar(QWidget* w, const QString& arquivo)
{
    const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURA");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    QApplication::processEvents();
    w->grab().save(pasta + u'/' + arquivo);
}

// Runs `dirigir` on the next modal window named `nome` as soon as the code
// under test opens it (inside that window's own event loop). A window that
// does not open within the time fails the test instead of hanging it.
void quandoAbrir(const QString& nome, std::function<void(QWidget*)> dirigir)
{
    auto* t = new QTimer;
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, nome, dirigir, tentativas] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nome && w->isVisible()) {
            t->stop();
            t->deleteLater();
            dirigir(w);
            return;
        }
        if (++*tentativas > 3000) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << "a janela " << nome.toStdString() << " não abriu";
        }
    });
    t->start(10);
}

// A modal window nobody answers would hang the road: after some seconds it
// is named as a failure and closed (after a minute: a slow machine is not a hang).
class Vigia {
public:
    Vigia()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w != atual_) {
                atual_ = w;
                rodadas_ = 0;
                return;
            }
            if (w && ++rodadas_ >= 120) {
                ADD_FAILURE() << "janela sem resposta: " << w->objectName().toStdString() << " \""
                              << w->windowTitle().toStdString() << '"';
                w->close();
                rodadas_ = 0;
            }
        });
        timer_.start(500);
    }

private:
    QTimer timer_;
    QWidget* atual_ = nullptr;
    int rodadas_ = 0;
};

// `valor` shown as a figure of its own in `texto` (not the tail of a larger one).
bool mostra(const QString& texto, Currency valor)
{
    return texto.contains(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(valor.format()) +
                                             QStringLiteral("(\\s|$)")));
}

QString pdfTexto(const QString& caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), caminho, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One account of the chart typed in its window; the windows the save opens
// next (revenues of a bank account, managing units of a withholding) are
// answered too.
struct NovaConta {
    QString descricao, pcasp;
    int tipo = 0; // index of "Tipo da Conta "
    QString banco, agencia, conta;
    int extraorc = 0;
    QString anoRP; // "Ano da Conta de R.P." of an account of restos a pagar
    QString rpExercicio = QStringLiteral("N"), retencao = QStringLiteral("0"), sagres, receita;
    QString dataCadastro; // digits typed in "Data de cadastro" (empty: the day of the save)
};

class Estrada : public ::testing::Test {
protected:
    static void SetUpTestSuite() { garantirAplicacaoJanelas(); }
    void SetUp() override
    {
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
    }
    void TearDown() override
    {
        BancoAno().disconnect();
        BancoAcesso().disconnect();
    }

    db::Database& ano() { return BancoAno(); }
    int contar(const QString& sql) { return int(ano().value(sql).asInteger()); }
    QString mensagens() const { return ui.messages().join(QStringLiteral(" | ")); }

    // The appropriation's balance by plain SQL: the law value, less the
    // commitments, plus their annulments.
    Currency saldoSql()
    {
        const db::Params chave{{"orgao", kOrgao},       {"funcao", kFuncao}, {"subfuncao", kSubfuncao},
                               {"programa", kPrograma}, {"acao", kAcao},     {"ndesp", kNatureza},
                               {"fonte", kFonte}};
        const QString onde = QStringLiteral(
            "ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and "
            "ACAO = :acao and NDESP = :ndesp and FONTE = :fonte");
        const Currency lei =
            ano()
                .value(QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2021' and ") + onde,
                       chave)
                .asCurrency();
        const Currency empenhado =
            ano().value(QStringLiteral("select sum(VALOR) from TBEMPENHO where ") + onde, chave).asCurrency();
        const Currency anulado = ano()
                                     .value(QStringLiteral("select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO in "
                                                           "(select NEMP from TBEMPENHO where ") +
                                                onde + u')',
                                            chave)
                                     .asCurrency();
        return lei - empenhado + anulado;
    }

    // The balance the program shows ("Saldo das Fichas Orçamentárias") and
    // the one its saves check, both against the SQL figure.
    void conferirSaldo(const char* passo, const QString& esperado)
    {
        SCOPED_TRACE(passo);
        const Currency sql = saldoSql();
        EXPECT_EQ(sql.format(), esperado);
        EXPECT_EQ(SaldoDotacao(ano(), kOrgao, kFuncao, kSubfuncao, kPrograma, kAcao, kNatureza, kFonte,
                               ctx().CompetenciaAtual, {}),
                  sql);
        TFrmConsutarSaldoFicha fichas;
        ASSERT_EQ(fichas.linhas()->rowCount(), 1);
        EXPECT_EQ(achar<QLabel>(&fichas, QStringLiteral("LbSaldo"))->text(), sql.format());
    }

    void instalarPelaJanela();
    void instalar();
    // grupo: the line the work-group list is answered with, when the year
    // has two or more organs of "Grupo Distinto" = "Sim".
    // unidade: the ID of the work unit chosen in the login's list, which then
    // may list others; without it the list must hold the installation's alone.
    void entrar(const QDate& dia = QDate(2021, 1, 4), std::optional<int> grupo = std::nullopt,
                std::optional<int> unidade = std::nullopt);
    void cadastrarUnidadePeloLogin(const QString& municipio);
    void receitaPrevista(const QString& valor);
    void unidadeGestora();
    void registros();
    void orcamento();
    void linhaLoa(const QString& ndesp, const QString& valor);
    void aberturaExercicio();
    int novaConta(const NovaConta& c);
    void contas();
    void credor();
    int empenhar();
    void registrarServico(QWidget* f);
    void liquidar(int nemp, const QString& saldo = QStringLiteral("1.000,00"),
                  const QString& valor = QStringLiteral("600,00"), const QString& documento = QStringLiteral("38"));
    void pagar(int nemp);
    void pagarSemRetencao(int nemp, const QString& valor);
    void tabela(int opcao, const QString& janela, std::function<void(QWidget*)> dirigir);
    void obraPeloHub();
    void dividaPeloHub();
    void convenioPeloHub();
    int fichaDaNatureza(const QString& ndesp);
    int empenharNaFicha(int ficha, const QString& subelemento, const QString& seStn, const QString& valor,
                        std::function<void(QWidget*)> informacoes);
    Currency lancado(const QString& conta, int dc);
    void anularResto(int nemp, const QString& valor = QStringLiteral("400,00"));
    void estornarPagamento(int nemp);
    void decreto(const QString& numero, int tipo, const QString& ndesp = {}, const QString& fonte = kFonte);
    void remanejar();
    void extraOrcamentaria();
    void conciliacao();
    void restoAPagar();
    void pagarResto();
    void leiOrcamentaria();
    void estornarLiquidacao(int nemp, const QString& valor);
    int empenharNaLicitacao(QWidget* f);
    void registrarBem(QWidget* f);
    void registrarOrcamentoDemocratico(QWidget* f);
    void receber();
    void transferir();
    void abrir(const QString& acao, const QString& janela, std::function<void(QWidget*)> dirigir);
    QString pastaSaida(const QString& nome);
    QString pdfDaPasta(const QString& pasta, const QString& inicio);
    QString pdfDaPrevia(std::function<void()> abrirPrevia, const QString& arquivo);
    Currency receitaSql();
    Currency bancoSql(int conta);
    Currency caixaSql();
    QString livroCaixa();
    Currency empenhadoSql();
    // conferirBanco: the bank account's totals against the movement of a road without reversals.
    void atualizar(bool mesDoMovimento = true, bool conferirBanco = true);
    void pacoteMensal();
    QString financeiroPatrimonial();
    void msc();
    void balancoPatrimonial(const QString& pastaBalanco);
    void rreoRgf();
    void competenciaDezembro();
    void mudarCompetencia(const QString& mm);
    void habilitarAnoSeguinte();
    bool importarSaldosBancos();
    void saldosDeAbertura();

    TempProgramFolder pasta;
    ScriptedInteraction ui;
    Vigia vigia;
    QTemporaryDir saidas;
    std::unique_ptr<TFrmPrincipal> principal;
    QString ug; // the managing unit
    int contaBanco = 0, contaBanco2 = 0;
    int contaInss = 0;  // the withheld INSS, an extra-budget account
    Currency caixa2021; // both banks at the end of 2021, by SQL over 2021's cash book
};

void Estrada::instalarPelaJanela()
{
    ASSERT_TRUE(InstalacaoAusente());
    FrmNovaInstalacao janela;
    mostrar(&janela);
    digitar(&janela, QStringLiteral("edNome"), QStringLiteral("Ana Lima"));
    digitar(&janela, QStringLiteral("edCpf"), kCpfAdm);
    digitar(&janela, QStringLiteral("edSenha"), QStringLiteral("s3nha"));
    digitar(&janela, QStringLiteral("edConfirmacao"), QStringLiteral("s3nha"));
    digitar(&janela, QStringLiteral("edPrefeitura"), QStringLiteral("Prefeitura Municipal de Sousa"));
    digitar(&janela, QStringLiteral("edMunicipio"), QStringLiteral("Sousa"));
    achar<QComboBox>(&janela, QStringLiteral("cbEstado"))->setCurrentText(QStringLiteral("PARAÍBA"));
    achar<QComboBox>(&janela, QStringLiteral("cbAno"))->setCurrentText(QStringLiteral("2021"));
    capturar(&janela, QStringLiteral("01-instalacao.png"));
    janela.botaoCriar()->click();
    ASSERT_EQ(janela.result(), QDialog::Accepted) << mensagens().toStdString();
    EXPECT_EQ(ui.messages(), QStringList{kMsgInstalacaoCriada});
    ASSERT_FALSE(InstalacaoAusente());
}

void Estrada::instalar()
{
    ASSERT_NO_FATAL_FAILURE(instalarPelaJanela());
    // What the new year database holds for a budget of 2021.
    db::Database banco;
    banco.connect(pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB"));
    auto contagem = [&](const char* sql) { return banco.value(QString::fromLatin1(sql)).asInteger(); };
    EXPECT_GT(contagem("select count(*) from TBFUNCAO"), 0);
    EXPECT_GT(contagem("select count(*) from TBSUBFUNCAO"), 0);
    EXPECT_GT(contagem("select count(*) from TBNDESP"), 0);
    EXPECT_EQ(contagem("select count(*) from TBFUNCAO where CODIGO = '04'"), 1);
    EXPECT_EQ(contagem("select count(*) from TBSUBFUNCAO where CODIGO = '122'"), 1);
    EXPECT_EQ(contagem("select count(*) from TBNDESP where CODIGO = '3390390000'"), 1);
    EXPECT_GT(contagem("select count(*) from TBCONTABIL_PCASP"), 0);
    // The lists the chart of accounts and the liquidation choose from.
    EXPECT_GT(contagem("select count(*) from TBGRUPOPCASP"), 0);
    EXPECT_EQ(contagem("select count(*) from TBTIPO_NF where CODIGO = 38 and UF = 'PB'"), 1);
    // The installation's unit is the first managing unit; its LOA is 2021's.
    EXPECT_EQ(contagem("select count(*) from TBEMPRESA"), 1);
    EXPECT_EQ(banco.value(QStringLiteral("select ANOLOA from TBNOTAS")).asString().trimmed(), QStringLiteral("2021"));
    banco.disconnect();
    ui.clear();
}

void Estrada::entrar(const QDate& dia, std::optional<int> grupo, std::optional<int> unidade)
{
    ModuloAcesso acesso(BancoAcesso());
    TFrmSenha login(acesso);
    mostrar(&login);
    digitar(&login, login.campoCpf()->objectName(), kCpfAdm);
    login.campoSenha()->setText(QStringLiteral("s3nha"));
    // The year box proposes the latest year of the operator's units (the
    // installed one, then the one opened at the year's end); it is taken as
    // proposed.
    ui.cancel();
    login.botaoOk()->click();
    EXPECT_EQ(ctx().AnoExercicio, QString::number(dia.year()));
    int linha = 0;
    if (unidade) {
        linha = login.listaUnidades()->findData(*unidade);
        ASSERT_GE(linha, 0) << mensagens().toStdString();
        login.listaUnidades()->setCurrentIndex(linha);
    } else {
        ASSERT_EQ(login.listaUnidades()->count(), 1) << mensagens().toStdString();
    }
    emit login.listaUnidades()->activated(linha);
    capturar(&login, QStringLiteral("02-login.png"));
    login.botaoAbrir()->click();
    ASSERT_EQ(login.result(), QDialog::Accepted) << mensagens().toStdString();
    ASSERT_TRUE(ctx().LoginConfirmado);
    if (grupo)
        ui.choose(*grupo);
    // A January day of the year: the year opening is a January task.
    ASSERT_TRUE(CarregarSessao(BancoAno(), dia)) << mensagens().toStdString();
    principal = std::make_unique<TFrmPrincipal>();
    // What the program registers at its start: every window by its name and
    // the journal and MSC writers.
    registrarJanelasPrograma(*principal);
    registrarLancamentosContabeis(BancoAno());
    registrarArquivosMSC(BancoAno());
    principal->atualizarTela();
    ui.clear();
}

// A second work unit for the year, made as an administrator makes it: in
// the login window, after "OK", "Cadastro de Unidade" opens the work-unit
// window (as the program opens it), where "&Incluir", the town, the state
// and "&Grava" make it; the login then starts again.
void Estrada::cadastrarUnidadePeloLogin(const QString& municipio)
{
    ModuloAcesso acesso(BancoAcesso());
    TFrmSenha login(acesso);
    login.abrirCadastroUnidade = [&acesso, &login] {
        if (!BancoAcesso().connected())
            acesso.conectar();
        TFrmCadUnidadeTrabalho janela(BancoAcesso(), &login);
        if (janela.iniciar())
            janela.exibir();
    };
    mostrar(&login);
    digitar(&login, login.campoCpf()->objectName(), kCpfAdm);
    login.campoSenha()->setText(QStringLiteral("s3nha"));
    ui.cancel();
    login.botaoOk()->click();
    ASSERT_TRUE(login.botaoCadastroUnidade()->isEnabled()) << mensagens().toStdString();
    ui.clear();
    bool aberta = false;
    quandoAbrir(QStringLiteral("TFrmCadUnidadeTrabalho"), [&](QWidget* w) {
        aberta = true;
        auto* janela = static_cast<TFrmCadUnidadeTrabalho*>(w);
        apertar(janela->botaoIncluir());
        // The year proposed is the one the login took.
        EXPECT_EQ(janela->edAnoCriacao()->text(), QStringLiteral("2021"));
        digitar(janela, janela->edMunicipio()->objectName(), municipio);
        janela->cbEstado()->setCurrentText(QStringLiteral("PARAÍBA"));
        ui.yes();
        apertar(janela->botaoGrava());
        EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmaGravacaoUnidade});
        janela->close();
    });
    apertar(login.botaoCadastroUnidade());
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(ui.messages().isEmpty()) << mensagens().toStdString();
    // Back in the login, cleared for the next entry.
    EXPECT_FALSE(login.listaUnidades()->isEnabled());
    login.reject();
    ui.clear();
}

// The LOA's revenue forecast: IPTU on fonte 001, of the managing unit.
void Estrada::receitaPrevista(const QString& valor)
{
    TReceitaLOANovo f;
    mostrar(&f);
    clicar(&f, QStringLiteral("btnIncluir"));
    digitar(&f, QStringLiteral("EditCodigo"), kReceita);
    digitar(&f, QStringLiteral("EditFonte"), kFonte);
    digitar(&f, QStringLiteral("EditValor"), valor);
    ui.yes();
    clicar(&f, QStringLiteral("btnGravar"));
    EXPECT_EQ(
        contar(
            QStringLiteral("select count(*) from TBLOARECEITA where ANOLOA = '2021' and CODIGO = '%1'").arg(kReceita)),
        1)
        << mensagens().toStdString();
    ui.clear();
}

void Estrada::unidadeGestora()
{
    TFrmCad_Empresa f(ano());
    mostrar(&f);
    // The installation's unit is there to be completed; a database without
    // it gets it included.
    if (f.cadastro().empresas().isEmpty())
        f.botaoIncluir()->click();
    else
        f.botaoAlterar()->click();
    ASSERT_TRUE(f.abas()->isTabVisible(1));
    auto* razao = f.edit(QStringLiteral("RAZSOC"));
    razao->setFocus();
    razao->selectAll();
    QTest::keyClicks(razao, kNomeSessentaLetras);
    EXPECT_EQ(razao->text(), kNomeSessentaLetras.left(40));
    digitar(&f, QStringLiteral("CNPJ"), QStringLiteral("08923971000115"));
    digitar(&f, QStringLiteral("UND_GESTORA"), QStringLiteral("201001"));
    digitar(&f, QStringLiteral("GESTOR"), QStringLiteral("JOSE DA SILVA"));
    digitar(&f, QStringLiteral("CPF_GESTOR"), kCpfAdm);
    digitar(&f, QStringLiteral("PREFEITO"), QStringLiteral("JOSE DA SILVA"));
    const int prefeitura = f.poderOrgao()->findText(QStringLiteral("10131"), Qt::MatchStartsWith);
    ASSERT_GE(prefeitura, 0);
    f.poderOrgao()->setCurrentIndex(prefeitura);
    emit f.poderOrgao()->activated(prefeitura);
    capturar(&f, QStringLiteral("03-unidade-gestora.png"));
    ui.yes();
    f.botaoGravar()->click();
    EXPECT_FALSE(f.abas()->isTabVisible(1)) << mensagens().toStdString();
    // The unit the installation wrote keeps its code; a new one takes 201001.
    ug = ano().value(QStringLiteral("select first 1 UND_GESTORA from TBEMPRESA")).asString().trimmed();
    EXPECT_FALSE(ug.isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(ano().value(QStringLiteral("select RAZSOC from TBEMPRESA")).asString(), kNomeSessentaLetras.left(40));
    ui.clear();
}

void Estrada::registros()
{
    {
        RegistryForm f(registroOrgao());
        mostrar(&f);
        apertar(f.botao(QStringLiteral("btnIncluir")));
        // "Incluir" puts the cursor in the code: the operator just types it.
        ASSERT_EQ(QApplication::focusWidget(), f.entrada(QStringLiteral("CODIGO")));
        QTest::keyClicks(QApplication::focusWidget(), kOrgao);
        digitar(&f, f.entrada(QStringLiteral("DESCR"))->objectName(), QStringLiteral("GABINETE DO PREFEITO"));
        digitar(&f, f.entrada(QStringLiteral("RESPONSAVEL"))->objectName(), QStringLiteral("JOSE DA SILVA"));
        digitarMascara(qobject_cast<QLineEdit*>(f.entrada(QStringLiteral("CPF"))), kCpfAdm);
        digitar(&f, f.entrada(QStringLiteral("GRUPO_CONT"))->objectName(), QStringLiteral("1"));
        escolher(qobject_cast<ComboLookup*>(f.entrada(QStringLiteral("UND_GESTORA"))), ug);
        capturar(&f, QStringLiteral("04-orgao.png"));
        ui.yes();
        apertar(f.botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(ano().value(QStringLiteral("select UND_GESTORA from TBORGAO where CODIGO = '02001'")).asString(), ug)
            << mensagens().toStdString();
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBORGAO where CODIGO = '02001' and GRUPO_CONT = 1 and "
                                        "CPF = '52998224725' and DESCR = 'GABINETE DO PREFEITO'")),
                  1);
        // The session, opened before the year had an organ, works in the
        // first organ's group from its save on; the main window shows it.
        EXPECT_EQ(ctx().GrupoTrabalho, 1);
        EXPECT_EQ(ctx().UnidadeGestora, ug);
        EXPECT_TRUE(principal->textoUnidade().contains(QStringLiteral("1 - GABINETE DO PREFEITO")))
            << principal->textoUnidade().toStdString();
    }
    ui.clear();
    {
        RegistryForm f(registroPrograma());
        mostrar(&f);
        apertar(f.botao(QStringLiteral("btnIncluir")));
        digitar(&f, f.entrada(QStringLiteral("CODIGO"))->objectName(), kPrograma);
        digitar(&f, f.entrada(QStringLiteral("DESCR"))->objectName(), QStringLiteral("GESTAO ADMINISTRATIVA"));
        digitar(&f, f.entrada(QStringLiteral("PUB_ALVO"))->objectName(), QStringLiteral("POPULACAO"));
        // A new programme asks at once for its objectives.
        quandoAbrir(QStringLiteral("TFrmObjetivo_Programa"), [this](QWidget* w) {
            auto* objetivos = static_cast<RegistryForm*>(w);
            apertar(objetivos->botao(QStringLiteral("btnIncluir")));
            auto* descricao = qobject_cast<QPlainTextEdit*>(objetivos->entrada(QStringLiteral("DESCRICAO")));
            ASSERT_TRUE(descricao);
            descricao->setPlainText(QStringLiteral("MANTER A ADMINISTRACAO EM FUNCIONAMENTO"));
            ui.yes();
            apertar(objetivos->botao(QStringLiteral("btnGravar")));
            EXPECT_EQ(contar(QStringLiteral("select count(*) from TBOBJETIVO_PROGRAMA where PROGRAMA = '0002'")), 1)
                << mensagens().toStdString();
            objetivos->reject();
        });
        ui.yes();
        apertar(f.botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBPROGRAMA where CODIGO = '0002'")), 1)
            << mensagens().toStdString();
        f.reject();
    }
    ui.clear();
    {
        RegistryForm f(registroAcao());
        mostrar(&f);
        apertar(f.botao(QStringLiteral("btnIncluir")));
        digitar(&f, f.entrada(QStringLiteral("CODIGO"))->objectName(), kAcao);
        digitar(&f, f.entrada(QStringLiteral("DESCR"))->objectName(), QStringLiteral("MANUTENCAO DO GABINETE"));
        digitar(&f, f.entrada(QStringLiteral("MEDIDA"))->objectName(), QStringLiteral("UNIDADE"));
        digitar(&f, f.entrada(QStringLiteral("DESCRICAOMETA"))->objectName(), QStringLiteral("GABINETE MANTIDO"));
        ui.yes();
        apertar(f.botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBACAO where CODIGO = '2001'")), 1)
            << mensagens().toStdString();
    }
    ui.clear();
    {
        // A revenue nature of the year, to be received in a bank account.
        RegistryForm f(*registroDaClasse(QStringLiteral("TTBReceitaNovo")));
        mostrar(&f);
        apertar(f.botao(QStringLiteral("btnIncluir")));
        auto* codigo = qobject_cast<EditMascara*>(f.entrada(QStringLiteral("CODIGO")));
        ASSERT_TRUE(codigo);
        // "Incluir" puts the cursor in the code: the operator just types.
        ASSERT_TRUE(codigo->hasFocus());
        QTest::keyClicks(codigo, kReceita);
        EXPECT_EQ(codigo->valor(), kReceita);
        digitar(&f, f.entrada(QStringLiteral("DESCR"))->objectName(), QStringLiteral("IPTU PRINCIPAL"));
        capturar(&f, QStringLiteral("05-receita.png"));
        ui.yes();
        apertar(f.botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRECEITA where CODIGO = '1112500100' and VERSAO = 2 "
                                        "and CODIGOSTN = '11125001'")),
                  1)
            << mensagens().toStdString();
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRECEITA_STNTCE where CODIGO = '%1' and ANO = '2021' "
                                        "and ESCRITURADA = 'S'")
                             .arg(kReceitaStn)),
                  1);
    }
    ui.clear();
}

void Estrada::orcamento()
{
    {
        TDespesaNovo f;
        mostrar(&f);
        clicar(&f, QStringLiteral("btnIncluir"));
        for (auto [nome, texto] : {std::pair{"EditOrgao", kOrgao},
                                   {"EditFuncao", kFuncao},
                                   {"EditSubFuncao", kSubfuncao},
                                   {"EditPrograma", kPrograma},
                                   {"EditAcao", kAcao}})
            digitar(&f, QString::fromLatin1(nome), texto);
        digitar(&f, QStringLiteral("EditLeiAtual"), QStringLiteral("50.000,00"));
        ui.yes();
        clicar(&f, QStringLiteral("btnGravar"));
        EXPECT_EQ(ano().value(QStringLiteral("select count(*) from DESPESA")).asInteger(), 1)
            << mensagens().toStdString();
    }
    ui.clear();
    linhaLoa(kNatureza, QStringLiteral("10.000,00"));
}

// One line of the LOA on the action's expense: a nature of fonte 001.
void Estrada::linhaLoa(const QString& ndesp, const QString& valor)
{
    TLOADespesaNovo f;
    mostrar(&f);
    clicar(&f, QStringLiteral("btnIncluir"));
    digitar(&f, QStringLiteral("EditControle"), QStringLiteral("1"));
    EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("EditOrgao"))->text(), kOrgao);
    digitar(&f, QStringLiteral("EditNDesp"), ndesp);
    digitar(&f, QStringLiteral("EditFonte"), kFonte);
    digitar(&f, QStringLiteral("EditValor"), valor);
    capturar(&f, QStringLiteral("05-loa-despesa-") + ndesp + QStringLiteral(".png"));
    ui.yes();
    clicar(&f, QStringLiteral("btnGravar"));
    EXPECT_TRUE(ui.messages().isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = '2021' and NDESP = :n and "
                                        "FONTE = '001' and FUNCAO = '04' and SUBFUNCAO = '122' and VL_PROPOSTA = :v"),
                         {{"n", ndesp}, {"v", Currency::parse(valor).value_or(Currency())}})
                  .asInteger(),
              1)
        << ndesp.toStdString();
    ui.clear();
}

void Estrada::aberturaExercicio()
{
    ctx().ModoTelaExecucao = 1;
    TTelaExecucao tela;
    mostrar(&tela);
    tela.item(AbaExecucao::Inicio, kItemHabilitarExecucao)->setChecked(true);
    // Sure to go on; the backup first; the opening entries deleted too.
    ui.yes().yes().type(QStringLiteral("S"));
    tela.botaoOk(AbaExecucao::Inicio)->click();
    EXPECT_TRUE(ui.messages().contains(kMsgAberturaRealizada)) << mensagens().toStdString();
    // Every LOA line takes its reduced code.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = '2021' and NDESP = '3390390000' "
                                    "and SEQUENCIA > 0 and VL_LEIATUAL = 10000")),
              1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = '2021' and "
                                    "coalesce(SEQUENCIA, 0) = 0")),
              0);
    ui.clear();
}

int Estrada::novaConta(const NovaConta& c)
{
    TFrmPContas f(ano());
    mostrar(&f);
    clicar(&f, QStringLiteral("btnIncluir"));
    // The window grown by the account's pages still lies inside the screen.
    QApplication::processEvents();
    EXPECT_TRUE(conferirLeiaute(&f).filter(QStringLiteral("janela além da tela")).isEmpty())
        << conferirLeiaute(&f).join(u'\n').toStdString();
    digitar(&f, QStringLiteral("edDescricaoConta"), c.descricao);
    escolher(achar<ComboLookup>(&f, QStringLiteral("cbContabilPCASP")), c.pcasp);
    apertar(achar<GrupoRadio>(&f, QStringLiteral("rgTipoConta"))->botao(c.tipo));
    if (c.tipo == 0) {
        digitar(&f, QStringLiteral("edBanco"), c.banco);
        digitar(&f, QStringLiteral("edAgencia"), c.agencia);
        digitar(&f, QStringLiteral("edConta"), c.conta);
        auto* fontes = achar<ListaDupla>(&f, QStringLiteral("lstFontes"));
        const auto itens = fontes->disponiveis()->findItems(kFonte, Qt::MatchStartsWith);
        EXPECT_EQ(itens.size(), 1);
        for (auto* i : itens)
            i->setSelected(true);
        apertar(fontes->botaoIncluir());
    }
    capturar(&f, QStringLiteral("06-conta-") + QString::number(c.tipo) + c.retencao + QStringLiteral(".png"));
    clicar(&f, QStringLiteral("btnContinuar"));
    // A choice is only made where it differs from what the type set: a list
    // the type locks is never touched.
    auto escolher = [&](const char* nome, const QVariant& valor) {
        auto* cb = achar<QComboBox>(&f, QString::fromLatin1(nome));
        if (cb->currentData() == valor)
            return;
        ASSERT_TRUE(alcancavel(cb)) << nome;
        cb->setCurrentIndex(cb->findData(valor));
        EXPECT_GE(cb->currentIndex(), 0) << nome;
        emit cb->activated(cb->currentIndex());
    };
    escolher("cbExtraorc", c.extraorc);
    if (!c.anoRP.isEmpty())
        digitar(&f, QStringLiteral("edAnoRP"), c.anoRP);
    escolher("cbRPExercicio", c.rpExercicio);
    escolher("cbRetencao", c.retencao);
    if (c.tipo == 0)
        digitar(&f, QStringLiteral("edGrupoConta"), QStringLiteral("1"));
    if (!c.receita.isEmpty())
        digitar(&f, QStringLiteral("edReceita"), c.receita);
    if (!c.dataCadastro.isEmpty()) {
        // Ticking "Alterar data de cadastro" puts the cursor in the date: the
        // operator just types its digits.
        apertar(achar<QCheckBox>(&f, QStringLiteral("chkAlterarData")));
        auto* data = achar<QLineEdit>(&f, QStringLiteral("edDataCad"));
        EXPECT_EQ(QApplication::focusWidget(), data);
        QTest::keyClicks(data, c.dataCadastro);
        EXPECT_EQ(data->text(),
                  c.dataCadastro.left(2) + u'/' + c.dataCadastro.mid(2, 2) + u'/' + c.dataCadastro.mid(4));
    }
    // The audit court's codes, each picked in its look-up as the operator does.
    if (!c.sagres.isEmpty())
        for (const char* botao : {"btnExtraRec", "btnExtraDesp"}) {
            quandoAbrir(QStringLiteral("TFrmExibirCodigoRecDes_Extra"), [c](QWidget* w) {
                marcarNaGrade(w, c.sagres);
                apertar(w->findChild<QPushButton*>(QStringLiteral("btnSelecionar")));
            });
            clicar(&f, QString::fromLatin1(botao));
        }
    if (c.tipo == 0)
        quandoAbrir(QStringLiteral("TFrmCadReceitaConta"), [](QWidget* w) { w->close(); });
    if (c.retencao != QStringLiteral("0"))
        quandoAbrir(QStringLiteral("TFrmCad_Retencao_UG"), [](QWidget* w) {
            auto* ugs = w->findChild<ListaDupla*>(QStringLiteral("lstUG"));
            for (int i = 0; i < ugs->disponiveis()->count(); ++i)
                ugs->disponiveis()->item(i)->setSelected(true);
            apertar(ugs->botaoIncluir());
            apertar(w->findChild<QPushButton*>(QStringLiteral("btnOK")));
        });
    capturar(&f, QStringLiteral("06-conta-") + QString::number(c.tipo) + c.retencao + QStringLiteral("-detalhe.png"));
    // The account's group is the one the window proposed for what was typed;
    // the operator picks none.
    auto* grupo = achar<ComboLookup>(&f, QStringLiteral("cbGrupoPCASP"));
    EXPECT_FALSE(grupo->chave().isNull()) << c.descricao.toStdString();
    const QString grupoEscolhido = grupo->chave().asString().trimmed();
    ui.yes();
    clicar(&f, QStringLiteral("btnGravar"));
    QApplication::processEvents();
    const int codigo =
        contar(QStringLiteral("select max(CODIGO) from TBPCONTAS where DESCRICAO = '") + c.descricao + u'\'');
    EXPECT_GT(codigo, 0) << c.descricao.toStdString() << ": " << mensagens().toStdString();
    // Every flag as the account's kind and the choices made store it.
    db::Query q(ano());
    q.setSql(QStringLiteral("select TIPOCONTA, EXTRAORC, RPEXERCICIO, RETENCAO, SAGRESREC, SAGRESDESP, NREC, "
                            "GRUPO_CONTA, CONTABIL_PCASP, GRUPOPCASP, BANCO, AGENCIA, CONTA from TBPCONTAS where "
                            "CODIGO = :c"));
    q.bind({{"c", codigo}});
    q.open();
    EXPECT_FALSE(q.eof());
    if (!q.eof()) {
        auto texto = [&q](const char* coluna) { return q.field(coluna).asString().trimmed(); };
        EXPECT_EQ(texto("TIPOCONTA"), QString::number(c.tipo + 1));
        EXPECT_EQ(q.field("EXTRAORC").asInt(), c.extraorc);
        EXPECT_EQ(texto("RPEXERCICIO"), c.rpExercicio);
        EXPECT_EQ(texto("RETENCAO"), c.retencao);
        EXPECT_EQ(texto("SAGRESREC"), c.sagres);
        EXPECT_EQ(texto("SAGRESDESP"), c.sagres);
        EXPECT_EQ(texto("NREC"), c.receita);
        EXPECT_EQ(texto("GRUPO_CONTA"), c.tipo == 0 ? QStringLiteral("1") : QString());
        EXPECT_EQ(texto("CONTABIL_PCASP"), c.pcasp);
        EXPECT_EQ(texto("GRUPOPCASP"), grupoEscolhido);
        EXPECT_EQ(texto("BANCO") + texto("AGENCIA") + texto("CONTA"), c.banco + c.agencia + c.conta);
    }
    // The window proposed the account's group, one a new year brings, of the
    // power of the work group that holds it (the session's for the other kinds).
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBPCONTAS p join TBGRUPOPCASP g on g.CODIGO = p.GRUPOPCASP "
                                    "where p.CODIGO = %1 and substring(p.GRUPOPCASP from 1 for 1) = iif(exists "
                                    "(select 1 from TBORGAO o where o.GRUPO_CONT = coalesce(p.GRUPO_CONTA, %2) and "
                                    "o.PODER = '1'), '1', '2')")
                         .arg(codigo)
                         .arg(ctx().GrupoTrabalho)),
              1)
        << c.descricao.toStdString();
    ui.clear();
    return codigo;
}

void Estrada::contas()
{
    auto conta = [](const QString& descricao, const QString& pcasp, int tipo) {
        NovaConta c;
        c.descricao = descricao;
        c.pcasp = pcasp;
        c.tipo = tipo;
        return c;
    };
    NovaConta banco = conta(QStringLiteral("BANCO DO BRASIL - MOVIMENTO"), QStringLiteral("111110200"), 0);
    banco.banco = QStringLiteral("001");
    banco.agencia = QStringLiteral("001234");
    banco.conta = QStringLiteral("000000055555");
    contaBanco = novaConta(banco);
    banco.descricao = QStringLiteral("CAIXA ECONOMICA - APLICACAO");
    banco.banco = QStringLiteral("104");
    banco.conta = QStringLiteral("000000077777");
    contaBanco2 = novaConta(banco);
    // The year's payable commitments: a "3 - Despesa" account, the only kind
    // whose "Conta Empenhos a Pagar do Execício" can be set.
    NovaConta aPagar = conta(QStringLiteral("EMPENHOS A PAGAR"), QStringLiteral("213110101"), 2);
    aPagar.rpExercicio = QStringLiteral("S");
    const int empenhosAPagar = novaConta(aPagar);
    // The INSS withheld: an extra-budget revenue account, with the audit
    // court's revenue and expense codes a new year ships.
    NovaConta inss = conta(QStringLiteral("INSS RETIDO"), QStringLiteral("218810102"), 4);
    inss.extraorc = 1;
    inss.retencao = QStringLiteral("3");
    inss.sagres = QStringLiteral("10000016");
    contaInss = novaConta(inss);
    NovaConta receita = conta(QStringLiteral("IPTU"), QStringLiteral("113819900"), 1);
    receita.receita = kReceita;
    const int contaReceita = novaConta(receita);
    ASSERT_TRUE(contaBanco > 0 && contaBanco2 > 0 && empenhosAPagar > 0 && contaInss > 0 && contaReceita > 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPPAGO where TPPAGO = '001' and PCONTAS in (%1, %2)")
                         .arg(contaBanco)
                         .arg(contaBanco2)),
              2);
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select UND_GESTORA from TBRETENCAO_UG where PCONTAS = :c"), {{"c", contaInss}})
                  .asString(),
              ug);
}

void Estrada::credor()
{
    TFrmFornecedor f;
    mostrar(&f);
    clicar(&f, QStringLiteral("btnIncluir"));
    achar<GrupoRadio>(&f, QStringLiteral("rgTipoCredor"))->botao(1)->click();
    digitar(&f, QStringLiteral("edNOME"), QStringLiteral("CONSTRUTORA EXEMPLO LTDA"));
    achar<EditMascara>(&f, QStringLiteral("edCNPJ"))->definirValor(kCnpjCredor);
    ui.yes();
    clicar(&f, QStringLiteral("btnGravar"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBFORNEC where CPFCNPJ = '11222333000181'")), 1)
        << mensagens().toStdString();
    ui.clear();
}

// The year's first service type registered from the commitment, through the
// "..." beside "Tipo de Serviço*", and picked there.
void Estrada::registrarServico(QWidget* f)
{
    quandoAbrir(QStringLiteral("TFrmServicoDesp"), [this](QWidget* w) {
        auto* servicos = static_cast<RegistryForm*>(w);
        apertar(servicos->botao(QStringLiteral("btnIncluir")));
        digitar(servicos, servicos->entrada(QStringLiteral("CODIGO"))->objectName(), QStringLiteral("1"));
        digitar(servicos, servicos->entrada(QStringLiteral("DESCRICAO"))->objectName(),
                QStringLiteral("SERVICOS DE TERCEIROS"));
        ui.yes();
        apertar(servicos->botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPSERVICODESP where CODIGO = 1")), 1)
            << mensagens().toStdString();
        if (QTableView* grade = marcarNaGrade(servicos, QStringLiteral("1")))
            QTest::keyClick(grade, Qt::Key_Return);
    });
    mostrarAba(achar<QPushButton>(f, QStringLiteral("btnRegistroServico")));
    clicar(f, QStringLiteral("btnRegistroServico"));
    EXPECT_EQ(achar<QLineEdit>(f, QStringLiteral("edtTipoServico"))->text().toInt(), 1);
}

int Estrada::empenhar()
{
    TFrmEmpenho f;
    mostrar(&f);
    clicar(&f, QStringLiteral("btnIncluir"));
    // Leaving the reduced code finds the appropriation.
    digitar(&f, QStringLiteral("edtCodReduzido"), QStringLiteral("1"));
    EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("lblSaldoFicha"))->text(), QStringLiteral("10.000,00"));
    clicar(&f, QStringLiteral("btnSelecionarFornecedor"));
    EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("lblNomeFornecedor"))->text(),
              QStringLiteral("CONSTRUTORA EXEMPLO LTDA"));
    digitarMascara(achar<QLineEdit>(&f, QStringLiteral("edtData")), QStringLiteral("04012021"));
    digitar(&f, QStringLiteral("edtSubElemento"), QStringLiteral("099"));
    digitar(&f, QStringLiteral("edtSeStn"), QStringLiteral("17"));
    digitar(&f, QStringLiteral("edtValor"), QStringLiteral("1.000,00"));
    // A global commitment: paid in parcels, its rest annulled at the end.
    auto* tipo = achar<QComboBox>(&f, QStringLiteral("cbTipoEmpenho"));
    mostrarAba(tipo);
    alcancavel(tipo);
    tipo->setCurrentIndex(2);
    emit tipo->activated(2);
    // A new year has no service types: the first is registered from the
    // commitment, through the "..." beside "Tipo de Serviço*", and picked there.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPSERVICODESP")), 0);
    registrarServico(&f);
    auto* historico = achar<QPlainTextEdit>(&f, QStringLiteral("memHistorico"));
    mostrarAba(historico);
    alcancavel(historico);
    historico->setPlainText(QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM MANUTENCAO DE MAQUINAS DO "
                                           "GABINETE DO PREFEITO, CONFORME CONTRATO 1/2021"));
    capturar(&f, QStringLiteral("07-empenho.png"));
    ui.yes().no(); // confirm; not liquidated now
    // The save offers the commitment's note to print; closed unprinted.
    quandoAbrir(QStringLiteral("TFrmPrepararImpressao"),
                [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click(); });
    clicar(&f, QStringLiteral("btnGravar"));
    const int nemp = contar(QStringLiteral("select max(NEMP) from TBEMPENHO"));
    EXPECT_GT(nemp, 0) << mensagens().toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where NEMP = %1 and TPSERVICO = 1 and VALOR = "
                                    "1000 and DATA = '2021-01-04' and SUBELEMENTO = '099'")
                         .arg(nemp)),
              1);
    ui.clear();
    return nemp;
}

void Estrada::liquidar(int nemp, const QString& saldo, const QString& valorLiquidado, const QString& documento)
{
    ctx().NumeroEmpenhoSelecionado = nemp;
    TFrmLiquidacao f;
    f.imprimirGuia = [](int) {};
    mostrar(&f);
    EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("lbSaldo"))->text(), saldo);
    auto* valor = achar<QLineEdit>(&f, QStringLiteral("DBEdit3"));
    valor->setText(valorLiquidado);
    valor->setModified(true);
    emit valor->editingFinished();
    achar<QLineEdit>(&f, QStringLiteral("DBEdit4"))->setText(QStringLiteral("04/01/2021"));
    // The kinds of fiscal document of Paraíba's list, as a new year brings them.
    EXPECT_GT(achar<ComboLookup>(&f, QStringLiteral("DBLookupComboBox1"))->count(), 10);
    escolher(achar<ComboLookup>(&f, QStringLiteral("DBLookupComboBox1")), documento);
    if (documento == u"01" || documento == u"02") {
        // An electronic invoice goes by its key, issued under the creditor's CNPJ.
        const QString chave = QStringLiteral("252101") + kCnpjCredor + QStringLiteral("550010000000121123456780");
        EXPECT_EQ(chave.size(), 44);
        digitar(&f, QStringLiteral("DBEdit8"), chave);
    }
    ui.yes().no(); // confirm; no guide
    clicar(&f, QStringLiteral("BitBtn5"));
    EXPECT_TRUE(ui.messages().isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where EMPENHO = :e"), {{"e", nemp}})
                  .asCurrency()
                  .format(),
              valorLiquidado);
    ctx().NumeroEmpenhoSelecionado = 0;
    ui.clear();
}

void Estrada::pagar(int nemp)
{
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    valoresExecucao().PagamentoImediato = false;
    TEXECaixaDespesaOrcamentaria f;
    mostrar(&f);
    // The withholding grid, typed: 60,00 of INSS.
    f.grade = [&f, nemp](std::vector<LinhaRetencao> linhas) -> std::optional<std::vector<LinhaRetencao>> {
        TFormStringGrid g(QString::number(nemp), QStringLiteral("01"), Currency::fromCents(60000),
                          Currency::fromCents(54000), std::move(linhas), &f);
        mostrar(&g);
        for (int i = 0; i < g.grade()->rowCount(); ++i)
            if (g.grade()->item(i, 2)->text().contains(QStringLiteral("INSS")))
                g.grade()->item(i, 3)->setText(QStringLiteral("60,00"));
        capturar(&g, QStringLiteral("09-retencoes.png"));
        g.done(QDialog::Accepted);
        if (g.isVisible())
            return std::nullopt;
        return g.resultado();
    };
    // The save opens the print dialog with the payment's guide; its preview
    // is printed to a PDF file.
    registrarJanelasDocumentos();
    quandoAbrir(QStringLiteral("TFrmPrepararImpressao"), [](QWidget* w) {
        w->findChild<QPushButton*>(QStringLiteral("BtnVisualizar"))->click();
        w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click();
    });
    const QString pdf = saidas.filePath(QStringLiteral("guia.pdf"));
    quandoAbrir(QStringLiteral("ReportPreview"), [pdf](QWidget* w) {
        auto* previa = static_cast<report::ReportPreview*>(w);
        capturar(previa, QStringLiteral("10-guia.png"));
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        EXPECT_TRUE(previa->printTo(impressora));
        w->findChild<QPushButton*>(QStringLiteral("fechar"))->click();
    });
    clicar(&f, QStringLiteral("btnIncluir"));
    digitar(&f, QStringLiteral("edtNumero"), QString::number(nemp));
    digitar(&f, QStringLiteral("edtParcela"), QStringLiteral("1"));
    digitar(&f, QStringLiteral("edtConta"), QString::number(contaBanco));
    digitar(&f, QStringLiteral("edtFonte"), kFonte);
    digitar(&f, QStringLiteral("edtCheque"), QStringLiteral("000321"));
    digitarMascara(achar<QLineEdit>(&f, QStringLiteral("edtData")), QStringLiteral("04012021"));
    digitar(&f, QStringLiteral("edtBruto"), QStringLiteral("600,00"));
    digitar(&f, QStringLiteral("edtLiquido"), QStringLiteral("540,00"));
    achar<QPlainTextEdit>(&f, QStringLiteral("memHistorico"))
        ->setPlainText(QStringLiteral("VALOR DO PAGAMENTO DO EMPENHO, ORA LIQUIDADO, CONFORME NOTA FISCAL 12 DE 2021"));
    capturar(&f, QStringLiteral("08-pagamento.png"));
    ui.yes();
    clicar(&f, QStringLiteral("btnGravar"));
    ASSERT_EQ(f.modoEntrada(), 0) << mensagens().toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 1 and NEMP = %1 and VL_EMP = "
                                    "600 and VALOR = 540")
                         .arg(nemp)),
              1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where NEMP = %1 and VALOR = 60").arg(nemp)), 1);
    const QString texto = pdfTexto(pdf).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("CONSTRUTORA EXEMPLO LTDA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("600,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Retido: 60,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Líquido: 540,00"))) << texto.toStdString();
    ui.clear();
}

// A payment of the whole liquidation from the first bank, nothing withheld
// (net equal to gross: the withholding grid stays closed); the guide the
// save offers is not printed.
void Estrada::pagarSemRetencao(int nemp, const QString& valor)
{
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    valoresExecucao().PagamentoImediato = false;
    TEXECaixaDespesaOrcamentaria f;
    mostrar(&f);
    f.grade = [](std::vector<LinhaRetencao>) -> std::optional<std::vector<LinhaRetencao>> {
        ADD_FAILURE() << "a grade de retenções abriu num pagamento sem retenção";
        return std::nullopt;
    };
    quandoAbrir(QStringLiteral("TFrmPrepararImpressao"),
                [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click(); });
    clicar(&f, QStringLiteral("btnIncluir"));
    digitar(&f, QStringLiteral("edtNumero"), QString::number(nemp));
    digitar(&f, QStringLiteral("edtParcela"), QStringLiteral("1"));
    digitar(&f, QStringLiteral("edtConta"), QString::number(contaBanco));
    digitar(&f, QStringLiteral("edtFonte"), kFonte);
    digitar(&f, QStringLiteral("edtCheque"), QStringLiteral("000400"));
    digitarMascara(achar<QLineEdit>(&f, QStringLiteral("edtData")), QStringLiteral("05012021"));
    digitar(&f, QStringLiteral("edtBruto"), valor);
    digitar(&f, QStringLiteral("edtLiquido"), valor);
    achar<QPlainTextEdit>(&f, QStringLiteral("memHistorico"))
        ->setPlainText(QStringLiteral("VALOR DO PAGAMENTO DA PRIMEIRA MEDICAO DA OBRA, CONFORME NOTA FISCAL 7"));
    capturar(&f, QStringLiteral("08-pagamento-") + QString::number(nemp) + QStringLiteral(".png"));
    ui.yes();
    clicar(&f, QStringLiteral("btnGravar"));
    ASSERT_EQ(f.modoEntrada(), 0) << mensagens().toStdString();
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and NEMP = :e"),
                         {{"e", nemp}})
                  .asCurrency()
                  .format(),
              valor);
    ui.clear();
}

// Tabelas → Tabelas, one option and "Acessar Tabela", as the ribbon and the
// mouse do; `dirigir` drives the register window it opens.
void Estrada::tabela(int opcao, const QString& janela, std::function<void(QWidget*)> dirigir)
{
    bool aberta = false;
    abrir(QStringLiteral("ActionTabelas"), QStringLiteral("frmTabelas"), [&](QWidget* hub) {
        auto* radio = hub->findChild<QRadioButton*>(QStringLiteral("Opcao%1").arg(opcao));
        ASSERT_TRUE(radio && alcancavel(radio));
        radio->click();
        quandoAbrir(janela, [&aberta, dirigir](QWidget* w) {
            aberta = true;
            dirigir(w);
            if (w->isVisible())
                w->close();
        });
        clicar(hub, QStringLiteral("btAcessar"));
        clicar(hub, QStringLiteral("btSair"));
    });
    EXPECT_TRUE(aberta) << janela.toStdString() << ": " << mensagens().toStdString();
    ui.clear();
}

// Option 14, "Obras e Instalações": the school's executive project, on the
// studies-and-projects account of the works in progress, typed field by field.
void Estrada::obraPeloHub()
{
    tabela(14, QStringLiteral("TFrmObras"), [this](QWidget* w) {
        clicar(w, QStringLiteral("btnIncluir"));
        digitar(w, QStringLiteral("edNumeroObra"), QStringLiteral("00012021"));
        digitarMascara(achar<QLineEdit>(w, QStringLiteral("edDataCadastro")), QStringLiteral("04012021"));
        digitar(w, QStringLiteral("edDescricaoObra"),
                QStringLiteral("PROJETO EXECUTIVO DA ESCOLA MUNICIPAL DO BAIRRO NOVO"));
        digitar(w, QStringLiteral("edLocalizacao"), QStringLiteral("RUA DAS FLORES, S/N - BAIRRO NOVO"));
        escolherNaLista(w, QStringLiteral("cbTipo"), QStringLiteral("07 - Escola"));
        escolherNaLista(w, QStringLiteral("cbCategoria"), QStringLiteral("Construção"));
        digitar(w, QStringLiteral("edPrazoConclusao"), QStringLiteral("122021"));
        digitarMascara(achar<QLineEdit>(w, QStringLiteral("edDataInicio")), QStringLiteral("04012021"));
        digitar(w, QStringLiteral("edValorOrcado"), QStringLiteral("50.000,00"));
        escolherNaLista(w, QStringLiteral("cbIncorpora"), QStringLiteral("Sim"));
        escolherNaLista(w, QStringLiteral("cbContaPCASP"), QStringLiteral("123210605"));
        escolherNaLista(w, QStringLiteral("cbUnidadeGestora"), ug);
        capturar(w, QStringLiteral("20-obra.png"));
        ui.yes();
        clicar(w, QStringLiteral("btnGravar"));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBOBRA where NUMERO = '00012021' and TIPO = '07' and "
                                        "CATEGORIA = '2' and VLORCADO = 50000 and CONTABIL_PCASP = '123210605' and "
                                        "INCORPORA = 'S' and MMAA = '012021' and DTINICIO = '2021-01-04'")),
                  1)
            << mensagens().toStdString();
        capturar(w, QStringLiteral("21-obras-lista.png"));
        clicar(w, QStringLiteral("btnSair"));
    });
}

// Option 18, "Dívida Consolidada": the creditor's instalment agreement, on
// the long-term liability of suppliers paid in instalments.
void Estrada::dividaPeloHub()
{
    tabela(18, QStringLiteral("TFrmCadDividaConsolidada"), [this](QWidget* w) {
        auto* f = static_cast<RegistryForm*>(w);
        apertar(f->botao(QStringLiteral("btnIncluir")));
        preencher(f, QStringLiteral("UND_GESTORA"), ug);
        preencher(f, QStringLiteral("NUMERO"), QStringLiteral("PARC-01"));
        preencher(f, QStringLiteral("DATA"), QStringLiteral("04012021"));
        preencher(f, QStringLiteral("ORIGEM"), QStringLiteral("PARCELAMENTO COM FORNECEDOR"));
        preencher(f, QStringLiteral("CONTABIL_PCASP"), QStringLiteral("223110102"));
        preencher(f, QStringLiteral("VALOR_PRINCIPAL"), QStringLiteral("12.000,00"));
        preencher(f, QStringLiteral("FORNECEDOR"), kCnpjCredor);
        preencher(f, QStringLiteral("NUMERO_PARCELAS"), QStringLiteral("12"));
        capturar(w, QStringLiteral("22-divida.png"));
        ui.yes();
        apertar(f->botao(QStringLiteral("btnGravar")));
        // The year and the kind as "&Incluir" proposes them: the exercise, "Outros".
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDIVIDACONSOLIDADA where ID_DIVIDA = 1 and NUMERO = "
                                        "'PARC-01' and ANO = '2021' and TIPO = 9 and CONTABIL_PCASP = '223110102' and "
                                        "VALOR_PRINCIPAL = 12000 and NUMERO_PARCELAS = 12 and FORNECEDOR = '%1' and "
                                        "UND_GESTORA = '%2'")
                             .arg(kCnpjCredor, ug)),
                  1)
            << mensagens().toStdString();
    });
}

// Option 17, "Convênios": the state's agreement, without a counterpart.
void Estrada::convenioPeloHub()
{
    tabela(17, QStringLiteral("TFrmConvenio"), [this](QWidget* w) {
        auto* f = static_cast<RegistryForm*>(w);
        apertar(f->botao(QStringLiteral("btnIncluir")));
        preencher(f, QStringLiteral("NUMERO"), QStringLiteral("cv012021"));
        preencher(f, QStringLiteral("DT_CELEBRACAO"), QStringLiteral("04012021"));
        preencher(f, QStringLiteral("DT_PUBLICACAO"), QStringLiteral("05012021"));
        preencher(f, QStringLiteral("DT_VIRGENCIA"), QStringLiteral("31122021"));
        preencher(f, QStringLiteral("VALOR_CONV"), QStringLiteral("20.000,00"));
        preencher(f, QStringLiteral("VALOR_CONTRA"), QStringLiteral("0,00"));
        preencher(f, QStringLiteral("CONCEDENTE"), QStringLiteral("governo do estado da paraiba"));
        preencher(f, QStringLiteral("CONVENENTE"), QStringLiteral("prefeitura municipal de sousa"));
        preencher(f, QStringLiteral("OBJETIVO"), QStringLiteral("EQUIPAR AS ESCOLAS MUNICIPAIS"));
        preencher(f, QStringLiteral("JUSTIFICATIVA"), QStringLiteral("AMPLIACAO DA REDE DE ENSINO"));
        capturar(w, QStringLiteral("23-convenio.png"));
        ui.yes();
        apertar(f->botao(QStringLiteral("btnGravar")));
        // Number and parties typed in capitals; a new agreement is "1 - Adimplente".
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONVENIO where NUMERO = 'CV012021' and CONCEDENTE = "
                                        "'GOVERNO DO ESTADO DA PARAIBA' and VALOR_CONV = 20000 and VALOR_CONTRA = 0 "
                                        "and DT_VIRGENCIA = '2021-12-31' and SITUACAO = 1")),
                  1)
            << mensagens().toStdString();
    });
}

// The reduced code the year opening gave the LOA line of a nature.
int Estrada::fichaDaNatureza(const QString& ndesp)
{
    return int(ano()
                   .value(QStringLiteral("select SEQUENCIA from TBLOADESPESAS where ANOLOA = '2021' and NDESP = :n"),
                          {{"n", ndesp}})
                   .asInteger());
}

// A commitment of the appropriation `ficha` to the road's creditor, typed
// as the operator does; `informacoes` fills what the nature asks for on the
// tab "Informações do Empenho" (it is brought to the front first).
int Estrada::empenharNaFicha(int ficha, const QString& subelemento, const QString& seStn, const QString& valor,
                             std::function<void(QWidget*)> informacoes)
{
    const int antes = contar(QStringLiteral("select coalesce(max(NEMP), 0) from TBEMPENHO"));
    TFrmEmpenho f;
    mostrar(&f);
    clicar(&f, QStringLiteral("btnIncluir"));
    digitar(&f, QStringLiteral("edtCodReduzido"), QString::number(ficha));
    clicar(&f, QStringLiteral("btnSelecionarFornecedor"));
    EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("lblNomeFornecedor"))->text(),
              QStringLiteral("CONSTRUTORA EXEMPLO LTDA"));
    digitarMascara(achar<QLineEdit>(&f, QStringLiteral("edtData")), QStringLiteral("04012021"));
    // The sub-element and the national one, from the lists of the element
    // and the nature.
    escolherNaLista(&f, QStringLiteral("cbSubElemento"), subelemento);
    EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("edtSubElemento"))->text(), subelemento);
    if (!seStn.isEmpty()) {
        escolherNaLista(&f, QStringLiteral("cbSeStn"), seStn);
        EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("edtSeStn"))->text(), seStn);
    }
    digitar(&f, QStringLiteral("edtValor"), valor);
    if (contar(QStringLiteral("select count(*) from TBTPSERVICODESP")) == 0)
        registrarServico(&f);
    else
        digitar(&f, QStringLiteral("edtTipoServico"), QStringLiteral("1"));
    auto* historico = achar<QPlainTextEdit>(&f, QStringLiteral("memHistorico"));
    mostrarAba(historico);
    alcancavel(historico);
    historico->setPlainText(QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA CONFORME O PROCESSO "
                                           "ADMINISTRATIVO 12/2021 DA SECRETARIA DE ADMINISTRACAO"));
    if (informacoes)
        informacoes(&f);
    capturar(&f, QStringLiteral("07-empenho-ficha-") + QString::number(ficha) + QStringLiteral(".png"));
    ui.yes().no(); // confirm; not liquidated now
    quandoAbrir(QStringLiteral("TFrmPrepararImpressao"),
                [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click(); });
    clicar(&f, QStringLiteral("btnGravar"));
    const int nemp = contar(QStringLiteral("select coalesce(max(NEMP), 0) from TBEMPENHO"));
    EXPECT_GT(nemp, antes) << mensagens().toStdString();
    ui.clear();
    return nemp > antes ? nemp : 0;
}

// A procurement, its winner (the road's creditor) with a contract and the
// contract's amendment, all registered from the commitment form `f` through
// F3; back in the commitment, the creditor chosen tells of its procurement,
// the modality lists it, it is picked from the list and a commitment of
// 1,000.00 saved on it. Gives the commitment's number (0 if none was saved).
int Estrada::empenharNaLicitacao(QWidget* f)
{
    int nemp = 0;
    [&] {
        const QString numeroLicitacao = QStringLiteral("000012021");
        // Contract 5,000.00 and its amendment 1,000.00; the commitment 1,000.00.
        const Currency contrato = Currency::fromUnits(6000), empenhado = Currency::fromUnits(1000);

        clicar(f, QStringLiteral("btnIncluir"));
        digitar(f, QStringLiteral("edtCodReduzido"), QStringLiteral("1"));
        bool registrada = false;
        quandoAbrir(QStringLiteral("TFrmLicitacao"), [&](QWidget* licitacao) {
            clicar(licitacao, QStringLiteral("btnIncluir"));
            digitar(licitacao, QStringLiteral("edNumeroLicitacao"), numeroLicitacao);
            auto* modalidade = achar<QComboBox>(licitacao, QStringLiteral("cbModalidade"));
            ASSERT_TRUE(alcancavel(modalidade));
            modalidade->setCurrentIndex(1); // "01 - Concorrência"
            emit modalidade->activated(1);
            auto* unidade = achar<QComboBox>(licitacao, QStringLiteral("cbUnidadeGestora"));
            ASSERT_TRUE(alcancavel(unidade));
            unidade->setCurrentIndex(unidade->findData(ug));
            ASSERT_GE(unidade->currentIndex(), 0) << ug.toStdString();
            emit unidade->activated(unidade->currentIndex());
            digitar(licitacao, QStringLiteral("edDescricaoObjeto"),
                    QStringLiteral("MANUTENCAO DE MAQUINAS DO GABINETE"));
            digitarMascara(achar<QLineEdit>(licitacao, QStringLiteral("edDataHomologacao")),
                           QStringLiteral("04012021"));
            digitar(licitacao, QStringLiteral("edPropostas"), QStringLiteral("3"));
            digitar(licitacao, QStringLiteral("edValorLicitado"), QStringLiteral("10.000,00"));
            capturar(licitacao, QStringLiteral("08-licitacao.png"));
            // The save goes on to the procurement's participants.
            quandoAbrir(QStringLiteral("TFrmCadParticipanteLicitacao"), [&](QWidget* participantes) {
                quandoAbrir(QStringLiteral("TFrmSelecionarFornec"), [&](QWidget* escolha) {
                    QPushButton* selecionar = nullptr;
                    for (auto* b : escolha->findChildren<QPushButton*>())
                        if (b->text() == u"&Selecionar")
                            selecionar = b;
                    quandoAbrir(QStringLiteral("TFrmInfomarValor"), [&](QWidget* valor) {
                        digitar(valor, QStringLiteral("edNumeroContrato"), QStringLiteral("000000012021"));
                        digitarMascara(achar<QLineEdit>(valor, QStringLiteral("edVigencia")),
                                       QStringLiteral("30062021"));
                        digitar(valor, QStringLiteral("edValorContratado"), QStringLiteral("5.000,00"));
                        capturar(valor, QStringLiteral("08-licitacao-contrato.png"));
                        clicar(valor, QStringLiteral("btnOK"));
                    });
                    marcarNaGrade(escolha, QStringLiteral("CONSTRUTORA EXEMPLO LTDA"));
                    apertar(selecionar);
                });
                clicar(participantes, QStringLiteral("btnIncluir"));
                EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONTRATO where LICITACAO = '000012021' and "
                                                "FORNECEDOR = '%1' and VALOR = 5000")
                                     .arg(kCnpjCredor)),
                          1)
                    << mensagens().toStdString();
                capturar(participantes, QStringLiteral("08-licitacao-participantes.png"));
                // The contract's amendment.
                quandoAbrir(QStringLiteral("TFrmCadAditivoLicitacao"), [&](QWidget* aditivos) {
                    clicar(aditivos, QStringLiteral("btnIncluir"));
                    digitar(aditivos, QStringLiteral("edNumeroAditivo"), QStringLiteral("00000001"));
                    digitarMascara(achar<QLineEdit>(aditivos, QStringLiteral("edDataAditivo")),
                                   QStringLiteral("31122021"));
                    digitar(aditivos, QStringLiteral("edValorAditivo"), QStringLiteral("1.000,00"));
                    capturar(aditivos, QStringLiteral("08-licitacao-aditivo.png"));
                    ui.yes();
                    clicar(aditivos, QStringLiteral("btnGravar"));
                    clicar(aditivos, QStringLiteral("btnSair"));
                });
                marcarNaGrade(participantes, QStringLiteral("1"));
                clicar(participantes, QStringLiteral("btnAditivos"));
                clicar(participantes, QStringLiteral("btnSair"));
            });
            ui.yes();
            clicar(licitacao, QStringLiteral("btnGravar"));
            registrada = true;
            clicar(licitacao, QStringLiteral("btnSair"));
        });
        QTest::keyClick(achar<QLineEdit>(f, QStringLiteral("edtProcesso")), Qt::Key_F3);
        ASSERT_TRUE(registrada);
        // The registry closed, the commitment's window is the one in front again.
        mostrar(f);
        // By the program's own tables: the procurement, its winner, the contract and the amendment.
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLICITACAO where NUMERO = '000012021' and TIPOLICI = "
                                        "'01' and UND_GESTORA = '%1' and DTHOMOLOG = '2021-01-04' and VALOR = 10000")
                             .arg(ug)),
                  1)
            << mensagens().toStdString();
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLICIFORNEC where NUMERO = '000012021' and TIPOLICI = "
                                        "'01' and FORNECEDOR = '%1' and VALOR = 5000 and DATA = '2021-06-30'")
                             .arg(kCnpjCredor)),
                  1);
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBADITIVOLICI where LICITACAO = '000012021' and "
                                        "FORNECEDOR = '%1' and VALOR = 1000 and DATA = '2021-12-31'")
                             .arg(kCnpjCredor)),
                  1);
        ui.clear();

        // The creditor chosen tells of the procurement it won; the modality is to be chosen.
        clicar(f, QStringLiteral("btnSelecionarFornecedor"));
        EXPECT_EQ(ui.messages(),
                  QStringList{kMsgHaLicitacoesFornecedor + QStringLiteral("Licitação: 000012021 Modalidade: 01\r")});
        ui.clear();
        digitarMascara(achar<QLineEdit>(f, QStringLiteral("edtData")), QStringLiteral("04012021"));
        auto* modalidade = achar<QComboBox>(f, QStringLiteral("cbModalidade"));
        ASSERT_TRUE(alcancavel(modalidade));
        modalidade->setCurrentIndex(1);
        emit modalidade->activated(1);
        auto* lista = achar<QComboBox>(f, QStringLiteral("cbNumeroLicitacao"));
        ASSERT_TRUE(alcancavel(lista));
        ASSERT_EQ(lista->count(), 1) << mensagens().toStdString();
        lista->setCurrentIndex(0);
        emit lista->activated(0);
        EXPECT_EQ(achar<QLineEdit>(f, QStringLiteral("edtNumeroLicitacao"))->text(), numeroLicitacao);
        EXPECT_EQ(achar<QLineEdit>(f, QStringLiteral("edtDescricaoLicitacao"))->text(),
                  QStringLiteral("MANUTENCAO DE MAQUINAS DO GABINETE"));
        auto* saldoLicitacao = achar<QLabel>(f, QStringLiteral("lblSaldoLicitacao"));
        EXPECT_EQ(saldoLicitacao->text(), QStringLiteral("6.000,00"));
        digitar(f, QStringLiteral("edtSubElemento"), QStringLiteral("099"));
        digitar(f, QStringLiteral("edtSeStn"), QStringLiteral("17"));
        digitar(f, QStringLiteral("edtValor"), QStringLiteral("1.000,00"));
        capturar(f, QStringLiteral("08-empenho-licitacao.png"));
        // The service type registered from the commitment, as a new year has none.
        if (contar(QStringLiteral("select count(*) from TBTPSERVICODESP")) == 0)
            registrarServico(f);
        else
            digitar(f, QStringLiteral("edtTipoServico"), QStringLiteral("1"));
        auto* historico = achar<QPlainTextEdit>(f, QStringLiteral("memHistorico"));
        mostrarAba(historico);
        ASSERT_TRUE(alcancavel(historico));
        historico->setPlainText(
            QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM MANUTENCAO DE MAQUINAS DO "
                           "GABINETE DO PREFEITO, CONFORME CONCORRENCIA 1/2021"));
        ui.clear();
        ui.yes().no(); // confirm; not liquidated now
        quandoAbrir(QStringLiteral("TFrmPrepararImpressao"),
                    [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click(); });
        clicar(f, QStringLiteral("btnGravar"));
        nemp = contar(QStringLiteral("select max(NEMP) from TBEMPENHO"));
        EXPECT_GT(nemp, 0) << mensagens().toStdString();
        EXPECT_EQ(
            contar(QStringLiteral("select count(*) from TBEMPENHO where NEMP = %1 and NUMEROLICI = '000012021' and "
                                  "TPLICI = '01' and UND_GESTORA_LICI = '%2' and FORNECEDOR = '%3' and VALOR = 1000")
                       .arg(nemp)
                       .arg(ug, kCnpjCredor)),
            1);
        // What is left of the contract, by SQL over the contract, its amendment and the commitments on it.
        const Currency restante =
            ano()
                .value(QStringLiteral(
                           "select (select sum(VALOR - coalesce(VALOR_ANO_ANTERIOR, 0)) from TBLICIFORNEC where "
                           "NUMERO = '000012021' and FORNECEDOR = :f) + (select sum(VALOR) from TBADITIVOLICI "
                           "where LICITACAO = '000012021' and FORNECEDOR = :f) - (select sum(VALOR) from "
                           "TBEMPENHO where NUMEROLICI = '000012021' and FORNECEDOR = :f) from RDB$DATABASE"),
                       {{"f", kCnpjCredor}})
                .asCurrency();
        EXPECT_EQ(restante, contrato - empenhado);
    }();
    ui.clear();
    return nemp;
}

// The asset registered from the commitment form `f`, through "..." beside its list.
void Estrada::registrarBem(QWidget* f)
{
    bool aberta = false;
    quandoAbrir(QStringLiteral("TFrmBens"), [this, &aberta](QWidget* w) {
        aberta = true;
        auto* r = static_cast<RegistryForm*>(w);
        apertar(r->botao(QStringLiteral("btnIncluir")));
        preencher(r, QStringLiteral("VALOR"), QStringLiteral("3.500,00"));
        preencher(r, QStringLiteral("DESCRICAO"), QStringLiteral("MESA DE REUNIAO PARA O GABINETE"));
        preencher(r, QStringLiteral("LOTACAO"), QStringLiteral("gabinete do prefeito"));
        preencher(r, QStringLiteral("DTAQUISICAO"), QStringLiteral("04012021"));
        preencher(r, QStringLiteral("NTOMB"), QStringLiteral("000123"));
        preencher(r, QStringLiteral("CONTABIL_PCASP"), QStringLiteral("123110303"));
        capturar(w, QStringLiteral("24-bem.png"));
        ui.yes();
        apertar(r->botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBBENS where CODIGO = 1 and VALOR = 3500 and "
                                        "LOTACAO = 'GABINETE DO PREFEITO' and TIPO = '1' and INCORPORA = 'S' "
                                        "and CONTABIL_PCASP = '123110303' and MMAA = '012021'")),
                  1)
            << mensagens().toStdString();
        apertar(r->botao(QStringLiteral("btnSair")));
    });
    clicar(f, QStringLiteral("btnBens"));
    EXPECT_TRUE(aberta);
}

// The participatory-budget item registered from the commitment form `f`.
void Estrada::registrarOrcamentoDemocratico(QWidget* f)
{
    bool aberta = false;
    quandoAbrir(QStringLiteral("TFrmOrcamentoDemocratico"), [this, &aberta](QWidget* w) {
        aberta = true;
        auto* r = static_cast<RegistryForm*>(w);
        apertar(r->botao(QStringLiteral("btnIncluir")));
        preencher(r, QStringLiteral("REGIAO"), QStringLiteral("3"));
        preencher(r, QStringLiteral("DESCRICAO"), QStringLiteral("MATERIAL PARA A PRACA DO BAIRRO NOVO"));
        capturar(w, QStringLiteral("25-orcamento-democratico.png"));
        ui.yes();
        apertar(r->botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBORC_DEMOC where CODIGO = 1 and REGIAO = 3")), 1)
            << mensagens().toStdString();
        apertar(r->botao(QStringLiteral("btnSair")));
    });
    auto* botao = achar<QPushButton>(f, QStringLiteral("btnOrcDemoc"));
    mostrarAba(botao);
    apertar(botao);
    EXPECT_TRUE(aberta);
}

// Option 10 of Tabelas → Tabelas: the budget law, which the decrees name.
void Estrada::leiOrcamentaria()
{
    tabela(10, QStringLiteral("TFrmCadLeis"), [this](QWidget* w) {
        auto* f = static_cast<RegistryForm*>(w);
        apertar(f->botao(QStringLiteral("btnIncluir")));
        preencher(f, QStringLiteral("NUMERO"), QStringLiteral("00012021"));
        preencher(f, QStringLiteral("DATA"), QStringLiteral("04012021"));
        auto* tipo = qobject_cast<GrupoRadio*>(f->entrada(QStringLiteral("TIPO")));
        ASSERT_TRUE(tipo);
        mostrarAba(tipo);
        tipo->botao(0)->click();
        preencher(f, QStringLiteral("DESCRICAO"), QStringLiteral("LEI ORCAMENTARIA ANUAL DE 2021"));
        preencher(f, QStringLiteral("VALOR"), QStringLiteral("50.000,00"));
        preencher(f, QStringLiteral("PERCENTUAL"), QStringLiteral("25,00"));
        ui.yes();
        apertar(f->botao(QStringLiteral("btnGravar")));
        EXPECT_EQ(
            contar(QStringLiteral("select count(*) from TBLEIS where NUMERO = '00012021' and TIPO = 0 and VALOR = "
                                  "50000")),
            1)
            << mensagens().toStdString();
    });
}

// 300,00 received into the first bank on the withheld-INSS account, not
// from a commitment, and then paid over in full, no guide chosen.
void Estrada::extraOrcamentaria()
{
    {
        TEXECaixaReceitaExtraOrcamentaria f;
        mostrar(&f);
        clicar(&f, QStringLiteral("BitBtn3"));
        digitar(&f, QStringLiteral("DBEdit3"), QString::number(contaBanco));
        // The account typed and left with Tab, as the operator does: not
        // from the year's commitments.
        auto* extra = achar<QLineEdit>(&f, QStringLiteral("DBEdit5"));
        ASSERT_TRUE(alcancavel(extra));
        extra->setFocus();
        extra->selectAll();
        QTest::keyClicks(extra, QString::number(contaInss));
        ui.no();
        QTest::keyClick(extra, Qt::Key_Tab);
        EXPECT_EQ(ui.questions().size(), 1) << mensagens().toStdString();
        digitar(&f, QStringLiteral("DBEdit6"), kFonte);
        digitar(&f, QStringLiteral("DBEdit9"), QStringLiteral("300,00"));
        digitar(&f, QStringLiteral("DBEdit8"), QStringLiteral("07012021"));
        digitar(&f, QStringLiteral("DBEdit10"), kCnpjCredor);
        achar<QPlainTextEdit>(&f, QStringLiteral("DBMemo1"))
            ->setPlainText(QStringLiteral("INSS RETIDO DE PRESTADOR DE SERVICO, A RECOLHER"));
        ui.yes();
        clicar(&f, QStringLiteral("BitBtn5"));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 1 and OE = 2 and VALOR = 300")), 1)
            << mensagens().toStdString();
        ui.clear();
    }
    TEXECaixaDespesaExtraOrcamentaria f;
    f.mostrarSeletor = [](TEXECaixaDespesaExtraOrcamentaria&) {};
    mostrar(&f);
    clicar(&f, QStringLiteral("BitBtn3"));
    digitar(&f, QStringLiteral("DBEdit3"), QString::number(contaBanco));
    digitar(&f, QStringLiteral("DBEdit5"), kFonte);
    // No guides chosen: the amount is typed.
    auto* extra = achar<QLineEdit>(&f, QStringLiteral("DBEdit2"));
    ASSERT_TRUE(alcancavel(extra));
    extra->setFocus();
    extra->selectAll();
    QTest::keyClicks(extra, QString::number(contaInss));
    ui.no();
    QTest::keyClick(extra, Qt::Key_Tab);
    EXPECT_EQ(ui.questions().size(), 1) << mensagens().toStdString();
    digitar(&f, QStringLiteral("DBEdit12"), QStringLiteral("2021"));
    digitar(&f, QStringLiteral("DBEdit13"), QStringLiteral("012021"));
    digitar(&f, QStringLiteral("DBEdit7"), QStringLiteral("123"));
    digitar(&f, QStringLiteral("DBEdit8"), QStringLiteral("08012021"));
    digitar(&f, QStringLiteral("DBEdit10"), kCnpjCredor);
    achar<QPlainTextEdit>(&f, QStringLiteral("DBMemo1"))->setPlainText(QStringLiteral("RECOLHIMENTO DO INSS RETIDO"));
    digitar(&f, QStringLiteral("DBEdit9"), QStringLiteral("300,00"));
    ui.yes();
    clicar(&f, QStringLiteral("BitBtn5"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 2 and VALOR = 300")), 1)
        << mensagens().toStdString();
    ui.clear();
}

// A reconciliation item of the first bank: the cheque of the work's first
// payment, not yet cleared at the month's end.
void Estrada::conciliacao()
{
    TFrmConcilicao f;
    mostrar(&f);
    clicar(&f, QStringLiteral("BtnIncluir"));
    auto* conta = achar<QComboBox>(&f, QStringLiteral("CbConta"));
    ASSERT_TRUE(alcancavel(conta));
    conta->setCurrentIndex(conta->findData(contaBanco));
    ASSERT_GE(conta->currentIndex(), 0);
    emit conta->activated(conta->currentIndex());
    digitar(&f, QStringLiteral("EdtCheque"), QStringLiteral("000400"));
    digitarMascara(achar<QLineEdit>(&f, QStringLiteral("EdtDataConciliacao")), QStringLiteral("31012021"));
    digitarMascara(achar<QLineEdit>(&f, QStringLiteral("EdtDataDocumento")), QStringLiteral("05012021"));
    digitar(&f, QStringLiteral("EdtValor"), QStringLiteral("2.000,00"));
    auto* descricao = achar<QPlainTextEdit>(&f, QStringLiteral("MemoDescricao"));
    ASSERT_TRUE(alcancavel(descricao));
    descricao->setPlainText(QStringLiteral("CHEQUE EMITIDO E NAO COMPENSADO"));
    ui.yes();
    clicar(&f, QStringLiteral("BtnGravar"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where PCONTAS = %1 and CHEQUE = '000400' and "
                                    "VALOR = 2000")
                         .arg(contaBanco)),
              1)
        << mensagens().toStdString();
    ui.clear();
}

// A commitment of 2020 left unliquidated, registered as a resto a pagar
// (number 31) for the road's creditor on the road's appropriation, then
// liquidated in full.
void Estrada::restoAPagar()
{
    {
        TfrmCadRestosAPg f;
        mostrar(&f);
        clicar(&f, QStringLiteral("btnIncluir"));
        for (auto [nome, texto] : {std::pair{"EditNEMP", QStringLiteral("31")},
                                   {"EditANO", QStringLiteral("2020")},
                                   {"EditORGAO", kOrgao},
                                   {"EditFUNCAO", kFuncao},
                                   {"EditSUBFUNCAO", kSubfuncao},
                                   {"EditPROGRAMA", kPrograma},
                                   {"EditACAO", kAcao},
                                   {"EditNDESP", kNatureza},
                                   {"EditFONTE", kFonte},
                                   {"EditSUBELEMENTO", QStringLiteral("099")},
                                   {"EditSUBELEMENTO_STN", QStringLiteral("17")},
                                   {"EditVALOR_EMP", QStringLiteral("1.000,00")}})
            digitar(&f, QString::fromLatin1(nome), texto);
        digitarMascara(achar<QLineEdit>(&f, QStringLiteral("EditData")), QStringLiteral("10062020"));
        achar<QPlainTextEdit>(&f, QStringLiteral("MemoHistorico"))
            ->setPlainText(QStringLiteral("MANUTENCAO DE MAQUINAS DO GABINETE EM 2020"));
        // A company: its CNPJ typed into the mask the kind of creditor gives.
        auto* tipo = achar<GrupoRadio>(&f, QStringLiteral("rgTipoCredor"));
        ASSERT_TRUE(alcancavel(tipo));
        tipo->botao(1)->click();
        digitarMascara(achar<QLineEdit>(&f, QStringLiteral("EditCpfCnpj")), kCnpjCredor);
        clicar(&f, QStringLiteral("btnBuscaDocumento"));
        ui.yes();
        clicar(&f, QStringLiteral("btnGravar"));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRESTOSAPG where NEMP = 31 and VALOR_RP_NP = 1000")), 1)
            << mensagens().toStdString();
        ui.clear();
    }
    TFrmLiquidacao_RP f(31, QStringLiteral("2020"));
    mostrar(&f);
    EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("lbSaldo"))->text(), QStringLiteral("1.000,00"));
    digitar(&f, QStringLiteral("edtValor"), QStringLiteral("1.000,00"));
    digitar(&f, QStringLiteral("edtData"), QStringLiteral("20012021"));
    escolherNaLista(&f, QStringLiteral("cbTipoNF"), QStringLiteral("38"));
    ui.yes().no(); // confirm; no note
    clicar(&f, QStringLiteral("btnGravar"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO_RP where EMPENHO = 31 and VALOR = 1000")), 1)
        << mensagens().toStdString();
    ui.clear();
}

// The resto a pagar paid in full from the first bank. Its payment names the
// restos account of its year ("Conta RP*"), which a new year does not ship:
// the operator first creates it in the chart of accounts, an extra-budget
// expense account of "Restos a Pagar - Exercício anterior" for 2020 on the
// suppliers' restos liability.
void Estrada::pagarResto()
{
    NovaConta rp;
    rp.descricao = QStringLiteral("RESTOS A PAGAR - FORNECEDORES 2020");
    rp.pcasp = QStringLiteral("213110199");
    rp.tipo = 5;
    rp.extraorc = 4;
    rp.anoRP = QStringLiteral("2020");
    rp.sagres = QStringLiteral("10000016");
    const int contaRP = novaConta(rp);
    ASSERT_GT(contaRP, 0);
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select ANO_RP from TBPCONTAS where CODIGO = :c"), {{"c", contaRP}})
                  .asString()
                  .trimmed(),
              QStringLiteral("2020"));

    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    TEXECaixaDespesaRestosAPagar f;
    mostrar(&f);
    clicar(&f, QStringLiteral("BitBtn3"));
    digitar(&f, QStringLiteral("edtNumEmpenho"), QStringLiteral("31"));
    digitar(&f, QStringLiteral("edtAnoEmpenho"), QStringLiteral("2020"));
    // The window proposes the next parcel and what is liquidated and unpaid.
    EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("edtParcela"))->text(), QStringLiteral("1"))
        << mensagens().toStdString();
    EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("lbSaldo"))->text(), QStringLiteral("1.000,00"));
    digitar(&f, QStringLiteral("edtParcela"), QStringLiteral("1"));
    digitar(&f, QStringLiteral("edtConta"), QString::number(contaBanco));
    EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("edtFonte"))->text(), kFonte);
    digitar(&f, QStringLiteral("edtContaRP"), QString::number(contaRP));
    digitar(&f, QStringLiteral("edtValorBruto"), QStringLiteral("1.000,00"));
    digitar(&f, QStringLiteral("edtValorLiquido"), QStringLiteral("1.000,00"));
    digitar(&f, QStringLiteral("edtData"), QStringLiteral("25012021"));
    digitar(&f, QStringLiteral("edtDebAut"), QStringLiteral("31"));
    ui.yes();
    clicar(&f, QStringLiteral("BitBtn5"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP = 31 and "
                                    "ANO_RP = '2020' and TPLANCAMENTO = 1 and VL_EMP = 1000 and CHAVE = %1")
                         .arg(contaRP)),
              1)
        << mensagens().toStdString();
    ui.clear();
}

// A credit decree of one line: `tipo` the index of " Tipo de Decreto "
// (0 supplementary, 2 special, 3 extraordinary); a supplementary credit names
// the road's appropriation by its reduced code, the others type the seven
// codes of the nature `ndesp` and `fonte` (none: another than the road's,
// from its list), which the budget does not have, and the save opens it in
// its own window.
void Estrada::decreto(const QString& numero, int tipo, const QString& ndesp, const QString& fonte)
{
    TFrmDecreto f;
    mostrar(&f);
    // The program links every area: the title is the decree window's own.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Decreto"));
    clicar(&f, QStringLiteral("btnIncluir"));
    digitar(&f, QStringLiteral("EditNumero"), numero);
    digitar(&f, QStringLiteral("EditData"), QStringLiteral("15012021"));
    if (tipo == 0)
        digitar(&f, QStringLiteral("EditCodigoReduzido"), QStringLiteral("1"));
    else
        for (auto [nome, texto] : {std::pair{"EditOrgao", kOrgao},
                                   {"EditFuncao", kFuncao},
                                   {"EditSubFuncao", kSubfuncao},
                                   {"EditPrograma", kPrograma},
                                   {"EditAcao", kAcao},
                                   {"EditNDesp", ndesp},
                                   {"EditFonte", fonte}})
            digitar(&f, QString::fromLatin1(nome), texto);
    if (tipo != 0 && fonte.isEmpty()) {
        // Another fonte than the road's, picked from the list beside the code.
        auto* fontes = achar<ComboLookup>(&f, QStringLiteral("LookupFonte"));
        QString outra;
        for (int i = 0; i < fontes->count() && outra.isEmpty(); ++i) {
            fontes->setCurrentIndex(i);
            const QString c = fontes->chave().isNull() ? QString() : fontes->chave().asString().trimmed();
            if (!c.isEmpty() && c != kFonte)
                outra = c;
        }
        ASSERT_FALSE(outra.isEmpty());
        escolher(fontes, outra);
        EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("EditFonte"))->text().trimmed(), outra);
    }
    auto* leis = achar<QComboBox>(&f, QStringLiteral("cbLei"));
    ASSERT_TRUE(alcancavel(leis));
    leis->setCurrentIndex(leis->findData(QStringLiteral("00012021")));
    ASSERT_GE(leis->currentIndex(), 0) << mensagens().toStdString();
    emit leis->activated(leis->currentIndex());
    auto* tipos = achar<QComboBox>(&f, QStringLiteral("cbTipo"));
    ASSERT_TRUE(alcancavel(tipos));
    tipos->setCurrentIndex(tipo);
    emit tipos->activated(tipo);
    digitar(&f, QStringLiteral("EditValor"), QStringLiteral("100,00"));
    ui.yes();
    bool nova = false;
    if (tipo != 0)
        quandoAbrir(QStringLiteral("TFrmCad_AuxiliarTBLOADespesas"), [&nova](QWidget* w) {
            nova = true;
            w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
    clicar(&f, QStringLiteral("btnGravar"));
    EXPECT_TRUE(ui.messages().isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(nova, tipo != 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDECRETO where NUMERO = '%1' and VALOR = 100").arg(numero)),
              1)
        << numero.toStdString() << ": " << mensagens().toStdString();
    ui.clear();
}

// The road's unit is in Paraíba, where the reallocation between fontes is
// not entered: its window opens on the competência's list with "&Incluir"
// disabled, and nothing is written.
void Estrada::remanejar()
{
    TFrmRemanejamentoRecursos f(false);
    mostrar(&f);
    auto* incluir = achar<QPushButton>(&f, QStringLiteral("btnIncluir"));
    ASSERT_TRUE(incluir);
    EXPECT_FALSE(incluir->isEnabled());
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREMANEJAMENTO")), 0);
    EXPECT_TRUE(ui.messages().isEmpty()) << mensagens().toStdString();
    ui.clear();
}

// The journal's lines on an account, debits (1) or credits (2), by SQL.
Currency Estrada::lancado(const QString& conta, int dc)
{
    return ano()
        .value(QStringLiteral("select sum(VALOR) from TBLANCONTABIL where CONTABIL = :c and DC = :dc"),
               {{"c", conta}, {"dc", dc}})
        .asCurrency();
}

void Estrada::anularResto(int nemp, const QString& valor)
{
    TFrmEstornoEmpenho f;
    f.imprimirAnulacao = [](int) {};
    mostrar(&f);
    clicar(&f, QStringLiteral("BitBtn3"));
    auto sair = [&](const char* nome, const QString& texto) {
        auto* e = achar<QLineEdit>(&f, QString::fromLatin1(nome));
        e->setText(texto);
        e->setModified(true);
        emit e->editingFinished();
    };
    sair("DBEdit1", QString::number(nemp));
    EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("lbSaldoPagar"))->text(), valor);
    sair("DBEdit2", QStringLiteral("05/01/2021"));
    sair("DBEdit3", valor);
    ui.yes();
    clicar(&f, QStringLiteral("BitBtn5"));
    EXPECT_TRUE(ui.messages().isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where EMPENHO = :e"), {{"e", nemp}})
                  .asCurrency()
                  .format(),
              valor);
    ui.clear();
}

// The payment of the commitment's first instalment reversed whole: the
// window copies bank, fonte and amounts from the payment.
void Estrada::estornarPagamento(int nemp)
{
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    valoresExecucao().PagamentoImediato = false;
    TEXECaixaDespesaOrcamentaria f;
    mostrar(&f);
    quandoAbrir(QStringLiteral("TFrmPrepararImpressao"),
                [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click(); });
    clicar(&f, QStringLiteral("btnIncluir"));
    digitar(&f, QStringLiteral("edtNumero"), QString::number(nemp));
    digitar(&f, QStringLiteral("edtParcela"), QStringLiteral("1"));
    achar<QPlainTextEdit>(&f, QStringLiteral("memHistorico"))
        ->setPlainText(QStringLiteral("ESTORNO DO PAGAMENTO POR DEVOLUCAO DO CHEQUE PELO BANCO"));
    ui.yes();
    clicar(&f, QStringLiteral("btnGravar"));
    ASSERT_EQ(f.modoEntrada(), 0) << mensagens().toStdString();
    EXPECT_EQ(
        contar(
            QStringLiteral("select count(*) from TBCAIXA where RD = 2 and TPLANCAMENTO = 2 and NEMP = %1").arg(nemp)),
        1)
        << mensagens().toStdString();
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    ui.clear();
}

// The commitment's first liquidation reversed whole, with its reason.
void Estrada::estornarLiquidacao(int nemp, const QString& valor)
{
    TFrmEstornoLiquidacao f;
    f.emitirGuia = [](report::Report&) {};
    mostrar(&f);
    auto sair = [&](const char* nome, const QString& texto) {
        auto* e = achar<QLineEdit>(&f, QString::fromLatin1(nome));
        e->setText(texto);
        e->setModified(true);
        emit e->editingFinished();
    };
    clicar(&f, QStringLiteral("BitBtn3"));
    achar<QLineEdit>(&f, QStringLiteral("DBEdit1"))->setText(QString::number(nemp));
    sair("DBEdit2", QStringLiteral("1"));
    EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("DBEdit5"))->text(), valor);
    sair("DBEdit4", QStringLiteral("06/01/2021"));
    achar<QPlainTextEdit>(&f, QStringLiteral("DBMemo1"))
        ->setPlainText(QStringLiteral("ESTORNO DA LIQUIDACAO POR DEVOLUCAO DA NOTA FISCAL EMITIDA COM ERRO NO VALOR"));
    ui.yes().no(); // confirm; no voucher
    clicar(&f, QStringLiteral("BitBtn5"));
    EXPECT_TRUE(ui.messages().isEmpty()) << mensagens().toStdString();
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where EMPENHO = :e"), {{"e", nemp}})
                  .asCurrency()
                  .format(),
              valor);
    ui.clear();
}

void Estrada::receber()
{
    std::vector<PedidoImpressao> impressos;
    impressaoCaixa() = [&](const PedidoImpressao& p) { impressos.push_back(p); };
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    TEXECaixaReceitaOrcamentaria f;
    mostrar(&f);
    clicar(&f, QStringLiteral("BitBtn3"));
    digitar(&f, QStringLiteral("DBEdit3"), QString::number(contaBanco));
    digitar(&f, QStringLiteral("DBEdit19"), kReceita);
    digitar(&f, QStringLiteral("DBEdit5"), kFonte);
    digitar(&f, QStringLiteral("DBEdit8"), QStringLiteral("05012021"));
    digitar(&f, QStringLiteral("DBEdit9"), QStringLiteral("2.500,00"));
    // The contributor picked in the creditors' list of the "..." beside it:
    // its row marked and Enter pressed.
    quandoAbrir(QStringLiteral("TFrmFornecedor"), [](QWidget* w) {
        auto* grade = w->findChild<QTableView*>(QStringLiteral("gridFornecedores"));
        ASSERT_TRUE(grade);
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->index(i, c).data().toString().contains(QStringLiteral("CONSTRUTORA EXEMPLO")))
                    grade->setCurrentIndex(grade->model()->index(i, c));
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
    });
    auto* buscar = f.findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_TRUE(buscar && alcancavel(buscar));
    buscar->click();
    EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("DBEdit10"))->text(), kCnpjCredor);
    achar<QPlainTextEdit>(&f, QStringLiteral("DBMemo1"))->setPlainText(QStringLiteral("IPTU DE JANEIRO DE 2021"));
    capturar(&f, QStringLiteral("11-receita.png"));
    ui.yes();
    clicar(&f, QStringLiteral("BitBtn5"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 1 and CODCONTA = %1 and VALOR = 2500 and "
                                    "CODRECEITA = '%2'")
                         .arg(contaBanco)
                         .arg(kReceita)),
              1)
        << mensagens().toStdString();
    EXPECT_EQ(impressos.size(), 1u);
    impressaoCaixa() = {};
    ui.clear();
}

void Estrada::transferir()
{
    valoresExecucao().TipoTransferencia = 2;
    TEXECaixaTransferenciaEntreContas f;
    mostrar(&f);
    f.incluir();
    digitar(&f, QStringLiteral("DBEdit3"), QString::number(contaBanco));
    digitar(&f, QStringLiteral("DBEdit5"), kFonte);
    digitar(&f, QStringLiteral("DBEdit2"), QString::number(contaBanco2));
    digitar(&f, QStringLiteral("DBEdit10"), kCnpjCredor);
    digitar(&f, QStringLiteral("DBEdit8"), QStringLiteral("06012021"));
    digitar(&f, QStringLiteral("DBEdit14"), QStringLiteral("000124"));
    digitar(&f, QStringLiteral("DBEdit9"), QStringLiteral("1.000,00"));
    achar<QPlainTextEdit>(&f, QStringLiteral("DBMemo1"))
        ->setPlainText(QStringLiteral("TRANSFERENCIA PARA A CONTA DE APLICACAO"));
    capturar(&f, QStringLiteral("12-transferencia.png"));
    ui.yes();
    f.gravar();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 3 and CODCONTA = %1 and CHAVE = %2 and "
                                    "VALOR = 1000")
                         .arg(contaBanco)
                         .arg(contaBanco2)),
              1)
        << mensagens().toStdString();
    ui.clear();
}

// A ribbon command run as a click does; `dirigir` drives the window it opens
// (modal) and closes it.
void Estrada::abrir(const QString& acao, const QString& janela, std::function<void(QWidget*)> dirigir)
{
    bool aberta = false;
    quandoAbrir(janela, [&aberta, dirigir](QWidget* w) {
        aberta = true;
        dirigir(w);
        if (w->isVisible())
            w->close();
    });
    principal->executarAcao(acao);
    EXPECT_TRUE(aberta) << acao.toStdString() << ": " << mensagens().toStdString();
}

// A fresh folder for one report's files, given when the program asks where.
QString Estrada::pastaSaida(const QString& nome)
{
    const QString p = saidas.filePath(nome);
    QDir().mkpath(p);
    return p;
}

// The text of the one PDF of `pasta` whose name begins with `inicio`.
QString Estrada::pdfDaPasta(const QString& pasta, const QString& inicio)
{
    const QStringList arquivos = QDir(pasta).entryList({inicio + QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    EXPECT_EQ(arquivos.size(), 1) << inicio.toStdString() << " em "
                                  << QDir(pasta).entryList(QDir::Files).join(u'|').toStdString();
    return arquivos.isEmpty() ? QString() : pdfTexto(QDir(pasta).filePath(arquivos.front())).simplified();
}

// A report's preview, opened by `abrirPrevia`, printed to `arquivo` as a
// user prints it to a PDF printer; its text.
QString Estrada::pdfDaPrevia(std::function<void()> abrirPrevia, const QString& arquivo)
{
    bool impresso = false;
    quandoAbrir(QStringLiteral("ReportPreview"), [arquivo, &impresso](QWidget* w) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo);
        impresso = static_cast<report::ReportPreview*>(w)->printTo(impressora);
        w->findChild<QPushButton*>(QStringLiteral("fechar"))->click();
    });
    abrirPrevia();
    EXPECT_TRUE(impresso) << arquivo.toStdString() << ": " << mensagens().toStdString();
    return impresso ? pdfTexto(arquivo).simplified() : QString();
}

// The month's budget revenue received, by plain SQL over the cash book.
Currency Estrada::receitaSql()
{
    return ano()
        .value(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 and DATAMOV between "
                              "'2021-01-01' and '2021-01-31'"))
        .asCurrency();
}

// A bank account's balance at the month's end by plain SQL over the cash
// book: what came in (receipts, transfers into it) less what went out
// (transfers out of it, and payments of commitments at their gross value:
// the amount withheld comes back in as the withholding's own receipt).
Currency Estrada::bancoSql(int conta)
{
    const db::Params p{{"c", conta}};
    const Currency entrou =
        ano().value(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 1 and CODCONTA = :c"), p).asCurrency() +
        ano().value(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 3 and CHAVE = :c"), p).asCurrency();
    const Currency saiu =
        ano()
            .value(QStringLiteral("select sum(case when RD = 2 and OE = 1 then VL_EMP else VALOR end) from TBCAIXA "
                                  "where RD in (2, 3) and CODCONTA = :c"),
                   p)
            .asCurrency();
    return entrou - saiu;
}

// Cash and cash equivalents: both bank accounts (one PCASP account).
Currency Estrada::caixaSql()
{
    return bancoSql(contaBanco) + bancoSql(contaBanco2);
}

// The cash book's rows, for a failure's message.
QString Estrada::livroCaixa()
{
    db::Query q(ano());
    q.setSql(QStringLiteral("select CHAVE, CODCONTA, RD, OE, VALOR, VL_EMP, NEMP from TBCAIXA order by 1"));
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next()) {
        QStringList l;
        for (int i = 0; i < 7; ++i)
            l << q.field(i).asString().trimmed();
        linhas << l.join(u' ');
    }
    return QStringLiteral("\nCHAVE CODCONTA RD OE VALOR VL_EMP NEMP\n") + linhas.join(u'\n');
}

// The month's commitments, less their annulments, by plain SQL.
Currency Estrada::empenhadoSql()
{
    return ano().value(QStringLiteral("select sum(VALOR) from TBEMPENHO")).asCurrency() -
           ano().value(QStringLiteral("select sum(VALOR) from TBESTORNOEMP")).asCurrency();
}

// The month's "Atualizar" on the execution screen's update tab.
void Estrada::atualizar(bool mesDoMovimento, bool conferirBanco)
{
    QString log;
    abrir(QStringLiteral("ActionAtualizacao"), QStringLiteral("TTelaExecucao"), [&log](QWidget* w) {
        auto* escopo = w->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        auto* botao = w->findChild<QPushButton*>(QStringLiteral("SpeedButton3"));
        auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        ASSERT_TRUE(escopo && botao && memo);
        capturar(w, QStringLiteral("13-atualizacao.png"));
        // With the incorporations, as the RREO and the annual statements read it.
        escopo->setCurrentIndex(0);
        botao->click();
        log = memo->toPlainText();
    });
    EXPECT_TRUE(ui.messages().contains(QStringLiteral("Atualização Concluida."))) << mensagens().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Demonstrativo Financeiro - OK"))) << log.toStdString();
    // The installation holds every account the update books the budget on.
    EXPECT_FALSE(log.contains(QStringLiteral("ERRO"))) << log.toStdString();
    if (!conferirBanco) {
        ui.clear();
        return;
    }
    // The bank account's month totals are its movement: all of it in January,
    // none in a later month the road moves nothing in.
    const Currency debito =
        ano().value(QStringLiteral("select DEBITO from TBPCONTAS where CODIGO = :c"), {{"c", contaBanco}}).asCurrency();
    const Currency credito =
        ano()
            .value(QStringLiteral("select CREDITO from TBPCONTAS where CODIGO = :c"), {{"c", contaBanco}})
            .asCurrency();
    EXPECT_EQ((debito - credito).format(), (mesDoMovimento ? bancoSql(contaBanco) : Currency()).format())
        << livroCaixa().toStdString();
    ui.clear();
}

// The month's balancete package to PDF: Anexo I (revenue) and Anexo II
// (expense).
void Estrada::pacoteMensal()
{
    const QString destino = pastaSaida(QStringLiteral("balancete"));
    abrir(QStringLiteral("Action2"), QStringLiteral("TFrmBalMensal"), [this, destino](QWidget* w) {
        EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText(), QStringLiteral("012021"));
        for (const char* c : {"CheckBox1", "CheckBox2"}) {
            auto* caixa = w->findChild<QCheckBox*>(QString::fromLatin1(c));
            ASSERT_TRUE(caixa && caixa->isEnabled()) << c;
            caixa->setChecked(true);
        }
        capturar(w, QStringLiteral("14-balancete.png"));
        ui.type(destino);
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    const QString receita = pdfDaPasta(destino, QStringLiteral("ANEXO I -"));
    EXPECT_TRUE(mostra(receita, receitaSql())) << receita.toStdString();
    const QString despesa = pdfDaPasta(destino, QStringLiteral("ANEXO II"));
    EXPECT_TRUE(mostra(despesa, empenhadoSql())) << despesa.toStdString();
    ui.clear();
}

// The trial balance of the month ("Financeiro Patrimonial", 898/899) for
// the managing unit, the journal rebuilt first.
QString Estrada::financeiroPatrimonial()
{
    const QString arquivo = saidas.filePath(QStringLiteral("financeiro-patrimonial.pdf"));
    QString texto;
    abrir(QStringLiteral("ActionAtualizacao"), QStringLiteral("TTelaExecucao"), [this, &texto, arquivo](QWidget* w) {
        quandoAbrir(QStringLiteral("TFrmSelecaoGenerica"), [](QWidget* s) {
            for (auto* b : s->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Marcar Todos"))
                    b->click();
            static_cast<TFrmSelecaoGenerica*>(s)->botaoOk()->click();
        });
        ui.type(QStringLiteral("S")); // the journal rebuilt from the month's movement
        texto = pdfDaPrevia([w] { w->findChild<QPushButton*>(QStringLiteral("SpeedButton4"))->click(); }, arquivo);
    });
    EXPECT_TRUE(texto.contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL"))) << texto.toStdString();
    ui.clear();
    return texto;
}

// The month's MSC file from the outside-files page.
void Estrada::msc()
{
    const QString destino = pastaSaida(QStringLiteral("msc"));
    abrir(QStringLiteral("ActionArqExternos"), QStringLiteral("TTelaExecucao"), [this, destino](QWidget* w) {
        auto* tela = static_cast<TTelaExecucao*>(w);
        QRadioButton* item = tela->item(AbaExecucao::ArquivosExternos, QStringLiteral("MSC SICONFI - .CSV"));
        ASSERT_TRUE(item);
        item->setChecked(true);
        ui.type(destino).type(QStringLiteral("S")); // the journal brought up to date first
        tela->botaoOk(AbaExecucao::ArquivosExternos)->click();
    });
    const QString arquivo = QDir(destino).filePath(QStringLiteral("SiconfiMSC_012021.csv"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString() << ": " << mensagens().toStdString();
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The banks' PCASP account closes the month with the cash in both banks.
    Currency saldo, receita;
    for (const QString& l : linhas) {
        // CONTA; six pairs of information and its type; Valor; Tipo_valor; Natureza_valor.
        const QStringList c = l.trimmed().split(u';');
        if (c.size() < 16 || c[14] != QStringLiteral("ending_balance"))
            continue;
        const Currency v = Currency::parse(c[13]).value_or(Currency());
        if (c[0] == QStringLiteral("111110200"))
            saldo += c[15] == QStringLiteral("C") ? -v : v;
        // The revenue realized, under the national nature the revenue code was tied to.
        if (c[0] == QStringLiteral("621200000") && c.mid(1).contains(kReceitaStn))
            receita += c[15] == QStringLiteral("C") ? v : -v;
    }
    EXPECT_EQ(receita.format(), receitaSql().format()) << linhas.mid(0, 40).join(u'\n').toStdString();
    EXPECT_EQ(saldo.format(), caixaSql().format()) << linhas.mid(0, 40).join(u'\n').toStdString();
    ui.clear();
}

// The Balanço Patrimonial (DCASP) of the session's month, its data brought
// up to date first, to PDF.
void Estrada::balancoPatrimonial(const QString& pastaBalanco)
{
    const QString destino = pastaSaida(pastaBalanco);
    abrir(QStringLiteral("Action3"), QStringLiteral("TFrmBalancoAnual"), [this, destino](QWidget* w) {
        w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
        for (const char* c : {"CheckBox28", "CheckBox31"})
            w->findChild<QCheckBox*>(QString::fromLatin1(c))->setChecked(true);
        quandoAbrir(QStringLiteral("TFrmSelecaoGenerica"), [](QWidget* s) {
            for (auto* b : s->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Marcar Todos"))
                    b->click();
            static_cast<TFrmSelecaoGenerica*>(s)->botaoOk()->click();
        });
        ui.type(destino).type(QStringLiteral("N"));
        capturar(w, QStringLiteral("15-balanco.png"));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    const QString texto = pdfDaPasta(destino, QStringLiteral("BALANÇO PATRIMONIAL"));
    EXPECT_TRUE(mostra(texto, caixaSql())) << texto.toStdString();
    // A statement of position balances in any month: the liabilities plus
    // the equity (the period's result in it) reach the assets, here the cash.
    const qsizetype passivo = texto.indexOf(QStringLiteral("PASSIVO E PATRIMÔNIO LÍQUIDO"));
    const qsizetype quadro = texto.indexOf(QStringLiteral("QUADRO DOS ATIVOS"));
    ASSERT_TRUE(passivo > 0 && quadro > passivo) << texto.toStdString();
    EXPECT_TRUE(mostra(texto.mid(passivo, quadro - passivo), caixaSql())) << texto.toStdString();
    ui.clear();
}

// The session moves to December through "Mudar Competência", as the
// accountant does before the year's last statements.
void Estrada::competenciaDezembro()
{
    mudarCompetencia(QStringLiteral("12"));
}

void Estrada::mudarCompetencia(const QString& mm)
{
    quandoAbrir(QStringLiteral("TFormMudarEntiOUComp"), [mm](QWidget* w) {
        auto* mes = w->findChild<QLineEdit*>(QStringLiteral("edMM"));
        ASSERT_TRUE(mes && alcancavel(mes));
        mes->setFocus();
        mes->selectAll();
        QTest::keyClicks(mes, mm);
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Definir Competência") && alcancavel(b))
                b->click();
    });
    ui.yes(); // the competência kept for this work unit
    ASSERT_TRUE(principal->acaoMudarCompetencia()->isEnabled());
    principal->acaoMudarCompetencia()->trigger();
    EXPECT_EQ(ctx().CompetenciaAtual, mm + QStringLiteral("2021")) << mensagens().toStdString();
    ui.clear();
}

// RREO Anexo I (Balanço Orçamentário) and RGF Anexo I (Despesa com
// Pessoal) of the first bimester, to PDF.
void Estrada::rreoRgf()
{
    const QString destino = pastaSaida(QStringLiteral("rreo"));
    abrir(QStringLiteral("Impressão"), QStringLiteral("TFrmRelatoriosReoRgf"), [this, destino](QWidget* w) {
        for (const char* c : {"CheckBox1", "CheckBox11"})
            w->findChild<QCheckBox*>(QString::fromLatin1(c))->setChecked(true);
        ui.type(destino).no(); // no return path of the personnel expense
        capturar(w, QStringLiteral("16-rreo.png"));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    const QString receita = pdfDaPasta(destino, QStringLiteral("ANEXO I - Balanço Orçamentário - Receitas"));
    EXPECT_TRUE(mostra(receita, receitaSql())) << receita.toStdString();
    const QString despesa = pdfDaPasta(destino, QStringLiteral("ANEXO I - Balanço Orçamentário - Despesas"));
    EXPECT_TRUE(mostra(despesa, empenhadoSql())) << despesa.toStdString();
    const QStringList todos = QDir(destino).entryList(QDir::Files);
    QString pessoal;
    for (const QString& a : todos)
        if (!a.startsWith(QStringLiteral("ANEXO I - Balanço")))
            pessoal = pdfTexto(QDir(destino).filePath(a)).simplified();
    EXPECT_TRUE(pessoal.contains(QStringLiteral("DEMONSTRATIVO DA DESPESA COM PESSOAL")))
        << todos.join(u'|').toStdString();
    // The month's revenue is all of the net current revenue the limits are measured on.
    EXPECT_TRUE(mostra(pessoal, receitaSql())) << pessoal.toStdString();
    ui.clear();
}

// "Habilitar Exercício Seguinte" from the 2021 session; then the program is
// left, as its message asks.
void Estrada::habilitarAnoSeguinte()
{
    caixa2021 = caixaSql();
    ui.yes(); // "Deseja habilitar o EXECÍCIO de 2022?"
    // The window runs the opening as it appears and closes itself.
    principal->executarAcao(QStringLiteral("ActionNovoExercicio"));
    EXPECT_TRUE(ui.messages().contains(QStringLiteral("EXECÍCIO de 2022 habilitado.\nSaia do Sistema e entre como o "
                                                      "novo ano.")))
        << mensagens().toStdString();
    EXPECT_TRUE(QFileInfo::exists(pasta.path() + QStringLiteral("Dados/01/2022/DBKVEL.FDB")));
    principal.reset();
    BancoAno().disconnect();
    BancoAcesso().disconnect();
    ui.clear();
}

// "Importar Informações do Exercício Anterior" → "Saldo das Contas
// Bancárias - 2021": every account related as the grid proposes, the
// converter taken as proposed. True when the program says it imported.
bool Estrada::importarSaldosBancos()
{
    abrir(QStringLiteral("ActionNovoExecicio"), QStringLiteral("FrmOutrosExercicios"), [this](QWidget* w) {
        QPushButton* saldos = nullptr;
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Saldo das Contas Bancárias - 2021"))
                saldos = b;
        ASSERT_TRUE(saldos);
        quandoAbrir(QStringLiteral("FormStringGridRelacionamentoPContas"), [](QWidget* r) {
            capturar(r, QStringLiteral("18-relacao-contas.png"));
            static_cast<TFormStringGridRelacionamentoPContas*>(r)->SpeedButton1->click();
        });
        ui.cancel(); // the converter as the box proposes it
        capturar(w, QStringLiteral("17-exercicio-anterior.png"));
        apertar(saldos);
    });
    return ui.messages().contains(QStringLiteral("Importação dos Saldos das Contas Bancárias Realizado com Sucesso."));
}

// The first day of 2022: the bank balances of the end of 2021 brought in
// against the entity's net-equity converter, registered through the chart
// window when the program asks for it; the journal rebuilt; the trial
// balance shows the banks and the equity at 2021's closing cash.
void Estrada::saldosDeAbertura()
{
    ASSERT_GT(caixa2021, Currency());
    // The chart a new installation starts has no converter: the import says
    // which account to register and where, and writes nothing.
    ASSERT_FALSE(importarSaldosBancos()) << mensagens().toStdString();
    const QString recusa = mensagens();
    EXPECT_TRUE(
        recusa.contains(QStringLiteral("Cadastre em Tabelas → \"Plano de Contas\" uma conta do PCASP 237110200")))
        << recusa.toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 0);
    ui.clear();
    NovaConta conversor;
    conversor.descricao = QStringLiteral("SUPERAVITS DE EXERCICIOS ANTERIORES");
    conversor.pcasp = QStringLiteral("237110200");
    conversor.tipo = 2;
    conversor.dataCadastro = QStringLiteral("01012022");
    const int codigoConversor = novaConta(conversor);
    ASSERT_GT(codigoConversor, 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBPCONTAS where CODIGO = %1 and DATACAD = '2022-01-01'")
                         .arg(codigoConversor)),
              1);
    ASSERT_TRUE(importarSaldosBancos()) << mensagens().toStdString();
    // Each bank opens at its 2021 closing, against the converter proposed.
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 0 and OE = 0 and CHAVE = :c and "
                                        "CODCONTA in (:b1, :b2)"),
                         {{"c", codigoConversor}, {"b1", contaBanco}, {"b2", contaBanco2}})
                  .asCurrency()
                  .format(),
              caixa2021.format());
    ui.clear();
    const QString texto = financeiroPatrimonial();
    // The banks open at the cash (a debit balance); the net equity, through
    // the converter's account, at the same amount as a surplus, so that the
    // liabilities and net equity equal the assets.
    const QString caixa = caixa2021.format();
    for (const QString& linha : {QStringLiteral("1 ATIVO ") + caixa + u' ',
                                 QStringLiteral("1.1.1 CAIXA E EQUIVALENTES DE CAIXA ") + caixa + u' ',
                                 QStringLiteral("2 PASSIVO E PATRIMÔNIO LIQUIDO ") + caixa + u' ',
                                 QStringLiteral("2.3 PATRIMÔNIO LIQUIDO ") + caixa + u' ',
                                 QStringLiteral("SUPERAVITS OU DEFICITS DE EXERCÍCIOS ANTERIORES ") + caixa + u' '})
        EXPECT_TRUE(texto.contains(linha)) << linha.toStdString() << " em " << texto.toStdString();
}

} // namespace

TEST_F(Estrada, FromTheInstallationToAPaidCommitmentThroughTheWindows)
{
    ASSERT_NO_FATAL_FAILURE(instalar());
    ASSERT_NO_FATAL_FAILURE(entrar());
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("012021"));
    ASSERT_NO_FATAL_FAILURE(unidadeGestora());
    ASSERT_NO_FATAL_FAILURE(registros());
    ASSERT_NO_FATAL_FAILURE(orcamento());
    ASSERT_NO_FATAL_FAILURE(aberturaExercicio());
    ASSERT_NO_FATAL_FAILURE(conferirSaldo("abertura", QStringLiteral("10.000,00")));
    ASSERT_NO_FATAL_FAILURE(contas());
    ASSERT_NO_FATAL_FAILURE(credor());
    const int nemp = empenhar();
    ASSERT_GT(nemp, 0);
    ASSERT_NO_FATAL_FAILURE(conferirSaldo("empenho", QStringLiteral("9.000,00")));
    ASSERT_NO_FATAL_FAILURE(liquidar(nemp));
    ASSERT_NO_FATAL_FAILURE(conferirSaldo("liquidação", QStringLiteral("9.000,00")));
    ASSERT_NO_FATAL_FAILURE(pagar(nemp));
    ASSERT_NO_FATAL_FAILURE(conferirSaldo("pagamento", QStringLiteral("9.000,00")));
    ASSERT_NO_FATAL_FAILURE(anularResto(nemp));
    ASSERT_NO_FATAL_FAILURE(conferirSaldo("anulação", QStringLiteral("9.400,00")));
    ASSERT_NO_FATAL_FAILURE(receber());
    ASSERT_NO_FATAL_FAILURE(transferir());
    ASSERT_NO_FATAL_FAILURE(conferirSaldo("fim", QStringLiteral("9.400,00")));
    ASSERT_NO_FATAL_FAILURE(atualizar());
    ASSERT_NO_FATAL_FAILURE(pacoteMensal());
    {
        const QString texto = financeiroPatrimonial();
        EXPECT_TRUE(mostra(texto, caixaSql())) << texto.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(msc());
    ASSERT_NO_FATAL_FAILURE(balancoPatrimonial(QStringLiteral("balanco")));
    ASSERT_NO_FATAL_FAILURE(rreoRgf());
    // December, before the closing: the statement of position still balances.
    ASSERT_NO_FATAL_FAILURE(competenciaDezembro());
    ASSERT_NO_FATAL_FAILURE(atualizar(false));
    ASSERT_NO_FATAL_FAILURE(balancoPatrimonial(QStringLiteral("balanco-dezembro")));
    // The year's end: the next year opened, entered through the login's own
    // list, and its opening balances brought in.
    ASSERT_NO_FATAL_FAILURE(habilitarAnoSeguinte());
    ASSERT_NO_FATAL_FAILURE(entrar(QDate(2022, 1, 4)));
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("012022"));
    ASSERT_NO_FATAL_FAILURE(saldosDeAbertura());
}

// A second unit of the year, made in the login window's "Cadastro de
// Unidade" by the installation's administrator: the next login lists it to
// him, and its year works as the installation's does: the control row of
// 2021 (its LOA the year's own), the same control accounts, a managing unit
// to complete; the LOA's revenue forecast, turned into the law's by the year
// opening, is booked by January's "Atualizar" in the revenue summary and,
// from February, on the control account of its category (the forecast of
// category 11, against the revenue to collect).
TEST_F(Estrada, ASecondUnitMadeAtTheLoginWorksItsYearFromTheFirstDay)
{
    ASSERT_NO_FATAL_FAILURE(instalar());
    ASSERT_NO_FATAL_FAILURE(cadastrarUnidadePeloLogin(QStringLiteral("Pombal")));
    ASSERT_NO_FATAL_FAILURE(entrar(QDate(2021, 1, 4), std::nullopt, 2));
    EXPECT_EQ(ctx().CaminhoBancoExercicio, pasta.path() + QStringLiteral("VUSK02/2021/DBKVEL.FDB"));
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select AA || MM || ANOLOA || PERIODOLOA || ANO1PPA || ANO4PPA from "
                                        "TBNOTAS"))
                  .asString(),
              QStringLiteral("2021012021420182021"));
    // The control accounts, each as the installation wrote it.
    const QString kSqlContasControle = QStringLiteral(
        "select CODIGO || '|' || coalesce(NREC, '') || '|' || coalesce(FUNCAO, '') || '|' || CONTABIL_PCASP || '|' "
        "|| NS || '|' || TIPOCONTA || '|' || DESCRICAO from TBPCONTAS where NREC is not null or FUNCAO is not null "
        "order by CODIGO");
    const auto linhas = [&kSqlContasControle](db::Database& banco) {
        QStringList r;
        db::Query q(banco);
        q.setSql(kSqlContasControle);
        q.open();
        for (; !q.eof(); q.next())
            r << q.field(0).asString();
        return r;
    };
    db::Database instalacao;
    instalacao.connect(pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB"));
    const QStringList daInstalacao = linhas(instalacao);
    instalacao.disconnect();
    EXPECT_GT(daInstalacao.size(), 40);
    EXPECT_EQ(linhas(ano()), daInstalacao);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPRESA where CIDADE = 'POMBAL' and UF = 'PB'")), 1);

    ASSERT_NO_FATAL_FAILURE(unidadeGestora());
    ASSERT_NO_FATAL_FAILURE(registros());
    ASSERT_NO_FATAL_FAILURE(receitaPrevista(QStringLiteral("300.000,00")));
    ASSERT_NO_FATAL_FAILURE(orcamento());
    ASSERT_NO_FATAL_FAILURE(aberturaExercicio());
    const Currency previsto =
        ano()
            .value(QStringLiteral("select sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '2021' and TIPO_LANC = 1 "
                                  "and CODIGO starting with '11'"))
            .asCurrency();
    EXPECT_EQ(previsto.format(), QStringLiteral("300.000,00"));
    const auto naConta = [this](const char* nrec, const char* coluna) {
        return ano()
            .value(QStringLiteral("select %1 from TBPCONTAS where NREC = :n").arg(QLatin1String(coluna)),
                   {{"n", QString::fromLatin1(nrec)}})
            .asCurrency();
    };
    // January: the revenue summary the reports read takes the law's forecast
    // on the code and each of its levels; the control accounts take it from
    // the next month on.
    ASSERT_NO_FATAL_FAILURE(atualizar(true, false));
    for (const char* nivel : {"1112500100", "1112500000", "1112000000", "1100000000", "1000000000"})
        EXPECT_EQ(ano()
                      .value(QStringLiteral("select VALORLEI from TBRECFOR where CODIGO = :c"),
                             {{"c", QString::fromLatin1(nivel)}})
                      .asCurrency(),
                  previsto)
            << nivel;
    ASSERT_NO_FATAL_FAILURE(mudarCompetencia(QStringLiteral("02")));
    ASSERT_NO_FATAL_FAILURE(atualizar(true, false));
    EXPECT_EQ(naConta("1177000000", "VALORANTD"), previsto);
    EXPECT_EQ(naConta("9966000000", "VALORANTC"), previsto);
}

// A commitment on a procurement, all from the commitment form on a fresh
// installation: F3 opens the procurement registry, where the procurement,
// its winner (the road's creditor) with a contract and the contract's
// amendment are registered; back in the commitment, the creditor chosen
// tells of its procurement, the modality lists it, it is picked from the list
// and the commitment saved on it. What is left of the contract is shown
// before the save and, on altering the commitment, after it.
TEST_F(Estrada, ACommitmentOnAProcurementRegisteredFromTheCommitmentForm)
{
    ASSERT_NO_FATAL_FAILURE(instalar());
    ASSERT_NO_FATAL_FAILURE(entrar());
    ASSERT_NO_FATAL_FAILURE(unidadeGestora());
    ASSERT_NO_FATAL_FAILURE(registros());
    ASSERT_NO_FATAL_FAILURE(orcamento());
    ASSERT_NO_FATAL_FAILURE(aberturaExercicio());
    ASSERT_NO_FATAL_FAILURE(credor());
    TFrmEmpenho f;
    mostrar(&f);
    const int nemp = empenharNaLicitacao(&f);
    ASSERT_GT(nemp, 0);
    auto* saldoLicitacao = achar<QLabel>(&f, QStringLiteral("lblSaldoLicitacao"));
    // Altered, the commitment shows it.
    ui.clear();
    marcarNaGrade(&f, QString::number(nemp));
    clicar(&f, QStringLiteral("btnAlterar"));
    EXPECT_EQ(saldoLicitacao->text(), QStringLiteral("5.000,00")) << mensagens().toStdString();
    EXPECT_EQ(achar<QLineEdit>(&f, QStringLiteral("edtNumeroLicitacao"))->text(), QStringLiteral("000012021"));
    capturar(&f, QStringLiteral("08-empenho-licitacao-alterar.png"));
    clicar(&f, QStringLiteral("btnCancelar"));
}

// A work registered in the table hub, committed on 4490.51 through the works
// list of "Informações do Empenho", liquidated in part and paid; the journal
// rebuilt through "Financeiro Patrimonial" books the liquidation on the
// work's works-in-progress account against the liability the payment
// settles.
TEST_F(Estrada, AWorkRegisteredInTheHubIsCommittedPaidAndBookedAsWorkInProgress)
{
    const QString obras = QStringLiteral("4490510000");
    ASSERT_NO_FATAL_FAILURE(instalar());
    ASSERT_NO_FATAL_FAILURE(entrar());
    ASSERT_NO_FATAL_FAILURE(unidadeGestora());
    ASSERT_NO_FATAL_FAILURE(registros());
    ASSERT_NO_FATAL_FAILURE(orcamento());
    ASSERT_NO_FATAL_FAILURE(linhaLoa(obras, QStringLiteral("30.000,00")));
    ASSERT_NO_FATAL_FAILURE(aberturaExercicio());
    ASSERT_NO_FATAL_FAILURE(contas());
    ASSERT_NO_FATAL_FAILURE(credor());
    ASSERT_NO_FATAL_FAILURE(obraPeloHub());
    const int ficha = fichaDaNatureza(obras);
    ASSERT_GT(ficha, 0);
    const int nemp =
        empenharNaFicha(ficha, QStringLiteral("080"), QStringLiteral("80"), QStringLiteral("2.000,00"), [](QWidget* f) {
            // A works nature marks the box itself; the work is picked from its list.
            auto* obra = achar<QCheckBox>(f, QStringLiteral("chkObra"));
            mostrarAba(obra);
            EXPECT_TRUE(obra->isChecked());
            escolherNaLista(f, QStringLiteral("cbObras"), QStringLiteral("00012021"));
        });
    ASSERT_GT(nemp, 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where NEMP = %1 and NUMEROOBRA = '00012021' and "
                                    "OBRA = 'S' and NDESP = '4490510000' and VALOR = 2000")
                         .arg(nemp)),
              1);
    ASSERT_NO_FATAL_FAILURE(liquidar(nemp, QStringLiteral("2.000,00"), QStringLiteral("1.500,00")));
    ASSERT_NO_FATAL_FAILURE(pagarSemRetencao(nemp, QStringLiteral("1.500,00")));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL")), 0);
    financeiroPatrimonial();
    // What the movement tables say was liquidated and paid.
    const Currency liquidado =
        ano()
            .value(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where EMPENHO = :e"), {{"e", nemp}})
            .asCurrency();
    const Currency pago = ano()
                              .value(QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and "
                                                    "NEMP = :e"),
                                     {{"e", nemp}})
                              .asCurrency();
    EXPECT_EQ(liquidado.format(), QStringLiteral("1.500,00"));
    EXPECT_EQ(pago.format(), QStringLiteral("1.500,00"));
    // The work's own account (not the works in progress a work without one
    // goes to) grows by what was liquidated, not by the commitment; the
    // liability is credited by it and settled by the payment.
    EXPECT_EQ(lancado(QStringLiteral("123210605"), 1).format(), liquidado.format());
    EXPECT_EQ(lancado(QStringLiteral("123210605"), 2).format(), Currency().format());
    EXPECT_EQ(lancado(QStringLiteral("123210601"), 1).format(), Currency().format());
    EXPECT_EQ(lancado(QStringLiteral("213110199"), 2).format(), liquidado.format());
    EXPECT_EQ(lancado(QStringLiteral("213110199"), 1).format(), pago.format());
    EXPECT_EQ(lancado(QStringLiteral("111110200"), 2).format(), pago.format());
}

// One record of each kind a commitment names, on a fresh installation, each
// entered in its own register window (a work, a debt and an agreement from
// Tabelas → Tabelas, an asset and a participatory-budget item from the
// commitment form's "..."), then a commitment naming each, picked from the
// lists of "Informações do Empenho".
TEST_F(Estrada, EveryRecordACommitmentNamesIsEnteredThroughItsWindow)
{
    const QString obras = QStringLiteral("4490510000"), bens = QStringLiteral("4490520000"),
                  divida = QStringLiteral("4690710000"), consumo = QStringLiteral("3390300000");
    ASSERT_NO_FATAL_FAILURE(instalar());
    ASSERT_NO_FATAL_FAILURE(entrar());
    ASSERT_NO_FATAL_FAILURE(unidadeGestora());
    ASSERT_NO_FATAL_FAILURE(registros());
    ASSERT_NO_FATAL_FAILURE(orcamento());
    for (const QString& n : {obras, bens, divida, consumo})
        ASSERT_NO_FATAL_FAILURE(linhaLoa(n, QStringLiteral("30.000,00")));
    ASSERT_NO_FATAL_FAILURE(aberturaExercicio());
    ASSERT_NO_FATAL_FAILURE(contas());
    ASSERT_NO_FATAL_FAILURE(credor());
    ASSERT_NO_FATAL_FAILURE(obraPeloHub());
    ASSERT_NO_FATAL_FAILURE(dividaPeloHub());
    ASSERT_NO_FATAL_FAILURE(convenioPeloHub());

    auto marcar = [](QWidget* f, const char* caixa) {
        auto* c = achar<QCheckBox>(f, QString::fromLatin1(caixa));
        mostrarAba(c);
        if (!c->isChecked())
            apertar(c);
        EXPECT_TRUE(c->isChecked()) << caixa;
    };
    // What each commitment names, by own SQL: the column and the key the
    // register gave (the first code of an empty table is 1).
    auto nomeia = [this](int nemp, const char* coluna, const QString& esperado) {
        EXPECT_EQ(
            ano()
                .value(QStringLiteral("select %1 from TBEMPENHO where NEMP = :e").arg(QString::fromLatin1(coluna)),
                       {{"e", nemp}})
                .asString()
                .trimmed(),
            esperado)
            << coluna;
    };

    const int obra =
        empenharNaFicha(fichaDaNatureza(obras), QStringLiteral("080"), QStringLiteral("80"), QStringLiteral("2.000,00"),
                        [](QWidget* f) { escolherNaLista(f, QStringLiteral("cbObras"), QStringLiteral("00012021")); });
    nomeia(obra, "NUMEROOBRA", QStringLiteral("00012021"));

    // The asset registered from the commitment, then picked in the refilled list.
    const int bem = empenharNaFicha(fichaDaNatureza(bens), QStringLiteral("042"), QStringLiteral("42"),
                                    QStringLiteral("3.500,00"), [this, marcar](QWidget* f) {
                                        marcar(f, "chkBens");
                                        registrarBem(f);
                                        escolherNaLista(f, QStringLiteral("cbBens"), QStringLiteral("1"));
                                    });
    nomeia(bem, "NUMEROBENS", QStringLiteral("1"));

    const int amortizacao = empenharNaFicha(
        fichaDaNatureza(divida), QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("1.000,00"),
        [](QWidget* f) { escolherNaLista(f, QStringLiteral("cbDividaConsolidada"), QStringLiteral("1")); });
    nomeia(amortizacao, "DIVIDACONSOLIDADA", QStringLiteral("1"));

    const int convenio =
        empenharNaFicha(fichaDaNatureza(consumo), QStringLiteral("016"), QStringLiteral("16"), QStringLiteral("800,00"),
                        [marcar](QWidget* f) {
                            marcar(f, "chkConvenio");
                            escolherNaLista(f, QStringLiteral("cbConvenio"), QStringLiteral("CV012021"));
                        });
    nomeia(convenio, "CONVENIO", QStringLiteral("CV012021"));

    // The participatory-budget item registered from the commitment.
    const int orcamento = empenharNaFicha(fichaDaNatureza(consumo), QStringLiteral("016"), QStringLiteral("16"),
                                          QStringLiteral("700,00"), [this](QWidget* f) {
                                              registrarOrcamentoDemocratico(f);
                                              escolherNaLista(f, QStringLiteral("cbOrcDemoc"), QStringLiteral("1"));
                                              EXPECT_EQ(achar<QLineEdit>(f, QStringLiteral("edtOrcDemoc"))->text(),
                                                        QStringLiteral("00001"));
                                          });
    nomeia(orcamento, "ORC_DEMOC", QStringLiteral("1"));

    // Each commitment on its nature, nothing named that was not asked for.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where NUMEROOBRA is not null")), 1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where NUMEROBENS is not null")), 1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where DIVIDACONSOLIDADA is not null")), 1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where coalesce(CONVENIO, '') <> ''")), 1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where ORC_DEMOC is not null")), 1);
    EXPECT_EQ(ano().value(QStringLiteral("select sum(VALOR) from TBEMPENHO")).asCurrency().format(),
              QStringLiteral("8.000,00"));
}

// One record of every kind a user enters in the registers, the execution and
// the treasury, on a fresh installation and through the windows only; then
// the journal rebuilt through its window settles what each commitment paid
// in full owed.
TEST_F(Estrada, OneRecordOfEveryKindIsEnteredAndTheRebuiltJournalSettlesWhatWasPaid)
{
    const QString obras = QStringLiteral("4490510000"), bens = QStringLiteral("4490520000"),
                  divida = QStringLiteral("4690710000");
    ASSERT_NO_FATAL_FAILURE(instalar());
    ASSERT_NO_FATAL_FAILURE(entrar());
    ASSERT_NO_FATAL_FAILURE(unidadeGestora());
    ASSERT_NO_FATAL_FAILURE(registros());
    ASSERT_NO_FATAL_FAILURE(orcamento());
    for (const QString& n : {obras, bens, divida})
        ASSERT_NO_FATAL_FAILURE(linhaLoa(n, QStringLiteral("30.000,00")));
    ASSERT_NO_FATAL_FAILURE(aberturaExercicio());
    ASSERT_NO_FATAL_FAILURE(contas());
    ASSERT_NO_FATAL_FAILURE(credor());
    ASSERT_NO_FATAL_FAILURE(obraPeloHub());
    ASSERT_NO_FATAL_FAILURE(dividaPeloHub());
    ASSERT_NO_FATAL_FAILURE(convenioPeloHub());

    // The commitments: a work (the square's participatory-budget item named
    // on it), an asset, a debt's amortisation and a service on a procurement.
    const int obra = empenharNaFicha(fichaDaNatureza(obras), QStringLiteral("080"), QStringLiteral("80"),
                                     QStringLiteral("2.000,00"), [this](QWidget* f) {
                                         escolherNaLista(f, QStringLiteral("cbObras"), QStringLiteral("00012021"));
                                         registrarOrcamentoDemocratico(f);
                                         escolherNaLista(f, QStringLiteral("cbOrcDemoc"), QStringLiteral("1"));
                                     });
    ASSERT_GT(obra, 0) << "empenho de obra";
    const int bem = empenharNaFicha(fichaDaNatureza(bens), QStringLiteral("042"), QStringLiteral("42"),
                                    QStringLiteral("3.500,00"), [this](QWidget* f) {
                                        auto* c = achar<QCheckBox>(f, QStringLiteral("chkBens"));
                                        mostrarAba(c);
                                        if (!c->isChecked())
                                            apertar(c);
                                        registrarBem(f);
                                        escolherNaLista(f, QStringLiteral("cbBens"), QStringLiteral("1"));
                                    });
    ASSERT_GT(bem, 0) << "empenho de bem";
    const int amortizacao = empenharNaFicha(
        fichaDaNatureza(divida), QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("1.000,00"),
        [](QWidget* f) { escolherNaLista(f, QStringLiteral("cbDividaConsolidada"), QStringLiteral("1")); });
    ASSERT_GT(amortizacao, 0) << "empenho de amortização";
    // One more on the work, whose payment, liquidation and commitment are
    // then reversed in that order.
    const int estornado =
        empenharNaFicha(fichaDaNatureza(obras), QStringLiteral("080"), QStringLiteral("80"), QStringLiteral("500,00"),
                        [](QWidget* f) { escolherNaLista(f, QStringLiteral("cbObras"), QStringLiteral("00012021")); });
    ASSERT_GT(estornado, 0) << "empenho a estornar";
    // Last, as a creditor that won a procurement is committed on it from then on.
    int servico = 0;
    {
        TFrmEmpenho f;
        mostrar(&f);
        servico = empenharNaLicitacao(&f);
    }
    ASSERT_GT(servico, 0) << "empenho de serviço";
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where NEMP = %1 and NUMEROOBRA = '00012021' and "
                                    "ORC_DEMOC = 1")
                         .arg(obra)),
              1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where NEMP = %1 and NUMEROBENS = 1").arg(bem)), 1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where NEMP = %1 and DIVIDACONSOLIDADA = 1")
                         .arg(amortizacao)),
              1);

    // Each liquidated and paid in full.
    // An asset's liquidation takes an invoice ("01").
    const struct {
        int nemp;
        QString valor, documento;
    } quitados[] = {{servico, QStringLiteral("1.000,00"), QStringLiteral("38")},
                    {obra, QStringLiteral("2.000,00"), QStringLiteral("38")},
                    {bem, QStringLiteral("3.500,00"), QStringLiteral("01")},
                    {amortizacao, QStringLiteral("1.000,00"), QStringLiteral("38")}};
    for (const auto& [nemp, valor, documento] : quitados) {
        SCOPED_TRACE(nemp);
        ASSERT_NO_FATAL_FAILURE(liquidar(nemp, valor, valor, documento));
        ASSERT_NO_FATAL_FAILURE(pagarSemRetencao(nemp, valor));
    }

    ASSERT_NO_FATAL_FAILURE(liquidar(estornado, QStringLiteral("500,00"), QStringLiteral("500,00")));
    ASSERT_NO_FATAL_FAILURE(pagarSemRetencao(estornado, QStringLiteral("500,00")));
    ASSERT_NO_FATAL_FAILURE(estornarPagamento(estornado));
    ASSERT_NO_FATAL_FAILURE(estornarLiquidacao(estornado, QStringLiteral("500,00")));
    ASSERT_NO_FATAL_FAILURE(anularResto(estornado, QStringLiteral("500,00")));

    // A supplementary, a special and an extraordinary credit decree; the
    // reallocation window, whose "&Incluir" Paraíba does not offer.
    ASSERT_NO_FATAL_FAILURE(leiOrcamentaria());
    ASSERT_NO_FATAL_FAILURE(decreto(QStringLiteral("0001"), 0));
    ASSERT_NO_FATAL_FAILURE(decreto(QStringLiteral("0002"), 2, kNatureza, QString()));
    ASSERT_NO_FATAL_FAILURE(decreto(QStringLiteral("0003"), 3, QStringLiteral("3390360000")));
    ASSERT_NO_FATAL_FAILURE(remanejar());

    // A budget receipt and a transfer between the banks.
    ASSERT_NO_FATAL_FAILURE(receber());
    ASSERT_NO_FATAL_FAILURE(transferir());
    // An extra-budget entry and its payment over.
    ASSERT_NO_FATAL_FAILURE(extraOrcamentaria());
    // A reconciliation item.
    ASSERT_NO_FATAL_FAILURE(conciliacao());
    // A resto a pagar registered and liquidated, then paid in full.
    ASSERT_NO_FATAL_FAILURE(restoAPagar());
    ASSERT_NO_FATAL_FAILURE(pagarResto());
    // The month's update finds the control account of each decree and of the forecast.
    ASSERT_NO_FATAL_FAILURE(atualizar(true, false));

    // The journal rebuilt through "Financeiro Patrimonial", answered "S".
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL")), 0);
    financeiroPatrimonial();
    ASSERT_GT(contar(QStringLiteral("select count(*) from TBLANCONTABIL")), 0);
    // Every short-term liability a liquidation credited was debited back by
    // its payment, the resto a pagar's too: by own SQL over the journal, each
    // class-2 account the liquidations touched nets to nothing.
    const QString abertos =
        ano()
            .value(QStringLiteral("select list(CONTABIL, ' ') from (select CONTABIL from TBLANCONTABIL where CONTABIL "
                                  "starting '21' group by CONTABIL having sum(case DC when 1 then VALOR else -VALOR "
                                  "end) <> 0)"))
            .asString();
    EXPECT_TRUE(abertos.isEmpty()) << abertos.toStdString();
    EXPECT_GT(contar(QStringLiteral("select count(distinct CONTABIL) from TBLANCONTABIL where CONTABIL starting '21'")),
              0);
    // The resto a pagar owes nothing: by own SQL over its liquidations and
    // its payments net of reversals.
    const Currency restoDevido =
        ano().value(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO_RP where EMPENHO = 31")).asCurrency() -
        ano()
            .value(QStringLiteral("select sum(case TPLANCAMENTO when 2 then -VL_EMP else VL_EMP end) from TBCAIXA "
                                  "where RD = 2 and OE = 2 and NEMP_RP = 31 and ANO_RP = '2020'"))
            .asCurrency();
    EXPECT_EQ(restoDevido.format(), QStringLiteral("0,00"));
    // Its payment settled a class-2 account its liquidation credited: the
    // journal debits one by the payment's amount.
    EXPECT_EQ(ano()
                  .value(QStringLiteral("select sum(VALOR) from TBLANCONTABIL where CONTABIL starting '21' and DC = 1 "
                                        "and HISTORICO starting 'Pagamento de Restos a Pagar' and TIPO = 1"))
                  .asCurrency()
                  .format(),
              QStringLiteral("1.000,00"));
}

// Trying the program without typing a budget: a year written by the
// generator where the installation puts the year database is kept by the
// installation and is the one the login opens.
TEST_F(Estrada, AGeneratedYearPlacedBeforeTheInstallationIsTheOneThatOpens)
{
    const QString caminho = pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB");
    ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/01/2021")));
    std::int64_t empenhos = 0;
    {
        db::Database banco;
        CriarBancoAno(banco, caminho, 2021);
        const gerador::ResumoGeracao r = gerador::gerarAno(banco, gerador::ParametrosGeracao::pequeno(7));
        empenhos = r.linhasPorTabela.at(QStringLiteral("TBEMPENHO"));
        banco.disconnect();
    }
    ASSERT_GT(empenhos, 0);
    ASSERT_NO_FATAL_FAILURE(instalarPelaJanela());
    // Each work group has its distinct organ: the login offers them in
    // order, the chamber's first.
    ASSERT_NO_FATAL_FAILURE(entrar(QDate(2021, 1, 4), 0));
    EXPECT_EQ(ctx().DescricaoGrupoTrabalho, QStringLiteral("1 - CAMARA MUNICIPAL"));
    EXPECT_EQ(ctx().OrgaoGrupoTrabalho, QStringLiteral("01001"));
    EXPECT_EQ(ctx().CaminhoBancoExercicio, caminho);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO")), empenhos);
    EXPECT_FALSE(ctx().UnidadeGestora.isEmpty());
    TFrmConsutarSaldoFicha fichas;
    EXPECT_GT(fichas.linhas()->rowCount(), 0);
}

} // namespace tavrin::test
