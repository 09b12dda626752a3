// The real program against the simulator program's demo controller, under
// Xvfb on a 1280 x 1024 screen: the correction viewer, opened from the
// Controller menu, shows both exports whole inside its window as it opens,
// beside a 3D view that still takes most of the window.
#include "support/DemoWalk.h"

#include <QImage>

// Named: the unity build joins this file with others of the folder.
namespace CorrectionViewerExportsWalk {

using namespace ProgramProbe;

const QStringList kObjects{"menu_Controller", "FScanfieldCorrectionViewer", "frm_left", "pbn_exportToCSV",
                           "pbn_exportToDST"};

class CorrectionViewerExportsEndToEnd : public DemoWalkTest
{
};

TEST_F(CorrectionViewerExportsEndToEnd, BothExportsShowWithoutScrollingAsTheViewerOpens)
{
    ASSERT_NO_FATAL_FAILURE(startConnected(kObjects));
    ASSERT_TRUE(runMenuEntry("menu_Controller", QStringLiteral("View scan field correction")))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return demoShown(state, "pbn_exportToCSV") && demoShown(state, "pbn_exportToDST");
    })) << QJsonDocument(report).toJson().toStdString();

    const QRect dialog = demoRectOf(demoObject(report, "FScanfieldCorrectionViewer"));
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_TRUE(screen.contains(dialog)) << dialog.y() << " + " << dialog.height();
    const QRect view = demoRectOf(demoObject(report, "frm_left"));
    EXPECT_GE(view.width(), dialog.width() * 2 / 3);
    EXPECT_GE(view.height(), dialog.height() * 9 / 10);

    // The picture as a user sees it: each export inside the window, drawn
    // with its text (more than the button's face and frame colours).
    const QImage shown(screenshot(QStringLiteral("correction-viewer-exports.png")));
    for (const char* name : {"pbn_exportToCSV", "pbn_exportToDST"}) {
        const QRect button = demoRectOf(demoObject(report, name));
        EXPECT_GE(button.height(), 16) << name;
        EXPECT_TRUE(dialog.contains(button)) << name << " at " << button.y() << " + " << button.height()
                                             << ", the window ends at " << dialog.bottom();
        EXPECT_GT(coloursIn(shown, button.intersected(dialog)), 3) << name;
    }

    ASSERT_TRUE(xdotool(QStringLiteral("key Escape")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !demoShown(state, "pbn_exportToCSV"); }));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace CorrectionViewerExportsWalk
