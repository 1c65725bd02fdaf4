/*
 * Builds the year, period and import controls from the stored LOA settings, then turns the user's
 * choices into one call to gravarCompetenciaLOA. The constructor remembers the context's revenue
 * and source versions, confirmar overwrites both before it saves, and the destructor puts the
 * remembered values back. The context is shared state, so the changed versions stay in force for
 * other code from Ok until the dialog object is destroyed, not just until it closes.
 */
#include "planning/forms/TTelaLOACompetencia.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "planning/BackupPlanejamento.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/TransferenciaLOA.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace tavrin {

// The versions are copied here, before confirmar can change them, because the destructor restores
// from these copies.
TTelaLOACompetencia::TTelaLOACompetencia(QWidget* parent)
    : JanelaModal(parent),
      dm_(TdmCadastroPPA_LOA::criar()),
      versaoReceita_(ctx().VersaoReceita),
      versaoFonte_(ctx().VersaoFonte)
{
    setObjectName(QStringLiteral("TTelaLOA"));
    setWindowTitle(QStringLiteral("Planejamento Orçamentário"));
    auto* raiz = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    raiz->addWidget(abas);
    auto* aba = new QWidget(abas);
    aba->setObjectName(QStringLiteral("TabSheetCompetenciaLOA"));
    abas->addTab(aba, QStringLiteral("Competência L.O.A."));
    auto* layout = new QVBoxLayout(aba);

    const CompetenciaLOA atual = lerCompetenciaLOA(dm_->database());
    const QString anoAtual = atual.ano.trimmed();
    const QString periodoAtual = atual.periodo.trimmed();

    auto* linhaAno = new QHBoxLayout;
    linhaAno->addWidget(new QLabel(QStringLiteral("Ano da L.O.A."), aba));
    ano_ = new QLineEdit(anoAtual, aba);
    ano_->setObjectName(QStringLiteral("DBEdit21"));
    ano_->setMaxLength(4);
    linhaAno->addWidget(ano_);
    layout->addLayout(linhaAno);

    auto* periodo = new QGroupBox(QStringLiteral("Período Ano do PPA"), aba);
    periodo->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto* lp = new QHBoxLayout(periodo);
    for (int i = 0; i < 4; ++i) {
        periodos_[i] = new QRadioButton(QStringLiteral("Ano %1").arg(i + 1), periodo);
        periodos_[i]->setObjectName(QStringLiteral("PeriodoAno%1").arg(i + 1));
        // Needs an exact match: a stored "3" ticks Ano 3, while an empty value or "5" leaves all
        // four clear, and confirmar then passes an empty period unless the user picks one.
        periodos_[i]->setChecked(periodoAtual == QString::number(i + 1));
        lp->addWidget(periodos_[i]);
    }
    layout->addWidget(periodo);

    importar_ = new QRadioButton(QStringLiteral("Importar Orçamento do Exercício Anterior "), aba);
    importar_->setObjectName(QStringLiteral("RadioButton14"));
    // Without auto-exclusion the radio button works as an on/off option that a second click
    // clears.
    importar_->setAutoExclusive(false);
    semValores_ =
        new QCheckBox(QStringLiteral("Sem Valores (As dotações orçamentárias virão com valor \"ZERO\")"), aba);
    semValores_->setObjectName(QStringLiteral("CheckBox39"));
    atualizada_ = new QCheckBox(
        QStringLiteral("Valores da despesa conf. dotação atualizada (Dot. Inicial + Suplementações - Anulações)"), aba);
    atualizada_->setObjectName(QStringLiteral("CheckBox21"));
    // Returns the number label so that options 02 and 03 can grey it out together with the
    // control.
    const auto opcao = [&](const char* numero, QWidget* controle) {
        auto* fila = new QHBoxLayout;
        auto* rotulo = new QLabel(QString::fromLatin1(numero), aba);
        rotulo->setStyleSheet(QStringLiteral("color: blue"));
        fila->addWidget(rotulo);
        fila->addWidget(controle, 1);
        layout->addLayout(fila);
        return rotulo;
    };
    opcao("01-", importar_);
    QLabel* rotulo02 = opcao("02-", semValores_);
    QLabel* rotulo03 = opcao("03-", atualizada_);
    // toggled fires on a change and option 01 starts clear, so the initial disabled state has to
    // be set by hand.
    for (QWidget* w : {static_cast<QWidget*>(semValores_), static_cast<QWidget*>(atualizada_),
                       static_cast<QWidget*>(rotulo02), static_cast<QWidget*>(rotulo03)})
        w->setEnabled(false);
    // Switching option 01 off disables 02 and 03 but keeps their ticks, so confirmar has to test
    // importar_ again before using them.
    connect(importar_, &QRadioButton::toggled, this, [this, rotulo02, rotulo03](bool ligado) {
        for (QWidget* w : {static_cast<QWidget*>(semValores_), static_cast<QWidget*>(atualizada_),
                           static_cast<QWidget*>(rotulo02), static_cast<QWidget*>(rotulo03)})
            w->setEnabled(ligado);
    });
    // Zero proposals and updated appropriations exclude each other.
    connect(semValores_, &QCheckBox::toggled, this, [this](bool ligado) {
        // Reacting to a tick alone ends the exchange: ticking 02 clears 03, whose own handler then
        // receives false and does nothing.
        if (ligado)
            atualizada_->setChecked(false);
    });
    connect(atualizada_, &QCheckBox::toggled, this, [this](bool ligado) {
        if (ligado)
            semValores_->setChecked(false);
    });

    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Ok"), aba);
    ok->setObjectName(QStringLiteral("BitBtn29"));
    auto* sair = new QPushButton(QStringLiteral("Sair"), aba);
    sair->setObjectName(QStringLiteral("BitBtn30"));
    botoes->addWidget(ok);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &TTelaLOACompetencia::confirmar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

TTelaLOACompetencia::~TTelaLOACompetencia()
{
    ctx().VersaoReceita = versaoReceita_;
    ctx().VersaoFonte = versaoFonte_;
}

void TTelaLOACompetencia::confirmar()
{
    QString periodo;
    for (int i = 0; i < 4; ++i)
        if (periodos_[i]->isChecked())
            periodo = QString::number(i + 1);
    OpcoesTransferenciaLOA opcoes;
    opcoes.importar = importar_->isChecked();
    // The && drops a tick left on a disabled box: with importar false, both flags are false
    // whatever the boxes hold.
    opcoes.semValores = opcoes.importar && semValores_->isChecked();
    opcoes.dotacaoAtualizada = opcoes.importar && atualizada_->isChecked();
    // The budget being prepared reads the revenue and source tables of the current versions.
    ctx().VersaoReceita = QString::number(kVersaoReceitaTransferencia);
    ctx().VersaoFonte = QStringLiteral("2");
    db::Database& banco = dm_->database();
    try {
        // The backup goes in as a callback, so gravarCompetenciaLOA decides whether and when it
        // runs.
        gravarCompetenciaLOA(banco, ano_->text(), periodo, opcoes, ctx().CompetenciaAtual, ctx().CpfOperador,
                             [&banco] { return backupAntesPlanejamento(banco); });
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    // Read back from the database instead of the field, so the context follows what is stored.
    // This line and accept() also run after an error was shown.
    ctx().AnoLOA = lerCompetenciaLOA(banco).ano.trimmed();
    accept();
}

} // namespace tavrin
