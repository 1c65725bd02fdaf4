#pragma once
// The education and pension windows: the budget unit, a tab of amount
// lines, "&Alterar" (save) and "&Sair". Each window is this frame with its
// own caption, tab and lines.
#include "fiscal/parametros/forms/JanelaInfoReoRgf.h"

class QTabWidget;

namespace tavrin {

class JanelaComplementoReoRgf : public JanelaInfoReoRgf {
    Q_OBJECT
public:
    bool gravar(); // "&Alterar"

protected:
    JanelaComplementoReoRgf(const QString& classe, const QString& titulo, QString campoUnidade,
                            QWidget* parent = nullptr);
    // Builds the tab once the row is open (captions with years read it).
    void montar(const QString& aba, const std::vector<LinhaComplemento>& linhas);

private:
    QString campoUnidade_;
};

} // namespace tavrin
