#pragma once
// The shape the financial (Anexo 13) and patrimonial (Anexo 14) balance
// prints share: two halves side by side, one group per TIPO with its two
// captions, the detail amounts VALOR01 / VALOR02 on the left and VALOR04 /
// VALOR05 on the right, and a "Soma" per group of VALOR02 and VALOR05
// (A4 landscape, annual accounts frame). Each print adds its own summary
// from the report's sums.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <QMap>

namespace tavrin {

class BalancoPorGrupos : public report::FramedReport {
public:
    struct Legendas {
        QString esquerda, direita;                         // over the two halves
        QMap<QString, std::pair<QString, QString>> grupos; // by TIPO
    };

protected:
    explicit BalancoPorGrupos(const Legendas& legendas);
    void reportStart() override;

    struct Col {
        static constexpr double titulo = 0, valor1 = 80, valor2 = 109, direita = 139.5, valor4 = 219.5, valor5 = 248.5,
                                largura = 28.5;
    };
    // The report's sums of VALOR02 (left) and VALOR05 (right).
    Currency esquerda_, direita_;

private:
    Currency grupoEsquerda_, grupoDireita_;
};

} // namespace tavrin
