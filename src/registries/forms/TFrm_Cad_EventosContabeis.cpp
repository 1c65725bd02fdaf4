#include "registries/forms/TFrm_Cad_EventosContabeis.h"

#include "kit/forms/EnterAvanca.h"
#include "kit/forms/GradeDataset.h"
#include "registries/EventosContabeis.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TFrm_Cad_EventosContabeis::TFrm_Cad_EventosContabeis(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), banco_(banco), regras_(QStringLiteral("cdsTBEventoContabil"), &banco)
{
    setObjectName(QStringLiteral("TFrm_Cad_EventosContabeis"));
    setWindowTitle(kCaptionEventosContabeis);
    regras_.setReadOnly(true);
    regras_.reopen(kSqlRegrasEventos);
    rotularRegrasEventos(regras_);
    auto* layout = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    auto* lista = new QWidget(abas);
    auto* l = new QVBoxLayout(lista);
    grade_ = new GradeDataset(regras_, lista);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(grade_);
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), lista);
    auto* lc = new QHBoxLayout(consulta);
    evento_ = new QLineEdit(consulta);
    evento_->setObjectName(QStringLiteral("edEvento"));
    auto* buscar = new QPushButton(QStringLiteral("..."), consulta);
    buscar->setObjectName(QStringLiteral("btnBuscar"));
    lc->addWidget(new QLabel(QStringLiteral("Por Código Evento"), consulta));
    lc->addWidget(evento_);
    lc->addWidget(buscar);
    l->addWidget(consulta);
    auto* operacoes = new QGroupBox(QStringLiteral(" Operações "), lista);
    auto* lo = new QHBoxLayout(operacoes);
    for (const auto& [nome, texto] : {std::pair{"btnIncluir", "&Incluir"}, {"btnExcluir", "&Excluir"}}) {
        auto* b = new QPushButton(QString::fromUtf8(texto), operacoes);
        b->setObjectName(QString::fromLatin1(nome));
        b->setEnabled(kIncluirExcluirEventosHabilitados);
        lo->addWidget(b);
    }
    auto* sair = new QPushButton(QStringLiteral("&Sair"), operacoes);
    sair->setObjectName(QStringLiteral("btnSair"));
    lo->addWidget(sair);
    l->addWidget(operacoes);
    abas->addTab(lista, QStringLiteral("Eventos Contábeis"));
    layout->addWidget(abas);
    connect(buscar, &QPushButton::clicked, this, &TFrm_Cad_EventosContabeis::buscar);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    EnterAvanca::aplicar(this);
}

void TFrm_Cad_EventosContabeis::buscar()
{
    if (const auto codigo = localizarEvento(banco_, evento_->text()))
        regras_.locate(QStringLiteral("CODIGO"), {*codigo});
}

// The grids and lookups go before the datasets they show (members die
// before the child widgets otherwise).
TFrm_Cad_EventosContabeis::~TFrm_Cad_EventosContabeis()
{
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

} // namespace tavrin
