/*
 * Lets the user choose a year and move work units between those that take part in it and those
 * that do not. The rules and the data stay in logica_; the window only passes it the year and the
 * chosen units and copies its two lists into the double list. After construction, iniciar() must
 * be called to open the data and load the first year.
 */
#include "shell/forms/TFrmEntidadesParticipantesDoExercicio.h"

#include "kit/forms/ListaDupla.h"
#include "shell/forms/Guardado.h"
#include "shell/forms/Guardado.h"
#include "shell/forms/ListaUnidades.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmEntidadesParticipantesDoExercicio::TFrmEntidadesParticipantesDoExercicio(db::Database& acesso, QWidget* parent)
    : JanelaModal(parent), logica_(acesso)
{
    setObjectName(QStringLiteral("TFrmEntidadesParticipantesDoExercicio"));
    setWindowTitle(QStringLiteral("Entidades participantes do Exercício"));
    anos_ = new QComboBox(this);
    anos_->setObjectName(QStringLiteral("cbAno"));
    anos_->setEditable(true);
    anos_->addItems(EntidadesExercicio::anos());
    // Set before the signal is connected, so this prompt text triggers no load.
    anos_->setCurrentText(QStringLiteral("Seleção"));
    entidades_ = new ListaDupla(this);
    entidades_->setObjectName(QStringLiteral("listaEntidades"));
    prepararListaUnidades(entidades_);
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Exercício: "), this));
    topo->addWidget(anos_);
    topo->addStretch();
    auto* titulos = new QHBoxLayout;
    titulos->addWidget(new QLabel(QStringLiteral("Entidades que NÃO Participam do Exércício"), this));
    titulos->addStretch();
    titulos->addWidget(new QLabel(QStringLiteral("Entidades que Participam do Exercício"), this));
    auto* fim = new QHBoxLayout;
    fim->addStretch();
    fim->addWidget(confirmar_);
    fim->addWidget(sair);
    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addLayout(titulos);
    l->addWidget(entidades_);
    l->addLayout(fim);

    // The box is editable, so this runs on each keystroke as well as on a choice from the list;
    // carregar() filters out unfinished years.
    connect(anos_, &QComboBox::currentTextChanged, this, guardado([this](const QString& ano) { carregar(ano); }));
    connect(confirmar_, &QPushButton::clicked, this,
            guardado([this] { logica_.confirmar(anos_->currentText(), unidadesEscolhidas(entidades_)); }));
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 420);
}

// Returns false, with nothing loaded, when the logic cannot open; the caller should then not show
// the window.
bool TFrmEntidadesParticipantesDoExercicio::iniciar()
{
    if (!logica_.abrir())
        return false;
    anos_->setCurrentText(logica_.ano());
    // setCurrentText() signals only when the text changes, so the explicit call ensures the lists
    // are filled even if that year was already in the box.
    carregar(logica_.ano());
    return true;
}

void TFrmEntidadesParticipantesDoExercicio::carregar(const QString& ano)
{
    // Typing 2024 passes through "2", "20" and "202", which are ignored here; only the fourth
    // digit loads. Until then the lists keep the units of the previous year.
    if (ano.size() != 4)
        return;
    logica_.carregar(ano);
    preencherListaUnidades(entidades_, logica_.naoParticipantes(), logica_.participantes());
}

} // namespace tavrin
