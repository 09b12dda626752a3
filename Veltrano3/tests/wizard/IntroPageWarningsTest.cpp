// The wizard's first page: choosing an action writes the page's own field
// without a warning on the terminal.
#include "support/CapturedDebugOutput.h"
#include "wizard/WizardSetup.h"

#include <QRadioButton>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Four actions are tried in turn. Each click must check its radio button and turn the field from
// true back to false, and the captured warnings are judged once after the last click.
TEST(DistortionWizardIntro, ChoosingAnActionClearsSaveWithBackWithoutAWarning)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    WizardSteps::show(wizard);
    wizard.setField(QStringLiteral("SaveWithBack"), true);
    ASSERT_TRUE(wizard.field(QStringLiteral("SaveWithBack")).toBool());

    // Capturing starts after the page is shown, so messages from building the wizard do not count.
    CapturedDebugOutput warnings(QtWarningMsg);
    for (const char* action : {"rb_Create", "rb_Verify", "rb_SaveToFile", "rb_LoadFromFile"}) {
        SCOPED_TRACE(action);
        // The click before left the field false. Without setting it again, the later clicks would
        // have nothing to clear.
        wizard.setField(QStringLiteral("SaveWithBack"), true);
        WizardSteps::click(wizard, action);
        ASSERT_TRUE(wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(action))->isChecked());
        EXPECT_FALSE(wizard.field(QStringLiteral("SaveWithBack")).toBool());
    }
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
}

} // namespace
