/*
 * Builds the widgets shared by entry windows that keep a list page and a maintenance page in one
 * tab widget. The builders create their widgets under the parent they are given, and those that
 * return pointers leave it to the window to connect the signals, while Qt's parent ownership
 * deletes the widgets. montarPaginas() has to add the two pages before mostrarSoPagina() is used,
 * because that one works by tab index.
 */
#include "execution/forms/PaginasLancamento.h"

#include "execution/Empenho.h"
#include "kit/forms/EditCodigo.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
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
    // The captions and names go to the fields by position. Braces are evaluated left to right, so
    // the buttons are also created in the order of the row, which Qt's default Tab order follows.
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

BotoesManutencao botoesManutencao(QBoxLayout* layout, QWidget* pai, const char* textoSair)
{
    const BotoesManutencao b{botao("&Gravar", "BitBtn5", pai), botao(textoSair, "BitBtn12", pai)};
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(b.gravar);
    linha->addWidget(b.sair);
    layout->addLayout(linha);
    return b;
}

void montarPaginas(QWidget* janela, QTabWidget* paginas, QWidget* lista, const QString& titulo, QWidget* manutencao)
{
    paginas->addTab(lista, titulo);
    paginas->addTab(manutencao, QStringLiteral("Manutenção"));
    auto* layout = new QVBoxLayout(janela);
    layout->addWidget(paginas);
}

void mostrarSoPagina(QTabWidget* paginas, int indice)
{
    // The shown tab first: hiding the current one would move to the other.
    paginas->setTabVisible(indice, true);
    paginas->setCurrentIndex(indice);
    // Hides the other of exactly two tabs: index 0 gives 1, index 1 gives 0. A third tab would
    // break this.
    paginas->setTabVisible(1 - indice, false);
}

QuadroEmpenho quadroEmpenho(QWidget* pai, const char* nomeEmpenho, const QString& rotuloValor)
{
    auto* info = new QGroupBox(QStringLiteral(" Informações do Empenho "), pai);
    auto* li = new QFormLayout(info);
    auto* empenho = new EditCodigo(7, info);
    empenho->setObjectName(QString::fromLatin1(nomeEmpenho));
    QuadroEmpenho q{info,
                    li,
                    empenho,
                    new QLabel(info),
                    new QLabel(info),
                    new QLabel(info),
                    new QLabel(info),
                    new QLabel(info),
                    new QLabel(info)};
    li->addRow(QStringLiteral("Nº do Empenho"), q.empenho);
    li->addRow(QStringLiteral("Data"), q.data);
    li->addRow(rotuloValor, q.valor);
    li->addRow(QStringLiteral("Prog. Trabalho"), q.programa);
    li->addRow(QStringLiteral("Fonte"), q.fonte);
    li->addRow(QStringLiteral("Órgão"), q.orgao);
    li->addRow(QStringLiteral("Favorecido (a)"), q.favorecido);
    return q;
}

QString programaTrabalho(const Empenho& e)
{
    // With 04, 122, 0001, 2001 and 339030 the line reads "04 - 122 - 0001 - 2001 - 339030"; an
    // empty field still leaves its separators.
    return e.FUNCAO + QStringLiteral(" - ") + e.SUBFUNCAO + QStringLiteral(" - ") + e.PROGRAMA + QStringLiteral(" - ") +
           e.ACAO + QStringLiteral(" - ") + e.NDESP;
}

} // namespace tavrin
