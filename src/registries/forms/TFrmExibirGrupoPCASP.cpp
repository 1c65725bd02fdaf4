/*
 * Shows the PCASP groups in a read-only grid and narrows them as the user types a code or a
 * description. The constructor opens the full list; after that each edit goes through filtrar(),
 * which runs the query again and restores the column titles.
 */
#include "registries/forms/TFrmExibirGrupoPCASP.h"

#include "db/Rotulos.h"
#include "kit/forms/GradeDataset.h"
#include "registries/LigacoesConta.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmExibirGrupoPCASP::TFrmExibirGrupoPCASP(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), grupos_(QStringLiteral("cdsTBGrupoPCASP"), &banco)
{
    setObjectName(QStringLiteral("TFrmExibirGrupoPCASP"));
    setWindowTitle(QStringLiteral("Grupo PCASP"));
    grupos_.setReadOnly(true);
    grupos_.reopen(kSqlGruposPCASP);
    titular();
    auto* l = new QVBoxLayout(this);
    auto* grade = new GradeDataset(grupos_, this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(grade);
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), this);
    auto* f = new QFormLayout(consulta);
    auto* codigo = new QLineEdit(consulta);
    codigo->setObjectName(QStringLiteral("edPorCodigo"));
    codigo->setMaxLength(5);
    auto* descricao = new QLineEdit(consulta);
    descricao->setObjectName(QStringLiteral("edPorDescricao"));
    descricao->setMaxLength(5);
    f->addRow(QStringLiteral("Por Código"), codigo);
    f->addRow(QStringLiteral("Por Descrição"), descricao);
    l->addWidget(consulta);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    l->addWidget(fechar);
    // Each box runs its own query with its own text, so the two searches are not combined: the
    // last box edited decides what the grid shows.
    connect(codigo, &QLineEdit::textChanged, this, [this](const QString& t) { filtrar(kSqlGruposPorCodigo, t); });
    connect(descricao, &QLineEdit::textChanged, this, [this](const QString& t) { filtrar(kSqlGruposPorDescricao, t); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmExibirGrupoPCASP::~TFrmExibirGrupoPCASP()
{
    // Deletes the grid while grupos_ still exists; the base class would delete it after that
    // member is gone.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TFrmExibirGrupoPCASP::filtrar(const QString& sql, const QString& texto)
{
    // The parameters of the previous query are dropped first, so the new one runs with "texto"
    // alone.
    grupos_.clearParams();
    grupos_.setParam(QStringLiteral("texto"), texto);
    grupos_.reopen(sql);
    // Reopening may change the fields, so the titles are set again after it.
    titular();
}

// The group table's own titles, kept after every search.
void TFrmExibirGrupoPCASP::titular()
{
    db::rotularCampos(grupos_, {{"CODIGO", "Código"}, {"DESCRICAO", "Descricção"}});
}

} // namespace tavrin
