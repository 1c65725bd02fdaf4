#pragma once
// The print of RGF Anexo V, A4 landscape in the RGF frame: the operator's
// 802 rows (in TIPO, SEQUENCIA order) under the statement's columns, a
// total line per resource class, the overall total "TOTAL (III) = (I + II)",
// the note (the fixed footnote, then the stored "RGF"/"AV" note) and the
// signatures. The 2018 layout and the one from 2019 differ only by their
// edition: where each column is kept (the builder's own table), the class
// captions (TIPO "0001" is the bound class in 2018, the non-bound one
// later), the (i) column and the class whose rows feed the (f) total.
//
//   TQr_Rel_DemonstratrivoRestosApagar_9ED rel(banco);
//   rel.setRows(queryRows(banco, "select * from TBREL_CONTABIL where RELATORIO = 802 and OPERADOR = :o "
//                                "order by TIPO, SEQUENCIA", {{"o", cpf}}));
//   report::emitir(rel, "2", arquivo);
//
// The totals start from zero when the report starts (not at each page
// header, so a statement that runs past a page keeps every row in them).
// The summary leaves the net cash in valoresRGF().DisponibilidadeCaixaRGF
// (2018: total (g); later: total (i)) and total (h) in
// RestosPagarNaoProcessadosRGF, for the simplified RGF.
#include "fiscal/anexos/MolduraFiscal.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"

#include <array>

namespace tavrin {

struct EdicaoLayoutAnexoV {
    QString classe;
    ColunasAnexoV colunas;
    QString totalClasseI, totalClasseII; // footer captions of TIPO "0001" and of the other TIPO
    bool colunaI;                        // (i) and the letter of (h) printed
    bool fDaClasseI;                     // (f) totalled over the TIPO "0001" rows (else over the others)
};

const EdicaoLayoutAnexoV& edicaoLayoutAnexoV2018();
const EdicaoLayoutAnexoV& edicaoLayoutAnexoV2019();

class LayoutRestosAPagar : public LayoutFiscal {
public:
    LayoutRestosAPagar(db::Database& banco, const EdicaoLayoutAnexoV& edicao);

    // The totals of the last preparation: per class (a), (b), (c), (d), (e), (g), (h), cancelled.
    enum Total { A, B, C, D, E, G, H, Cancelado, NTotais };
    const std::array<std::array<Currency, NTotais>, 2>& totais() const { return totais_; }
    Currency totalF() const { return f_; }

protected:
    void reportStart() override;

private:
    void montarCabecalho();
    // A total line: caption and value labels, with the x of each column.
    struct LinhaTotal {
        report::Element* legenda = nullptr;
        std::vector<report::Element*> valores; // in the printed order
    };
    LinhaTotal montarLinhaTotal(report::Band& b, const QString& nome);
    void preencherTotal(LinhaTotal& t, const std::array<Currency, NTotais>& v, Currency f, Currency i);

    const EdicaoLayoutAnexoV& edicao_;
    std::array<std::array<Currency, NTotais>, 2> totais_{};
    Currency f_;
    double larguraDescricao_ = 0, larguraValor_ = 0;
    int colunasValor_ = 0;
    LinhaTotal classe_, geral_;
};

class TQr_Rel_DemonstratrivoRestosApagar : public LayoutRestosAPagar {
public:
    explicit TQr_Rel_DemonstratrivoRestosApagar(db::Database& banco);
};

class TQr_Rel_DemonstratrivoRestosApagar_9ED : public LayoutRestosAPagar {
public:
    explicit TQr_Rel_DemonstratrivoRestosApagar_9ED(db::Database& banco);
};

} // namespace tavrin
