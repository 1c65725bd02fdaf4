#pragma once
// "Resumo dos Valores de Geração SAGRES Diário": one page per day of a
// daily capture, with the day's eight amounts and the commitments,
// liquidations and payments net of their reversals from the first of the
// month and from the first of the year to the day, from the rows of report
// 599 (linhasConferenciaSagres, ConferenciaSagres.h).
#include "report/PageFrame.h"

namespace tavrin {

inline const QString kTituloSagresDiarioValores = QStringLiteral("Resumo dos Valores de Geração SAGRES Diário");

class TQrRel_Sagres_Diario_Valores : public report::FramedReport {
public:
    // `competencia` as the working context holds it (MMAAAA).
    TQrRel_Sagres_Diario_Valores(std::shared_ptr<const report::RowSource> linhas, const QString& competencia);

    report::Element* QRLabelGeracao = nullptr; // "Arquivos diários gerados na data ..."
    report::Element* QRLabelMes = nullptr;     // "01/03 até 15/03"
    report::Element* QRLabelAno = nullptr;     // "01/01 até 15/03"
};

} // namespace tavrin
