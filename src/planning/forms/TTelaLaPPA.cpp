/*
 * Serves two tasks from one window: sending the ticked reports to a destination and saving the
 * four plan years. Both tabs are built, and ctx().ModoTelaPPA decides which one is shown and
 * enabled. For an emission the ticks become a PedidoEmissaoPPA, emitirRelatoriosPPA hands each
 * report to saida, and what remains in the request is written back to the boxes. For a save the
 * typed years go to gravarAnosPPA with the base year read at opening, and reach the context only
 * on success.
 */
#include "planning/forms/TTelaLaPPA.h"

#include "kit/forms/ListaLegendas.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "planning/BackupPlanejamento.h"
#include "planning/EmissaoPPA.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/TransferenciaLOA.h"
#include "report/forms/ReportOutput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace tavrin {

// The revenue version is copied before the constructor body can replace it for a plan starting in
// 2022; the destructor relies on this copy.
TTelaLaPPA::TTelaLaPPA(QWidget* parent)
    : JanelaModal(parent), dm_(TdmCadastroPPA_LOA::criar()), versaoReceita_(ctx().VersaoReceita)
{
    setObjectName(QStringLiteral("TTelaLaPPA"));
    setWindowTitle(QStringLiteral("Planejamento Orçamentário"));
    auto* raiz = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    raiz->addWidget(abas_);
    const auto botao = [](QWidget* dono, QHBoxLayout* fila, const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, dono);
        b->setObjectName(QString::fromLatin1(nome));
        fila->addWidget(b);
        return b;
    };

    // Emission tab.
    auto* emissao = new QWidget(abas_);
    emissao->setObjectName(QStringLiteral("TabSheetEmissaoPPA"));
    abas_->addTab(emissao, QStringLiteral("Emissão P.P.A."));
    auto* le = new QVBoxLayout(emissao);
    auto* grupo = new QGroupBox(QStringLiteral("Relatórios do P.P.A "), emissao);
    auto* lg = new QVBoxLayout(grupo);
    auto* obrigatorios = new QGroupBox(QStringLiteral(" Relatórios Obrigatórios "), grupo);
    auto* complementares = new QGroupBox(QStringLiteral(" Relatórios Complemantares "), grupo);
    auto* lo = new QGridLayout(obrigatorios);
    auto* lc = new QGridLayout(complementares);
    for (const RelatorioPPA& r : relatoriosPPA()) {
        // Numbers 1 to 9 go to the required group and higher ones to the complementary group.
        // caixas_ is keyed by the same number, which marcar, marcados and emitir use to find the
        // box.
        QGroupBox* dono = r.numero <= 9 ? obrigatorios : complementares;
        QGridLayout* lista = r.numero <= 9 ? lo : lc;
        auto* caixa = new QCheckBox(dono);
        caixa->setObjectName(QString::fromLatin1(r.caixa));
        caixas_[r.numero] = caixa;
        // rowCount() appends below the rows already in the grid, and the number is padded to two
        // digits, so report 3 is labelled 03.
        adicionarLegenda(lista, lista->rowCount(), 0, caixa, QString::fromUtf8(r.legenda),
                         QStringLiteral("%1").arg(r.numero, 2, 10, QLatin1Char('0')));
    }
    lg->addWidget(obrigatorios);
    lg->addWidget(complementares);
    le->addWidget(grupo);
    le->addWidget(new QLabel(QStringLiteral("Progressão"), emissao));
    progresso_ = new QProgressBar(emissao);
    progresso_->setObjectName(QStringLiteral("ProgressBar1"));
    progresso_->setValue(0);
    le->addWidget(progresso_);
    auto* be = new QHBoxLayout;
    connect(botao(emissao, be, QStringLiteral("&Marcar"), "BitBtn7"), &QPushButton::clicked, this,
            [this] { marcar(true); });
    connect(botao(emissao, be, QStringLiteral("&Desmarcar"), "BitBtn8"), &QPushButton::clicked, this,
            [this] { marcar(false); });
    connect(botao(emissao, be, QStringLiteral("&Visualizar"), "BitBtn4"), &QPushButton::clicked, this,
            [this] { emitir(false); });
    connect(botao(emissao, be, QStringLiteral("&Imprimir"), "BitBtn1"), &QPushButton::clicked, this,
            [this] { emitir(true); });
    connect(botao(emissao, be, QStringLiteral("&Sair"), "BitBtn5"), &QPushButton::clicked, this, &QDialog::reject);
    le->addLayout(be);

    // A default that can be replaced after construction: emitir calls whatever function is stored
    // when a report is ready.
    saida = [](report::Report& r, const QString& destino) { report::emitir(r, destino); };

    // Years tab.
    auto* competencia = new QWidget(abas_);
    competencia->setObjectName(QStringLiteral("TabSheetCompetenciaPPA"));
    abas_->addTab(competencia, QStringLiteral("Competência do P.P.A."));
    auto* lcp = new QVBoxLayout(competencia);
    auto* anos = new QGroupBox(QStringLiteral("Digite os anos do P.P.A."), competencia);
    auto* la = new QGridLayout(anos);
    const char* nomes[4] = {"DBEdit14", "DBEdit15", "DBEdit16", "DBEdit17"};
    const char* legendas[4] = {"Ano Base", "Ano Base+1", "Ano Base+2", "Ano Base+3"};
    const AnosPPA atuais = lerAnosPPA(dm_->database());
    // Pointers into atuais, used only while the constructor runs, so that the loop can fill the
    // four fields by index.
    const QString* valores[4] = {&atuais.ano1, &atuais.ano2, &atuais.ano3, &atuais.ano4};
    for (int i = 0; i < 4; ++i) {
        la->addWidget(new QLabel(QStringLiteral("%1-").arg(i + 1, 2, 10, QLatin1Char('0')), anos), i, 0);
        la->addWidget(new QLabel(QString::fromLatin1(legendas[i]), anos), i, 1);
        anos_[i] = new QLineEdit(*valores[i], anos);
        anos_[i]->setObjectName(QString::fromLatin1(nomes[i]));
        anos_[i]->setMaxLength(4);
        la->addWidget(anos_[i], i, 2);
    }
    // editingFinished comes with Enter or loss of focus, so the later years are not recalculated
    // at each keystroke.
    connect(anos_[0], &QLineEdit::editingFinished, this, &TTelaLaPPA::anoBaseAlterado);
    lcp->addWidget(anos);
    auto* bc = new QHBoxLayout;
    connect(botao(competencia, bc, QStringLiteral("Gravar"), "BitBtn2"), &QPushButton::clicked, this,
            &TTelaLaPPA::gravar);
    connect(botao(competencia, bc, QStringLiteral("Sair"), "BitBtn22"), &QPushButton::clicked, this, &QDialog::reject);
    lcp->addLayout(bc);

    // Any other mode, an empty one included, opens the emission tab. The indexes 0 and 1 below
    // depend on the order of the two addTab calls.
    const bool modoCompetencia = ctx().ModoTelaPPA == QLatin1String("competencia");
    abas_->setTabVisible(0, !modoCompetencia);
    abas_->setTabVisible(1, modoCompetencia);
    emissao->setEnabled(!modoCompetencia);
    competencia->setEnabled(modoCompetencia);
    abas_->setCurrentIndex(modoCompetencia ? 1 : 0);

    // Kept as the old base year, because the field may hold a new one by the time gravar passes
    // both to gravarAnosPPA. The context years set next are the ones LayoutPPA prints in titles
    // and column captions.
    anoBase_ = atuais.ano1;
    ctx().AnoPPA1 = atuais.ano1;
    ctx().AnoPPA2 = atuais.ano2;
    ctx().AnoPPA3 = atuais.ano3;
    ctx().AnoPPA4 = atuais.ano4;
    // The plan that starts in 2022 reads the revenue codes of that year's table while the screen is open.
    if (atuais.ano1 == QLatin1String("2022"))
        ctx().VersaoReceita = QStringLiteral("3");
}

TTelaLaPPA::~TTelaLaPPA()
{
    // Only the revenue version is put back; the plan years set by the constructor or by gravar
    // stay in the context.
    ctx().VersaoReceita = versaoReceita_;
}

void TTelaLaPPA::marcar(bool marcado)
{
    // Each number listed needs a box made by the constructor, since caixas_[n] inserts a null
    // pointer for a missing key. Boxes outside the list keep their state.
    for (int n : relatoriosMarcarPPA())
        caixas_[n]->setChecked(marcado);
}

QSet<int> TTelaLaPPA::marcados() const
{
    QSet<int> s;
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        if (it.value()->isChecked())
            s.insert(it.key());
    return s;
}

void TTelaLaPPA::emitir(bool imprimir)
{
    PedidoEmissaoPPA pedido;
    pedido.marcados = marcados();
    // The version in force now, which is "3" when the constructor found a plan starting in 2022.
    pedido.versaoReceita = ctx().VersaoReceita;
    pedido.periodoLOA = lerCompetenciaLOA(dm_->database()).periodo;
    // The maximum is set first because QProgressBar ignores a value outside its current range.
    pedido.progresso = [this](int feitos, int total) {
        progresso_->setMaximum(total);
        progresso_->setValue(feitos);
    };
    setEnabled(false);
    hide();
    try {
        const QString destino = imprimir ? QStringLiteral("0") : QStringLiteral("1");
        // The boxes are reset from pedido.marcados after this call, so the run has to take
        // finished reports out of it: with 2, 5 and 7 ticked and 5 and 7 left over, only box 2 is
        // cleared. The callback borrows destino and must not be kept beyond the call.
        emitirRelatoriosPPA(dm_->database(), pedido,
                            [this, &destino](const RelatorioPPA&, report::Report& r) { saida(r, destino); });
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    // The screen comes back after a failure too; the report that failed and those after it stay ticked.
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        it.value()->setChecked(pedido.marcados.contains(it.key()));
    progresso_->setValue(0);
    show();
    setEnabled(true);
    activateWindow();
}

AnosPPA TTelaLaPPA::anosDigitados() const
{
    return {anos_[0]->text().trimmed(), anos_[1]->text().trimmed(), anos_[2]->text().trimmed(),
            anos_[3]->text().trimmed()};
}

void TTelaLaPPA::anoBaseAlterado()
{
    // Only the three later years are written back, so the base year stays as typed. setText does
    // not emit editingFinished, so the handler cannot trigger itself.
    const AnosPPA a = anosSeguintesPPA(anosDigitados());
    anos_[1]->setText(a.ano2);
    anos_[2]->setText(a.ano3);
    anos_[3]->setText(a.ano4);
}

void TTelaLaPPA::gravar()
{
    const AnosPPA anos = anosDigitados();
    db::Database& banco = dm_->database();
    try {
        // A false result returns without a message from here, and an exception shows its text;
        // either way the window stays open and the context keeps its previous years.
        if (!gravarAnosPPA(banco, anos, anoBase_, [&banco] { return backupAntesPlanejamento(banco); }))
            return;
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
        return;
    }
    ctx().AnoPPA1 = anos.ano1;
    ctx().AnoPPA2 = anos.ano2;
    ctx().AnoPPA3 = anos.ano3;
    ctx().AnoPPA4 = anos.ano4;
    accept();
}

} // namespace tavrin
