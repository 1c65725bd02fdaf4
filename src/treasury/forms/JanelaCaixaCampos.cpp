// The entry's fields of the cash windows: how each kind of field is built
// (code, text, creditor, fonte detail, date, value, history) and wired to
// its checks on leaving, and the fields every cash entry shares.
#include "treasury/forms/JanelaCaixa.h"

#include "core/CurrencyFormat.h"
#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "core/ValoresExecucao.h"
#include "kit/Calculadora.h"
#include "kit/Mascaras.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditData.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/SaidaCampo.h"
#include "registries/CadastroFornecedor.h"
#include "registries/forms/TFrmFornecedor.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "treasury/forms/DetalheFonte.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

// Hooks the checks to the signal a line edit gives on Enter or on losing focus. An empty date, a
// disabled entry tab or a way out through cancelling ends the handler at once, so none of those
// brings up a message.
void JanelaCaixa::ligarData(EditMascara* data)
{
    connect(data, &QLineEdit::editingFinished, this, [this, data] {
        if (data->vazio() || !abaEntrada_->isEnabled() || indoParaCancelar())
            return;
        // A text that is no date (31/02/2021, 00/00/0000) is named as such by the edit itself.
        if (const auto* d = qobject_cast<const EditData*>(data); d && !d->legivel())
            return;
        // The pattern must match the dd/mm/yyyy text carregar writes and valores reads back; text
        // that does not fit it gives an invalid QDate.
        const QDate d = QDate::fromString(data->text(), u"dd/MM/yyyy");
        QString m = checarDataCompetencia(d, ctx().CompetenciaAtual);
        if (!m.isEmpty()) {
            ui().error(m);
            data->setFocus();
            // Stops here so that one date never brings up both the competência error and the
            // future-date warning.
            return;
        }
        m = checarDataFutura(d, QDate::currentDate());
        if (!m.isEmpty()) {
            ui().warning(m, kCaptionSistema);
            data->setFocus();
        }
    });
}

void JanelaCaixa::ligarValor(EditDinheiro* valor, std::function<void()> depois)
{
    // The copy into valores_ must come before the capture below, which moves `depois` away; in the
    // other order the list would hold a moved-from function.
    valores_.emplace_back(valor, depois);
    connect(valor, &QLineEdit::editingFinished, this, [this, valor, depois = std::move(depois)] {
        // Text that is no amount is marked by the edit and named by the save.
        if (!abaEntrada_->isEnabled() || !valor->isEnabled() || indoParaCancelar() || !valor->legivel())
            return;
        // A button pressed with the mouse ("&Gravar"): its work checks the
        // value, once.
        if (indoParaBotao()) {
            // Only remembers the field and shows nothing, so the message is not raised here and
            // again by the button's own work.
            valorPendente_ = valor;
            return;
        }
        conferirValor(valor, depois);
    });
}

// Zero is refused along with negatives: 0,00 stops here, 0,01 passes. `depois` runs only on a pass
// and may be empty; the answer tells a caller whether it can go on.
bool JanelaCaixa::conferirValor(EditDinheiro* valor, const std::function<void()>& depois)
{
    if (valor->valorOuZero() <= Currency()) {
        ui().error(kMsgValorDeveSerPositivo);
        valor->setFocus();
        return false;
    }
    if (depois)
        depois();
    return true;
}

void JanelaCaixa::ligarSaida(QLineEdit* campo, std::function<void()> conferir)
{
    // Cancelling is handed over as a function, not as a value, because the answer depends on where
    // the focus is when the field is left, not when it is wired.
    aoSairDoCampo(campo, std::move(conferir), [this] { return indoParaCancelar(); });
}

bool JanelaCaixa::indoParaCancelar() const
{
    // When a line edit reports that it lost the focus, QApplication already names the widget
    // receiving it, which is why comparing with the button works. btCancelar_ starts null, hence
    // the test before the comparison.
    return estado_ == Estado::Lista || (btCancelar_ && QApplication::focusWidget() == btCancelar_);
}

void JanelaCaixa::ligarPesquisa(QLineEdit* edit, const QString& modo, std::function<QString()> anoRP)
{
    // A second call for the same edit replaces its earlier search. `anoRP` is kept as a function
    // and called at each F1, so the year is the one in force at that moment.
    pesquisas_.insert(edit, {modo, std::move(anoRP)});
}

void JanelaCaixa::ligarCalculadora()
{
    calculadora_ = true;
    lbTeclas_->setText(QStringLiteral("F2 - Calculadora"));
}

void JanelaCaixa::keyPressEvent(QKeyEvent* e)
{
    // Null when the focus is on something other than a line edit, such as the history box; F1 then
    // falls through to the base window.
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (e->key() == Qt::Key_F1 && edit && pesquisas_.contains(edit) && edit->isEnabled()) {
        const Pesquisa p = pesquisas_.value(edit);
        // This context value works both ways: it carries the search mode in, so it is set before
        // the search form is built, and is read as the list of chosen codes after exibir()
        // returns.
        ctx().CodigosSelecionados = p.modo;
        TFrmPesquisaGeral pesquisa(banco_, this, p.anoRP ? p.anoRP() : QString());
        pesquisa.exibir();
        const QString codigo = CodigosDaLista(ctx().CodigosSelecionados).value(0);
        if (!codigo.isEmpty()) {
            edit->setText(codigo);
            // setText does not emit editingFinished, so it is emitted by hand to run the checks
            // wired to that signal, as if the code had been typed.
            emit edit->editingFinished();
        }
        return;
    }
    if (e->key() == Qt::Key_F2 && calculadora_) {
        // The answer is the reason for a refusal, empty when there is none to show.
        const QString recusa = iniciarCalculadora();
        if (!recusa.isEmpty())
            ui().warning(recusa, kCaptionSistema);
        return;
    }
    JanelaModal::keyPressEvent(e);
}

// The layout moves the edit into the returned widget, so the caller must add that widget to the
// form as the row, not the edit.
QWidget* JanelaCaixa::comCadastroFornecedor(QLineEdit* fornecedor)
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(fornecedor);
    auto* mais = new QToolButton(w);
    mais->setObjectName(QStringLiteral("SpeedButton1"));
    mais->setText(QStringLiteral("..."));
    mais->setToolTip(QStringLiteral("Cadastrar Fornecedor"));
    h->addWidget(mais);
    connect(mais, &QToolButton::clicked, this, [this, fornecedor] {
        // Cleared first so that a creditor saved on an earlier visit is not taken for one saved
        // now; still zero afterwards means the edit stays as it was.
        CodigoFornecedorGravado() = 0;
        {
            // The inner block destroys the registry form before its result is read.
            TFrmFornecedor cadastro(this);
            cadastro.escolherAoAtivar();
            cadastro.exibir();
        }
        if (CodigoFornecedorGravado() <= 0)
            return;
        // The registry leaves a creditor code, but the edit holds the document, so it is looked
        // up; an empty result leaves the edit alone.
        const QString doc = documentoDoFornecedor(banco_, CodigoFornecedorGravado());
        if (!doc.isEmpty())
            fornecedor->setText(doc);
    });
    return w;
}

EditCodigo* JanelaCaixa::campoCodigo(const QString& rotulo, const char* nome, int tamanho)
{
    auto* e = new EditCodigo(tamanho, this);
    e->setObjectName(QString::fromLatin1(nome));
    formulario_->adicionar(rotulo, e);
    return e;
}

QLineEdit* JanelaCaixa::campoTexto(const QString& rotulo, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    formulario_->adicionar(rotulo, e);
    return e;
}

EditCodigo* JanelaCaixa::campoFornecedor(const QString& rotulo)
{
    auto* e = new EditCodigo(14, this);
    e->setObjectName(QStringLiteral("DBEdit10"));
    formulario_->adicionar(rotulo, comCadastroFornecedor(e));
    // Answers the edit itself, not its row, so the form can read and clear it directly.
    return e;
}

GrupoRadio* JanelaCaixa::campoExercicio()
{
    // The order of the two options is part of the stored data: valores writes index + 1 to
    // ftExercicio, so the first is 1 and the second 2.
    auto* g = new GrupoRadio(
        QStringLiteral("Tipo da Fonte de Recursos*"),
        {QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")}, this);
    formulario_->adicionarLinha(g);
    return g;
}

QComboBox* JanelaCaixa::campoDetalhe(QLineEdit* fonte)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QStringLiteral("DBComboBox4"));
    // `fonte` must already exist. The year is taken here once, while carregar and valores ask for
    // it again to match items with details, so all three must see the same year.
    montarDetalheFonte(c, fonte, exercicioCompetencia());
    formulario_->adicionar(QStringLiteral("Detalhe Fonte*"), c);
    return c;
}

EditMascara* JanelaCaixa::campoData(const QString& rotulo)
{
    // A text that is no date is refused naming the field, on leaving it and at the save.
    auto* e = new EditData(this);
    e->setObjectName(QStringLiteral("DBEdit8"));
    formulario_->adicionar(rotulo, e);
    return e;
}

EditDinheiro* JanelaCaixa::campoValor(QWidget* aoLado)
{
    if (!aoLado) {
        auto* v = new EditDinheiro(this);
        v->setObjectName(QStringLiteral("DBEdit9"));
        formulario_->adicionar(QStringLiteral("Valor*"), v);
        return v;
    }
    auto* linha = new QWidget(this);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* v = new EditDinheiro(linha);
    v->setObjectName(QStringLiteral("DBEdit9"));
    ajustarLargura(v);
    h->addWidget(v);
    h->addWidget(aoLado);
    formulario_->adicionar(QStringLiteral("Valor*"), linha);
    return v;
}

QPlainTextEdit* JanelaCaixa::campoHistorico()
{
    auto* h = new QPlainTextEdit(this);
    h->setObjectName(QStringLiteral("DBMemo1"));
    h->setMaximumHeight(80);
    formulario_->adicionar(QStringLiteral("Histórico*"), h);
    return h;
}

void JanelaCaixa::mostrarTipo(const QString& texto, bool vermelho)
{
    lbTpLancamento_->setText(texto);
    lbTpLancamento_->setStyleSheet(vermelho ? QStringLiteral("color: red; font-weight: bold")
                                            : QStringLiteral("color: navy; font-weight: bold"));
}

int JanelaCaixa::exercicioCompetencia()
{
    // Takes four characters from the third on: "032021" gives 2021. Text that is not a number
    // there gives 0.
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

// The pointers start null and are used unchecked here and in the methods below, so the form must
// build every field first.
void CamposCaixa::limpar()
{
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{conta, fonte, fornecedor, docDebAut, complemento, data})
        e->clear();
    valor->definirValor(Currency());
    historico->clear();
    exercicio->definirIndice(0);
    // Comes after fonte is cleared, since a change of fonte refills this list.
    detalhe->setCurrentIndex(0);
}

void CamposCaixa::carregar(const db::Dataset& l)
{
    conta->setText(l.value(QStringLiteral("CODCONTA")).asString());
    fonte->setText(l.value(QStringLiteral("TPPAGO")).asString().trimmed());
    fornecedor->setText(l.value(QStringLiteral("FORNECEDOR")).asString().trimmed());
    docDebAut->setText(l.value(QStringLiteral("DOC_DEBAUT")).asString());
    complemento->setText(l.value(QStringLiteral("COMPLEMENTO")).asString());
    historico->setPlainText(l.value(QStringLiteral("HISTORICO")).asString());
    data->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    valor->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    // Undoes the + 1 of valores: 1 selects the first option, 2 the second. A stored 0 would give
    // -1 and is raised to 0.
    exercicio->definirIndice(std::max(0, l.value(QStringLiteral("FT_EXERCICIO")).asInt() - 1));
    // Must follow the setText of fonte above, which refills the items this picks from.
    selecionarDetalhe(detalhe, l.value(QStringLiteral("DETALHE_FT")).asString(), JanelaCaixa::exercicioCompetencia());
}

// Date, detail, documents and history stay open when altering. Disabling the value also switches
// off its check in ligarValor.
void CamposCaixa::habilitarChaves(bool incluindo)
{
    for (QWidget* w : std::initializer_list<QWidget*>{conta, fonte, fornecedor, valor, exercicio})
        w->setEnabled(incluindo);
}

CamposCaixa::Valores CamposCaixa::valores() const
{
    Valores v;
    // Empty or non-numeric text becomes account 0, with no error raised here.
    v.conta = conta->text().toInt();
    v.fonte = fonte->text();
    v.ftExercicio = exercicio->indice() + 1;
    v.detalheFt = detalheDoItem(JanelaCaixa::exercicioCompetencia(), detalhe->currentIndex());
    v.data = QDate::fromString(data->text(), u"dd/MM/yyyy");
    v.valor = valor->valorOuZero();
    v.fornecedor = fornecedor->text();
    v.docDebAut = docDebAut->text();
    v.complemento = complemento->text();
    v.historico = historico->toPlainText();
    return v;
}

} // namespace tavrin
