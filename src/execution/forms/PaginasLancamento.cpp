#include "execution/forms/PaginasLancamento.h"

#include "execution/Empenho.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace tavrin {

QPushButton* botao(const char* texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

BotoesLista botoesLista(QBoxLayout* layout, QWidget* pai, const char* nomeIncluir, const char* nomeAlterar,
                        const char* nomeExcluir, const char* nomeImprimir, const char* nomeSair)
{
    const BotoesLista b{botao("&Incluir", nomeIncluir, pai), botao("&Alterar", nomeAlterar, pai),
                        botao("&Excluir", nomeExcluir, pai), botao("Imprimir", nomeImprimir, pai),
                        botao("&Sair", nomeSair, pai)};
    auto* linha = new QHBoxLayout;
    for (QPushButton* p : {b.incluir, b.alterar, b.excluir, b.imprimir, b.sair})
        linha->addWidget(p);
    linha->addStretch();
    layout->addLayout(linha);
    return b;
}

void mostrarSoPagina(QTabWidget* paginas, int indice)
{
    // The shown tab first: hiding the current one would move to the other.
    paginas->setTabVisible(indice, true);
    paginas->setCurrentIndex(indice);
    paginas->setTabVisible(1 - indice, false);
}

QString programaTrabalho(const Empenho& e)
{
    return e.FUNCAO + QStringLiteral(" - ") + e.SUBFUNCAO + QStringLiteral(" - ") + e.PROGRAMA + QStringLiteral(" - ") +
           e.ACAO + QStringLiteral(" - ") + e.NDESP;
}

} // namespace tavrin
