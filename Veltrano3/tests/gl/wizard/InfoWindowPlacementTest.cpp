// The correction wizard's info window beside the wizard, under Xvfb's screen
// of 1280 pixels: where the wizard stands there is no room for both.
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

    // Where both do not fit, the wizard stays and the window opens beside it.
    info->resize(free.width(), info->height());
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    const QPoint stays(free.x() + 20, free.y() + 30);
    wizard.move(stays);
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    EXPECT_EQ(wizard.pos(), stays);
    EXPECT_EQ(info->pos(), wizard.pos() + QPoint(wizard.width(), 0));
}

} // namespace
