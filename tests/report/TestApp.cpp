// The preview, the printer and the charts are widgets: their tests need an application.
#include <QApplication>
#include <gtest/gtest.h>

// Tells the GUI application of the logic tests (tests/report/GuiTestApp.cpp) linked into the same program to leave
// the application to this one.
extern "C" __attribute__((weak)) void tavrinTesteAplicacaoJanelas()
{}

namespace {
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "report_forms_tests";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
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
const auto* env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);
} // namespace
