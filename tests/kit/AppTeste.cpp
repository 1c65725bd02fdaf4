// The widgets of the kit need an application (offscreen in the tests): the
// program's own, so an error inside a window's handler is caught the same way.
#include "kit/forms/Aplicacao.h"

#include <gtest/gtest.h>

// Tells the GUI application of the logic tests (tests/report/GuiTestApp.cpp) linked into the same program to leave
// the application to this one.
extern "C" __attribute__((weak)) void tavrinTesteAplicacaoJanelas()
{}

namespace {
class AmbienteApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char nome[] = "kit_forms_tests";
            static char* argv[] = {nome, nullptr};
            app_ = new tavrin::Aplicacao(argc, argv);
        }
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};
const auto* ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteApp);
} // namespace
