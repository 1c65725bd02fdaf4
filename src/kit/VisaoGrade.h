#pragma once
// What a grid consultation shows, worked out without widgets: the rows of a
// row source kept by a base restriction (the operator's work groups) and by
// the user's filter conditions, ordered, grouped on up to a few columns with
// a group line per group ("ORGAO: 02001" and, per summed column, its caption
// and sum), group lines folded or open, the columns chosen for showing, and
// the footer sums. The grid form, the exports and the tests all read the
// same lines.
//
//   VisaoGrade v({{"NEMP"}, {"ORGAO"}, {"VL_EMP", {}, "Emp R$  "}});
//   v.setLinhas(rows);  v.setAgrupamento({"ORGAO"});
//   for (const LinhaGrade& l : v.linhas()) ...;   v.total("VL_EMP");
#include "core/Currency.h"
#include "kit/CondicaoGrade.h"
#include "report/RowSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

struct ColunaVisao {
    QString campo;       // the row source's column
    QString titulo;      // header; empty: the column's name
    QString legendaSoma; // a summed column: the text before its sum on a group line ("Emp R$  ", "|Anu R$  ")
    bool somada = false; // the footer and the group lines sum it

    ColunaVisao(QString campo, QString titulo = {}) : campo(std::move(campo)), titulo(std::move(titulo)) {}
    ColunaVisao(QString campo, QString titulo, QString legenda)
        : campo(std::move(campo)), titulo(std::move(titulo)), legendaSoma(std::move(legenda)), somada(true)
    {}
    QString cabecalho() const { return titulo.isEmpty() ? campo : titulo; }
};

// One line of the view: a group line or a row of the source.
struct LinhaGrade {
    enum class Tipo { Grupo, Dado } tipo = Tipo::Dado;
    int nivel = 0;   // group depth (0 the outer one); data rows: the number of groupings
    int origem = -1; // data: the source row
    int grupo = -1;  // group: its index in the view's group list
};

class VisaoGrade {
public:
    explicit VisaoGrade(std::vector<ColunaVisao> colunas);

    const std::vector<ColunaVisao>& colunas() const { return colunas_; }
    int indiceColuna(const QString& campo) const; // -1 when absent

    void setLinhas(std::shared_ptr<const report::RowSource> linhas);
    const report::RowSource* fonte() const { return fonte_.get(); }
    // Rows outside it are never shown (nor summed, nor exported).
    void setRestricao(std::function<bool(const report::Row&)> restricao);

    // The filter: every condition must hold.
    const std::vector<CondicaoGrade>& condicoes() const { return condicoes_; }
    void adicionarCondicao(const CondicaoGrade& c);
    void limparCondicoes();

    // Order of the rows inside their groups; an empty column: the source's order.
    void ordenar(const QString& campo, bool crescente = true);
    const QString& colunaOrdem() const { return ordem_; }
    bool ordemCrescente() const { return crescente_; }

    // Group columns, outermost first; every group starts open.
    void setAgrupamento(const QStringList& campos);
    const QStringList& agrupamento() const { return grupos_; }
    // Folds or opens the group of a group line (index into linhas()).
    void alternarGrupo(int linha);

    void setColunaVisivel(const QString& campo, bool visivel);
    bool colunaVisivel(int coluna) const { return visiveis_[std::size_t(coluna)]; }
    // Indexes into colunas() of the columns shown, in order.
    std::vector<int> colunasVisiveis() const;

    // The lines as shown (folded groups hide what they hold).
    const std::vector<LinhaGrade>& linhas() const;
    // Rows kept by the restriction and the filter.
    int quantidadeLinhas() const;
    // Footer sum of a summed column, over the rows kept.
    Currency total(const QString& campo) const;

    // A cell as shown: amounts "#,##0.00", dates dd/MM/yyyy, texts as they are.
    db::Value valor(int origem, int coluna) const;
    QString texto(int origem, int coluna) const;
    // A group line: "<title>: <value>" and its sums ("Emp R$  1.500,00|Anu R$  50,00").
    QString rotuloGrupo(const LinhaGrade& l) const;
    QString somasGrupo(const LinhaGrade& l) const;
    Currency somaGrupo(const LinhaGrade& l, int coluna) const;
    // Both, as the group line reads: rotulo + "  " + somas.
    QString textoGrupo(const LinhaGrade& l) const;
    bool grupoRecolhido(const LinhaGrade& l) const;

private:
    struct Grupo {
        int nivel = 0;
        db::Value chave;
        std::vector<Currency> somas; // one per column (summed ones only filled)
        bool recolhido = false;
        QString caminho; // the keys of its enclosing groups and its own, to keep the fold over a rebuild
    };
    void invalidar() { sujo_ = true; }
    void calcular() const;
    bool mantida(const report::Row& r) const;

    std::vector<ColunaVisao> colunas_;
    std::vector<int> indicesFonte_; // column of each declared column in the source (-1: absent)
    std::vector<bool> visiveis_;
    std::shared_ptr<const report::RowSource> fonte_;
    std::function<bool(const report::Row&)> restricao_;
    std::vector<CondicaoGrade> condicoes_;
    QString ordem_;
    bool crescente_ = true;
    QStringList grupos_;
    QStringList recolhidos_; // paths of the folded groups

    mutable bool sujo_ = true;
    mutable std::vector<LinhaGrade> linhas_;
    mutable std::vector<Grupo> listaGrupos_;
    mutable std::vector<Currency> totais_;
    mutable int mantidas_ = 0;
};

} // namespace tavrin
