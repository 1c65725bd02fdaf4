/*
 * Offers the statements as checkboxes on three tabs and runs the ticked ones through
 * EmissaoReoRgf. The constructor places the boxes from kCaixas and the note links from
 * notasReoRgf(), and keeps both by name; the box names are also what the emission receives to know
 * which items to print. Preview, print and PDF all end in the same emitir with a destination code
 * and a folder, and callbacks let the emission output a report, open the trajectory dialog and
 * untick boxes. registrarJanelaRelatoriosReoRgf registers the form with the main window and fills
 * the slot that opens the trajectory dialog.
 */
#include "fiscal/emissao/forms/TFrmRelatoriosReoRgf.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "fiscal/emissao/forms/TFrmInformacaoTrajetoriaRetornoPessoalRGF.h"
#include "fiscal/parametros/forms/TFrmNotasExplicativas.h"
#include "kit/forms/ListaLegendas.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include <cstdlib>
#include <stdexcept>

namespace tavrin {

namespace {

// A "Nota" link: blue, bold, underlined, with a hand cursor.
class LinkNota : public QLabel {
public:
    LinkNota(std::function<void()> aoClicar, QWidget* pai) : QLabel(QStringLiteral("Nota"), pai), aoClicar_(aoClicar)
    {
        setStyleSheet(QStringLiteral("color: blue; font-weight: bold; text-decoration: underline;"));
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Nota Explicativa"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The callback is tested because calling an empty std::function throws.
        if (e->button() == Qt::LeftButton && aoClicar_)
            aoClicar_();
    }

private:
    std::function<void()> aoClicar_;
};

// aba is the tab index from 0 and topo the vertical position inside that tab's page; nome is both
// the widget's object name and the key given to itemReoRgf.
struct CaixaDaAba {
    int aba;
    const char* nome;
    int topo;
};

// The boxes of the three tabs at their rows.
const CaixaDaAba kCaixas[] = {
    {0, "CheckBox1", 6},    {0, "CheckBox2", 29},   {0, "CheckBox3", 53},   {0, "CheckBox4", 76},
    {0, "CheckBox5", 100},  {0, "CheckBox6", 123},  {0, "CheckBox7", 147},  {0, "CheckBox8", 171},
    {0, "CheckBox23", 195}, {0, "CheckBox22", 218}, {0, "CheckBox24", 242}, {0, "CheckBox9", 266},
    {0, "CheckBox21", 290}, {0, "CheckBox10", 314}, {1, "CheckBox11", 6},   {1, "CheckBox12", 29},
    {1, "CheckBox13", 53},  {1, "CheckBox14", 77},  {1, "CheckBox15", 101}, {1, "CheckBox17", 125},
    {2, "CheckBox25", 6},   {2, "CheckBox26", 31},  {2, "CheckBox16", 56},
};

} // namespace

// Returned by reference so that the registration can assign it. It stays empty until then, so
// callers must test it before calling.
std::function<void(QWidget* dono)>& janelaTrajetoriaRGF()
{
    static std::function<void(QWidget*)> abrir;
    return abrir;
}

TFrmRelatoriosReoRgf::TFrmRelatoriosReoRgf(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmRelatoriosReoRgf"));
    setWindowTitle(kCaptionEmissaoReoRgf);
    setFixedSize(764, 485);

    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("PageControl1"));
    abas_->setGeometry(4, 4, 580, 477);
    QWidget* paginas[3];
    const char* nomes[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
    const char* titulos[] = {"R R E O", "R G F", "C O N F E R Ê N C I A"};
    for (int i = 0; i < 3; ++i) {
        paginas[i] = new QWidget(abas_);
        paginas[i]->setObjectName(QString::fromLatin1(nomes[i]));
        abas_->addTab(paginas[i], QString::fromUtf8(titulos[i]));
    }
    QFont negrito = font();
    negrito.setBold(true);
    for (const CaixaDaAba& c : kCaixas) {
        const QString nome = QString::fromLatin1(c.nome);
        // The lookup can return null; the box then takes the fixed caption of the expense half of
        // Anexo I.
        const ItemReoRgf* item = itemReoRgf(nome);
        const QString legenda =
            item ? item->legenda : QStringLiteral("Anexo I       - Balanço Orçamentário Despesa - (Bimestral) ");
        auto* caixa = new QCheckBox(legenda, paginas[c.aba]);
        caixa->setObjectName(nome);
        caixa->setFont(negrito);
        caixa->move(3, c.topo);
        // Sized after the font and caption are set, because the column of the links is later
        // measured from the right edge of each box.
        caixa->adjustSize();
        caixas_.insert(nome, caixa);
    }
    // The two halves of Anexo I move together.
    QCheckBox* receita = caixas_.value(QStringLiteral("CheckBox1"));
    QCheckBox* despesa = caixas_.value(QStringLiteral("CheckBox2"));
    // clicked is emitted for the user's action and not for setChecked, so the two connections do
    // not trigger each other. For the same reason, unticking one box from code leaves the other as
    // it is.
    connect(receita, &QCheckBox::clicked, despesa, [despesa](bool v) { despesa->setChecked(v); });
    connect(despesa, &QCheckBox::clicked, receita, [receita](bool v) { receita->setChecked(v); });

    for (const NotaReoRgf& n : notasReoRgf()) {
        const bool rreo = n.tipo == QLatin1String("RREO");
        // The note is captured by value, so the click handler keeps its own copy after the loop
        // has ended.
        auto* link =
            new LinkNota([this, n] { AbrirNotaExplicativa(n.tipo, n.referencia, this); }, paginas[rreo ? 0 : 1]);
        link->setObjectName(n.rotulo);
        link->move(rreo ? 503 : 509, n.topo);
        notas_.insert(n.rotulo, link);
        // Every link reads "Nota": the box on its row names it.
        for (const CaixaDaAba& c : kCaixas)
            if (c.aba == (rreo ? 0 : 1) && std::abs(c.topo - n.topo) <= 2) {
                // Rows up to 2 pixels apart count as the same row: a note at 55 belongs to the box
                // at 53, one at 50 to none. Boxes of a tab are at least 23 pixels apart, so a note
                // matches one box at most.
                QCheckBox* caixa = caixas_.value(QString::fromLatin1(c.nome));
                caixa->setProperty(kPropriedadeLegenda, caixa->text());
                link->setBuddy(caixa);
            }
    }

    // The links stand in one column right of the longest box of their tab
    // (a legend such as "... - (Anual)" runs past the column of the layout
    // in this font); the tabs and the window widen to hold it.
    int larguraAbas = 580;
    for (int aba = 0; aba < 2; ++aba) {
        // The column starts at its layout position and only moves right. If the longest box ends
        // at 520, the links stand at 528.
        int coluna = aba == 0 ? 503 : 509;
        for (const CaixaDaAba& c : kCaixas)
            if (c.aba == aba)
                coluna = std::max(coluna, caixas_.value(QString::fromLatin1(c.nome))->geometry().right() + 8);
        for (const NotaReoRgf& n : notasReoRgf())
            if ((n.tipo == QLatin1String("RREO")) == (aba == 0)) {
                QLabel* link = notas_.value(n.rotulo);
                link->adjustSize();
                link->move(coluna, n.topo);
                // With the column at 528 a link 30 wide needs 570, so the tabs stay at 580; with
                // the column at 560 they grow to 602.
                larguraAbas = std::max(larguraAbas, coluna + link->width() + 12);
            }
    }
    // Left edge of the group boxes beside the tabs. At the minimum tab width it is 4 + 580 + 6 =
    // 590, and adding 174 (170 of group box and 4 of margin) gives back the window width of 764.
    const int direita = 4 + larguraAbas + 6;
    abas_->resize(larguraAbas, abas_->height());
    setFixedSize(direita + 174, 485);

    auto* grupoComp = new QGroupBox(QStringLiteral(" Competência "), this);
    grupoComp->setObjectName(QStringLiteral("GroupBox1"));
    grupoComp->setGeometry(direita, 4, 170, 70);
    competencia_ = new QLabel(grupoComp);
    competencia_->setObjectName(QStringLiteral("Label1"));
    competencia_->setAlignment(Qt::AlignCenter);
    competencia_->setStyleSheet(QStringLiteral("color: red; font-family: Arial; font-weight: bold; font-size: 27px;"));
    competencia_->setGeometry(4, 20, 162, 40);
    // The first two characters are the month and the next four the year, so MMAAAA is shown as
    // MM/AAAA.
    competencia_->setText(ctx().CompetenciaAtual.left(2) + u'/' + ctx().CompetenciaAtual.mid(2, 4));

    auto* grupoImp = new QGroupBox(QStringLiteral(" Impressão "), this);
    grupoImp->setObjectName(QStringLiteral("GroupBox2"));
    grupoImp->setGeometry(direita, 80, 170, 220);
    auto* lista = new QVBoxLayout(grupoImp);
    // Buttons enter the layout in the order of the calls below, which is therefore their order on
    // screen.
    const auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, grupoImp);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        lista->addWidget(b);
        return b;
    };
    // The code chosen by each button travels unchanged to report::emitir: "1" previews, "0" prints
    // and "2" makes the PDF.
    connect(botao(QStringLiteral("&Visualizar"), "BitBtn7"), &QPushButton::clicked, this,
            [this] { emitir(QStringLiteral("1")); });
    connect(botao(QStringLiteral("&Imprimir"), "BitBtn5"), &QPushButton::clicked, this,
            [this] { emitir(QStringLiteral("0")); });
    connect(botao(QStringLiteral("&PDF"), "BitBtn1"), &QPushButton::clicked, this, [this] { emitirPDF(); });
    connect(botao(QStringLiteral("&Fechar"), "BitBtn4"), &QPushButton::clicked, this, [this] { reject(); });
    abas_->setCurrentIndex(0);
}

void TFrmRelatoriosReoRgf::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    // A window gets a show event each time it is shown again; the flag keeps the opening work to
    // the first one.
    if (!aberto_) {
        aberto_ = true;
        aoAbrir();
    }
}

void TFrmRelatoriosReoRgf::aoAbrir()
{
    abas_->setCurrentIndex(0);
    // Failures end in a message here, because this runs inside a Qt event handler and an exception
    // must not pass through it.
    try {
        EmissaoReoRgf emissao(BancoAno(), tabelasEmissaoReoRgf());
        emissao.espera = CallbackEspera(this);
        emissao.aoAbrir();
    } catch (const ErroAnexo& e) {
        // Parameters not filled in yet (a new year, a new installation): the
        // form still opens, so the user can go and fill them in.
        ui().warning(e.mensagem());
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    activateWindow();
}

// Searches the whole widget tree, so a checkbox or button added later is covered without a change
// here. Disabling them during a run keeps the buttons from starting a second one.
void TFrmRelatoriosReoRgf::HabilitarControles(bool habilitar)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w))
            w->setEnabled(habilitar);
}

void TFrmRelatoriosReoRgf::emitirPDF()
{
    // The unit's generation folder, else the one chosen (from the client's
    // drives under terminal service); giving up the choice ends the run.
    QString pasta = ctx().CaminhoGeracao;
    // Accepting an empty folder asks again; only giving up the choice leaves the loop without a
    // path.
    while (pasta.isEmpty()) {
        const auto escolhida = ui().chooseFolder(QStringLiteral("Local de geração do arquivo"),
                                                 ctx().TerminalService ? QStringLiteral("\\\\TSCLIENT\\") : QString());
        if (!escolhida)
            return;
        pasta = *escolhida;
    }
    // The chosen folder serves this run alone. The context is not changed, so a unit without a
    // generation folder is asked again next time.
    emitir(QStringLiteral("2"), pasta);
}

void TFrmRelatoriosReoRgf::emitir(const QString& destino)
{
    emitir(destino, ctx().CaminhoGeracao);
}

void TFrmRelatoriosReoRgf::emitir(const QString& destino, const QString& pasta)
{
    // Names are gathered in the order of the container, which is keyed by name, and not in the
    // order of the screen.
    QStringList marcadas;
    for (auto it = caixas_.cbegin(); it != caixas_.cend(); ++it)
        if (it.value()->isChecked())
            marcadas << it.key();
    // Kept in a local as well as in the emission, because the handler below needs it to end the
    // wait after a failure.
    const auto espera = CallbackEspera(this);
    EmissaoReoRgf emissao(BancoAno(), tabelasEmissaoReoRgf());
    emissao.destino = destino;
    emissao.pasta = pasta;
    emissao.espera = espera;
    // A failed output with an error text becomes an exception, which stops the run. A false result
    // without text is not treated as an error, and the run goes on.
    emissao.saida = [this, destino](report::Report& r, const QString& arquivo) {
        QString erro;
        if (!report::emitir(r, destino, arquivo, 1, this, &erro) && !erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
    };
    emissao.trajetoria = [this] {
        if (janelaTrajetoriaRGF())
            janelaTrajetoriaRGF()(this);
    };
    // A name that has no box yields null from the lookup and is ignored.
    emissao.desmarcar = [this](const QString& caixa) {
        if (QCheckBox* c = caixas_.value(caixa))
            c->setChecked(false);
    };
    HabilitarControles(false);
    try {
        emissao.emitir(marcadas);
    } catch (const std::exception& e) {
        // The run stops at the item that failed; it and the later ones stay ticked.
        espera(false);
        // The controls come back before the message is shown, and this path has to restore them
        // itself because it returns before the call at the end.
        HabilitarControles(true);
        ui().error(QString::fromUtf8(e.what()));
        return;
    }
    HabilitarControles(true);
    activateWindow();
}

// Must run before the form is used: until then the window name is not registered and emitir skips
// the trajectory dialog because its slot is empty.
void registrarJanelaRelatoriosReoRgf(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmRelatoriosReoRgf"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmRelatoriosReoRgf janela(dono);
        janela.exibir();
    });
    ligarIndicesLegaisReoRgf();
    // The dialog is a temporary that lives until exibir returns, so each call starts with a fresh
    // form.
    janelaTrajetoriaRGF() = [](QWidget* dono) { TFrmInformacaoTrajetoriaRetornoPessoalRGF(dono).exibir(); };
}

} // namespace tavrin
