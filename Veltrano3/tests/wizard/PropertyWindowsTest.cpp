// The correction wizard's laser-device and pen windows with the controller's
// own forms: at their first size they show the whole form at its own size,
// without scroll bars. Runs in a child process.
#include "support/StartupScenario.h"
#include "views/PropertiesFixture.h"

#include "Veltrano3/wizard/DistortionWizard.h"

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using PropertiesTesting::CPropertiesSetup;

// Whether the window shows its form whole: no scroll bar of the view is shown.
::testing::AssertionResult showsTheWholeForm(QDialog* window)
{
    if (!window || !QTest::qWaitForWindowExposed(window))
        return ::testing::AssertionFailure() << "no window";
    QApplication::processEvents();
    auto* area = window->findChild<QScrollArea*>(QStringLiteral("NodePropertiesScrollArea"));
    if (!area)
        return ::testing::AssertionFailure() << "no view";
    if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
        return ::testing::AssertionFailure() << "scroll bars in a window of " << window->width() << " x "
                                             << window->height();
    // The form at the size it asks for, not squeezed towards its minimum.
    const QSize shown = area->viewport()->size();
    const QSize wanted = area->widget()->sizeHint();
    if (shown.width() < wanted.width() || shown.height() < wanted.height())
        return ::testing::AssertionFailure() << "the form gets " << shown.width() << " x " << shown.height()
                                             << " of " << wanted.width() << " x " << wanted.height();
    return ::testing::AssertionSuccess();
}

} // namespace

STARTUP_SCENARIO(CorrectionWizardPropertyWindowsShowTheirFormsWhole)
{
    CPropertiesSetup setup;
    // The device L1 of the driver "Laser1" is the active laser; the default pen has its section.
    QorSim::CNodeTree& tree = setup.sim.nodes->tree();
    tree.setValue("drv.Laser1.Classification", QorSim::CSimValue::string("Laser"));
    tree.add("usr.pens", "default", "VAR:SET");
    tree.add("usr.pens.default", "L1", "VAR:SET");
    tree.add("usr.pens.default.L1", "power", "VAR:REAL32", QorSim::CSimValue::real32(40.0f));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    wizard.show();
    ASSERT_EQ(wizard.countActiveLaserDevices(), 1);

    wizard.showLaserDeviceWindow();
    EXPECT_TRUE(showsTheWholeForm(wizard.laserDeviceWindow()));
    wizard.showPenWindow();
    EXPECT_TRUE(showsTheWholeForm(wizard.penWindow()));
}

TEST(CorrectionWizardPropertyWindows, TheLaserDeviceAndPenWindowsShowTheirFormsWholeAtTheirFirstSize)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("CorrectionWizardPropertyWindowsShowTheirFormsWhole", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
