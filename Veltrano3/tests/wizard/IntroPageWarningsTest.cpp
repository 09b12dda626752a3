// The wizard's first page: choosing an action writes the page's own field
// without a warning on the terminal.
#include "wizard/WizardSetup.h"

#include <QMutex>
#include <QRadioButton>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Collects Qt's warnings while it lives.
class CapturedWarnings
{
public:
    CapturedWarnings() : m_previous(qInstallMessageHandler(&CapturedWarnings::record)) { lines().clear(); }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    static QStringList taken()
    {
        QMutexLocker locker(&mutex());
        return lines();
    }

private:
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
    static QStringList& lines()
    {
        static QStringList list;
        return list;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtWarningMsg)
            return;
        QMutexLocker locker(&mutex());
        lines().append(text);
    }

    QtMessageHandler m_previous;
};

TEST(DistortionWizardIntro, ChoosingAnActionClearsSaveWithBackWithoutAWarning)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    WizardSteps::show(wizard);
    wizard.setField(QStringLiteral("SaveWithBack"), true);
    ASSERT_TRUE(wizard.field(QStringLiteral("SaveWithBack")).toBool());

    CapturedWarnings warnings;
    for (const char* action : {"rb_Create", "rb_Verify", "rb_SaveToFile", "rb_LoadFromFile"}) {
        SCOPED_TRACE(action);
        wizard.setField(QStringLiteral("SaveWithBack"), true);
        WizardSteps::click(wizard, action);
        ASSERT_TRUE(wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(action))->isChecked());
        EXPECT_FALSE(wizard.field(QStringLiteral("SaveWithBack")).toBool());
    }
    EXPECT_TRUE(warnings.taken().isEmpty()) << warnings.taken().join(QLatin1Char('\n')).toStdString();
}

} // namespace
