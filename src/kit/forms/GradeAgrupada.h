#pragma once
// The read-only grid of the grid consultations over a VisaoGrade
// (kit/VisaoGrade.h): a bar to filter by column, operator and value (kept as
// structured conditions), to group on one or two columns and to choose the
// columns shown; the table with its group lines (a click folds or opens a
// group), a click on a title orders by that column (again: the other way);
// the footer with the sums under their columns; "<Não há dados para
// visualização>" over an empty table; and, when declared, a second level
// under it: the rows of a detail source whose key equals the current row's.
//
//   GradeAgrupada g(colunas, this);  g.setObjectName("cxGrid1");
//   g.setLinhas(std::make_shared<report::DatasetRowSource>(dm.cdsGrupoEmpenhoCX));
//   g.setDetalhe(colunasPagamentos, pagamentos, "NEMP", "NEMP");
#include "kit/VisaoGrade.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;
class QToolButton;

namespace tavrin {

class ModeloVisaoGrade;

inline const QString kTextoSemDados = QStringLiteral("<Não há dados para visualização>");

class GradeAgrupada : public QWidget {
    Q_OBJECT
public:
    explicit GradeAgrupada(std::vector<ColunaVisao> colunas, QWidget* parent = nullptr);
    ~GradeAgrupada() override;

    VisaoGrade& visao() { return visao_; }
    const VisaoGrade& visao() const { return visao_; }
    void setLinhas(std::shared_ptr<const report::RowSource> linhas);
    void setRestricao(std::function<bool(const report::Row&)> restricao);
    // The second level: rows of `linhas` whose `chaveDetalhe` equals the
    // current row's `chaveMestre`.
    void setDetalhe(std::vector<ColunaVisao> colunas, std::shared_ptr<const report::RowSource> linhas,
                    const QString& chaveMestre, const QString& chaveDetalhe);

    // The filter bar's work: a condition whose value does not read as its
    // column's kind is refused with a message and changes nothing.
    bool adicionarCondicao(const CondicaoGrade& c);
    void limparFiltro();
    void agrupar(const QStringList& campos);
    void ordenarPor(const QString& campo);
    void mostrarColuna(const QString& campo, bool visivel);
    // Moves to a line of the view (a data row shows its detail rows).
    void irParaLinha(int linha);

    QTableView* tabela() const { return tabela_; }
    QTableWidget* rodape() const { return rodape_; }
    QTableView* tabelaDetalhe() const { return detalhe_; }
    const VisaoGrade* visaoDetalhe() const { return visaoDetalhe_.get(); }
    QLabel* avisoSemDados() const { return semDados_; }

signals:
    // The filter conditions changed.
    void filtroAlterado();

private:
    void montarBarra();
    void atualizar();
    void atualizarRodape();
    void ajustarRodape();
    void atualizarDetalhe();
    void linhaClicada(int linha);
    void aplicarAgrupamento();
    db::Value::Type tipoDaColuna(const QString& campo) const;

    VisaoGrade visao_;
    ModeloVisaoGrade* modelo_ = nullptr;
    QTableView* tabela_ = nullptr;
    QTableWidget* rodape_ = nullptr;
    QLabel* semDados_ = nullptr;
    QComboBox* colunaFiltro_ = nullptr;
    QComboBox* operadorFiltro_ = nullptr;
    QLineEdit* valorFiltro_ = nullptr;
    QLabel* filtro_ = nullptr;
    QComboBox* agrupar1_ = nullptr;
    QComboBox* agrupar2_ = nullptr;
    QToolButton* colunasBotao_ = nullptr;

    std::unique_ptr<VisaoGrade> visaoDetalhe_;
    ModeloVisaoGrade* modeloDetalhe_ = nullptr;
    QTableView* detalhe_ = nullptr;
    QString chaveMestre_, chaveDetalhe_;
};

} // namespace tavrin
