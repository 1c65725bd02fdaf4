// The gallery: every window the program registers (the main window's and the
// execution screen's), opened through its registration on a generated year,
// at its default size, each page of its tabs in turn. Each picture goes to
// the build folder (galeria/<window>.png, galeria/<window>-<tab>.png) for a
// person to look through; each state passes the mechanical layout checks
// (conferirLeiaute): no two captions alike, no field past the window, every
// required field marked, no caption cut. Pictures are never compared.
#include "app/JanelasPrograma.h"
#include "core/Contexto.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Faixa.h"
#include "shell/Inicio.h"
#include "shell/Login.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/forms/TFrmPrincipal.h"

#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tavrin::test {

namespace {

const QString kCpfAdm = QStringLiteral("52998224725");

// Faults the layout cannot mend, each with its reason, as "window: widget".
const QMap<QString, QString> kExcecoes = {};
// Windows that open only from inside another one, over what it shows.
const QMap<QString, QString> kSoDeDentro = {
    {QStringLiteral("TFrmSelecionar"),
     QStringLiteral("the commitment window's payroll liquidation, over its commitment")},
};

void garantirAplicacao()
{
    static int argc = 1;
    static char nome[] = "app_galeria_tests";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

QString pastaGaleria()
{
    return QStringLiteral(TAVRIN_PASTA_GALERIA);
}

void assentar()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Pictures and checks every modal window that opens while it lives (the
// registered one and any it opens on show), then closes it.
class Fotografo {
public:
    explicit Fotografo(QString classe) : classe_(std::move(classe))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            fotografar(w);
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        timer_.start();
    }
    QStringList problemas() const { return problemas_; }
    QStringList arquivos() const { return arquivos_; }
    int janelas() const { return janelas_; }

private:
    void fotografar(QWidget* w)
    {
        assentar();
        const QString base = janelas_++ == 0 ? classe_ : classe_ + QStringLiteral("--") + w->objectName();
        salvar(w, base + QStringLiteral(".png"));
        problemas_ << conferirLeiaute(w);
        // Every page of every tab, the hidden ones too (the maintenance tab
        // shows after "Incluir"): each is a state the operator sees.
        percorrer(w, w, base);
    }
    // The tabs directly inside `dentro` (not inside another tab of it), each
    // page in turn, and the tabs of that page.
    void percorrer(QWidget* janela, QWidget* dentro, const QString& base)
    {
        QList<QTabWidget*> abas;
        for (QTabWidget* t : dentro->findChildren<QTabWidget*>()) {
            bool direto = true;
            for (QWidget* p = t->parentWidget(); p && p != dentro; p = p->parentWidget())
                if (qobject_cast<QTabWidget*>(p))
                    direto = false;
            if (direto && t->window() == janela)
                abas << t;
        }
        for (int a = 0; a < abas.size(); ++a) {
            QTabWidget* t = abas[a];
            const int atual = t->currentIndex();
            QList<bool> visiveis;
            for (int i = 0; i < t->count(); ++i)
                visiveis << t->isTabVisible(i);
            for (int i = 0; i < t->count(); ++i) {
                const QString nome =
                    base + (abas.size() > 1 ? QStringLiteral("-%1.%2").arg(a).arg(i) : QStringLiteral("-%1").arg(i));
                t->setTabVisible(i, true);
                t->setCurrentIndex(i);
                assentar();
                if (i != atual) {
                    salvar(janela, nome + QStringLiteral(".png"));
                    for (const QString& p : conferirLeiaute(janela))
                        problemas_ << p + QStringLiteral(" (aba \"") + t->tabText(i) + QStringLiteral("\")");
                }
                percorrer(janela, t->widget(i), nome);
            }
            t->setCurrentIndex(atual);
            for (int i = 0; i < t->count(); ++i)
                t->setTabVisible(i, visiveis[i]);
            assentar();
        }
    }
    void salvar(QWidget* w, const QString& arquivo)
    {
        const QString caminho = pastaGaleria() + u'/' + arquivo;
        if (w->grab().save(caminho))
            arquivos_ << caminho;
    }

    QString classe_;
    QTimer timer_;
    int janelas_ = 0;
    QStringList problemas_;
    QStringList arquivos_;
};

class Galeria : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        garantirAplicacao();
        // Only this run's pictures: a window gone or renamed leaves none behind.
        QDir(pastaGaleria()).removeRecursively();
    }
    void SetUp() override
    {
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        // A generated year where the installation puts it, so lists and grids have rows.
        const QString caminho = pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB");
        ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/01/2021")));
        {
            db::Database banco;
            CriarBancoAno(banco, caminho, 2021);
            gerador::gerarAno(banco, gerador::ParametrosGeracao::pequeno(7));
            banco.disconnect();
        }
        CriarInstalacao({QStringLiteral("Ana"), QStringLiteral("529.982.247-25"), QStringLiteral("s3nha"),
                         QStringLiteral("s3nha"), QStringLiteral("Prefeitura Municipal de Sousa"),
                         QStringLiteral("Sousa"), QStringLiteral("PARAÍBA"), pasta.path() + QStringLiteral("Dados"),
                         QStringLiteral("2021")});
        ModuloAcesso m(BancoAcesso());
        ProcessoLogin login(m);
        ui.type(QStringLiteral("2021"));
        ASSERT_TRUE(login.confirmar(kCpfAdm, QStringLiteral("s3nha")));
        ASSERT_TRUE(login.escolherUnidade(1));
        ASSERT_TRUE(login.abrirUnidade());
        ASSERT_TRUE(CarregarSessao(BancoAno(), QDate(2021, 3, 15)));
        ctx().CaminhoGeracao = pasta.path() + QStringLiteral("Saida");
        ui.clear();
        ASSERT_TRUE(QDir().mkpath(pastaGaleria()));
    }
    void TearDown() override
    {
        BancoAno().disconnect();
        BancoAcesso().disconnect();
    }

    // Opens one window by its registration and records what it showed.
    void abrir(const QString& classe, const std::function<void()>& abrirJanela)
    {
        SCOPED_TRACE(classe.toStdString());
        ScriptedInteraction s;
        Fotografo f(classe);
        abrirJanela();
        if (f.janelas() == 0) {
            if (!kSoDeDentro.contains(classe))
                ADD_FAILURE() << classe.toStdString()
                              << " não abriu: " << s.messages().join(QStringLiteral(" | ")).toStdString();
            semJanela << classe;
            return;
        }
        EXPECT_TRUE(QFileInfo::exists(pastaGaleria() + u'/' + classe + QStringLiteral(".png")));
        fotografadas << classe;
        for (const QString& p : f.problemas()) {
            const QString chave = p.section(QStringLiteral(": "), 0, 1);
            if (!kExcecoes.contains(chave))
                ADD_FAILURE() << p.toStdString();
        }
    }

    TempProgramFolder pasta;
    ScriptedInteraction ui;
    QStringList fotografadas;
    QStringList semJanela;
};

} // namespace

TEST_F(Galeria, EveryRegisteredWindowIsPicturedAndPassesTheLayoutChecks)
{
    TFrmPrincipal principal;
    registrarJanelasPrograma(principal);
    const QStringList classes = principal.janelasRegistradas();
    ASSERT_FALSE(classes.isEmpty());
    for (const QString& classe : classes) {
        // A class opened by several commands may show a different window for
        // each (the LOA's "Competência" and "Relatórios"): one picture each.
        std::vector<ComandoFaixa> comandos;
        QSet<QString> acoes;
        for (const ComandoFaixa& c : comandosFaixa())
            if (c.formulario == classe && !acoes.contains(c.acao)) {
                acoes.insert(c.acao);
                comandos.push_back(c);
            }
        if (comandos.empty())
            comandos.push_back(ComandoFaixa{});
        if (classe == QLatin1String("TTelaExecucao"))
            ctx().ModoTelaExecucao = 2;
        for (const ComandoFaixa& comando : comandos) {
            const QString nome = comandos.size() > 1 ? classe + u'_' + comando.acao : classe;
            abrir(nome, [&] { principal.acoes().abrir(comando, classe); });
        }
    }
    for (auto it = janelasExecucao().cbegin(); it != janelasExecucao().cend(); ++it) {
        if (classes.contains(it.key()))
            continue;
        const auto abrirJanela = it.value();
        abrir(it.key(), [&] { abrirJanela(&principal); });
    }
    std::cout << "Galeria em " << pastaGaleria().toStdString() << ": " << fotografadas.size() << " janelas\n";
    if (!semJanela.isEmpty())
        std::cout << "Não abriram aqui: " << semJanela.join(QStringLiteral("; ")).toStdString() << '\n';
    EXPECT_GE(fotografadas.size(), classes.size());
}

} // namespace tavrin::test
