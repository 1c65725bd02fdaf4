#pragma once
// Rules of the competência change: the check of the typed month and year,
// and the SAGRES capture folder of a year. The value itself and its fiscal
// periods are core/Competencia.h.
#include "core/Competencia.h"

#include <QString>
#include <optional>

namespace tavrin {

// Every message of the competência change carries this caption.
inline const QString kCaptionCompetencia = QStringLiteral("Sistema de Contabilidade");
inline const QString kMsgCompetenciaFormato =
    QStringLiteral("Preencha os campos corretamente (MM - 2 dígitos / AAAA - 4 dígitos).");
inline const QString kMsgCompetenciaMes = QStringLiteral("Mês da competência inválido: informe um mês de 01 a 12.");
inline const QString kMsgCompetenciaAno = QStringLiteral("A competência deve ser do exercício aberto (%1).");
inline const QString kMsgCompetenciaMMAAAA = QStringLiteral("Informe a Competência no formato MMAAAA!");
inline const QString kMsgCompetenciaAlterada = QStringLiteral("Competência alterada...");

// Checks the MM and AAAA fields of the competência change against the open
// exercise year: the competência, or the message to show.
struct CompetenciaDigitada {
    std::optional<Competencia> competencia;
    QString erro;
};
CompetenciaDigitada ValidarCompetencia(const QString& mm, const QString& aaaa, int anoExercicio);
// A typed "MMAAAA" that may stay as the working competência: six digits, a
// month 01-12 and the given year.
std::optional<Competencia> CompetenciaDoAno(const QString& mmaaaa, int ano);
// A month typed with one digit becomes two ("1" -> "01").
QString CompletarMes(const QString& mm);

// "C:/Sagres/Captura" + year + "/" (the client's drive in terminal-service
// mode), mapped under the program folder.
QString PastaCapturaSagresPara(const QString& ano, bool terminalService);

} // namespace tavrin
