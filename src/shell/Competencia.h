#pragma once
// Competência rules: the fiscal-report periods that follow the stored month,
// the check of a typed competência, and the SAGRES capture folder.
#include <QString>
#include <optional>

namespace tavrin {

// Periods of the fiscal reports (TBINFOR_REORGF), each MM + AAAA.
struct PeriodosFiscais {
    QString ANO_ATUA, ANO_ANTERIOR, MES_INICIO;
    QString BM_INICIO, BM_FIM, SM_INICIO, SM_FIM, AN_INICIO, AN_FIM;
};
PeriodosFiscais CalcularPeriodosFiscais(int mes, int ano);

inline const QString kMsgCompetenciaFormato =
    QStringLiteral("Preencha os campos corretamente (MM - 2 dígitos / AAAA - 4 dígitos).");
inline const QString kCaptionCompetencia = QStringLiteral("Sistema de Contabilidade");

// Checks the MM and AAAA fields of the competência change. A month must be
// 01 to 12 and the year the open exercise; nullopt when valid, else the
// message to show.
std::optional<QString> ValidarCompetencia(const QString& mm, const QString& aaaa, const QString& anoExercicio);
// A typed "MMAAAA" that may stay as the working competência: six digits, a
// month 01-12 and the given year.
bool CompetenciaDoAno(const QString& mmaaaa, const QString& aaaa);
// A month typed with one digit becomes two ("1" -> "01").
QString CompletarMes(const QString& mm);

// "C:\Sagres\Captura" + year + "\" (the client's drive in terminal-service
// mode), mapped under the program folder.
QString PastaCapturaSagresPara(const QString& ano, bool terminalService);

} // namespace tavrin
