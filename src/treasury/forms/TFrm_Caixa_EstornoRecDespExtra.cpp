#include "treasury/forms/TFrm_Caixa_EstornoRecDespExtra.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditMascara.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "treasury/FormularioCaixa.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QPushButton* botaoEstorno(const QString& texto, const char* nome, QWidget* dono)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QListWidget* lista(const char* nome, QWidget* dono)
{
    auto* l = new QListWidget(dono);
    l->setObjectName(QString::fromLatin1(nome));
    l->setSortingEnabled(true);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(64, u'0')));
    return l;
}

// Over the fixed-width lines, in their font.
QLabel* titulos(QWidget* dono)
{
    auto* l = new QLabel(QStringLiteral("Código      Conta      Conta Extra Data              Valor R$"), dono);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return l;
}

} // namespace

TFrm_Caixa_EstornoRecDespExtra::TFrm_Caixa_EstornoRecDespExtra(int lado, QWidget* parent)
    : JanelaModal(parent), lado_(lado)
{
    setObjectName(QStringLiteral("TFrm_Caixa_EstornoRecDespExtra"));
    setWindowTitle(QStringLiteral("Estorno Extra Orçamentário"));
    auto* h = new QHBoxLayout(this);

    auto* esquerdaBox = new QGroupBox(QStringLiteral("Lançamentos Extraorçamentária"), this);
    auto* ve = new QVBoxLayout(esquerdaBox);
    auto* fe = new QFormLayout;
    identificador_ = new EditCodigo(6, esquerdaBox);
    identificador_->setObjectName(QStringLiteral("Edit1"));
    codigoExtra_ = new EditCodigo(5, esquerdaBox);
    codigoExtra_->setObjectName(QStringLiteral("Edit2"));
    competencia_ = new QComboBox(esquerdaBox);
    competencia_->setObjectName(QStringLiteral("ComboBox1"));
    const QString comp = ctx().CompetenciaAtual;
    for (int m = 1; m <= 12; ++m)
        competencia_->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + comp.mid(2, 4));
    competencia_->setCurrentIndex(comp.left(2).toInt() - 1);
    fe->addRow(QStringLiteral("Identificador"), identificador_);
    // The extra-budget accounts' search puts the chosen account's code in the edit.
    auto* linhaExtra = new QHBoxLayout;
    linhaExtra->addWidget(codigoExtra_);
    auto* localizarExtra = botaoEstorno(QStringLiteral("..."), "SpeedButton1", esquerdaBox);
    localizarExtra->setToolTip(QStringLiteral("Localizar conta extra"));
    linhaExtra->addWidget(localizarExtra);
    fe->addRow(QStringLiteral("Código Extra"), linhaExtra);
    connect(localizarExtra, &QPushButton::clicked, this, [this] {
        ctx().CodigosSelecionados = QStringLiteral("2");
        TFrmPesquisaGeral pesquisa(BancoAno(), this);
        pesquisa.exibir();
        const QString codigo = CodigosDaLista(ctx().CodigosSelecionados).value(0);
        if (!codigo.isEmpty())
            codigoExtra_->setText(codigo);
    });
    fe->addRow(QStringLiteral("Competência"), competencia_);
    ve->addLayout(fe);
    auto* localizarBt = botaoEstorno(QStringLiteral("&Localizar"), "BitBtn1", esquerdaBox);
    ve->addWidget(localizarBt);
    ve->addWidget(titulos(esquerdaBox));
    esquerda_ = lista("ListBox1", esquerdaBox);
    ve->addWidget(esquerda_, 1);
    auto* sair = botaoEstorno(QStringLiteral("&Sair"), "BitBtn5", esquerdaBox);
    ve->addWidget(sair);
    h->addWidget(esquerdaBox, 1);

    auto* meio = new QVBoxLayout;
    const char* nomes[] = {"Button1", "Button2", "Button3", "Button4"};
    const char* textos[] = {">", ">>", "<<", "<"};
    QPushButton* setas[4];
    meio->addStretch();
    for (int i = 0; i < 4; ++i) {
        setas[i] = botaoEstorno(QString::fromLatin1(textos[i]), nomes[i], this);
        meio->addWidget(setas[i]);
    }
    meio->addStretch();
    h->addLayout(meio);

    auto* direitaBox = new QGroupBox(QStringLiteral("Lançamentos selecionados para ESTORNO"), this);
    auto* vd = new QVBoxLayout(direitaBox);
    auto* titulo = new QLabel(lado_ == 1 ? QStringLiteral("Estorno de Receita Extraorçamentária")
                                         : QStringLiteral("Estorno de Despesa Extraorçamentária"),
                              direitaBox);
    titulo->setObjectName(QStringLiteral("Label6"));
    titulo->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    vd->addWidget(titulo);
    vd->addWidget(titulos(direitaBox));
    direita_ = lista("ListBox2", direitaBox);
    vd->addWidget(direita_, 1);
    auto* fd = new QFormLayout;
    lbTotal_ = new QLabel(direitaBox);
    lbTotal_->setObjectName(QStringLiteral("lbValorTotal"));
    fd->addRow(QStringLiteral("Total para Estornar R$"), lbTotal_);
    data_ = new EditMascara(QStringLiteral("99/99/9999"), direitaBox);
    data_->setObjectName(QStringLiteral("MaskEdit1"));
    fd->addRow(QStringLiteral("Data do estorno:"), data_);
    motivo_ = new QPlainTextEdit(direitaBox);
    motivo_->setObjectName(QStringLiteral("Memo1"));
    motivo_->setMaximumHeight(70);
    motivo_->installEventFilter(this);
    fd->addRow(QStringLiteral("Motivo do estorno:"), motivo_);
    vd->addLayout(fd);
    auto* bd = new QHBoxLayout;
    auto* gravarBt = botaoEstorno(QStringLiteral("&Gravar"), "BitBtn2", direitaBox);
    auto* cancelarBt = botaoEstorno(QStringLiteral("&Cancelar"), "BitBtn3", direitaBox);
    bd->addWidget(gravarBt);
    bd->addWidget(cancelarBt);
    vd->addLayout(bd);
    h->addWidget(direitaBox, 1);

    connect(localizarBt, &QPushButton::clicked, this, &TFrm_Caixa_EstornoRecDespExtra::localizar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(setas[0], &QPushButton::clicked, this, [this] { mover(true, false); });
    connect(setas[1], &QPushButton::clicked, this, [this] { mover(true, true); });
    connect(setas[2], &QPushButton::clicked, this, [this] { mover(false, true); });
    connect(setas[3], &QPushButton::clicked, this, [this] { mover(false, false); });
    connect(esquerda_, &QListWidget::itemDoubleClicked, this, [this] { mover(true, false); });
    connect(direita_, &QListWidget::itemDoubleClicked, this, [this] { mover(false, false); });
    connect(gravarBt, &QPushButton::clicked, this, &TFrm_Caixa_EstornoRecDespExtra::gravar);
    connect(cancelarBt, &QPushButton::clicked, this, &TFrm_Caixa_EstornoRecDespExtra::cancelar);
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        if (data_->vazio())
            return;
        const QDate d = QDate::fromString(data_->text(), u"dd/MM/yyyy");
        QString m = checarDataEstorno(d, ctx().CompetenciaAtual);
        if (!m.isEmpty()) {
            ui().error(m);
            data_->setFocus();
            return;
        }
        m = checarDataEstornoFutura(d, QDate::currentDate());
        if (!m.isEmpty()) {
            ui().warning(m, kCaptionSistema);
            data_->setFocus();
        }
    });
    resize(1180, 520);
    mostrarTotal();
}

bool TFrm_Caixa_EstornoRecDespExtra::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == motivo_ && evento->type() == QEvent::FocusIn)
        motivo_->moveCursor(QTextCursor::End);
    if (alvo == motivo_ && evento->type() == QEvent::FocusOut) {
        // Only a move to another control of the window: not the window losing
        // the focus (the message box itself) nor a context menu.
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            const QString m = checarMotivoEstorno(motivo_->toPlainText());
            if (!m.isEmpty()) {
                ui().warning(m, kCaptionSistema);
                motivo_->setFocus();
            }
        }
    }
    return JanelaModal::eventFilter(alvo, evento);
}

OperadorExtra TFrm_Caixa_EstornoRecDespExtra::operador() const
{
    return {ctx().CompetenciaAtual, ctx().CpfOperador, ctx().NomeOperador, QDate::currentDate()};
}

void TFrm_Caixa_EstornoRecDespExtra::mostrarTotal()
{
    lbTotal_->setText(total_.format());
}

void TFrm_Caixa_EstornoRecDespExtra::localizar()
{
    total_ = Currency();
    mostrarTotal();
    std::vector<MovimentoExtra> movimentos;
    try {
        movimentos = movimentosParaEstorno(BancoAno(), lado_, identificador_->text(), codigoExtra_->text(),
                                           competencia_->currentText(), ctx().GrupoTrabalho);
    } catch (const RecusaCaixa& r) {
        ui().warning(r.texto(), kCaptionSistema);
        return;
    }
    esquerda_->clear();
    direita_->clear();
    for (const auto& m : movimentos)
        esquerda_->addItem(linhaMovimentoExtra(m));
}

void TFrm_Caixa_EstornoRecDespExtra::mover(bool paraDireita, bool todas)
{
    QListWidget* de = paraDireita ? esquerda_ : direita_;
    QListWidget* para = paraDireita ? direita_ : esquerda_;
    if (todas)
        de->selectAll();
    const auto itens = de->selectedItems();
    for (QListWidgetItem* item : itens) {
        const Currency v = valorDaLinhaExtra(item->text());
        total_ = paraDireita ? total_ + v : total_ - v;
        para->addItem(item->text());
        delete item;
    }
    mostrarTotal();
}

void TFrm_Caixa_EstornoRecDespExtra::gravar()
{
    const QDate data = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    if (!estornoValido(data, motivo_->toPlainText(), static_cast<std::size_t>(direita_->count()))) {
        ui().error(kMsgEstornoInvalido);
        return;
    }
    if (!ui().question(kCaptionSistema, QStringLiteral("Confirmar a gravação destes estornos?")))
        return;
    std::vector<int> ids;
    for (int i = direita_->count() - 1; i >= 0; --i)
        ids.push_back(idDaLinhaExtra(direita_->item(i)->text()));
    std::vector<int> codigos;
    try {
        codigos = gravarEstornosExtra(BancoAno(), lado_, ids, data, motivo_->toPlainText(), operador());
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto());
        return;
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravar);
        return;
    }
    if (ui().question(kCaptionSistema,
                      QStringLiteral("Estorno realizado com Sucesso.\r\rDeseja imprimir as guias de estorno?")) &&
        impressaoCaixa()) {
        QStringList textos;
        for (int c : codigos)
            textos << QString::number(c);
        impressaoCaixa()({lado_ == 1 ? 3 : 4, codigos.back(), textos.join(QStringLiteral(", "))});
    }
    data_->clear();
    motivo_->clear();
    localizar();
}

void TFrm_Caixa_EstornoRecDespExtra::cancelar()
{
    mover(false, true);
    data_->clear();
    motivo_->clear();
}

} // namespace tavrin
