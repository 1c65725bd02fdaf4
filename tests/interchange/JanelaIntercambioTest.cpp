// The "Importar e Exportar" window, offscreen, opened by its class name as the
// execution screen's "Arquivos Externos" page opens it: exercise 2021 locked
// on export with the incorporation warning, the folder dialog asked twice,
// the export run; exercise 2018 with no operation chosen.
#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "GeradorAno.h"
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "execution/forms/TTelaExecucao.h"
#include "interchange/ConferenciaImportacao.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/forms/RegistroJanelasIntercambio.h"
#include "interchange/forms/TFrmImportarExportar.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavrin::test {

namespace {

const QString kAviso = u"Você selecionou a opção para EXPORTAR os arquivos da(o) CÂMARA/INSTITUTO/FUNDO para "
                       u"incorporar ao poder executivo,  objetivando a elaboração do RREO/RGF ou Balanço Anual. "
                       u"Serão exportados todos os arquivos até a COMPETÊNCIA: "_s;

class JanelaIntercambio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->filePath(u"ano-janela-intercambio.fdb"_s),
                       gerador::ParametrosGeracao::pequeno(1));
        registrarJanelaImportarExportar();
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ctx().UnidadeGestora = u"201001"_s;
        ctx().CaminhoGeracao.clear();
        ctx().TerminalService = false;
    }
    static inline std::unique_ptr<QTemporaryDir> pasta_;
};

TEST_F(JanelaIntercambio, ExerciseFrom2019ExportsForIncorporation)
{
    ctx().CompetenciaAtual = u"032021"_s;
    QTemporaryDir destino;
    ScriptedInteraction ui;
    ui.type(destino.filePath(u"nao-existe"_s)).type(destino.path());
    quandoAbrir(u"TFrmImportarExportar"_s, [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLabel*>(u"Label131"_s)->text(), u"03/2021"_s);
        auto* operacao = w->findChild<GrupoRadio*>(u"RadioGroup1"_s);
        EXPECT_FALSE(operacao->isEnabled());
        EXPECT_EQ(operacao->indice(), 1);
        auto* opcao = w->findChild<QCheckBox*>(u"CheckBox1"_s);
        EXPECT_TRUE(opcao->isChecked());
        EXPECT_FALSE(opcao->isEnabled());
        EXPECT_FALSE(w->findChild<QPushButton*>(u"BitBtn1"_s)->isVisible());
        EXPECT_EQ(w->findChild<QLineEdit*>(u"Edit1"_s)->text(), u"032021"_s);
        auto* executar = w->findChild<QPushButton*>(u"BitBtn3"_s);
        EXPECT_EQ(executar->text(), u"&Exportar"_s);
        EXPECT_EQ(ui.messages(), QStringList{kAviso + u"032021!"_s});

        w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        EXPECT_EQ(w->findChild<QLineEdit*>(u"Edit2"_s)->text(), destino.path());
        executar->click();
        const QString memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
        EXPECT_TRUE(memo.contains(u"201001CONCILIACAO032021.txt foi gerado com sucesso!"_s)) << memo.toStdString();
        // Each file by its whole path, in this system's separators.
        EXPECT_TRUE(
            memo.contains(u"O arquivo "_s + destino.path() + u"/201001CONCILIACAO032021.txt foi gerado com sucesso!"_s))
            << memo.toStdString();
        EXPECT_FALSE(memo.contains(u'\\')) << memo.toStdString();
        w->grab().save(QDir::tempPath() + u"/TFrmImportarExportar.png"_s);
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    EXPECT_TRUE(abrirJanelaExecucao(u"TFrmImportarExportar"_s, nullptr));
    EXPECT_EQ(ui.messages(),
              (QStringList{kAviso + u"032021!"_s, u"Informe um local válido"_s, intercambio::kExportacaoConcluida}));
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 32); // the 31 tables and the record
}

TEST_F(JanelaIntercambio, Exercise2018AsksForTheOperation)
{
    ctx().CompetenciaAtual = u"032018"_s;
    ScriptedInteraction ui;
    quandoAbrir(u"TFrmImportarExportar"_s, [&](QWidget* w) {
        EXPECT_TRUE(w->findChild<GrupoRadio*>(u"RadioGroup1"_s)->isEnabled());
        EXPECT_FALSE(w->findChild<QCheckBox*>(u"CheckBox1"_s)->isChecked());
        w->findChild<QPushButton*>(u"BitBtn3"_s)->click();
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportar"_s, nullptr);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, u"Driver para gravação do Arquivo Inválido, ou opção de OPERAÇÂO não selecionada!"_s);
    EXPECT_EQ(ui.shown()[0].caption, u"Atenção"_s);
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
}

// A month of the generated year (December by default) exported into `pasta`
// and made December of 2018: the files' names, the rows' month and their
// dates, and the record of what the set holds written again for them.
void dezembroComo2018(const QString& pasta, const QString& mes = u"122021"_s)
{
    intercambio::SaidaExportacao saida;
    saida.linha = [](const QString&) {};
    intercambio::exportarCompetencia(BancoAno(), {pasta, mes, u"201001"_s, false}, saida);
    const QDir dir(pasta);
    for (const QString& nome : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes =
            f.readAll().replace("|" + mes.toLatin1() + "|", "|122018|").replace("/2021|", "/2018|");
        f.close();
        ASSERT_TRUE(f.remove());
        if (nome.contains(intercambio::kArquivoConferencia))
            continue; // it named the files of 2021
        QFile novo(dir.filePath(QString(nome).replace(mes, u"122018"_s)));
        ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
        ASSERT_EQ(novo.write(bytes), bytes.size());
    }
    // A 2018 set holds no debt of a later year: the debt window takes none.
    const auto& dividas = intercambio::tabelaIntercambio(u"DIVIDACONSOLIDADA");
    const QString arquivoDividas =
        dir.filePath(intercambio::nomeArquivoIntercambio(u"201001"_s, u"DIVIDACONSOLIDADA", u"122018"_s));
    auto linhas = camposArquivoIntercambioTeste(arquivoDividas, dividas);
    const qsizetype ano = campoIntercambioTeste(dividas, "ANO");
    for (QStringList& l : linhas)
        if (l[ano].toInt() > 2018)
            l[ano] = u"2018"_s;
    gravarCamposIntercambioTeste(arquivoDividas, linhas);
    {
        // The extra-budget expenses' year and month of retention, three years back too.
        const QString caixa = dir.filePath(intercambio::nomeArquivoIntercambio(u"201001"_s, u"CAIXA", u"122018"_s));
        const intercambio::TabelaIntercambio& t = intercambio::tabelaIntercambio(u"CAIXA");
        auto linhas = camposArquivoIntercambioTeste(caixa, t);
        for (QStringList& l : linhas) {
            QString& ano = l[campoIntercambioTeste(t, "ANO_REF_EXTRA")];
            QString& referencia = l[campoIntercambioTeste(t, "COMPETENCIA_REF")];
            if (ano.size() == 4)
                ano = QString::number(ano.toInt() - 3);
            if (referencia.size() == 6)
                referencia = referencia.left(2) + QString::number(referencia.mid(2).toInt() - 3);
        }
        gravarCamposIntercambioTeste(caixa, linhas);
    }
    gravarConferenciaTeste(pasta, u"201001"_s, u"122018"_s);
}

qint64 empenhosDoMes(const QString& mmaa)
{
    return BancoAno().value(u"select count(*) from TBEMPENHO where MMAA = :m"_s, {{u"m"_s, mmaa}}).asInteger();
}

void competencia2018(const QString& arquivos, const QString& programa)
{
    ctx().CompetenciaAtual = u"122018"_s;
    ctx().CaminhoGeracao = arquivos;
    ctx().PastaPrograma = programa + u"/"_s;
    ctx().IdUnidadeTrabalho = u"01"_s;
}

// The window's import of the set competencia2018 points at, the safety
// backup done: the memo's lines when the run ends (and its image, when named).
QStringList importarPelaJanela(const QString& imagem = {})
{
    QStringList memo;
    quandoAbrir(u"TFrmImportarExportar"_s, [&](QWidget* w) {
        static_cast<TFrmImportarExportar*>(w)->definirBackup([](const QString&) { return ResultadoBackup::Realizado; });
        w->findChild<GrupoRadio*>(u"RadioGroup1"_s)->botao(0)->click();
        w->findChild<QPushButton*>(u"BitBtn3"_s)->click();
        memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText().split(u'\n');
        if (!imagem.isEmpty())
            w->grab().save(QDir::tempPath() + u'/' + imagem);
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportar"_s, nullptr);
    return memo;
}

// Up to exercise 2018 a body imports: a city's December of 2018 (a generated
// year of 2018, not the suite's 2021), exported, deleted from the year and
// brought back through the window, after the safety backup: every commitment
// comes back.
TEST_F(JanelaIntercambio, Exercise2018ImportsTheFolderFiles)
{
    // The window reads the year the session has open: 2018's, for this case
    // alone; the suite's 2021 is connected again after it.
    struct Ano2018 {
        Ano2018()
        {
            BancoAno().disconnect();
            gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(1);
            p.ano = 2018;
            abrirAnoGerado(BancoAno(), pasta_->filePath(u"ano-janela-intercambio-2018.fdb"_s), p);
        }
        ~Ano2018()
        {
            BancoAno().disconnect();
            BancoAno().connect(pasta_->filePath(u"ano-janela-intercambio.fdb"_s));
        }
    } ano2018;
    QTemporaryDir arquivos;
    QTemporaryDir programa;
    intercambio::SaidaExportacao saida;
    saida.linha = [](const QString&) {};
    intercambio::exportarCompetencia(BancoAno(), {arquivos.path(), u"122018"_s, u"201001"_s, false}, saida);
    const qint64 empenhos = empenhosDoMes(u"122018"_s);
    ASSERT_GT(empenhos, 0);
    BancoAno().atomically([](db::Transaction& t) { intercambio::excluirDadosCompetencia(BancoAno(), t, u"122018"_s); });
    ASSERT_EQ(empenhosDoMes(u"122018"_s), 0);

    competencia2018(arquivos.path(), programa.path());
    ScriptedInteraction ui;
    ui.yes(); // start the import
    // The archive the safety backup writes, and what the year held then.
    QString arquivoBackup;
    qint64 empenhosNoBackup = -1;
    quandoAbrir(u"TFrmImportarExportar"_s, [&](QWidget* w) {
        static_cast<TFrmImportarExportar*>(w)->definirBackup([&](const QString& zip) {
            arquivoBackup = zip;
            empenhosNoBackup = BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger();
            return ResultadoBackup::Realizado;
        });
        w->findChild<GrupoRadio*>(u"RadioGroup1"_s)->botao(0)->click();
        auto* executar = w->findChild<QPushButton*>(u"BitBtn3"_s);
        EXPECT_EQ(executar->text(), u"&Importar"_s);
        executar->click();
        const QString memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
        EXPECT_TRUE(memo.contains(u"201001CAIXA122018.txt foi importado com sucesso!"_s)) << memo.toStdString();
        EXPECT_TRUE(memo.endsWith(intercambio::kImportacaoConcluida)) << memo.toStdString();
        w->grab().save(QDir::tempPath() + u"/TFrmImportarExportar-importar.png"_s);
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportar"_s, nullptr);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last(), u"Importação Concluída. Confira os dados importados."_s)
        << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(empenhosDoMes(u"122018"_s), empenhos);
    EXPECT_TRUE(arquivoBackup.contains(u"VUSK01-2018-IMPORT_Gerado_no_Dia_"_s)) << arquivoBackup.toStdString();
    EXPECT_EQ(empenhosNoBackup, BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger() - empenhos);
}

// A set made so (of November, which the other cases leave in the year) with
// its CAIXA file emptied after the export (a copy cut short): the window
// refuses it before anything is deleted, naming the file and what its export
// wrote, and the year keeps every commitment.
TEST_F(JanelaIntercambio, Exercise2018RefusesASetWhoseFileWasEmptiedAfterTheExport)
{
    QTemporaryDir arquivos;
    QTemporaryDir programa;
    dezembroComo2018(arquivos.path(), u"112021"_s);
    const QString caixa = QDir(arquivos.path()).filePath(u"201001CAIXA122018.txt"_s);
    const QByteArray exportado = bytesArquivoIntercambioTeste(caixa);
    ASSERT_FALSE(exportado.isEmpty());
    gravarArquivoIntercambioTeste(caixa, {});
    const qint64 empenhos = BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger();
    const qint64 de2018 = empenhosDoMes(u"122018"_s);

    competencia2018(arquivos.path(), programa.path());
    ScriptedInteraction ui;
    ui.yes(); // start the import
    const QStringList memo = importarPelaJanela();
    const qsizetype i = memo.indexOf(intercambio::kArquivosDivergentes);
    ASSERT_GE(i, 0) << memo.join(u'\n').toStdString();
    EXPECT_EQ(memo.value(i + 1), u"Arquivo 201001CAIXA122018.txt: tem 0 linha(s) em 0 bytes, e a exportação "
                                 u"gravou %1 linha(s) em %2 bytes: o arquivo foi esvaziado depois da "
                                 u"exportação"_s.arg(exportado.count('\n'))
                                     .arg(exportado.size()));
    // The error line names the file.
    EXPECT_EQ(memo.value(i + 3), intercambio::kErroArquivoImportacao.arg(u"201001CAIXA122018.txt"_s));
    EXPECT_FALSE(ui.messages().contains(u"Importação Concluída. Confira os dados importados."_s));
    EXPECT_EQ(BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger(), empenhos);
    EXPECT_EQ(empenhosDoMes(u"122018"_s), de2018);
}

// A set made so (of November, which the other cases leave in the year)
// holding one cash row, dated in the competência, which names bank account
// 99999 (the year lacks it), every other file empty, with the record of its
// export written for it as it stands: the window refuses it naming the file,
// the line, the field and the value, and the year keeps every commitment.
TEST_F(JanelaIntercambio, Exercise2018RefusesASetWhoseRowNamesAnAccountTheYearLacks)
{
    QTemporaryDir arquivos;
    QTemporaryDir programa;
    dezembroComo2018(arquivos.path(), u"112021"_s);
    const QDir pasta(arquivos.path());
    const QString caixa = pasta.filePath(u"201001CAIXA122018.txt"_s);
    const intercambio::TabelaIntercambio& t = intercambio::tabelaIntercambio(u"CAIXA");
    auto linhas = camposArquivoIntercambioTeste(caixa, t);
    ASSERT_FALSE(linhas.empty());
    linhas.resize(1);
    linhas.front()[campoIntercambioTeste(t, "CODCONTA")] = u"99999"_s;
    linhas.front()[campoIntercambioTeste(t, "DATAMOV")] = u"01/12/2018"_s;
    for (const QString& nome : pasta.entryList(QDir::Files))
        gravarArquivoIntercambioTeste(pasta.filePath(nome), {});
    gravarCamposIntercambioTeste(caixa, linhas);
    gravarConferenciaTeste(arquivos.path(), u"201001"_s, u"122018"_s);
    const qint64 empenhos = BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger();

    competencia2018(arquivos.path(), programa.path());
    ScriptedInteraction ui;
    ui.yes(); // start the import
    const QStringList memo = importarPelaJanela(u"TFrmImportarExportar-conta-ausente.png"_s);
    // The bank field's own list names it first: a code the chart lacks is one it does not offer.
    EXPECT_TRUE(std::any_of(memo.begin(), memo.end(), [](const QString& l) {
        return l.startsWith(u"Arquivo 201001CAIXA122018.txt, linha 1: campo CODCONTA = \"99999\": \"Conta Banco\": o "
                            u"código 99999 não está cadastrado"_s);
    })) << memo.join(u'\n').toStdString();
    EXPECT_TRUE(memo.contains(intercambio::kErroArquivoImportacao.arg(u"201001CAIXA122018.txt"_s)))
        << memo.join(u'\n').toStdString();
    EXPECT_FALSE(ui.messages().contains(u"Importação Concluída. Confira os dados importados."_s));
    EXPECT_EQ(BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger(), empenhos);
}

// A set made so without the record of its export (as another program or
// an older version writes one): the window's import asks whether to import
// files nothing can check; answered no, nothing is backed up, deleted or read.
TEST_F(JanelaIntercambio, Exercise2018AsksBeforeASetWithoutTheRecordOfItsExport)
{
    QTemporaryDir arquivos;
    QTemporaryDir programa;
    dezembroComo2018(arquivos.path(), u"112021"_s);
    const QString registro =
        intercambio::nomeArquivoIntercambio(u"201001"_s, intercambio::kArquivoConferencia, u"122018"_s);
    ASSERT_TRUE(QFile::remove(QDir(arquivos.path()).filePath(registro)));
    const qint64 empenhos = BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger();

    competencia2018(arquivos.path(), programa.path());
    ScriptedInteraction ui;
    ui.yes(); // start the import
    ui.no();  // files that cannot be checked: do not import them
    bool backup = false;
    quandoAbrir(u"TFrmImportarExportar"_s, [&](QWidget* w) {
        static_cast<TFrmImportarExportar*>(w)->definirBackup([&](const QString&) {
            backup = true;
            return ResultadoBackup::Realizado;
        });
        w->findChild<GrupoRadio*>(u"RadioGroup1"_s)->botao(0)->click();
        w->findChild<QPushButton*>(u"BitBtn3"_s)->click();
        EXPECT_TRUE(w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText().isEmpty());
        w->findChild<QPushButton*>(u"BitBtn12"_s)->click();
    });
    abrirJanelaExecucao(u"TFrmImportarExportar"_s, nullptr);
    ASSERT_EQ(ui.questions().size(), 2);
    EXPECT_EQ(ui.questions().last(), intercambio::kPerguntaSemConferencia.arg(registro));
    EXPECT_FALSE(backup);
    EXPECT_EQ(BancoAno().value(u"select count(*) from TBEMPENHO"_s).asInteger(), empenhos);
}

} // namespace

} // namespace tavrin::test
