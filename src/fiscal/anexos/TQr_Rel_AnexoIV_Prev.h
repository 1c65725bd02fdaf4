#pragma once
// The print of Anexo IV, "DEMONSTRATIVO DAS RECEITAS E DESPESAS
// PREVIDENCIÁRIAS DO RPPS", from the rows of report 204 in TIPO, SEQUENCIA
// order. The layout computes nothing: each TIPO group has a header (its
// captions, the value columns it shows, its height) from a table of the
// edition, and each row prints DESC1 and the values its group shows.
//
//   auto rel = std::make_unique<TQr_Rel_AnexoIV_Prev_11ED>(banco, "2021");
//   rel->setRows(queryRows(banco, "select * from TBREL_CONTABIL where RELATORIO = 204 ..."));
//
// First edition (exercises up to 2020): eight value columns, the revenue
// groups showing the even column of each pair. Second edition (2021): five.
// A TIPO outside the table keeps the header the previous group set.
#include "fiscal/anexos/MolduraFiscal.h"

#include <map>
#include <vector>

namespace tavrin {

inline const QString kTituloAnexoIVRPPS =
    QStringLiteral("DEMONSTRATIVO DAS RECEITAS E DESPESAS PREVIDENCIÁRIAS DO RPPS");

// One caption box of a group header: columns c0..c1 (0-based value
// columns; -1 the description column), rows of the header from y, height h.
struct CelulaCabecalhoIV {
    int c0 = 0, c1 = 0;
    double y = 0, h = 0;
    QString texto;
};

struct GrupoAnexoIV {
    double altura = 0;                // mm
    QString plano, esquerda, direita; // top line: plan caption, section title, value caption
    std::vector<CelulaCabecalhoIV> celulas;
    std::vector<int> visiveis; // value columns shown, 1-based
};

class LayoutAnexoIV : public LayoutFiscal {
public:
    // `exercicio` AAAA: the year captions and the first edition's note.
    LayoutAnexoIV(db::Database& banco, bool segundaEdicao, const QString& exercicio);

    // The group table of an edition.
    static std::map<QString, GrupoAnexoIV> grupos(bool segundaEdicao, const QString& exercicio);

private:
    void aplicar(const GrupoAnexoIV& g);

    int colunas_;
    double larguraDescricao_, larguraColuna_;
    std::map<QString, GrupoAnexoIV> grupos_;
    report::Element* plano_ = nullptr;
    report::Element* esquerda_ = nullptr;
    report::Element* direita_ = nullptr;
    std::vector<report::Element*> textos_, caixas_;
    std::vector<report::Element*> valores_;
};

// Exercises up to 2020: eight columns, TIPO "0001" to "0013".
class TQr_Rel_AnexoIV_Prev : public LayoutAnexoIV {
public:
    TQr_Rel_AnexoIV_Prev(db::Database& banco, const QString& exercicio);
};

// From 2021: five columns, TIPO "0001" to "0017".
class TQr_Rel_AnexoIV_Prev_11ED : public LayoutAnexoIV {
public:
    TQr_Rel_AnexoIV_Prev_11ED(db::Database& banco, const QString& exercicio);
};

} // namespace tavrin
