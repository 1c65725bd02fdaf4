/*
 * Lets the user edit the explanatory note of one annex in a modal window and stores it on request.
 * AbrirNotaExplicativa takes the unit and month from the working context, finds or starts the note
 * and passes it to a window that lives on the stack until it closes. The window keeps the note as
 * it was opened, so comparing the memo with it tells whether anything changed, and saving writes
 * the memo under the note's key.
 */
#include "fiscal/parametros/forms/TFrmNotasExplicativas.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Bancos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int kTamanhoNota = 1000;

} // namespace

TFrmNotasExplicativas::TFrmNotasExplicativas(db::Database& banco, NotaExplicativaAberta nota, const QString& titulo,
                                             QWidget* parent)
    : JanelaModal(parent), banco_(banco), nota_(std::move(nota))
{
    setObjectName(QStringLiteral("TFrmNotasExplicativas"));
    setWindowTitle(QStringLiteral("Nota Explicativa"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    resize(765, 376);

    auto* grupoRelatorio = new QGroupBox(QStringLiteral("Relatório"), this);
    relatorio_ = new QLabel(titulo, grupoRelatorio);
    relatorio_->setObjectName(QStringLiteral("lbRelatorio"));
    relatorio_->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    (new QVBoxLayout(grupoRelatorio))->addWidget(relatorio_);

    auto* grupoNota = new QGroupBox(QStringLiteral("Nota Explicativa"), this);
    memo_ = new QPlainTextEdit(grupoNota);
    memo_->setObjectName(QStringLiteral("DBMemo1"));
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The first text is cut before the handler below is connected, so filling the memo does not
    // run it.
    memo_->setPlainText(nota_.texto.left(kTamanhoNota));
    // The memo takes no more than the column holds.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = memo_->toPlainText();
        // Replacing the text fires textChanged again; the nested call finds 1000 characters and
        // stops there. A paste that brings the memo to 1003 characters leaves the first 1000.
        if (t.size() > kTamanhoNota) {
            memo_->setPlainText(t.left(kTamanhoNota));
            // setPlainText puts the cursor back at the start, so it is moved to where the user was
            // most likely typing.
            memo_->moveCursor(QTextCursor::End);
        }
    });
    (new QVBoxLayout(grupoNota))->addWidget(memo_);

    auto* salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    salvar->setObjectName(QStringLiteral("BitBtn1"));
    salvar->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BitBtn2"));
    cancelar->setAutoDefault(false);
    // The local button has the method's name and hides it, hence this->salvar(). The answer is
    // dropped here because the method closes the window itself.
    connect(salvar, &QPushButton::clicked, this, [this] { this->salvar(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(salvar);
    barra->addWidget(cancelar);

    auto* v = new QVBoxLayout(this);
    v->addWidget(grupoRelatorio);
    v->addWidget(grupoNota, 1);
    v->addLayout(barra);
}

bool TFrmNotasExplicativas::alteracoesPendentes() const
{
    return memo_->toPlainText() != nota_.texto;
}

bool TFrmNotasExplicativas::salvar()
{
    // Saved or not (the message told why), the editor closes.
    const bool gravada = gravarNotaExplicativa(banco_, nota_.chave, memo_->toPlainText());
    if (gravada)
        accept();
    else
        reject();
    return gravada;
}

void AbrirNotaExplicativa(const QString& tipo, const QString& referencia, QWidget* dono)
{
    const ContextoTrabalho& c = ctx();
    const auto competencia = Competencia::deMMAAAA(c.CompetenciaAtual);
    // A working month that does not read as MMAAAA leaves no key to look the note up by, so no
    // window opens.
    if (!competencia)
        return;
    db::Database& banco = BancoAno();
    const NotaExplicativaAberta nota =
        iniciarNotaExplicativa(banco, chaveNotaExplicativa(tipo, referencia, c.UnidadeGestora, *competencia));
    TFrmNotasExplicativas editor(banco, nota, tipo + u' ' + subtituloNotaExplicativa(tipo, referencia), dono);
    editor.exibir();
}

} // namespace tavrin
