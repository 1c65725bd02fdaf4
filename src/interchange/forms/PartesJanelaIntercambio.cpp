/*
 * Builds the widgets the interchange windows have in common and fills in their starting values.
 * Four builder functions create widgets under an owner, append them to the caller's layout and
 * return the one the caller works with later, so the order of the calls sets the order on screen.
 * Nothing is kept here between calls: the state is in the widgets and in ctx(). The label and the
 * folder line returned by the builders are what mostrarJanelaIntercambio() expects once the window
 * is shown.
 */
#include "interchange/forms/PartesJanelaIntercambio.h"

#include "core/Contexto.h"
#include "exports/forms/PastaGeracao.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace tavrin {

QString pastaInicialIntercambio()
{
    return ctx().CaminhoGeracao.isEmpty() ? QDir::homePath() : ctx().CaminhoGeracao;
}

QLabel* competenciaJanelaIntercambio(QWidget* dono, QBoxLayout* layout)
{
    auto* grupo = nomeado(new QGroupBox(u" Competência Ativa "_s, dono), "GroupBox27");
    auto* l = new QVBoxLayout(grupo);
    // "mesano" is a placeholder until mostrarJanelaIntercambio() writes the real month and year.
    auto* competencia = nomeado(new QLabel(u"mesano"_s, grupo), "Label131");
    QFont grande = competencia->font();
    grande.setPointSize(18);
    grande.setBold(true);
    competencia->setFont(grande);
    competencia->setStyleSheet(u"color: red"_s);
    l->addWidget(competencia);
    layout->addWidget(grupo);
    return competencia;
}

QLineEdit* pastaJanelaIntercambio(QWidget* dono, QBoxLayout* layout)
{
    auto* linha = new QHBoxLayout;
    auto* botao = nomeado(new QPushButton(u"..."_s, dono), "BitBtn2");
    botao->setIcon(dono->style()->standardIcon(QStyle::SP_DirOpenIcon));
    linha->addWidget(botao);
    auto* pasta = nomeado(new QLineEdit(pastaInicialIntercambio(), dono), "Edit2");
    pasta->setReadOnly(true);
    pasta->setEnabled(false);
    linha->addWidget(pasta);
    layout->addLayout(linha);
    // With pasta as the context object the connection ends when the line is destroyed, so the
    // captured pointer is not used after that. An empty result leaves the folder as it was.
    QObject::connect(botao, &QPushButton::clicked, pasta, [pasta] {
        if (const auto p = escolherPastaGeracao(pasta->text()))
            pasta->setText(*p);
    });
    return pasta;
}

QPlainTextEdit* statusJanelaIntercambio(QWidget* dono, QBoxLayout* layout, const QString& titulo, QProgressBar** gauge)
{
    auto* grupo = nomeado(new QGroupBox(titulo, dono), "GroupBox4");
    auto* l = new QVBoxLayout(grupo);
    auto* memo = nomeado(new QPlainTextEdit(grupo), "Memo1");
    memo->setReadOnly(true);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(memo);
    // Stretch 1 gives the log the spare height when the window grows.
    layout->addWidget(grupo, 1);
    *gauge = nomeado(new QProgressBar(dono), "Gauge1");
    (*gauge)->setValue(0);
    layout->addWidget(*gauge);
    return memo;
}

QPushButton* botoesJanelaIntercambio(QDialog* dono, QBoxLayout* layout, const QString& executar)
{
    auto* botoes = new QHBoxLayout;
    auto* botao = nomeado(new QPushButton(executar, dono), "BitBtn3");
    auto* fechar = nomeado(new QPushButton(u"&Fechar"_s, dono), "BitBtn12");
    botoes->addStretch();
    botoes->addWidget(botao);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    QObject::connect(fechar, &QPushButton::clicked, dono, &QDialog::reject);
    // Only the close button is connected here; the caller connects the returned one to its own
    // run.
    return botao;
}

void mostrarJanelaIntercambio(QLabel* competencia, QLineEdit* pasta)
{
    const QString comp = ctx().CompetenciaAtual;
    // The first two characters are the month and the next four the year: "032024" becomes
    // "03/2024".
    competencia->setText(comp.left(2) + u'/' + comp.mid(2, 4));
    pasta->setText(pastaInicialIntercambio());
}

} // namespace tavrin
