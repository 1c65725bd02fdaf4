// The report logic library is built without widgets and printers: its
// compile commands name no QtWidgets or QtPrintSupport include folder, so
// no header of theirs can be reached from it.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

TEST(Layering, ReportLogicCompilesWithoutWidgetsOrPrintSupport)
{
    QFile f(QStringLiteral(TAVRIN_BINARY_DIR "/compile_commands.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray commands = QJsonDocument::fromJson(f.readAll()).array();
    int logic = 0, forms = 0;
    for (const auto& c : commands) {
        const QJsonObject o = c.toObject();
        const QString file = o.value("file").toString();
        if (!file.contains("/src/report/"))
            continue;
        const QString command = o.value("command").toString();
        const bool hasWidgets = command.contains("QtWidgets") || command.contains("QtPrintSupport");
        if (file.contains("/src/report/forms/") || file.contains("tavrin_report_forms_autogen")) {
            ++forms;
            EXPECT_TRUE(hasWidgets) << file.toStdString(); // the check itself sees them where they are
        } else {
            ++logic;
            EXPECT_FALSE(hasWidgets) << file.toStdString();
        }
    }
    EXPECT_GE(logic, 8);
    EXPECT_GE(forms, 3);
}

} // namespace
