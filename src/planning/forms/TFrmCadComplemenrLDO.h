#pragma once
// "Informações Complementares da LDO": one page per annex of the LDO, each a
// grid of its rows (the caption, then the columns kept in tbLDO) where the
// user types amounts and texts; "Gravar" saves the page's annex in one
// transaction. The rows, columns and checks are InformacoesLdo's.
#include "kit/forms/Janela.h"
#include "planning/InformacoesLdo.h"

#include <vector>

class QTabWidget;
class QTableWidget;

namespace tavrin {

namespace db {
class Database;
}

class TFrmCadComplemenrLDO : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmCadComplemenrLDO(db::Database& banco, QWidget* parent = nullptr);
    bool alteracoesPendentes() const override { return pendente_; }

    // The grid of an annex (its object name "Grade" + the report code).
    QTableWidget* grade(int relatorio) const;
    // Saves the annex of the page shown; false when refused.
    bool gravar();

private:
    void carregar(std::size_t pagina);
    std::vector<LinhaDigitadaLdo> digitadas(std::size_t pagina) const;

    db::Database& banco_;
    QTabWidget* paginas_;
    std::vector<QTableWidget*> grades_; // one per annex, in anexosLdo()'s order
    std::vector<std::vector<LinhaDigitadaLdo>> chaves_;
    bool pendente_ = false;
};

} // namespace tavrin
