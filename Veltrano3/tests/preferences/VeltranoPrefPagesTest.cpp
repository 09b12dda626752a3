// The "Veltrano" preference pages in the program: what the dialog shows
// through its creator, the search over the real pages, what Apply, OK,
// Cancel and reset leave in the option set and in Veltrano.ini. Each
// scenario runs in a child process of its own.
#include "preferences/support/PreferencePageScenario.h"
#include "preferences/support/PreferencesDialogDriver.h"
#include "support/StartupScenario.h"

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/preferences/VeltranoCommonPrefWidget.h"
#include "Veltrano3/preferences/VeltranoExperimentalPrefWidget.h"
#include "Veltrano3/preferences/VeltranoGuiPrefWidget.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdio>

using Manager = CVeltranoLifetimeManager;
using namespace PreferencesDriver;

namespace {

bool supportMode()
{
    // The child process only has this set when its TEST passed "-support", so one scenario body
    // can check both modes of the dialog.
    return Manager::getCommandLineParser()->isSet(Manager::getCommandLineOptions()->getSupportOption());
}

// A file that cannot be opened gives the same empty array as an empty file. Two failed reads would
// therefore compare equal, which is why PreferencesWrites asserts that its reference copy is not
// empty.
QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of one [group] of an INI text.
QStringList section(const QString& ini, const QString& group)
{
    QStringList lines;
    bool inside = false;
    for (const QString& line : ini.split(QLatin1Char('\n'))) {
        // Any header line ends the group before it, so only lines below an exact "[group]" are
        // taken. For "[A]", "x=1", "", "[B]", "y=2" and the group "A" the result is just "x=1".
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QLatin1Char('[') + group + QLatin1Char(']');
        else if (inside && !line.isEmpty())
            lines << line;
    }
    return lines;
}

void openPreferencesDialog(const std::function<void(CPreferencesDialog&)>& body)
{
    // The slot is called directly, so no main window or action is needed. The call returns after
    // the modal dialog has ended: `body` sees the state while it runs, and the code after the call
    // sees what closing it left behind.
    withDialog([] { Manager::instance()->on_action_optionsPreferences_triggered(); }, body);
}

// Controller-name values and their buttons.
const char* const NameButtons[] = {"rb_controllerNameDisplayModeIp", "rb_controllerNameDisplayModeHostname",
                                   "rb_controllerNameDisplayModeIpHost", "rb_controllerNameDisplayModeHostIP",
                                   "rb_controllerNameDisplayModeHostAtIp"};
// As in NameButtons, the position in the array is the stored option value, so the order must not
// change. The custom caption sits at index 2, the value read back after that button is clicked.
const char* const CaptionButtons[] = {"rb_dockWidgetCaptionDisplayModeContentTypeId",
                                      "rb_dockWidgetCaptionDisplayModeIdTypeContent",
                                      "rb_dockWidgetCaptionDisplayModeCustom"};

// Pages outside the dialog are shown on their own, so clicks reach them as
// they reach a user's.
template <size_t N>
QStringList checkedButtons(const QWidget& page, const char* const (&names)[N])
{
    // A list rather than one name lets a comparison tell no checked button, or several, from
    // exactly one.
    QStringList checked;
    for (const char* name : names)
        if (child<QRadioButton>(page, name)->isChecked())
            checked << QLatin1String(name);
    return checked;
}

} // namespace

// ----------------------------------------------------------- the dialog

STARTUP_SCENARIO(PreferencesCreator)
{
    Manager::instance()->initPrepare();
    const bool support = supportMode();
    CVeltranoOptions* options = Manager::getOptions();
    // A known starting value makes the result of Apply readable: one click on the box must turn
    // false into true, and without the click it must stay false.
    options->getGUIShowQorCpuLoad()->setValue(false);
    options->writeSettings();

    openPreferencesDialog([&](CPreferencesDialog& dialog) {
        EXPECT_EQ(groups(dialog), (QStringList{"Veltrano", "Vector Editor", "Message view", "Plugins", "Fonts", "Pens",
                                               "Data storage", "Script editor", "Log files"}));
        EXPECT_EQ(child<QListView>(dialog, "lv_Groups")->currentIndex().row(), 0);
        auto* common = dialog.findChild<CVeltranoCommonPrefWidget*>();
        auto* gui = dialog.findChild<CVeltranoGuiPrefWidget*>();
        auto* experimental = dialog.findChild<CVeltranoExperimentalPrefWidget*>();
        // A failed ASSERT leaves only this lambda. withDialog() then rejects the dialog that is
        // still open, and the scenario goes on to shutDown().
        ASSERT_TRUE(common && gui);
        EXPECT_EQ(experimental != nullptr, support);
        QStringList veltrano{"Common", "GUI"};
        if (support)
            veltrano << QStringLiteral("Experimental");
        EXPECT_EQ(tabTexts(tabsOf(common)), veltrano);
        EXPECT_EQ(child<QStackedWidget>(dialog, "stackedWidget")->currentWidget(), tabsOf(common));
        EXPECT_TRUE(common->isVisible());
        for (QWidget* page : dialog.getPreferencesWidgets()) {
            // Two separate lookups: the class name is answered when the interface is among the
            // page's base classes, the identifier string when the page also declares it with
            // Q_INTERFACES. qobject_cast to an interface depends on the second.
            EXPECT_TRUE(page->qt_metacast("IPreferencesWidget")) << page->metaObject()->className();
            EXPECT_TRUE(page->qt_metacast("telvor.widgets.IPreferencesWidget/1.0")) << page->metaObject()->className();
        }

        // Pictures of the dialog for a look by eye.
        const QString artefacts = qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/test-artefacts");
        QDir().mkpath(artefacts);
        // The two runs of this scenario share the artefacts folder, so the suffix keeps one from
        // overwriting the pictures of the other.
        const QString suffix = support ? QStringLiteral("-support.png") : QStringLiteral(".png");
        dialog.grab().save(artefacts + QStringLiteral("/preferences-common") + suffix);

        if (support) {
            for (const QString& category : groups(dialog)) {
                selectGroup(dialog, category);
                // replace() edits in place, hence the copy of the const name. "Vector Editor"
                // becomes preferences-group-Vector-Editor.png.
                dialog.grab().save(artefacts + QStringLiteral("/preferences-group-%1.png")
                                                   .arg(QString(category).replace(QLatin1Char(' '), QLatin1Char('-'))));
            }
            // The loop ends on the last category. The GUI tab can only be clicked and seen once
            // the Veltrano group is in front again.
            selectGroup(dialog, QStringLiteral("Veltrano"));
        }

        // The CPU load box only with "support"; hidden, its option keeps its value.
        auto* cpuLoad = child<QCheckBox>(*gui, "cb_showCpuLoad");
        // isHidden() asks about the box itself. isVisible() would be false in both modes here,
        // because the Common tab still covers the GUI page; it is only of use after showTab().
        EXPECT_EQ(cpuLoad->isHidden(), !support);
        showTab(gui);
        dialog.grab().save(artefacts + QStringLiteral("/preferences-gui") + suffix);
        if (support) {
            ASSERT_TRUE(cpuLoad->isVisible());
            // The largest page fits: no control is squeezed below its size.
            EXPECT_GE(gui->height(), gui->minimumSizeHint().height());
            EXPECT_GE(gui->width(), gui->minimumSizeHint().width());
            click(cpuLoad);
        }
        click(dialog, "btn_Apply");
        // With support the click changed false to true; without it Apply must leave the hidden
        // box's option at false. Both cases reduce to the value of `support`.
        EXPECT_EQ(options->getGUIShowQorCpuLoad()->getValue(), support);

        // Searching the real pages.
        auto* search = child<QLineEdit>(dialog, "txt_Search");
        QTest::keyClicks(search, QStringLiteral("toasts"));
        EXPECT_EQ(groups(dialog), QStringList{"Veltrano"});
        EXPECT_TRUE(tabEnabled(gui));
        EXPECT_FALSE(tabEnabled(common));
        if (experimental) {
            EXPECT_FALSE(tabEnabled(experimental));
        }
        // Typing appends, so the search text is now "toasts?", which matches nothing. The category
        // list empties, while the page that was in front stays visible but disabled.
        QTest::keyClicks(search, QStringLiteral("?"));
        EXPECT_TRUE(groups(dialog).isEmpty());
        EXPECT_TRUE(gui->isVisible());
        EXPECT_FALSE(gui->isEnabled());
        search->clear();
        EXPECT_EQ(groups(dialog).size(), 9);
        for (QWidget* page : dialog.getPreferencesWidgets())
            EXPECT_TRUE(tabEnabled(page)) << page->metaObject()->className();
        // Capitals run into the next word here: "CPUL" must be completed to "CPULoad", with or
        // without the CPU load box on show.
        QTest::keyClicks(search, QStringLiteral("CPUL"));
        EXPECT_EQ(search->completer()->currentCompletion(), QStringLiteral("CPULoad"));
        search->completer()->popup()->hide();
        search->clear();
        click(dialog, "btn_Cancel");
    });
    shutDown();
}

TEST(VeltranoPreferences, CreatorListsTheCategoriesAndTheVeltranoPagesAndSearchFindsThem)
{
    for (bool support : {false, true}) {
        // A new home for each round keeps the settings written by the first run out of the second.
        QTemporaryDir home;
        const auto result = StartupScenario::run(
            "PreferencesCreator", home.path(),
            StartupScenario::withArguments(support ? QStringList{QStringLiteral("-support")} : QStringList{}));
        EXPECT_EQ(result.exitCode, 0) << support << text(result.output);
    }
}

// ------------------------------------------------------- apply and cancel

STARTUP_SCENARIO(PreferencesWrites)
{
    QStringList missingReported;
    QObject receiver;
    // Connected before initPrepare() so that reports made during start-up are heard too. The
    // direct connection runs the lambda inside the emitting call, with no event loop needed.
    // `receiver` is declared after the list, so it is destroyed first and the connection ends
    // before the list does.
    QObject::connect(TLV_Common::CCommonMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                     &receiver,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString,
                         TLV_Common::TMessageParameters parameters) {
                         if (identifier == TLV_Common::WCL_OptionsPathNotFound)
                             missingReported << parameters.value(QStringLiteral("GROUP")).toString() + QLatin1Char('|')
                                     + parameters.value(QStringLiteral("PATH")).toString();
                     },
                     Qt::DirectConnection);
    Manager::instance()->initPrepare();
    ASSERT_TRUE(supportMode());
    CVeltranoOptions* options = Manager::getOptions();
    const QString file = options->settings()->fileName();
    const QString missing = QDir::toNativeSeparators(QDir::home().filePath(QStringLiteral("no-such-plugins")));
    // The values are picked to differ from what a reset shows: client time goes from true to
    // false, toasts from false to true and the name mode from 4 to 2. A reset that did nothing
    // would be noticed.
    options->getPluginsPath()->setValue({missing});
    options->getPreferencesClientTime()->setValue(true);
    options->getPreferencesShowToasts()->setValue(false);
    options->getGUIControllerNameDisplayMode()->setValue(4);
    options->getPreferencesVersionCheck()->setValue(true);
    options->writeSettings();
    // QSettings may hold changes back for a while; sync() puts them on disk before the file is
    // read as the reference.
    options->settings()->sync();
    // Drops the reports made so far, so the final comparison counts only what the three dialog
    // runs below cause.
    missingReported.clear();
    const QByteArray stored = bytes(file);
    ASSERT_FALSE(stored.isEmpty());

    // Cancel after a change leaves the file as it was.
    openPreferencesDialog([&](CPreferencesDialog& dialog) {
        auto* confirm = child<QCheckBox>(dialog, "chb_shutdownConfirm");
        click(confirm);
        EXPECT_FALSE(confirm->isChecked());
        click(dialog, "btn_Cancel");
    });
    // The box was unchecked when Cancel was clicked, so true here shows that the change stayed in
    // the control and never reached the option.
    EXPECT_TRUE(options->getPreferencesConfirmVeltranoShutdown()->getValue());
    EXPECT_EQ(bytes(file), stored);

    // Reset shows defaults on Common and GUI and writes nothing; on
    // Experimental it shows the stored values again.
    openPreferencesDialog([&](CPreferencesDialog& dialog) {
        auto* common = dialog.findChild<CVeltranoCommonPrefWidget*>();
        auto* gui = dialog.findChild<CVeltranoGuiPrefWidget*>();
        auto* experimental = dialog.findChild<CVeltranoExperimentalPrefWidget*>();
        ASSERT_TRUE(common && gui && experimental);
        EXPECT_TRUE(child<QCheckBox>(*common, "chb_useClientTime")->isChecked());
        click(dialog, "btn_resetToDefault");
        EXPECT_FALSE(child<QCheckBox>(*common, "chb_useClientTime")->isChecked());

        showTab(gui);
        // Still unchecked after the reset above: the button acts on the page in front, so GUI
        // needs a reset of its own.
        EXPECT_FALSE(child<QCheckBox>(*gui, "cb_showToasts")->isChecked());
        EXPECT_EQ(checkedButtons(*gui, NameButtons), QStringList{"rb_controllerNameDisplayModeHostAtIp"});
        click(dialog, "btn_resetToDefault");
        EXPECT_TRUE(child<QCheckBox>(*gui, "cb_showToasts")->isChecked());
        // Index 2 of NameButtons is the default mode, against the stored 4 shown before the reset.
        EXPECT_EQ(checkedButtons(*gui, NameButtons), QStringList{"rb_controllerNameDisplayModeIpHost"});
        EXPECT_EQ(checkedButtons(*gui, CaptionButtons), QStringList{"rb_dockWidgetCaptionDisplayModeContentTypeId"});

        // The controls now show defaults while the options still hold the values set at the start,
        // and none of them counts as changed.
        EXPECT_TRUE(options->getPreferencesClientTime()->getValue());
        EXPECT_FALSE(options->getPreferencesShowToasts()->getValue());
        EXPECT_EQ(options->getGUIControllerNameDisplayMode()->getValue(), 4);
        EXPECT_FALSE(options->isDirty());

        showTab(experimental);
        auto* versionCheck = child<QCheckBox>(*experimental, "cb_versioncheck");
        EXPECT_TRUE(versionCheck->isChecked());
        // Moves the control away from the stored true, so that the reset has something to bring
        // back.
        click(versionCheck);
        EXPECT_FALSE(versionCheck->isChecked());
        click(dialog, "btn_resetToDefault");
        EXPECT_TRUE(versionCheck->isChecked());
        click(dialog, "btn_Cancel");
    });
    EXPECT_EQ(bytes(file), stored);

    // Apply, then OK: the second pass finds nothing modified; the file is
    // written once the dialog has closed, and validation reports the
    // missing plug-in folder.
    bool writtenWhileOpen = true;
    // `writtenWhileOpen` starts as true, so the check after the dialog also fails if this body
    // never reaches its last line.
    openPreferencesDialog([&](CPreferencesDialog& dialog) {
        auto* common = dialog.findChild<CVeltranoCommonPrefWidget*>();
        auto* gui = dialog.findChild<CVeltranoGuiPrefWidget*>();
        click(dialog, "chb_shutdownConfirm");
        click(dialog, "btn_Apply");
        // Apply leaves the page's modified flag set although the option already has the new value.
        // The flag falls only when OK checks the pages again and finds control and option equal.
        EXPECT_TRUE(common->isModified());
        EXPECT_FALSE(gui->isModified());
        EXPECT_FALSE(options->getPreferencesConfirmVeltranoShutdown()->getValue());
        click(dialog, "btn_Ok");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(common->isModified());
        EXPECT_FALSE(gui->isModified());
        // The dialog is hidden by now, but its modal call has not returned, as this body still
        // runs inside it. The file must be unchanged here and is read again after the call.
        writtenWhileOpen = bytes(file) != stored;
    });
    EXPECT_FALSE(writtenWhileOpen);
    const QString ini = QString::fromUtf8(bytes(file));
    EXPECT_THAT(section(ini, QStringLiteral("Preferences")), testing::Contains(QStringLiteral("ConfirmVeltranoShutdown=false")));
    EXPECT_EQ(ini.count(QStringLiteral("ConfirmVeltranoShutdown=")), 1) << text(ini);
    // Exactly one entry since the list was cleared, so the two cancelled dialogs reported nothing
    // and OK reported the folder once.
    EXPECT_EQ(missingReported, QStringList{QStringLiteral("Plugins|") + missing});
    EXPECT_FALSE(options->isDirty());
    shutDown();
}

TEST(VeltranoPreferences, CancelWritesNothingResetTouchesOnlyControlsAndOkWritesAfterClosing)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("PreferencesWrites", home.path(),
                                             StartupScenario::withArguments({QStringLiteral("-support")}));
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}

// ---------------------------------------------------------- radio groups

STARTUP_SCENARIO(PreferencesRadioGroups)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    TLV_Common::CIntegerOption* nameMode = options->getGUIControllerNameDisplayMode();
    TLV_Common::CIntegerOption* captionMode = options->getGUIWidgetCaptionDisplayMode();

    // A stored value without a button checks none and survives Apply.
    nameMode->setValue(7);
    {
        // The page is built without the dialog and takes its state from the option set, so the 7
        // must be in place before this line.
        CVeltranoGuiPrefWidget page;
        EXPECT_TRUE(checkedButtons(page, NameButtons).isEmpty());
        EXPECT_FALSE(page.checkModified());
        page.apply();
        EXPECT_EQ(nameMode->getValue(), 7);
        // The default mode is shown again after a reset, and then applied.
        page.restoreDefaults();
        EXPECT_EQ(checkedButtons(page, NameButtons), QStringList{"rb_controllerNameDisplayModeIpHost"});
        // The page shows 2 while the option holds 7. The page goes away without another apply(),
        // so the loop below starts with no name button checked.
        EXPECT_TRUE(page.checkModified());
    }

    // Every value chosen, applied and shown again by a new page.
    const struct
    {
        TLV_Common::CIntegerOption* option;
        // As a pointer the array loses its length, so `count` travels with it and the loop below
        // cannot use checkedButtons().
        const char* const* buttons;
        int count;
    } groupsToCheck[] = {{nameMode, NameButtons, 5}, {captionMode, CaptionButtons, 3}};
    for (const auto& group : groupsToCheck) {
        // Counts down because the caption mode starts at its default 0. Starting with that value
        // would click a button that is already checked and prove nothing; 2, 1, 0 changes the
        // choice each time.
        for (int value = group.count - 1; value >= 0; --value) {
            {
                CVeltranoGuiPrefWidget page;
                show(page);
                click(page, group.buttons[value]);
                page.checkModified();
                page.apply();
                EXPECT_EQ(group.option->getValue(), value) << group.buttons[value];
            }
            // The page that was clicked is already destroyed, so what this one shows can only come
            // from the options.
            CVeltranoGuiPrefWidget reloaded;
            QStringList checked;
            for (int other = 0; other < group.count; ++other)
                if (child<QRadioButton>(reloaded, group.buttons[other])->isChecked())
                    checked << QLatin1String(group.buttons[other]);
            EXPECT_EQ(checked, QStringList{QLatin1String(group.buttons[value])});
            EXPECT_FALSE(reloaded.checkModified()) << group.buttons[value];
        }
    }

    // "Customized:" with an empty pattern stores it; the captions use the default.
    {
        // The loop left the caption mode at 0, so choosing the custom button is a real change.
        CVeltranoGuiPrefWidget page;
        show(page);
        click(page, "rb_dockWidgetCaptionDisplayModeCustom");
        auto* pattern = child<QLineEdit>(page, "led_dockWidgetCaptionDisplayModeCustomized");
        pattern->selectAll();
        QTest::keyClick(pattern, Qt::Key_Delete);
        EXPECT_TRUE(page.checkModified());
        page.apply();
    }
    EXPECT_EQ(captionMode->getValue(), 2);
    // The empty text is kept as the user's entry, and the fallback happens only when the pattern
    // is asked for. The option and getWidgetCaptionPattern() therefore differ on purpose.
    EXPECT_EQ(options->getGUICustomWidgetCaption()->getValue(), QString());
    EXPECT_EQ(options->getWidgetCaptionPattern(), CVeltranoOptions::getDefaultWidgetCaptionPattern());
    shutDown();
}

TEST(VeltranoPreferences, RadioGroupsRoundTripAndLeaveUnknownValuesAlone)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("PreferencesRadioGroups", home.path());
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}
