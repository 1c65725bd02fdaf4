// The report logic library is built without widgets and printers: its
// compile commands name no QtWidgets or QtPrintSupport include folder, so
// no header of theirs can be reached from it.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The sources a compile command covers: a unity source compiles the ones it includes.
int fontesCobertas(const QString& arquivo)
{
    if (!arquivo.contains(QStringLiteral("/Unity/")))
        return 1;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count("#include \""));
}

TEST(Layering, ReportLogicCompilesWithoutWidgetsOrPrintSupport)
{
    QFile f(QStringLiteral(TAVRIN_BINARY_DIR "/compile_commands.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray commands = QJsonDocument::fromJson(f.readAll()).array();
    int logic = 0, forms = 0;
    for (const auto& c : commands) {
        const QJsonObject o = c.toObject();
        const QString file = o.value("file").toString();
        const QString command = o.value("command").toString();
        // The target is told by the object the command writes (a unity source lives in the build folder).
        const bool deForms = command.contains(QStringLiteral("/tavrin_report_forms.dir/"));
        if (!deForms && !command.contains(QStringLiteral("/tavrin_report.dir/")))
            continue;
        const bool hasWidgets = command.contains("QtWidgets") || command.contains("QtPrintSupport");
        if (deForms) {
            forms += fontesCobertas(file);
            EXPECT_TRUE(hasWidgets) << file.toStdString(); // the check itself sees them where they are
        } else {
            logic += fontesCobertas(file);
            EXPECT_FALSE(hasWidgets) << file.toStdString();
        }
    }
    EXPECT_GE(logic, 8);
    EXPECT_GE(forms, 3);
}

} // namespace
