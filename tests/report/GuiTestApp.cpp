// Reports measure fonts and paint pictures: the logic tests need a GUI
// application, and no widgets.
#include <QGuiApplication>
#include <gtest/gtest.h>

// Defined by the widgets application of the window tests (tests/kit/AppTeste.cpp, TestApp.cpp) when a test program
// also holds those: its application then serves every test, as a second one cannot be made beside it.
extern "C" __attribute__((weak)) void tavrinTesteAplicacaoJanelas();

namespace {
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!tavrinTesteAplicacaoJanelas && !QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "report_tests";
            static char* argv[] = {name, nullptr};
            app_ = new QGuiApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QGuiApplication* app_ = nullptr;
};
const auto* env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);
} // namespace
