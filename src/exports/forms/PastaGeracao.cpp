#include "exports/forms/PastaGeracao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/ArquivosExternos.h"
#include "exports/sagres/BalanceteSagres.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

QString pastaGeracaoInicial()
{
    if (ctx().TerminalService)
        return QStringLiteral("\\\\TSCLIENT\\") + ctx().CaminhoGeracao;
    // The installation's folder (where the data and the configuration are),
    // which need not be the executable's.
    if (!ctx().PastaPrograma.isEmpty())
        return ctx().PastaPrograma;
    return QCoreApplication::applicationDirPath() + u'/';
}

std::optional<QString> escolherPastaGeracao(const QString& atual)
{
    const QString inicio = ctx().TerminalService ? QStringLiteral("\\\\TSCLIENT\\") : atual;
    for (;;) {
        const auto p = ui().chooseFolder(kTituloPastaGeracao, inicio);
        if (!p || p->isEmpty())
            return std::nullopt;
        if (QFileInfo(*p).isDir())
            return p;
        ui().error(QStringLiteral("Informe um local válido"));
    }
}

std::optional<QString> escolherPastaSagres(bool& recusada)
{
    recusada = false;
    const auto escolhida = ui().chooseFolder(kTituloPastaGeracao, QString());
    if (!escolhida)
        return std::nullopt;
    if (!QFileInfo(*escolhida).isDir()) {
        ui().error(kMsgLocalValidoSagres);
        recusada = true;
        return std::nullopt;
    }
    return escolhida;
}

QLineEdit* linhaPastaGeracao(QWidget* dono, QFormLayout* form, const QString& rotulo)
{
    auto* linha = new QHBoxLayout;
    auto* pasta = nomeado(new QLineEdit(pastaGeracaoInicial(), dono), "Edit1");
    pasta->setReadOnly(true);
    pasta->setMinimumWidth(320);
    linha->addWidget(pasta);
    auto* botao = nomeado(new QPushButton(QStringLiteral("..."), dono), "BitBtn1");
    linha->addWidget(botao);
    form->addRow(rotulo, linha);
    QObject::connect(botao, &QPushButton::clicked, pasta, [pasta] {
        if (const auto p = escolherPastaGeracao(pasta->text()))
            pasta->setText(*p);
    });
    return pasta;
}

QProgressBar* barraProgresso(QWidget* dono, QBoxLayout* raiz, const QString& titulo, const char* nome)
{
    auto* grupo = new QGroupBox(titulo, dono);
    auto* l = new QVBoxLayout(grupo);
    auto* b = nomeado(new QProgressBar(grupo), nome);
    b->setValue(0);
    l->addWidget(b);
    raiz->addWidget(grupo);
    return b;
}

} // namespace tavrin
