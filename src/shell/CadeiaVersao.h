#pragma once
// The chain that brings a year database to the current schema version: four
// dispatchers (grouped by the exercise year that introduced their steps) test
// TBNOTAS.CONTROLEVERSAO in ascending order and run each missing step, after
// checking the reference scripts it needs and showing its notice.
#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin {

inline constexpr int kVersaoAtualSchema = 105;

// What the chain needs from the open year database and the program.
struct AmbienteVersao {
    // Refreshes the control row and answers CONTROLEVERSAO (null reads 0).
    std::function<int()> lerVersao;
    // Runs the step that writes version `alvo`; false when it failed.
    std::function<bool(int alvo)> executarPasso;
    // Writes CONTROLEVERSAO without a step; false when it failed.
    std::function<bool(int versao)> gravarVersao;
    // Shows or hides the wait form around the steps that ask for it.
    std::function<void(bool)> espera = [](bool) {};
    QString anoExercicio;
    // Folder holding the reference scripts (the program's folder).
    QString pastaScripts;
    // Address printed in the missing-files message.
    QString siteFabricante;
};

// Runs the whole chain. False when a step failed or a script was missing
// (the program must end); the messages have been shown.
bool ExecutarCadeiaVersao(const AmbienteVersao& amb);

QString MensagemArquivosAusentes(const QString& site);

} // namespace tavrin
