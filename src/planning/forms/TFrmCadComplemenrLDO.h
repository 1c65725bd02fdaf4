#pragma once
// "Informações Complementares da LDO": one page per annex of the LDO, each a
// grid of its rows (the caption, then the columns kept in tbLDO) where the
// user types amounts and texts; "Gravar" checks every page changed, then
// saves them all in one transaction. The rows, columns and checks are
// InformacoesLdo's.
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
    bool alteracoesPendentes() const override;

    // The grid of an annex (its object name "Grade" + the report code).
    QTableWidget* grade(int relatorio) const;
    // Saves the annex of every page changed (the one shown too), all or
    // none: the first page at fault is shown, its cell current, with the
    // refusal; every page keeps what was typed; false then.
    bool gravar();

private:
    void carregar(std::size_t pagina);
    std::vector<LinhaDigitadaLdo> digitadas(std::size_t pagina) const;

    db::Database& banco_;
    QTabWidget* paginas_;
    std::vector<QTableWidget*> grades_; // one per annex, in anexosLdo()'s order
    std::vector<std::vector<LinhaDigitadaLdo>> chaves_;
    std::vector<bool> alterada_; // per page: typed since it was read
};

} // namespace tavrin
