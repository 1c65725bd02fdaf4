#pragma once
// The SIAI tests over the small generated year 2020 (seed 11, fiscal
// revenues and expenses included), made once for the program in its own
// temporary program folder and opened as the program's year database; the
// working context is that of the prefeitura in the competência 06/2020.
#include "TempProgramFolder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin {
class TFrmSiaiRN;
}

namespace tavrin::test {

class ScriptedInteraction;

// The shown window's folder chosen through its dialog (answered by `ui`)
// and the unit code "P038" typed in its box.
void escolherPastaECodigoSiai(TFrmSiaiRN& janela, ScriptedInteraction& ui, const QString& pasta);

// The plan's budget year (PERIODOLOA) of the shared year as it is now, put
// back when the guard goes: for a test that changes it.
class PeriodoLoaGuardado {
public:
    PeriodoLoaGuardado();
    ~PeriodoLoaGuardado();
    PeriodoLoaGuardado(const PeriodoLoaGuardado&) = delete;
    PeriodoLoaGuardado& operator=(const PeriodoLoaGuardado&) = delete;

private:
    QString periodo_;
};

class SiaiAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

private:
    static std::unique_ptr<TempProgramFolder> pasta_;
};

} // namespace tavrin::test
