#pragma once
// "Dados Gerais" of the fiscal reports: the years, the report periods and
// the general amounts of the parameter row, and the amounts applied from the
// alienation of assets on a second tab.
#include "fiscal/parametros/forms/JanelaInfoReoRgf.h"

class QTabWidget;

namespace tavrin {

class TFrmCadReoRgfDadosGerais : public JanelaInfoReoRgf {
    Q_OBJECT
public:
    explicit TFrmCadReoRgfDadosGerais(QWidget* parent = nullptr);

    bool gravar(); // "&Gravar"

private:
    QWidget* montarDadosGerais();
    QWidget* montarAlienacao();
    QLineEdit* caixaPeriodo(const QString& campo, int tamanho, QWidget* dono);

    QTabWidget* abas_ = nullptr;
};

} // namespace tavrin
