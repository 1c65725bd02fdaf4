#pragma once
// The small generated year of an exercise (2021, 2018; seed 1, which has
// commitments on several working days of March 2021 and annulments in that
// month for the unit), made once per build of the test program and copied
// for each process; and the folder a test writes its files in:
// $TAVRIN_ARQUIVOS_TESTE/sagres/<name> when that variable is set (files kept
// for a person to inspect), a temporary folder otherwise.
#include "db/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class QTemporaryDir;
class QWidget;

#include "PastaArquivosTeste.h"

namespace tavrin::test {

// The managing unit the tests capture.
inline const QString kUnidadeSagres = QStringLiteral("201001");

db::Database& anoGeradoSagres(int ano);
// A copy of its own of the generated year as generated, at `caminho`, for a
// test that must not see what other tests of the process added.
void abrirCopiaAnoGeradoSagres(db::Database& banco, const QString& caminho, int ano);

QByteArray lerBytes(const QString& caminho);

// Whether `mensagem` is the closing message of a run whose files lie in
// `pastas`: the success line, then, when some file there is empty, the line
// naming exactly those files.
::testing::AssertionResult sucessoSagres(const QString& mensagem, const QStringList& pastas);

// A SAGRES window's run as the user makes it: the folder typed over the
// "Local" box (which must take typing and not start at "C:/"), the boxes
// named ticked, "Gerar" pressed.
void gerarPelaJanela(QWidget& janela, const QString& local, const QStringList& caixas);

} // namespace tavrin::test
