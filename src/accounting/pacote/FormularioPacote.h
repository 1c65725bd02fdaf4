#pragma once
// What the emission form of the monthly package shows and the rules of its
// boxes: the report boxes of its two tabs in screen order, the boxes only
// the city hall prints, those "&Marcar Todos" and "&Desmarcar Todos" touch
// on each tab, and the twelve competências offered for printing.
#include "core/Competencia.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tavrin {

inline const QString kCaptionBalMensal = QStringLiteral("Emissão do Balancete Mensal");
inline const QStringList kAbasPacote = {QStringLiteral("A N E X O S"), QStringLiteral("C O N F E R Ê N C I A")};

struct CaixaPacote {
    QString nome, legenda;
    int aba = 0;    // 0 "A N E X O S", 1 "C O N F E R Ê N C I A"
    QString numero; // the label on its left (second tab)
};
// The report boxes in screen order.
const std::vector<CaixaPacote>& caixasPacote();

// Cleared and disabled for any entity but "Prefeitura Municipal".
inline const QStringList kCaixasSoPrefeitura = {QStringLiteral("CheckBox5"),  QStringLiteral("CheckBox6"),
                                                QStringLiteral("CheckBox7"),  QStringLiteral("CheckBox8"),
                                                QStringLiteral("CheckBox13"), QStringLiteral("CheckBox28")};
// Enabled for "Câmara Municipal" only (Anexo I A).
inline const QString kCaixaSoCamara = QStringLiteral("CheckBox9");

QStringList caixasMarcarTodos(int aba);
QStringList caixasDesmarcarTodos(int aba);

// 01AAAA to 12AAAA of the competência's year.
QStringList competenciasDoExercicio(const Competencia& c);

} // namespace tavrin
