// Reports measure fonts and paint pictures: the logic tests need a GUI
// application, and no widgets.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QGuiApplication::instance()) {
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
