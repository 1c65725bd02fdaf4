#pragma once
// What the entry windows of the commitment's life (liquidation, its
// reversal, the annulment) build alike: named buttons, the list tab's row of
// buttons, the swap between the list tab and the maintenance tab, and the
// commitment's work programme as one line.
#include <QString>

class QBoxLayout;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tavrin {

struct Empenho;

QPushButton* botao(const char* texto, const char* nome, QWidget* pai);

// "&Incluir", "&Alterar", "&Excluir", "Imprimir" and "&Sair" in a row (named
// as given, in that order) added to `layout`.
struct BotoesLista {
    QPushButton *incluir, *alterar, *excluir, *imprimir, *sair;
};
BotoesLista botoesLista(QBoxLayout* layout, QWidget* pai, const char* nomeIncluir, const char* nomeAlterar,
                        const char* nomeExcluir, const char* nomeImprimir, const char* nomeSair);

// "&Gravar" (BitBtn5) and the button that leaves the maintenance (BitBtn12,
// captioned `textoSair`) at the right of a row added to `layout`.
struct BotoesManutencao {
    QPushButton *gravar, *sair;
};
BotoesManutencao botoesManutencao(QBoxLayout* layout, QWidget* pai, const char* textoSair);

// The two tabs, the list captioned `titulo` and "Manutenção", filling `janela`.
void montarPaginas(QWidget* janela, QTabWidget* paginas, QWidget* lista, const QString& titulo, QWidget* manutencao);

// Only tab `indice` (0: the list, 1: the maintenance) is shown, and current.
void mostrarSoPagina(QTabWidget* paginas, int indice);

// " Informações do Empenho ": the commitment's number (a 7-digit edit named
// `nomeEmpenho`) and its date, value (captioned `rotuloValor`), work
// programme, source, body and creditor; the window adds its own rows below.
struct QuadroEmpenho {
    QGroupBox* grupo;
    QFormLayout* linhas;
    QLineEdit* empenho;
    QLabel *data, *valor, *programa, *fonte, *orgao, *favorecido;
};
QuadroEmpenho quadroEmpenho(QWidget* pai, const char* nomeEmpenho, const QString& rotuloValor);

// "FUNCAO - SUBFUNCAO - PROGRAMA - ACAO - NDESP"
QString programaTrabalho(const Empenho& e);

} // namespace tavrin
