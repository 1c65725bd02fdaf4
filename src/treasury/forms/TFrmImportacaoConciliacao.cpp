/*
 * Lets the operator pick bank reconciliation items of the previous competência and copy them into
 * the active one. The constructor builds two lists of equal layout and ends in carregar, which
 * fills the left one from the database. mover shifts lines between the lists in memory only, and
 * importar writes what stands on the right. After an import that did not throw, carregar starts
 * both lists afresh. The lines themselves are the only record of the choice.
 */
#include "treasury/forms/TFrmImportacaoConciliacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Bancos.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QTreeWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

// The competência is text with two digits of month before the year, so left(2) and mid(2) turn
// "032024" into "03/2024" for the titles.
TFrmImportacaoConciliacao::TFrmImportacaoConciliacao(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("FrmImportacaoConciliacao"));
    setWindowTitle(QStringLiteral("Importarção do Movimento de Conciliação Bancária"));
    const QString competencia = ctx().CompetenciaAtual;
    const QString anterior = competenciaAnterior(competencia);
    auto* raiz = new QVBoxLayout(this);
    auto* listas = new QHBoxLayout;
    // Each call also appends its box to listas, so the order of the calls and of the arrow layout
    // between them sets the order on screen.
    auto lista = [&](const QString& titulo, const char* nome) {
        auto* caixa = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(caixa);
        // Each field in a column of its own, each as wide as what it holds:
        // the value stays in view beside the code, the account and the cheque.
        auto* w = new QTreeWidget(caixa);
        w->setObjectName(QString::fromLatin1(nome));
        w->setRootIsDecorated(false);
        w->setColumnCount(int(kTitulosTransporte.size()));
        w->setHeaderLabels(kTitulosTransporte);
        w->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        w->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        w->header()->setStretchLastSection(false);
        w->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Sorting stays on, so a line moved across takes its place by the current sort column and
        // not at the end.
        w->setSortingEnabled(true);
        w->sortByColumn(0, Qt::AscendingOrder);
        w->setMinimumWidth(330);
        l->addWidget(w);
        listas->addWidget(caixa);
        return w;
    };
    esquerda_ =
        lista(QStringLiteral(" Conciliação da Competência: ") + anterior.left(2) + u'/' + anterior.mid(2), "LbxOrigem");
    auto* setas = new QVBoxLayout;
    // The connections below reach the buttons by index, so a change of order here must be followed
    // there: "<<" is b[2] and "<" is b[3].
    const struct {
        const char *texto, *nome;
    } botoes[] = {{">", "BtnUm"}, {">>", "BtnTodos"}, {"<<", "BtnVoltarTodos"}, {"<", "BtnVoltarUm"}};
    QPushButton* b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = new QPushButton(QString::fromLatin1(botoes[i].texto), this);
        b[i]->setObjectName(QString::fromLatin1(botoes[i].nome));
        setas->addWidget(b[i]);
    }
    listas->addLayout(setas);
    direita_ = lista(QStringLiteral(" Lançamento para Competência: ") + competencia.left(2) + u'/' + competencia.mid(2),
                     "LbxDestino");
    raiz->addLayout(listas);
    raiz->addWidget(
        new QLabel(QStringLiteral("Competência Atual: ") + competencia.left(2) + u'/' + competencia.mid(2), this));
    auto* rodape = new QHBoxLayout;
    auto* importar = new QPushButton(QStringLiteral("&Importar"), this);
    importar->setObjectName(QStringLiteral("BtnImportar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    rodape->addWidget(importar);
    rodape->addWidget(sair);
    raiz->addLayout(rodape);

    connect(b[0], &QPushButton::clicked, this, [this] { mover(esquerda_, direita_, false); });
    connect(b[1], &QPushButton::clicked, this, [this] { mover(esquerda_, direita_, true); });
    connect(b[2], &QPushButton::clicked, this, [this] { mover(direita_, esquerda_, true); });
    connect(b[3], &QPushButton::clicked, this, [this] { mover(direita_, esquerda_, false); });
    // A double click moves the whole selection, as the ">" button does, and not just the line
    // under the cursor.
    connect(esquerda_, &QTreeWidget::itemDoubleClicked, this, [this] { mover(esquerda_, direita_, false); });
    connect(direita_, &QTreeWidget::itemDoubleClicked, this, [this] { mover(direita_, esquerda_, false); });
    // The local button hides the method of the same name, hence the explicit this.
    connect(importar, &QPushButton::clicked, this, [this] { this->importar(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    carregar();
}

// Clearing both sides drops any choice not yet imported, and every item starts again on the left.
void TFrmImportacaoConciliacao::carregar()
{
    esquerda_->clear();
    direita_->clear();
    const ContextoConciliacao c{ctx().CompetenciaAtual, ctx().GrupoTrabalho, ctx().CpfOperador, QDate::currentDate()};
    for (const ItemConciliacao& i : itensParaTransportar(BancoAno(), c)) {
        auto* linha = new QTreeWidgetItem(colunasTransporte(i));
        linha->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        esquerda_->addTopLevelItem(linha);
    }
}

void TFrmImportacaoConciliacao::mover(QTreeWidget* de, QTreeWidget* para, bool todas)
{
    for (int i = de->topLevelItemCount() - 1; i >= 0; --i)
        if (todas || de->topLevelItem(i)->isSelected())
            para->addTopLevelItem(de->takeTopLevelItem(i));
}

void TFrmImportacaoConciliacao::importar()
{
    if (direita_->topLevelItemCount() == 0) {
        ui().warning(kMsgSelecioneTransporte, kCaptionSistema);
        return;
    }
    if (!ui().question(kCaptionSistema, kMsgIniciarTransporte))
        return;
    std::vector<int> codigos;
    // The code is read back from the text of column 0, so colunasTransporte must keep the plain
    // number there; toInt gives 0 for other text.
    for (int i = direita_->topLevelItemCount() - 1; i >= 0; --i)
        codigos.push_back(direita_->topLevelItem(i)->text(0).toInt());
    const ContextoConciliacao c{ctx().CompetenciaAtual, ctx().GrupoTrabalho, ctx().CpfOperador, QDate::currentDate()};
    int copiados = 0;
    try {
        copiados = transportarItensConciliacao(BancoAno(), codigos, c);
    } catch (const std::exception&) {
        // A failed transport closes the window, so carregar does not run and the lists are not
        // used again.
        ui().error(kMsgErroTransporte);
        reject();
        return;
    }
    // A run that copied nothing is no exception, yet it is shown as a warning with the text for a
    // count of 0.
    if (copiados > 0)
        ui().info(msgTransporteConcluido(copiados, c.competencia));
    else
        ui().warning(msgTransporteConcluido(copiados, c.competencia), kCaptionSistema);
    carregar();
}

} // namespace tavrin
