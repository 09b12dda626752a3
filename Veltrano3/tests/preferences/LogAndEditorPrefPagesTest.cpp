// The log pages, the message-view page and the script-editor page in the
// program: opening log files and the log folder through the desktop, the
// request log switched at once against a simulated controller, and how the
// pages load, compare and apply their options. Each scenario runs in a child
// process of its own.
#include "preferences/support/PreferencePageScenario.h"
#include "preferences/support/PreferencesDialogDriver.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"
#include "support/ProgramReports.h"
#include "support/SimulatorRequests.h"
#include "support/StartupScenario.h"
#include "support/UrlCatcher.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FontOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/preferences/ApplicationLogPrefWidget.h"
#include "Veltrano3/preferences/MessageLogPrefWidget.h"
#include "Veltrano3/preferences/MessageViewPrefWidget.h"
#include "Veltrano3/preferences/RequestLogPrefWidget.h"
#include "Veltrano3/preferences/ScriptEditorPrefWidget.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using Manager = CVeltranoLifetimeManager;
using namespace PreferencesDriver;

namespace {

QString logFolder()
{
    return QDir::fromNativeSeparators(Manager::getEnvironment()->logPath());
}

} // namespace

// ------------------------------------------------------------ log files

STARTUP_SCENARIO(LogPagesOpenFilesAndTheFolder)
{
    Manager::instance()->initPrepare();
    CApplicationLogPrefWidget applicationLog;
    CMessageLogPrefWidget messageLog;
    CRequestLogPrefWidget requestLog;
    const struct
    {
        QWidget* page;
        const char* viewButton;
        const char* file;
        const char* place;
    } pages[] = {
        {&applicationLog, "btn_applicationLogView", "application.log",
         "CApplicationLogPrefWidget::onBtnApplicationLogViewClicked"},
        {&messageLog, "btn_messageLogView", "message.log", "CMessageLogPrefWidget::onBtnMessageLogViewClicked"},
        {&requestLog, "btn_requestLogView", "request.log", "CRequestLogPrefWidget::onBtnRequestLogViewClicked"},
    };
    const QString folder = logFolder();
    for (const auto& entry : pages) {
        QFile file(folder + QLatin1String(entry.file));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("a line\n");
    }

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    for (const auto& entry : pages) {
        SCOPED_TRACE(entry.file);
        show(*entry.page);
        auto* view = child<QAbstractButton>(*entry.page, entry.viewButton);
        EXPECT_FALSE(view->isVisible());
        catcher.urls.clear();
        click(*entry.page, "btn_openlogdirectory");
        view->click();
        EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(folder),
                                             QUrl::fromLocalFile(folder + QLatin1String(entry.file))}));
    }

    // Without a desktop the open fails and is reported; a missing file is not opened.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    for (const auto& entry : pages) {
        SCOPED_TRACE(entry.file);
        auto* view = child<QAbstractButton>(*entry.page, entry.viewButton);
        Reports reports;
        view->click();
        EXPECT_EQ(reports.lines, QStringList{QStringLiteral("VT_APIFunctionCallFailed|") + QLatin1String(entry.place)
                                             + QStringLiteral("|QDesktopServices::openUrl")});
        reports.lines.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        catcher.urls.clear();
        ASSERT_TRUE(QFile::remove(folder + QLatin1String(entry.file)));
        view->click();
        EXPECT_TRUE(catcher.urls.isEmpty());
        EXPECT_TRUE(reports.lines.isEmpty());
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    shutDown();
}

TEST(LogPreferences, ViewButtonsAreHiddenAndFilesAndTheFolderOpenThroughTheDesktop)
{
    runScenario("LogPagesOpenFilesAndTheFolder");
}

STARTUP_SCENARIO(RequestLogSwitchedAtOnce)
{
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    ASSERT_FALSE(options->getRequestLogEnabled()->getValue());
    ASSERT_TRUE(options->getRequestLogDeleteFirst()->getValue());
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    const QString log = logFolder() + QStringLiteral("request.log");
    ASSERT_FALSE(QFile::exists(log));

    // One request to the controller: the node's value written back unchanged.
    const HNodeObject node = controller->getNodeHandle(QStringLiteral("usr.vars.Int32"));
    const auto request = [&] {
        const size_t before = requestCommands(sim.simulator).size();
        WriteNode(controller->getControllerHandle(), node);
        return TLV_CAL_Tests::waitUntil([&] { return requestCommands(sim.simulator).size() > before; }, 10000);
    };

    CRequestLogPrefWidget page;
    show(page);
    // The size box ends at 10000 and takes 0 for "no limit".
    auto* maxSize = child<QSpinBox>(page, "spb_requestLogMaxFileSize");
    maxSize->setValue(9999);
    for (int step = 0; step < 2; ++step)
        QTest::keyClick(maxSize, Qt::Key_Up);
    EXPECT_EQ(maxSize->value(), 10000);
    maxSize->selectAll();
    QTest::keyClicks(maxSize, QStringLiteral("0"));
    EXPECT_EQ(maxSize->value(), 0);

    // Enabled and applied: the next request is logged without a reconnection.
    // A request's line is written before it is sent; answers may follow later.
    const auto sentLines = [&] { return StartupScenario::readText(log).count(QStringLiteral("Info: APP->")); };
    click(page, "cb_requestLogEnable");
    EXPECT_TRUE(page.checkModified());
    page.apply();
    EXPECT_TRUE(options->getRequestLogEnabled()->getValue());
    EXPECT_EQ(options->getRequestLogMaxSizeInMB()->getValue(), 0);
    ASSERT_TRUE(request());
    const int first = sentLines();
    EXPECT_GE(first, 1);

    // Applying again, with deletion at start wanted, keeps what was logged.
    const QString logged = StartupScenario::readText(log);
    page.checkModified();
    page.apply();
    EXPECT_TRUE(StartupScenario::readText(log).startsWith(logged));
    ASSERT_TRUE(request());
    EXPECT_GT(sentLines(), first);

    // Switched off and applied: no request is logged any more, nothing is deleted.
    click(page, "cb_requestLogEnable");
    page.checkModified();
    page.apply();
    const int last = sentLines();
    ASSERT_TRUE(request());
    EXPECT_EQ(sentLines(), last);
    EXPECT_TRUE(StartupScenario::readText(log).startsWith(logged));
    shutDown();
}

TEST(LogPreferences, RequestLogFollowsApplyAtOnceAndKeepsItsFile)
{
    runScenario("RequestLogSwitchedAtOnce");
}

// ------------------------------------------------- message view and fonts

STARTUP_SCENARIO(MessageViewAndScriptEditorPages)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();

    // Any mode but the detailed one shows the list until Apply stores it.
    TLV_Common::CIntegerOption* viewMode = options->getMessageViewViewMode();
    viewMode->setValue(5);
    {
        CMessageViewPrefWidget page;
        EXPECT_TRUE(child<QAbstractButton>(page, "rb_viewList")->isChecked());
        EXPECT_FALSE(child<QAbstractButton>(page, "rb_viewDetail")->isChecked());
        EXPECT_TRUE(page.checkModified());
        page.apply();
        EXPECT_EQ(viewMode->getValue(), 0);
        EXPECT_FALSE(page.checkModified());
    }
    viewMode->setValue(1);
    {
        CMessageViewPrefWidget page;
        EXPECT_TRUE(child<QAbstractButton>(page, "rb_viewDetail")->isChecked());
        EXPECT_FALSE(page.checkModified());
    }

    // The system's fixed font, the default, need not be a family of the list:
    // the page shows the nearest and keeps the stored font until one is chosen.
    {
        TLV_Common::CFontOption* font = options->getScriptEditorFont();
        ASSERT_EQ(font->getValue(), font->getDefault());
        CScriptEditorPrefWidget page;
        EXPECT_FALSE(page.checkModified());
        page.apply();
        EXPECT_EQ(font->getValue(), font->getDefault());
        page.restoreDefaults();
        EXPECT_FALSE(page.checkModified());
    }

    // Only monospaced Latin fonts are offered.
    QFont stored(QStringLiteral("DejaVu Sans Mono"));
    stored.setPointSize(11);
    options->getScriptEditorFont()->setValue(stored);
    CScriptEditorPrefWidget page;
    show(page);
    auto* fonts = child<QFontComboBox>(page, "cb_font");
    QStringList families;
    for (int row = 0; row < fonts->count(); ++row)
        families << fonts->itemText(row);
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans Mono"))) << text(families.join(", "));
    EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans")));

    // The stored font is shown; 10.0 shown as 10 is no change.
    EXPECT_EQ(fonts->currentText(), QStringLiteral("DejaVu Sans Mono"));
    auto* size = child<QDoubleSpinBox>(page, "sp_fontSize");
    EXPECT_EQ(options->getScriptEditorFontsize()->getValue(), 10.0);
    EXPECT_EQ(size->text(), QStringLiteral("10"));
    EXPECT_FALSE(page.checkModified());

    // Nothing below 6, no decimals.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("5"));
    QTest::keyClick(size, Qt::Key_Enter);
    EXPECT_GE(size->value(), 6.0);
    size->setValue(12.4);
    EXPECT_EQ(size->text(), QStringLiteral("12"));

    // Apply writes the chosen font and size.
    const int other = fonts->findText(QStringLiteral("Liberation Mono"));
    ASSERT_GE(other, 0) << text(families.join(", "));
    fonts->setCurrentIndex(other);
    size->setValue(14);
    EXPECT_TRUE(page.checkModified());
    page.apply();
    EXPECT_EQ(options->getScriptEditorFont()->getValue().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(options->getScriptEditorFontsize()->getValue(), 14.0);
    EXPECT_FALSE(page.checkModified());
    CScriptEditorPrefWidget reloaded;
    EXPECT_EQ(child<QFontComboBox>(reloaded, "cb_font")->currentText(), QStringLiteral("Liberation Mono"));
    shutDown();
}

TEST(MessageViewAndScriptEditorPreferences, ModesFontsAndSizesLoadCompareAndApply)
{
    runScenario("MessageViewAndScriptEditorPages");
}
