// The consolidation, keyed-in incorporations and opening-balance windows,
// offscreen, opened by their class names as the execution screen's
// "Arquivos Externos" page opens them, over the small generated year (whose
// foundation, work group 5, is an incorporated body).
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "LinhasConsulta.h"
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "execution/forms/TTelaExecucao.h"
#include "interchange/AberturaBalanco.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/Incorporacao.h"
#include "interchange/forms/RegistroJanelasIntercambio.h"
#include "interchange/forms/TFrmImportarExportarIncorporacao.h"
#include "interchange/forms/TFrmOperacoesIntercambio.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"
#include "shell/Faixa.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tavrin::test {

namespace {

class JanelaIncorporacao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->filePath(u"ano-janela-incorporacao.fdb"_s),
                       gerador::ParametrosGeracao::pequeno(1));
        registrarJanelasIncorporacao();
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ctx().UnidadeGestora = u"201001"_s;
        ctx().CompetenciaAtual = u"032021"_s;
        ctx().CaminhoGeracao.clear();
        ctx().TerminalService = false;
    }
    // Exports through the window `classe` and imports the files back, the
    // import's question answered yes: the memo after the import, and the
    // messages shown in `mensagens`. `maximoGauge`, when given, takes the
    // gauge's maximum after the import; the window's picture is saved as
    // <temp>/<classe>-<foto>.png.
    static QString exportarEImportar(const QString& classe, const QString& foto, QStringList& mensagens,
                                     int* maximoGauge = nullptr)
    {
        QTemporaryDir destino;
        QTemporaryDir programa;
        ctx().CaminhoGeracao = destino.path();
        ctx().PastaPrograma = programa.path() + u"/"_s;
        ctx().IdUnidadeTrabalho = u"01"_s;
        ScriptedInteraction ui;
        ui.yes(); // start the import
        QString memo;
        quandoAbrir(classe, [&](QWidget* w) {
            static_cast<TFrmOperacoesIntercambio*>(w)->definirBackup(
                [](const QString&) { return ResultadoBackup::Realizado; });
            auto* executar = w->findChild<QPushButton*>(u"BitBtn3"_s);
            auto* operacao = w->findChild<GrupoRadio*>(u"RadioGroup1"_s);
            operacao->botao(1)->click();
            executar->click();
            operacao->botao(0)->click();
            executar->click();
            memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
            if (maximoGauge)
                *maximoGauge = w->findChild<QProgressBar*>(u"Gauge1"_s)->maximum();
            w->grab().save(QDir::tempPath() + u"/"_s + classe + u"-"_s + foto + u".png"_s);
            w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
        });
        abrirJanelaExecucao(classe, nullptr);
        mensagens = ui.messages();
        return memo;
    }

    // exportarEImportar, the import concluded and the database's `somas`
    // as they were.
    static QString exportarEImportarNaJanela(const QString& classe, const std::function<QString()>& somas,
                                             int* maximoGauge = nullptr)
    {
        const QString antes = somas();
        QStringList mensagens;
        const QString memo = exportarEImportar(classe, u"importar"_s, mensagens, maximoGauge);
        EXPECT_FALSE(mensagens.isEmpty());
        if (!mensagens.isEmpty()) {
            EXPECT_EQ(mensagens.first(), intercambio::kExportacaoConcluidaSemCom);
            EXPECT_EQ(mensagens.last(), u"Importação Concluída. Confira os dados importados."_s)
                << mensagens.join(u'\n').toStdString();
        }
        EXPECT_EQ(somas(), antes);
        return memo;
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
};

TEST_F(JanelaIncorporacao, ConsolidationChecksTheBodyAndItsCode)
{
    QTemporaryDir destino;
    ctx().CaminhoGeracao = destino.path();
    const QString antes = BancoAno().value(u"select count(*) from TBEMPENHO"_s).asString();
    ScriptedInteraction ui;
    ui.no(); // the question before the body's rows are deleted
    ui.yes();
    quandoAbrir(u"TFrmImportarExportarIncorporacao"_s, [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLabel*>(u"Label131"_s)->text(), u"03/2021"_s);
        auto* orgaos = w->findChild<QComboBox*>(u"ComboBox1"_s);
        ASSERT_EQ(orgaos->count(), 1);
        EXPECT_EQ(orgaos->itemText(0), u"5 - FUNDACAO MUNICIPAL DE CULTURA"_s);
        auto* codigo = w->findChild<QLineEdit*>(u"Edit3"_s);
        EXPECT_EQ(codigo->text(), u"501001"_s);
        EXPECT_TRUE(codigo->isEnabled());
        auto* importar = w->findChild<QPushButton*>(u"BitBtn3"_s);
        for (const char16_t* ruim : {u"123", u"12/45", u"../x"}) {
            codigo->setText(QString::fromUtf16(ruim));
            importar->click();
        }
        codigo->setText(u"501001"_s);
        importar->click();
        // Yes, after the backup: the folder holds no body's files, so the
        // run stops at their check, before anything is deleted.
        static_cast<TFrmImportarExportarIncorporacao*>(w)->definirBackup(
            [](const QString&) { return ResultadoBackup::Realizado; });
        importar->click();
        const QString memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
        // The readers' line, the missing file under it, then the error block
        // naming the file (not the decrees its reader begins with).
        EXPECT_TRUE(
            memo.contains(u"Arquivo de importação não encontrado!\nArquivo 501001EMPENHO032021.txt: arquivo "
                          u"ausente\n\nE R R O - Não foi possível importar o arquivo 501001EMPENHO032021.txt!"_s))
            << memo.toStdString();
        w->grab().save(QDir::tempPath() + u"/TFrmImportarExportarIncorporacao.png"_s);
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    EXPECT_TRUE(abrirJanelaExecucao(u"TFrmImportarExportarIncorporacao"_s, nullptr));
    EXPECT_EQ(BancoAno().value(u"select count(*) from TBEMPENHO"_s).asString(), antes);
    ASSERT_EQ(ui.shown().size(), 7u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ui.shown()[i].text, intercambio::kIncorporacaoInvalida);
        EXPECT_EQ(ui.shown()[i].caption, u"Atenção"_s);
    }
    EXPECT_TRUE(ui.shown()[3].text.endsWith(u"COMPETÊNCIA ATIVA: 032021"_s));
    EXPECT_EQ(ui.shown()[4].caption, u"TAVRIN"_s);
    EXPECT_TRUE(ui.shown()[4].text.contains(u"INCORPORAÇÕES da(o) \"5 - FUNDACAO MUNICIPAL DE CULTURA\" serão"_s))
        << ui.shown()[4].text.toStdString();

    // With no incorporated organ the list is empty and the run stops at the check.
    BancoAno().execute(u"update TBORGAO set INCORPORADO = 'N' where CODIGO = '05001'"_s);
    ScriptedInteraction semOrgao;
    quandoAbrir(u"TFrmImportarExportarIncorporacao"_s, [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QComboBox*>(u"ComboBox1"_s)->count(), 0);
        w->findChild<QPushButton*>(u"BitBtn3"_s)->click();
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportarIncorporacao"_s, nullptr);
    BancoAno().execute(u"update TBORGAO set INCORPORADO = 'S' where CODIGO = '05001'"_s);
    EXPECT_EQ(semOrgao.messages(), QStringList{intercambio::kIncorporacaoInvalida});
}

// "Código no TCE da Unidade Gestora" is the managing unit of the body the
// list shows, from the moment the window opens: with the chamber
// incorporated too, the window opens on "1 - CAMARA MUNICIPAL" with the
// chamber's code; the arrow down shows the foundation and its code, Tab out
// of the list keeps it; a code corrected by hand stays until another body
// is shown or the same one picked again.
TEST_F(JanelaIncorporacao, TheBodysCodeFollowsTheEntryTheListShowsFromTheStart)
{
    const auto unidade = [](const char16_t* orgao) {
        return BancoAno()
            .value(u"select UND_GESTORA from TBORGAO where CODIGO = :c"_s, {{"c", QString::fromUtf16(orgao)}})
            .asString()
            .trimmed();
    };
    const QString camara = unidade(u"01001");
    const QString fundacao = unidade(u"05001");
    ASSERT_FALSE(camara.isEmpty());
    ASSERT_NE(camara, fundacao);
    BancoAno().execute(u"update TBORGAO set INCORPORADO = 'S' where CODIGO = '01001'"_s);
    ScriptedInteraction ui;
    QStringList vistos;
    quandoAbrir(u"TFrmImportarExportarIncorporacao"_s, [&](QWidget* w) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        auto* orgaos = w->findChild<QComboBox*>(u"ComboBox1"_s);
        auto* ug = w->findChild<QLineEdit*>(u"Edit3"_s);
        const auto ver = [&] {
            vistos << orgaos->currentText() + u'=' + ug->text() + (ug->isEnabled() ? QString() : u" (desabilitado)"_s);
        };
        ver();
        orgaos->setFocus(Qt::TabFocusReason);
        QTest::keyClick(orgaos, Qt::Key_Down);
        ver();
        QTest::keyClick(orgaos, Qt::Key_Tab);
        ver();
        ug->setText(u"501002"_s);
        orgaos->setFocus(Qt::TabFocusReason);
        QTest::keyClick(orgaos, Qt::Key_Tab);
        ver();
        emit orgaos->activated(orgaos->currentIndex());
        ver();
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportarIncorporacao"_s, nullptr);
    BancoAno().execute(u"update TBORGAO set INCORPORADO = 'N' where CODIGO = '01001'"_s);
    const QString entradaCamara = u"1 - CAMARA MUNICIPAL="_s;
    const QString entradaFundacao = u"5 - FUNDACAO MUNICIPAL DE CULTURA="_s;
    EXPECT_EQ(vistos, (QStringList{entradaCamara + camara, entradaFundacao + fundacao, entradaFundacao + fundacao,
                                   entradaFundacao + u"501002"_s, entradaFundacao + fundacao}));
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join(u'|').toStdString();
}

// Both interchange windows start in the operator's own folder, or in the
// installation's generation folder when it has one; the folder dialog
// starts there too.
TEST_F(JanelaIncorporacao, InterchangeWindowsStartInTheOperatorsFolder)
{
    registrarJanelaImportarExportar();
    QTemporaryDir configurada;
    for (const QString& classe : {u"TFrmImportarExportar"_s, u"TFrmImportarExportarIncorporacao"_s})
        for (const QString& geracao : {QString(), configurada.path()}) {
            SCOPED_TRACE((classe + u' ' + geracao).toStdString());
            ctx().CaminhoGeracao = geracao;
            const QString esperada = geracao.isEmpty() ? QDir::homePath() : geracao;
            ScriptedInteraction ui;
            ui.cancel(); // the folder dialog
            QString pasta;
            quandoAbrir(classe, [&](QWidget* w) {
                pasta = w->findChild<QLineEdit*>(u"Edit2"_s)->text();
                w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
                w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
            });
            abrirJanelaExecucao(classe, nullptr);
            EXPECT_EQ(pasta, esperada);
            QStringList inicios;
            for (const Shown& s : ui.shown())
                if (s.kind == Shown::Folder)
                    inicios << s.start;
            EXPECT_EQ(inicios, QStringList{esperada});
        }
}

TEST_F(JanelaIncorporacao, KeyedInWindowExportsAndAsksBeforeImporting)
{
    QTemporaryDir destino;
    ctx().CaminhoGeracao = destino.path();
    ScriptedInteraction ui;
    ui.no(); // the question before the incorporated rows are deleted
    quandoAbrir(u"TFrmImportarExportarIncorporacoesDigitadas"_s, [&](QWidget* w) {
        auto* executar = w->findChild<QPushButton*>(u"BitBtn3"_s);
        EXPECT_EQ(executar->text(), u"&Exportar"_s);
        executar->click(); // no operation chosen
        auto* operacao = w->findChild<GrupoRadio*>(u"RadioGroup1"_s);
        operacao->botao(1)->click();
        executar->click();
        const QString memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
        EXPECT_TRUE(memo.contains(u"201001CAIXA032021.txt foi gerado com sucesso!"_s)) << memo.toStdString();
        EXPECT_FALSE(memo.contains(u"RECIBO"_s));
        w->grab().save(QDir::tempPath() + u"/TFrmImportarExportarIncorporacoesDigitadas.png"_s);
        operacao->botao(0)->click();
        EXPECT_EQ(executar->text(), u"&Importar"_s);
        executar->click();
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportarIncorporacoesDigitadas"_s, nullptr);
    EXPECT_EQ(ui.messages(),
              (QStringList{u"Driver para gravação do Arquivo Inválido, ou opção de OPERAÇÂO não selecionada!"_s,
                           intercambio::kExportacaoConcluidaSemCom,
                           u"Certifique-se de que a competência ativa seja igual a dos arquivos o qual você deseja "
                           u"importar!\r\n\r\nCOMPETÊNCIA ATIVA: 032021"_s}));
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 31); // 30 tables and the record
}

// The year's keyed-in rows exported at December and imported back through
// the window: every incorporated row deleted and stored again.
TEST_F(JanelaIncorporacao, KeyedInWindowImportsBackItsOwnExport)
{
    ctx().CompetenciaAtual = u"122021"_s;
    const QString memo = exportarEImportarNaJanela(u"TFrmImportarExportarIncorporacoesDigitadas"_s, [] {
        return BancoAno()
            .value(u"select (select count(*) || '/' || sum(VALOR) from TBEMPENHO where ORGAO = '05001') || ' ' || "
                   u"(select count(*) || '/' || sum(VALOR) from TBCAIXA where CODCONTA between 50000 and 59999) "
                   u"from RDB$DATABASE"_s)
            .asString();
    });
    EXPECT_TRUE(memo.endsWith(u"Importação concluída!"_s)) << memo.toStdString();
}

// The year's keyed-in rows exported at February and imported back through
// the window while a payment of March names the foundation's February
// commitment: the error box and the memo name them, nothing is deleted.
TEST_F(JanelaIncorporacao, KeyedInWindowRefusesAMonthALaterPaymentNames)
{
    ctx().CompetenciaAtual = u"022021"_s;
    const QStringList pago = linhasConsulta(
        BancoAno(), u"select x.CODIGO, e.NEMP from TBEMPENHO e join TBCAIXA x on x.NEMP = e.NEMP where e.ORGAO = "
                    u"'05001' and e.MMAA <= '022021' and x.MMAA = '032021' group by x.CODIGO, e.NEMP"_s);
    ASSERT_EQ(pago.size(), 1) << "o ano gerado não tem empenho da fundação de fevereiro pago em março";
    const QString linhaPagamento = u"- pagamento nº %1 (caixa), de 03/2021, do empenho %2"_s.arg(
        pago.front().section(u'|', 0, 0), pago.front().section(u'|', 1, 1));
    const auto somas = [] {
        return BancoAno()
            .value(u"select (select count(*) || '/' || sum(VALOR) from TBEMPENHO where ORGAO = '05001') || ' ' || "
                   u"(select count(*) || '/' || sum(VALOR) from TBCAIXA) || ' ' || (select count(*) from TBFORNEC "
                   u"where MMAA = '012021') from RDB$DATABASE"_s)
            .asString();
    };
    const QString antes = somas();
    QStringList mensagens;
    const QString memo = exportarEImportar(u"TFrmImportarExportarIncorporacoesDigitadas"_s, u"recusa"_s, mensagens);
    ASSERT_FALSE(mensagens.isEmpty());
    const QString recusa = mensagens.last();
    EXPECT_TRUE(recusa.startsWith(u"Não é possível importar as incorporações digitadas até 02/2021: "_s))
        << recusa.toStdString();
    EXPECT_TRUE(recusa.split(u"\r\n"_s).contains(linhaPagamento)) << recusa.toStdString();
    EXPECT_TRUE(memo.contains(linhaPagamento)) << memo.toStdString();
    EXPECT_EQ(somas(), antes);
}

TEST_F(JanelaIncorporacao, OpeningBalanceWindowExportsAndImportsTheFile)
{
    // The gauge goes through the opening rows, one step a row, on the way
    // out and back in.
    const qint64 aberturas = BancoAno().value(u"select count(*) from TBCAIXA where RD = 0 and OE = 0"_s).asInteger();
    ASSERT_GT(aberturas, 1);
    int maximoGauge = 0;
    const QString memo = exportarEImportarNaJanela(
        u"TFrmImportarExportarAberturaBalanco"_s,
        [] {
            return BancoAno()
                .value(u"select count(*) || '/' || sum(VALOR) from TBCAIXA where RD = 0 and OE = 0"_s)
                .asString();
        },
        &maximoGauge);
    EXPECT_TRUE(memo.contains(u"201001ABERTURA_BALANCO032021.txt foi importado com sucesso!"_s)) << memo.toStdString();
    EXPECT_EQ(maximoGauge, aberturas);
}

// A file whose first line names an account the year's chart lacks, imported
// through the window: the memo says what is wrong and on which line, and
// the opening rows stay as they were.
TEST_F(JanelaIncorporacao, OpeningBalanceWindowNamesTheLineTheYearRefuses)
{
    QTemporaryDir destino;
    QTemporaryDir programa;
    ctx().CaminhoGeracao = destino.path();
    ctx().PastaPrograma = programa.path() + u"/"_s;
    ctx().IdUnidadeTrabalho = u"01"_s;
    ASSERT_TRUE(intercambio::exportarAberturaBalanco(BancoAno(), destino.path(), u"201001"_s, u"032021"_s,
                                                     [](const QString&) {}));
    const QString arquivo = QDir(destino.path()).filePath(u"201001ABERTURA_BALANCO032021.txt"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> linhas = f.readAll().split('\n');
    f.close();
    const qint64 semConta = BancoAno().value(u"select max(CODIGO) + 1 from TBPCONTAS"_s).asInteger();
    ASSERT_LT(semConta, 100000);
    QList<QByteArray> campos = linhas[0].split('|');
    campos[2] = QByteArray::number(semConta).rightJustified(5, '0');
    linhas[0] = campos.join('|');
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(linhas.join('\n'));
    f.close();
    const auto abertura = [] {
        return BancoAno()
            .value(u"select count(*) || '/' || sum(VALOR) from TBCAIXA where RD = 0 and OE = 0"_s)
            .asString();
    };
    const QString antes = abertura();

    ScriptedInteraction ui;
    ui.yes(); // start the import
    QString memo;
    quandoAbrir(u"TFrmImportarExportarAberturaBalanco"_s, [&](QWidget* w) {
        static_cast<TFrmOperacoesIntercambio*>(w)->definirBackup(
            [](const QString&) { return ResultadoBackup::Realizado; });
        w->findChild<GrupoRadio*>(u"RadioGroup1"_s)->botao(0)->click();
        w->findChild<QPushButton*>(u"BitBtn3"_s)->click();
        memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportarAberturaBalanco"_s, nullptr);
    EXPECT_TRUE(memo.endsWith(u"O banco de dados recusou uma linha do arquivo de importação!\n"
                              u"Arquivo 201001ABERTURA_BALANCO032021.txt, linha 1: a conta "_s +
                              QString::number(semConta).rightJustified(5, u'0') +
                              u" (CODCONTA) não está no Plano de Contas deste exercício\n\n"
                              u"E R R O - Não foi possível importar todas as informações de ABERTURA DE BALANÇO!\n"_s))
        << memo.toStdString();
    EXPECT_FALSE(ui.messages().contains(u"Importação Concluída. Confira os dados importados."_s));
    EXPECT_EQ(abertura(), antes);
}

} // namespace

} // namespace tavrin::test
