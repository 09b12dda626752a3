// The real program against the simulator program's demo controller, under
// Xvfb, stopped from outside while the correction viewer or the correction
// wizard is open: the program frees their OpenGL resources on their own
// thread, writes its settings and ends with code 0 and no crash dump.
#include "support/DemoWalk.h"

#include <QSettings>

// Named: the unity build joins this file with others of the folder.
namespace ShutdownCorrectionWalk {

using namespace ProgramProbe;

const QStringList kObjects{"menu_Controller", "FScanfieldCorrectionViewer", "frm_left", "pbn_exportToCSV",
                           "FDistortionWizard", "rb_Create"};

struct OpenWindow
{
    const char* name;
    const char* action; // the Controller menu's entry
    const char* shown;  // what shows once it is open
};

std::ostream& operator<<(std::ostream& stream, const OpenWindow& window)
{
    return stream << window.name;
}

const OpenWindow kWindows[] = {
    {"CorrectionViewer", "View scan field correction", "pbn_exportToCSV"},
    {"CorrectionWizard", "Manage scan field correction", "rb_Create"},
};

class ShutdownCorrectionEndToEnd : public DemoWalkTest, public ::testing::WithParamInterface<OpenWindow>
{
};

TEST_P(ShutdownCorrectionEndToEnd, SigtermWithTheWindowOpenEndsTheProgramCleanly)
{
    const OpenWindow& window = GetParam();
    ASSERT_NO_FATAL_FAILURE(startConnected(kObjects));
    ASSERT_TRUE(runMenuEntry("menu_Controller", QLatin1String(window.action)))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) { return demoShown(state, window.shown); }))
        << QJsonDocument(report).toJson().toStdString();
    // The 3D view has drawn (its renderer runs) before the stop.
    if (demoShown(report, "frm_left")) {
        const QRect area = demoRectOf(demoObject(report, "frm_left"));
        QElapsedTimer drawing;
        drawing.start();
        while (coloursIn(QImage(screenshot(QStringLiteral("shutdown-%1.png").arg(QLatin1String(window.name)))),
                         area) <= 3 &&
               drawing.elapsed() < TestSupport::WaitBoundMs)
            program.waitForFinished(200);
    } else {
        screenshot(QStringLiteral("shutdown-%1.png").arg(QLatin1String(window.name)));
    }

    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(TestSupport::ProcessWaitBoundMs)) << threadsOf(program.processId());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(output.find("Failed to make context current"), std::string::npos) << output;
    EXPECT_EQ(output.find("Cannot make QOpenGLContext current"), std::string::npos) << output;
    EXPECT_EQ(crashDumps(), QStringList()) << output;
    QSettings written(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                      QSettings::IniFormat);
    EXPECT_TRUE(written.contains(QStringLiteral("CMainWindow/size"))) << written.allKeys().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachCorrectionWindow, ShutdownCorrectionEndToEnd, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<OpenWindow>& info) { return info.param.name; });

} // namespace ShutdownCorrectionWalk
