#pragma once
// The prints of Anexo XII of the RREO (health, ASPS), A4 portrait, from
// the rows of report 208 in TIPO, SEQUENCIA order, in the fiscal frame
// with the note starting from F7 (first edition, up to 2019) or F8 (from
// 2020) and a stored "AXII" note after it.
//
// Each TIPO prints under a header taken from the edition's table
// (layoutAnexoXII): the section title, the caption over the description,
// the value columns with their captions and letters, the header height and
// the width of the description. The layouts compute nothing: they choose
// which stored VALOR columns print.
//
//   TQr_Rel_Saude_AnexoXII_10Edicao rel(banco, "122021");
//   rel.setRows(queryRows(banco, "select * from TBREL_CONTABIL where RELATORIO = 208 ... order by TIPO, SEQUENCIA"));
#include "fiscal/anexos/MolduraFiscal.h"

#include <QStringList>
#include <vector>

namespace tavrin {

inline const QString kTituloAnexoXII =
    QStringLiteral("DEMONSTRATIVO DAS RECECEITAS E DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE");

// A value column of a group: the VALOR printed (another one in December
// when `valorDezembro` is set), where it prints and the caption over it.
struct ColunaLayoutXII {
    int valor = 0;         // 1..10
    int valorDezembro = 0; // 0: the same in every month
    int posicao = 0;       // the column's slot, 0 the first after the description
    QString legenda;       // lines joined by '\n'
};

// A caption over several slots.
struct FaixaLayoutXII {
    int primeira = 0, quantas = 1;
    QString legenda;
};

struct GrupoLayoutXII {
    QStringList tipos;
    QString titulo;          // over the description column
    double altura = 0;       // header height, mm; 0 hides the header
    double larguraDescricao; // mm
    int posicoes = 7;        // slots of the value area
    std::vector<ColunaLayoutXII> colunas;
    std::vector<FaixaLayoutXII> faixas;
};

struct LayoutAnexoXII {
    bool segundaEdicao = false;
    std::vector<GrupoLayoutXII> grupos;
};

const LayoutAnexoXII& layoutAnexoXII(bool segundaEdicao);

class LayoutSaudeAnexoXII : public LayoutFiscal {
public:
    // The competência decides the December columns and the exercise year.
    LayoutSaudeAnexoXII(db::Database& banco, const QString& competencia, bool segundaEdicao);

    // The group of the TIPO, or nullptr outside the table.
    const GrupoLayoutXII* grupo(const QString& tipo) const;

private:
    void cabecalho(report::Band& b);
    void detalhe(report::Band& b);
    void colocar(report::Element* e, int posicao, int quantas = 1);
    double xPosicao(int posicao) const;

    const LayoutAnexoXII& tabela_;
    QString competencia_;
    const GrupoLayoutXII* atual_ = nullptr;
    bool largo_ = false; // the description runs over the value columns until the next header

    report::Element* titulo_ = nullptr;
    std::vector<report::Element*> legendas_, faixas_, regras_;
    report::Element* descricao_ = nullptr;
    std::vector<report::Element*> valores_; // VALOR01..VALOR10
};

class TQr_Rel_Saude_AnexoXII_5Edicao : public LayoutSaudeAnexoXII {
public:
    TQr_Rel_Saude_AnexoXII_5Edicao(db::Database& banco, const QString& competencia)
        : LayoutSaudeAnexoXII(banco, competencia, false)
    {}
};

class TQr_Rel_Saude_AnexoXII_10Edicao : public LayoutSaudeAnexoXII {
public:
    TQr_Rel_Saude_AnexoXII_10Edicao(db::Database& banco, const QString& competencia)
        : LayoutSaudeAnexoXII(banco, competencia, true)
    {}
};

} // namespace tavrin
