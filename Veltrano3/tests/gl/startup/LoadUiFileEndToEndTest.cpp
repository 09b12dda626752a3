// "Load UI-File..." in the real program under Xvfb, against the demo
// controller served from this process: from the context menu of the demo's
// job that carries a form, the user picks a form file; the form goes into the
// job's "userInterface" variable on the controller and shows at once, for the
// job, in a floating form view. A file the form check refuses is said why in a
// message, and the job keeps its form.
#include "support/InProcessDemo.h"

#include <QFile>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace LoadUiFileEndToEndTesting {

using namespace ProgramProbe;

// The row names the job with its execution mode.
const QStringList GridJob{QStringLiteral("Jobs"), QStringLiteral("Grid (view only)")};
const std::string FormVariable = "usr.job.Grid..userInterface";
const QString FormLabel = QStringLiteral("gridFormLabel");
const QString BoxText = QStringLiteral("qt_msgbox_label");

const QByteArray GridForm = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"GridForm\">"
                            "<layout class=\"QVBoxLayout\"><item><widget class=\"QLabel\" name=\"gridFormLabel\">"
                            "<property name=\"text\"><string>Grid form of the user</string></property>"
                            "</widget></item></layout></widget></ui>\n";
// A form that would show a local file the controller never gave.
const QByteArray OutsideForm = "<ui version=\"4.0\"><widget class=\"QLabel\" name=\"outside\">"
                               "<property name=\"pixmap\"><pixmap>/etc/hostname</pixmap></property>"
                               "</widget></ui>\n";

QString modalClass(const QJsonObject& state)
{
    return state.value("modal").toObject().value("class").toString();
}

class LoadUiFileEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWithDemo({FormLabel, BoxText})); }

    std::string formOnController() const
    {
        std::string type;
        QorSim::CSimValue value;
        demo->tree().nodeInfo(FormVariable, type, value);
        return value.text;
    }

    QString writeFile(const char* name, const QByteArray& content) const
    {
        const QString path = home.filePath(QLatin1String(name));
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == qint64(content.size()) ? path : QString();
    }

    // "Load UI-File..." from the job's context menu, the file's name typed into the dialog.
    ::testing::AssertionResult loadUiFile(const QString& fileName)
    {
        if (!clickRow(GridJob))
            return ::testing::AssertionFailure() << "the job's row never showed";
        const QPoint row = pointOf(navigatorRow(report, GridJob).value("centre"));
        const auto entry = [](const QJsonObject& state) {
            return menuEntry(state.value("popupMenu").toArray(), QStringLiteral("Load UI-File"));
        };
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(row.x()).arg(row.y())) ||
            !waitForReport([&](const QJsonObject& state) { return entry(state).value("enabled").toBool(); }))
            return ::testing::AssertionFailure() << "no usable entry\n"
                                                 << QJsonDocument(report.value("popupMenu").toArray()).toJson().toStdString();
        if (!click(pointOf(entry(report).value("centre"))) ||
            !waitForReport([](const QJsonObject& state) { return modalClass(state) == QLatin1String("QFileDialog"); }))
            return ::testing::AssertionFailure() << "no file dialog";
        if (!xdotool(QStringLiteral("type --delay 20 '%1'").arg(fileName)) || !xdotool(QStringLiteral("key Return")) ||
            !waitForReport([](const QJsonObject& state) { return modalClass(state) != QLatin1String("QFileDialog"); }))
            return ::testing::AssertionFailure() << "the dialog stayed open";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(LoadUiFileEndToEnd, APickedFormShowsForTheJobAndARefusedOneIsSaidWhy)
{
    const QString form = writeFile("grid.ui", GridForm);
    const QString outside = writeFile("outside.ui", OutsideForm);
    ASSERT_FALSE(form.isEmpty());
    ASSERT_FALSE(outside.isEmpty());

    ASSERT_TRUE(loadUiFile(form));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, FormLabel).value("visible").toBool();
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    EXPECT_EQ(reportedObject(report, FormLabel).value("text").toString(), QStringLiteral("Grid form of the user"));
    const auto written = [&] { return formOnController() == GridForm.toStdString(); };
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return written(); })) << formOnController();
    screenshot(QStringLiteral("load-ui-file-shown.png"));

    ASSERT_TRUE(loadUiFile(outside));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return modalClass(state) == QLatin1String("QMessageBox"); }))
        << QJsonDocument(report.value("modal").toObject()).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, BoxText).value("visible").toBool();
    }));
    const QString said = reportedObject(report, BoxText).value("text").toString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The file outside.ui cannot be shown as a form: "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("/etc/hostname"))) << said.toStdString();
    screenshot(QStringLiteral("load-ui-file-refused.png"));
    ASSERT_TRUE(xdotool(QStringLiteral("key Return")));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return modalClass(state).isEmpty(); }));
    EXPECT_EQ(formOnController(), GridForm.toStdString());
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace LoadUiFileEndToEndTesting
