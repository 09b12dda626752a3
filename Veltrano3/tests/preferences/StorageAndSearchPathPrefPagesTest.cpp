// The data-storage page and the three search-path pages in the program: the
// data path mode and auto-save choices, the lists handed to connected
// simulated controllers, and the restart notice of the plug-in list. Each
// scenario runs in a child process of its own.
#include "preferences/support/PreferencePageScenario.h"
#include "preferences/support/PreferencesDialogDriver.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"
#include "support/StartupScenario.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/preferences/DataStoragePrefWidget.h"
#include "Veltrano3/preferences/FontsPrefWidget.h"
#include "Veltrano3/preferences/PensPrefWidget.h"
#include "Veltrano3/preferences/PluginPrefWidget.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdlib>

using Manager = CVeltranoLifetimeManager;
using namespace PreferencesDriver;

namespace {

// Returns the items in row order, so comparing with a list checks the order as well. That order
// counts because the options store the row index, not the text.
QStringList comboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts << box->itemText(row);
    return texts;
}

// The position in this array is the value of the data path mode: clicking ModeButtons[2] must
// store 2. The scenario indexes the array with the mode, so the entries can't be reordered.
const char* const ModeButtons[] = {"rb_dataPathModeUseDefaultPathPerFileType",
                                   "rb_dataPathModeUseLastUsedPathPerFileType",
                                   "rb_dataPathModeUseLastUsedPathForAllTypes"};

// Gives a list instead of one name so that a test can tell apart no button checked, exactly one,
// and several at once.
QStringList checkedModes(const QWidget& page)
{
    QStringList checked;
    for (const char* name : ModeButtons)
        if (child<QRadioButton>(page, name)->isChecked())
            checked << QLatin1String(name);
    return checked;
}

// The returned buffer is released here with std::free, so the text is copied into a QString first.
// A null pointer becomes an empty string, and freeing null does nothing.
QString fontPath(TLV_CAL::CAbstractSystemController* controller)
{
    char* path = GetFontPath(controller->getControllerHandle());
    const QString copy = QString::fromUtf8(path ? path : "");
    std::free(path);
    return copy;
}

QString penPath(TLV_CAL::CAbstractSystemController* controller)
{
    char* path = GetPenPath(controller->getControllerHandle());
    const QString copy = QString::fromUtf8(path ? path : "");
    std::free(path);
    return copy;
}

// Reads what the view displays, not what the option holds, so a page with unapplied edits can be
// compared with its option. A view without a model gives an empty list, the same as a model
// without rows.
QStringList shownPaths(const QWidget& page)
{
    QStringList paths;
    QAbstractItemModel* model = child<QListView>(page, "lv_SearchPaths")->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        paths << model->index(row, 0).data().toString();
    return paths;
}

} // namespace

// ------------------------------------------------------------ data storage

STARTUP_SCENARIO(DataStoragePage)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    // These are row indexes, not minutes or weeks: 4 selects the fifth item, "15 min", and 0 the
    // first, "1 week". Mode 3 lies one past the last entry of ModeButtons.
    options->getAutoSaveExecuteOnTimerPeriod()->setValue(4);
    options->getAutoSaveDeleteOnStartAgeLimit()->setValue(0);
    options->getPreferencesDataPathMode()->setValue(3);
    {
        CDataStoragePrefWidget page;
        auto* period = child<QComboBox>(page, "cbb_AutoSaveExecuteOnTimerPeriod");
        auto* age = child<QComboBox>(page, "cbb_autoSaveDeleteOnStartAgeLimit");
        EXPECT_EQ(comboTexts(period), (QStringList{"1 min", "2 min", "5 min", "10 min", "15 min"}));
        EXPECT_EQ(comboTexts(age), (QStringList{"1 week", "2 weeks", "4 weeks"}));
        EXPECT_EQ(period->currentText(), QStringLiteral("15 min"));
        EXPECT_EQ(age->currentText(), QStringLiteral("1 week"));

        // A mode without a button checks none and survives Apply.
        EXPECT_TRUE(checkedModes(page).isEmpty());
        EXPECT_FALSE(page.checkModified());
        page.apply();
        EXPECT_EQ(options->getPreferencesDataPathMode()->getValue(), 3);

        // The Tab key walks the controls in the form's order.
        const QStringList order{ModeButtons[0],
                                ModeButtons[1],
                                ModeButtons[2],
                                "chb_autoSaveExecuteOnTimerActive",
                                "cbb_AutoSaveExecuteOnTimerPeriod",
                                "chb_autoSaveDeleteOnSaveJob",
                                "chb_autoSaveDeleteOnStartActive",
                                "cbb_autoSaveDeleteOnStartAgeLimit",
                                "chb_autoSaveUseJobPath"};
        QStringList chain;
        QWidget* widget = child<QWidget>(page, ModeButtons[0]);
        // The focus chain is a ring, so the walk ends when it comes back to the first mode button.
        // The test stands at the end of the loop because start and stop are the same widget.
        // Widgets whose names are not in the expected order are passed over, so other focus stops
        // between the controls do not disturb the result.
        do {
            if (order.contains(widget->objectName()) && !chain.contains(widget->objectName()))
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget && widget != child<QWidget>(page, ModeButtons[0]));
        EXPECT_EQ(chain, order);
    }

    // Each mode chosen, applied and shown again.
    for (int mode = 2; mode >= 0; --mode) {
        {
            CDataStoragePrefWidget page;
            show(page);
            click(page, ModeButtons[mode]);
            EXPECT_TRUE(page.checkModified()) << mode;
            page.apply();
        }
        EXPECT_EQ(options->getPreferencesDataPathMode()->getValue(), mode);
        // A second page, built after the first has been destroyed, can know the choice only
        // through the option. Comparing with a one-element list also proves that the other two
        // buttons are unchecked.
        CDataStoragePrefWidget reloaded;
        EXPECT_EQ(checkedModes(reloaded), QStringList{QLatin1String(ModeButtons[mode])});
        EXPECT_FALSE(reloaded.checkModified()) << mode;
    }

    // The combo boxes store the chosen item's index.
    {
        CDataStoragePrefWidget page;
        // Rows 1 and 2 are "2 min" and "4 weeks". They differ from the stored 4 and 0, so the page
        // is modified, and the options must then hold 1 and 2, the rows themselves.
        child<QComboBox>(page, "cbb_AutoSaveExecuteOnTimerPeriod")->setCurrentIndex(1);
        child<QComboBox>(page, "cbb_autoSaveDeleteOnStartAgeLimit")->setCurrentIndex(2);
        EXPECT_TRUE(page.checkModified());
        page.apply();
    }
    EXPECT_EQ(options->getAutoSaveExecuteOnTimerPeriod()->getValue(), 1);
    EXPECT_EQ(options->getAutoSaveDeleteOnStartAgeLimit()->getValue(), 2);
    shutDown();
}

// The scenario is named by a string, so the compiler does not notice when the name here and the
// one in STARTUP_SCENARIO drift apart.
TEST(DataStoragePreferences, ChoicesShowTheirTextsAndModesRoundTrip)
{
    runScenario("DataStoragePage");
}

// ------------------------------------------------------------ search paths

STARTUP_SCENARIO(SearchPathsReachConnectedControllers)
{
    TLV_CAL_Tests::CSimulatedController first;
    TLV_CAL_Tests::CSimulatedController second;
    // This simulator is never started. It serves to supply an identifier for a controller that is
    // in the list but has no connection.
    TLV_CAL_Tests::CSimulatedController silent;
    ASSERT_TRUE(first.simulator.start()) << first.simulator.errorText();
    ASSERT_TRUE(second.simulator.start()) << second.simulator.errorText();
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    QTemporaryDir folders;
    // filePath only composes a name, so none of these folders exists on disk, and the lists travel
    // as plain text. Two font folders make the separator between entries visible in the joined
    // string; the single pen folder covers the case without one.
    const QStringList fonts{folders.filePath(QStringLiteral("fonts-a")), folders.filePath(QStringLiteral("fonts-b"))};
    const QStringList pens{folders.filePath(QStringLiteral("pens"))};
    options->getFontsPath()->setValue(fonts);
    options->getPensPath()->setValue(pens);

    QList<TLV_CAL::CAbstractSystemController*> connected;
    for (TLV_CAL_Tests::CSimulatedController* sim : {&first, &second}) {
        TLV_CAL::CAbstractSystemController* controller = connectedController(*sim);
        ASSERT_NE(controller, nullptr);
        connected << controller;
    }
    // Configured, never connected: there is nothing to hand the lists to.
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    // last() is the entry just added. The size of 3 confirms that the two connected controllers
    // are in the same list as the offline one.
    list->add(silent.identifier());
    TLV_CAL::CAbstractSystemController* offline = list->last();
    ASSERT_EQ(list->size(), 3);

    // Writes marker texts straight into the connected controllers, past the options and the pages.
    // No expected list equals a marker, so reading a controller afterwards shows whether an apply
    // has reached it. Without this, an apply of an unchanged list could not be told from one that
    // sent nothing.
    const auto overwrite = [&] {
        for (TLV_CAL::CAbstractSystemController* controller : connected) {
            SetFontPath(controller->getControllerHandle(), "old fonts");
            SetPenPath(controller->getControllerHandle(), "old pens");
        }
    };
    overwrite();
    CFontsPrefWidget fontsPage;
    CPensPrefWidget pensPage;
    EXPECT_EQ(shownPaths(fontsPage), fonts);
    EXPECT_EQ(shownPaths(pensPage), pens);

    // An unchanged list still reaches every connected controller.
    EXPECT_FALSE(fontsPage.checkModified());
    EXPECT_FALSE(pensPage.checkModified());
    fontsPage.apply();
    pensPage.apply();
    for (TLV_CAL::CAbstractSystemController* controller : connected) {
        // The controller gets one string with the entries joined by semicolons, here the path of
        // fonts-a, a semicolon and the path of fonts-b.
        EXPECT_EQ(fontPath(controller), fonts.join(QLatin1Char(';')));
        EXPECT_EQ(penPath(controller), pens.join(QLatin1Char(';')));
    }
    // Applying the pages must not bring the idle controller online as a side effect.
    EXPECT_NE(offline->getConnectionState(), TLV_CAL::Connected);

    // Reset shows the defaults and reaches no controller until Apply.
    overwrite();
    // From here until Apply three places hold three different things: the pages show the defaults,
    // the options still hold the temporary folders, and the controllers hold the markers. The
    // checks below read each place separately.
    fontsPage.restoreDefaults();
    pensPage.restoreDefaults();
    // The defaults go through normalized because the shown and the stored lists are compared in
    // that form, which need not be spelled like the raw default.
    const QStringList defaultFonts = TLV_Common::CPathListOption::normalized(options->getFontsPath()->getDefault());
    const QStringList defaultPens = TLV_Common::CPathListOption::normalized(options->getPensPath()->getDefault());
    EXPECT_EQ(shownPaths(fontsPage), defaultFonts);
    EXPECT_EQ(shownPaths(pensPage), defaultPens);
    EXPECT_EQ(options->getFontsPath()->getValue(), fonts);
    EXPECT_EQ(fontPath(connected.first()), QStringLiteral("old fonts"));
    EXPECT_EQ(penPath(connected.first()), QStringLiteral("old pens"));
    EXPECT_TRUE(fontsPage.checkModified());
    fontsPage.apply();
    pensPage.checkModified();
    pensPage.apply();
    EXPECT_EQ(options->getFontsPath()->getValue(), defaultFonts);
    for (TLV_CAL::CAbstractSystemController* controller : connected) {
        EXPECT_EQ(fontPath(controller), defaultFonts.join(QLatin1Char(';')));
        EXPECT_EQ(penPath(controller), defaultPens.join(QLatin1Char(';')));
    }
    shutDown();
}

TEST(SearchPathPreferences, FontsAndPensReachEveryConnectedControllerOnApply)
{
    runScenario("SearchPathsReachConnectedControllers");
}

STARTUP_SCENARIO(PluginListAsksForARestart)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    const QString file = options->settings()->fileName();
    QTemporaryDir folders;
    // The entries are written with the platform's separators, since they are later compared
    // literally with what the page shows. Unlike the font and pen folders above, these are created
    // on disk.
    const QStringList plugins{QDir::toNativeSeparators(folders.filePath(QStringLiteral("one"))),
                              QDir::toNativeSeparators(folders.filePath(QStringLiteral("two")))};
    for (const QString& folder : plugins)
        QDir().mkpath(folder);
    options->getPluginsPath()->setValue(plugins);
    // writeSettings comes first and sync second: sync flushes what QSettings holds to the file,
    // which is then read with QFile, outside QSettings.
    options->writeSettings();
    options->settings()->sync();
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Keeps the file's whole content, so the later comparison notices a changed value as well as a
    // mere reordering of entries.
    const QByteArray stored = ini.readAll();
    ini.close();
    // Created after the list has been set, so it counts changes made through the dialog and not
    // the preparation above.
    QSignalSpy changes(options->getPluginsPath(), &TLV_Common::CStringListOption::valueChanged);

    // Unchanged: OK writes nothing and signals nothing.
    withDialog([] { Manager::instance()->on_action_optionsPreferences_triggered(); },
               [&](CPreferencesDialog& dialog) {
                   // Opened and confirmed without touching a page: no message box may appear, the
                   // option may not signal, and the file must stay the same byte for byte.
                   UnexpectedBoxes boxes;
                   click(dialog, "btn_Ok");
                   EXPECT_EQ(boxes.count, 0);
               });
    EXPECT_EQ(changes.count(), 0);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll().toStdString(), stored.toStdString());
    ini.close();

    // A folder removed: Apply asks for a restart once, OK right after does not.
    withDialog([] { Manager::instance()->on_action_optionsPreferences_triggered(); },
               [&](CPreferencesDialog& dialog) {
                   auto* page = dialog.findChild<CPluginPrefWidget*>();
                   ASSERT_TRUE(page);
                   // Searching for "Search" finds the three search-path pages.
                   QTest::keyClicks(child<QLineEdit>(dialog, "txt_Search"), QStringLiteral("Search"));
                   EXPECT_EQ(groups(dialog), (QStringList{"Plugins", "Fonts", "Pens"}));
                   child<QLineEdit>(dialog, "txt_Search")->clear();
                   selectGroup(dialog, QStringLiteral("Plugins"));
                   ASSERT_TRUE(page->isVisible());
                   // No row is selected beforehand. The entry removed is the first one, as the
                   // remaining list shows.
                   click(*page, "btn_Remove");
                   EXPECT_EQ(shownPaths(*page), QStringList{plugins.at(1)});

                   QString notice;
                   {
                       // The handler is in place before Apply is clicked, because the notice has
                       // to be answered during that click. It returns false for any widget that is
                       // not a message box. Its block ends before the counter for unexpected boxes
                       // is created, so the two do not overlap.
                       TestSupport::ModalAnswer restart([&](QWidget* widget) {
                           auto* box = qobject_cast<QMessageBox*>(widget);
                           if (!box)
                               return false;
                           notice = box->text();
                           box->button(QMessageBox::Ok)->click();
                           return true;
                       });
                       click(dialog, "btn_Apply");
                   }
                   EXPECT_EQ(notice,
                             QStringLiteral("Some changes made require a restart of Veltrano in order to take effect."));
                   EXPECT_EQ(options->getPluginsPath()->getValue(), QStringList{plugins.at(1)});
                   UnexpectedBoxes boxes;
                   click(dialog, "btn_Ok");
                   EXPECT_EQ(boxes.count, 0);
               });
    // The count runs over both dialogs: none from the first, one from Apply in the second, and
    // none from the OK that followed with nothing left to change.
    EXPECT_EQ(changes.count(), 1);
    shutDown();
}

TEST(SearchPathPreferences, AChangedPluginListAsksForARestartOnce)
{
    runScenario("PluginListAsksForARestart");
}
