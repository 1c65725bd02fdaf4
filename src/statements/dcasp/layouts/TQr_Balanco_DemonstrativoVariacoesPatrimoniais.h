#pragma once
// The Demonstração das Variações Patrimoniais (relatorio 4), A4 portrait:
// the aumentativas and the diminutivas with the result each from a new
// page, every account with its code and its description indented by its
// level, the nature letter after each amount; class rows, totals and the
// result highlighted.
#include "statements/dcasp/layouts/RelatorioDCASP.h"

namespace tavrin {

class TQr_Balanco_DemonstrativoVariacoesPatrimoniais : public RelatorioDCASP {
public:
    TQr_Balanco_DemonstrativoVariacoesPatrimoniais();

    report::Element* lbCodigo = nullptr;
    report::Element* lbSit = nullptr;
    report::Element* lbDescricao = nullptr;
};

// The code and the indentation (in blanks) of an account of the
// statement: a leaf with a situation the full mask and 14 blanks,
// otherwise by the account's level (trailing zeros).
struct CodigoVariacoes {
    QString codigo;
    int recuo = 0;
};
CodigoVariacoes codigoVariacoesPatrimoniais(const QString& conta, const QString& sit);

} // namespace tavrin
