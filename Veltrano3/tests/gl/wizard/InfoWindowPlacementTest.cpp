// The correction wizard's info window beside the wizard, under Xvfb's screen:
// where the wizard stands there is no room for both.
#include "wizard/WizardSetup.h"

#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(DistortionWizardInfoWindow, OpeningItMovesTheWizardLeftSoThatBothAreWhollyOnTheScreen)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CVeltranoLifetimeManager::getOptions()->getDistortionWizardAutoOpenInfo()->setValue(true);
    CDistortionWizard wizard(setup.controller, nullptr);
    WizardSteps::show(wizard);
    QDialog* info = wizard.infoWindow();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([info] { return info->isVisible(); }));
    const QRect free = wizard.screen()->availableGeometry();
    ASSERT_LE(wizard.frameGeometry().width() + info->frameGeometry().width(), free.width());

    // Near the right edge the info window, following the wizard, runs off it.
    wizard.move(free.x() + free.width() - wizard.frameGeometry().width() - 10, free.y() + 30);
    ASSERT_GT(info->frameGeometry().right(), free.right());

    // Info closes the window and opens it again: now it is whole, beside the wizard.
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    ASSERT_FALSE(info->isVisible());
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    ASSERT_TRUE(info->isVisible());
    EXPECT_LE(info->frameGeometry().right(), free.right());
    EXPECT_GE(wizard.frameGeometry().left(), free.left());
    EXPECT_EQ(info->pos(), wizard.pos() + QPoint(wizard.width(), 0));
    EXPECT_EQ(wizard.y(), free.y() + 30);

    // A window wider than the room beside the wizard narrows to that room:
    // both are whole, side by side.
    info->resize(free.width(), info->height());
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    wizard.move(free.x() + 20, free.y() + 30);
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    EXPECT_EQ(wizard.pos(), QPoint(free.x(), free.y() + 30));
    EXPECT_EQ(info->pos(), wizard.pos() + QPoint(wizard.width(), 0));
    EXPECT_LE(info->frameGeometry().right(), free.right());
    EXPECT_GE(info->width(), 250);

    // A page that widens the wizard keeps the window beside it, not over it.
    wizard.resize(wizard.width() + (free.width() - wizard.frameGeometry().width() - 250) / 2, wizard.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return info->pos() == wizard.pos() + QPoint(wizard.width(), 0); }, 10000))
        << info->pos().x() << " " << wizard.pos().x() + wizard.width();
    EXPECT_LE(info->frameGeometry().right(), free.right());
    EXPECT_GE(wizard.frameGeometry().left(), free.left());
}

} // namespace
