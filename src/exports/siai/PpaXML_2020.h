#pragma once
// The plan remittance of 2020 (ppa.xml): every programme of the plan with its
// objective, dates, sphere, budget-year financing and indicators, and every
// action line of the programme with its goal and budget-year value.
#include "db/Database.h"
#include "exports/siai/RemessaXML.h"

#include <stdexcept>

namespace tavrin {

// The plan's budget year (PERIODOLOA) is not a number.
class PeriodoLoaInvalido : public std::runtime_error {
public:
    explicit PeriodoLoaInvalido(const QString& valor)
        : std::runtime_error(("PERIODOLOA: " + valor).toStdString()), valor_(valor)
    {}
    const QString& valor() const { return valor_; }

private:
    QString valor_;
};

// `unidadeGestora` selects the TBEMPRESA row of the programme and action lines.
void GerarSIAI_PPA_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados,
                            const QString& unidadeGestora);

} // namespace tavrin
