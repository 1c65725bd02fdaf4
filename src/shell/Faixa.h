#pragma once
// The main window's ribbon as one table: each line is a command (tab, group,
// caption, the drop-down it belongs to, the action it runs, the operator
// levels for which it runs, the data modules the action creates and the
// window it opens). The main window builds its tabs from this table, so a
// later window is offered by one line here.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace tavrin {

// The operator levels (NivelAcesso 1..7) for which an action runs.
class Niveis {
public:
    static Niveis todos() { return Niveis({}, true); }
    static Niveis todosMenos(int nivel) { return Niveis({nivel}, true); }
    static Niveis so(std::initializer_list<int> niveis) { return Niveis(niveis, false); }
    bool permite(int nivel) const { return excecao_ ? !lista_.contains(nivel) : lista_.contains(nivel); }

private:
    Niveis(std::initializer_list<int> l, bool excecao) : lista_(l), excecao_(excecao) {}
    QList<int> lista_;
    bool excecao_;
};

struct ComandoFaixa {
    QString aba;
    QString grupo;   // empty for the tab's closing "Sair"
    QString legenda; // the ribbon caption
    QString lista;   // caption of the drop-down that holds it; empty on the ribbon itself
    QString acao;    // action name (its handler is acao + "Execute")
    Niveis niveis = Niveis::todos();
    QStringList modulos; // data modules the action creates for the window
    QString formulario;  // class name of the window it opens; empty: none
};

// Every ribbon command in display order.
const std::vector<ComandoFaixa>& comandosFaixa();
// The tabs in display order.
QStringList abasFaixa();
// What a command or an execution-screen item whose window or routine this
// version does not have yet says, instead of doing nothing.
inline const QString kMsgRotinaIndisponivel = QStringLiteral("Rotina ainda não disponível nesta versão.");
// The tab active after start-up.
inline const QString kAbaInicial = QStringLiteral("Execução Orçamentária");
// The command of an action; nullptr when there is none.
const ComandoFaixa* comandoDaAcao(const QString& acao);
// Whether the command's caption names a drop-down of its group (the lines
// that follow fill it): such a command opens its list and nothing else.
bool abreLista(const ComandoFaixa& c);

// The application menu, in order.
inline const QStringList kMenuAplicacao = {QStringLiteral("Mudar Competência"), QStringLiteral("Mudar Entidade"),
                                           QStringLiteral("Mudar Grupo de Trabalho"), QStringLiteral("Mudar Exercício"),
                                           QStringLiteral("Sair")};

} // namespace tavrin
