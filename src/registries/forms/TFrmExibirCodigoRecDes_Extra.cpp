/*
 * Shows the extra-budget codes of one tipo in a read-only grid and keeps the code of the current
 * row as the answer. The constructor opens the query and places the cursor, the include button can
 * add a code and move to it, and done() reads the row before the window closes.
 */
#include "registries/forms/TFrmExibirCodigoRecDes_Extra.h"

#include "core/Interaction.h"
#include "kit/forms/GradeDataset.h"
#include "registries/LigacoesConta.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmExibirCodigoRecDes_Extra::TFrmExibirCodigoRecDes_Extra(db::Database& banco, int tipo, const QString& atual,
                                                           QWidget* parent)
    : JanelaModal(parent), codigos_(QStringLiteral("cdsTBRecDesExtra"), &banco), selecionado_(atual)
{
    setObjectName(QStringLiteral("TFrmExibirCodigoRecDes_Extra"));
    setWindowTitle(QStringLiteral("Contas Extra Orçamentária"));
    codigos_.setReadOnly(true);
    codigos_.setParam(QStringLiteral("tipo"), tipo);
    codigos_.reopen(kSqlCodigosExtra);
    if (!atual.isEmpty())
        codigos_.locate(QStringLiteral("CODIGO"), {atual});
    auto* l = new QVBoxLayout(this);
    auto* grade = new GradeDataset(codigos_, this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(grade);
    auto* botoes = new QHBoxLayout;
    auto* incluir = new QPushButton(QStringLiteral("Incluir Código"), this);
    incluir->setObjectName(QStringLiteral("btnIncluirCodigo"));
    incluir->setAutoDefault(false);
    botoes->addWidget(incluir);
    botoes->addStretch();
    auto* selecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    selecionar->setObjectName(QStringLiteral("btnSelecionar"));
    botoes->addWidget(selecionar);
    l->addLayout(botoes);
    connect(selecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(incluir, &QPushButton::clicked, this, [this, &banco, tipo] {
        const auto codigo = ui().input(kCaptionIncluirCodigoExtra, kPromptCodigoExtra, QString());
        if (!codigo)
            return;
        // Leaving either prompt, or a false result from incluirCodigoExtra, ends here with the
        // list and its current row as they were.
        const auto descricao = ui().input(kCaptionIncluirCodigoExtra, kPromptDescricaoExtra, QString());
        if (!descricao || !incluirCodigoExtra(banco, tipo, *codigo, *descricao))
            return;
        // The query runs again to bring in the new row. Making that row current also makes it the
        // answer done() will read; the code is trimmed for the search, so " 12 " is looked up as
        // "12".
        codigos_.reopen(kSqlCodigosExtra);
        codigos_.locate(QStringLiteral("CODIGO"), {codigo->trimmed()});
    });
}

TFrmExibirCodigoRecDes_Extra::~TFrmExibirCodigoRecDes_Extra()
{
    // The grid was built on codigos_, which is destroyed before the base class deletes child
    // widgets, so the children go first.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// "Selecionar" or the window's close button: the current row is the answer.
void TFrmExibirCodigoRecDes_Extra::done(int r)
{
    // With no rows, selecionado_ keeps the code the caller passed in.
    if (!codigos_.isEmpty())
        selecionado_ = codigos_.value(QStringLiteral("CODIGO")).asString();
    JanelaModal::done(r);
}

} // namespace tavrin
