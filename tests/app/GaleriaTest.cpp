// The gallery: every window the program registers (the main window's and the
// execution screen's), opened through its registration on a generated year,
// at its default size, each page of its tabs in turn. Each picture goes to
// the build folder (galeria/<window>.png, galeria/<window>-<tab>.png) for a
// person to look through; each state passes the mechanical layout checks
// (conferirLeiaute): no two captions alike, no field past the window, every
// required field marked, no caption cut; and no picture larger than a
// 1366x768 screen holds beside the task bar, the screen the gallery's
// windows open on (a maximized one, a preview among them, takes all of it).
// Pictures are never compared.
// Every masked edit the operator can type in, found by its type (a line edit
// with an input mask), is the kit's and keeps what is typed after a click
// right of what it holds.
#include "app/JanelasPrograma.h"
#include "AnosGeradosTeste.h"
#include "AplicacaoJanelas.h"
#include "core/Contexto.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/Mascaras.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/EditMascara.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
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

// This run's pictures go to a folder of its own, which takes the gallery's
// place once the run is over: another run of the suite at the same time
// neither empties it nor mixes its pictures in.
QString pastaGaleria()
{
    return QStringLiteral(TAVRIN_PASTA_GALERIA ".%1").arg(QCoreApplication::applicationPid());
}

void assentar()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The text of a button as the operator reads it ("&Incluir" -> "Incluir").
QString textoBotao(const QAbstractButton* b)
{
    return b->text().remove(u'&').trimmed();
}

// Pictures and checks every modal window that opens while it lives (the
// registered one and any it opens on show), then closes it.
class Fotografo {
public:
    Fotografo(QString classe, ScriptedInteraction& respostas) : classe_(std::move(classe)), respostas_(respostas)
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tratarModal(); });
        timer_.start();
    }
    QStringList problemas() const { return problemas_; }
    QStringList arquivos() const { return arquivos_; }
    int janelas() const { return janelas_; }
    QStringList falhasMascaras() const { return falhasMascaras_; }
    int mascarasConferidas() const { return int(conferidas_.size()); }

private:
    // The modal window on top, unless it is being pictured already.
    void tratarModal()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || emFoto_.contains(w))
            return;
        emFoto_ << w;
        fotografar(w);
        emFoto_.remove(w);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
    void fotografar(QWidget* w)
    {
        assentar();
        const QString base = janelas_++ == 0 ? classe_ : classe_ + QStringLiteral("--") + w->objectName();
        salvar(w, base + QStringLiteral(".png"));
        problemas_ << conferirLeiaute(w);
        conferirMascaras(w);
        // Every page the window shows and lets the operator choose, each a
        // state the operator sees.
        QSet<const QWidget*> feitas;
        percorrer(w, w, base, feitas, true);
        // The pages of the record being entered (hidden, disabled or not yet
        // in the tabs at opening) are reached as the operator reaches them,
        // through "Incluir": pictured in edit mode, never forced into view.
        if (!abasDe(w, w).isEmpty() && incluir(w))
            percorrer(w, w, base, feitas, false);
    }
    // The tabs directly inside `dentro` (not inside another tab of it).
    static QList<QTabWidget*> abasDe(QWidget* janela, QWidget* dentro)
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
        return abas;
    }
    // Presses the window's "Incluir" as the operator would (false when it
    // has none in view). Questions it asks are cancelled.
    bool incluir(QWidget* janela)
    {
        QAbstractButton* botao = nullptr;
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
            if (b->window() == janela && b->isVisible() && b->isEnabled() &&
                textoBotao(b) == QLatin1String("Incluir")) {
                botao = b;
                break;
            }
        if (!botao)
            return false;
        for (int i = 0; i < 10; ++i)
            respostas_.cancel();
        // A window "Incluir" opens is pictured and closed by a timer of its
        // own: the one running now does not fire again until it returns.
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [this] { tratarModal(); });
        vigia.start();
        botao->click();
        assentar();
        vigia.stop();
        return true;
    }
    // Each page of the tabs inside `dentro` that the operator can choose
    // (visible and enabled) and that was not pictured yet, then the tabs of
    // that page. At opening, the pages already shown are the window's own
    // picture.
    void percorrer(QWidget* janela, QWidget* dentro, const QString& base, QSet<const QWidget*>& feitas, bool abertura)
    {
        const QList<QTabWidget*> abas = abasDe(janela, dentro);
        for (int a = 0; a < abas.size(); ++a) {
            QTabWidget* t = abas[a];
            const int atual = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i) || !t->isTabEnabled(i))
                    continue;
                QString nome =
                    base + (abas.size() > 1 ? QStringLiteral("-%1.%2").arg(a).arg(i) : QStringLiteral("-%1").arg(i));
                t->setCurrentIndex(i);
                assentar();
                if (abertura && i == atual) {
                    feitas.insert(t->widget(i));
                } else if (!feitas.contains(t->widget(i))) {
                    feitas.insert(t->widget(i));
                    // A page "Incluir" put where another was pictured keeps both pictures.
                    if (arquivos_.contains(pastaGaleria() + u'/' + nome + QStringLiteral(".png")))
                        nome += QStringLiteral("-incluir");
                    salvar(janela, nome + QStringLiteral(".png"));
                    for (const QString& p : conferirLeiaute(janela))
                        problemas_ << p + QStringLiteral(" (aba \"") + t->tabText(i) + QStringLiteral("\")");
                    conferirMascaras(janela);
                }
                percorrer(janela, t->widget(i), nome, feitas, abertura && i == atual);
            }
            if (atual >= 0 && atual < t->count() && t->isTabVisible(atual))
                t->setCurrentIndex(atual);
            assentar();
        }
    }
    // The masked edits of the window in view that the operator can type in:
    // each must be the kit's; emptied, clicked near its right end and typed
    // in, it must keep every key. Its value is put back after.
    void conferirMascaras(QWidget* janela)
    {
        for (QLineEdit* e : janela->findChildren<QLineEdit*>()) {
            if (e->inputMask().isEmpty() || e->window() != janela || !e->isVisible() || !e->isEnabled() ||
                e->isReadOnly() || conferidas_.contains(e))
                continue;
            conferidas_.insert(e);
            const QString nome = classe_ + QStringLiteral(": ") + e->objectName();
            auto* m = qobject_cast<EditMascara*>(e);
            if (!m) {
                falhasMascaras_ << nome + QStringLiteral(": edit com máscara fora do kit (") + e->inputMask() + u')';
                continue;
            }
            QString digitado;
            for (QChar c : m->mascara())
                if (posicaoDigitavel(c))
                    digitado += QStringLiteral("AaLl").contains(c) ? u'A' : u'1';
            const QString antes = m->valor();
            m->definirValor(QString());
            QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(m->width() - 4, m->height() / 2));
            QTest::keyClicks(m, digitado);
            if (m->valor() != digitado)
                falhasMascaras_ << nome + QStringLiteral(": digitado \"") + digitado +
                                       QStringLiteral("\", guardado \"") + m->valor() + u'"';
            m->definirValor(antes);
        }
    }
    void salvar(QWidget* w, const QString& arquivo)
    {
        const QString caminho = pastaGaleria() + u'/' + arquivo;
        const QPixmap foto = w->grab();
        if (foto.save(caminho))
            arquivos_ << caminho;
        if (foto.width() > kLarguraMaximaJanela || foto.height() > kAlturaMaximaJanela)
            problemas_ << arquivo + QStringLiteral(": figura maior que %1x%2 (%3x%4)")
                                        .arg(kLarguraMaximaJanela)
                                        .arg(kAlturaMaximaJanela)
                                        .arg(foto.width())
                                        .arg(foto.height());
    }

    QString classe_;
    ScriptedInteraction& respostas_;
    QTimer timer_;
    QSet<QWidget*> emFoto_;
    int janelas_ = 0;
    QStringList problemas_;
    QStringList arquivos_;
    QSet<const QLineEdit*> conferidas_;
    QStringList falhasMascaras_;
};

class Galeria : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        garantirAplicacaoJanelas();
        // Only this run's pictures: a window gone or renamed leaves none behind.
        QDir(pastaGaleria()).removeRecursively();
    }
    static void TearDownTestSuite()
    {
        const QString galeria = QStringLiteral(TAVRIN_PASTA_GALERIA);
        QDir(galeria).removeRecursively();
        if (!QDir().rename(pastaGaleria(), galeria)) // another run put its own there meanwhile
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
            abrirAnoGerado(banco, caminho, gerador::ParametrosGeracao::pequeno(7));
            banco.disconnect();
        }
        CriarInstalacao({QStringLiteral("Ana Lima"), QStringLiteral("529.982.247-25"), QStringLiteral("s3nha"),
                         QStringLiteral("s3nha"), QStringLiteral("Prefeitura Municipal de Sousa"),
                         QStringLiteral("Sousa"), QStringLiteral("PARAÍBA"), pasta.path() + QStringLiteral("Dados"),
                         QStringLiteral("2021")});
        ModuloAcesso m(BancoAcesso());
        ProcessoLogin login(m);
        ui.type(QStringLiteral("2021"));
        ASSERT_TRUE(login.confirmar(kCpfAdm, QStringLiteral("s3nha")));
        ASSERT_TRUE(login.escolherUnidade(1));
        ASSERT_TRUE(login.abrirUnidade());
        // The city hall's work group, the second the list offers.
        ui.choose(1);
        ASSERT_TRUE(CarregarSessao(BancoAno(), QDate(2021, 3, 15)));
        ASSERT_EQ(ui.pending(), 0u);
        ASSERT_EQ(ctx().GrupoTrabalho, 2);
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
        Fotografo f(classe, s);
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
        for (const QString& p : f.falhasMascaras())
            ADD_FAILURE() << p.toStdString();
        mascaras += f.mascarasConferidas();
    }

    TempProgramFolder pasta;
    ScriptedInteraction ui;
    QStringList fotografadas;
    QStringList semJanela;
    int mascaras = 0; // masked edits typed in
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
    std::cout << "Galeria em " << pastaGaleria().toStdString() << ": " << fotografadas.size() << " janelas, "
              << mascaras << " edits com máscara digitados\n";
    if (!semJanela.isEmpty())
        std::cout << "Não abriram aqui: " << semJanela.join(QStringLiteral("; ")).toStdString() << '\n';
    EXPECT_GE(fotografadas.size(), classes.size());
    // The payment's date, the creditors' CPF/CNPJ, the registries' dates...
    EXPECT_GT(mascaras, 20);
}

} // namespace tavrin::test
