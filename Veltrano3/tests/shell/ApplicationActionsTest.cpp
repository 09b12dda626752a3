// The lifetime manager's application actions, the style choice and the
// preferences dialog, each scenario in a child process.
#include "support/ProgramReports.h"
#include "support/StartupScenario.h"
#include "support/UrlCatcher.h"

#include "QorWidgets/generic/GenericColorSelectButton.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageFactory.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/preferences/PreferencesDialog.h"
#include "Veltrano3/preferences/VectorEditorPensPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorViewPrefWidget.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gmock/gmock.h>

#include <cstdio>

using Manager = CVeltranoLifetimeManager;
using StartupScenario::documents;
using StartupScenario::shutDown;
using StartupScenario::text;
using testing::HasSubstr;

namespace {

// The path is joined without a separator, so documents(home) has to end with one. The tests use it
// on both sides of a child's run: to seed options before the start and to read what was stored
// after the end.
QString optionFile(const QString& home)
{
    return documents(home) + QStringLiteral("Config/Veltrano.ini");
}

} // namespace

// ------------------------------------------------------------------- style

STARTUP_SCENARIO(StyleChoice)
{
    // Taken before initPrepare, which applies the stored style and with it the dark palette. Read
    // any later, it would no longer be the palette that the other choices have to bring back.
    const QPalette before = QGuiApplication::palette();
    Manager::instance()->initPrepare();
    TLV_Common::CIntegerOption* style = Manager::getOptions()->getGUIUsedStyle();
    // The 2 comes from the option file the parent wrote. If this fails, the seed was not read and
    // the palette checks below would mean nothing, so the scenario stops here.
    ASSERT_EQ(style->getValue(), 2);
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("fusion"));
    const QPalette dark = QGuiApplication::palette();
    // QPalette keeps its colours per group, so a palette set for the active group alone would
    // still show the old colours in inactive windows and disabled widgets.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(dark.color(group, QPalette::Window), QColor(53, 53, 53)) << group;
        EXPECT_EQ(dark.color(group, QPalette::Base), QColor(25, 25, 25)) << group;
        EXPECT_EQ(dark.color(group, QPalette::Highlight), QColor(42, 130, 218)) << group;
        EXPECT_EQ(dark.color(group, QPalette::HighlightedText), QColor(Qt::black)) << group;
    }
    // Going from 2 to 0 has to undo the dark palette; going on from 0 to 5 has to leave it undone.
    // Both also keep the fusion style and an empty style sheet.
    for (int value : {0, 5}) {
        style->setValue(value);
        EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), before.color(QPalette::Window)) << value;
        EXPECT_EQ(QGuiApplication::palette().color(QPalette::Base), before.color(QPalette::Base)) << value;
        EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("fusion")) << value;
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << value;
    }
    // No style-sheet resource is shipped: choice 1 leaves the sheet as it was.
    qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    // The sheet set by hand serves as a marker. Choice 1 must not touch it, while the following
    // choice 0 must clear it, so the order of these two steps matters.
    style->setValue(1);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));
    style->setValue(0);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    shutDown();
}

// The style is seeded through the option file, so the child meets it as a stored choice at
// start-up and not as a change made while running. The temporary QSettings object writes its value
// when it is destroyed at the end of the statement, before the child starts.
TEST(ApplicationStyle, DarkChoiceSetsThePaletteAndTheOthersRestoreTheFirst)
{
    QTemporaryDir home;
    QSettings(optionFile(home.path()), QSettings::IniFormat).setValue(QStringLiteral("GUI/UsedStyle"), 2);
    const auto result = StartupScenario::run("StyleChoice", home.path());
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
}

// ----------------------------------------------------------------- actions

STARTUP_SCENARIO(ApplicationActions)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // Created after start-up, because the lines collected here are compared as a whole list
    // further down.
    Reports reports;

    // Folders: a handler gets the folder's URL; without one the failure is reported.
    // The program hands a folder on only where a program that opens folders is
    // on the path, so one stands there, never run: the handler takes the URL first.
    QTemporaryDir launcherFolder;
    ASSERT_TRUE(launcherFolder.isValid());
    QFile launcher(launcherFolder.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\nexit 1\n");
    launcher.close();
    // Without the execute bit the file would not count as a program when the path is searched, and
    // neither folder would be handed on.
    launcher.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The launcher's folder goes in front of the old path, which is kept in a variable so that it
    // can be put back unchanged.
    qputenv("PATH", QFile::encodeName(launcherFolder.path()) + ':' + path);
    UrlCatcher catcher;
    // Qt calls the handler by the slot name given as a string, so renaming open in the catcher
    // would not fail to compile; the URLs would just stop arriving.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    manager->on_action_optionsExploreDocuments_triggered();
    manager->on_action_optionsExploreApplicationData_triggered();
    // The part below expects that no program is found, so the added folder must leave the path
    // first.
    qputenv("PATH", path);
    // An assertion and not an expectation, since at(0) and at(1) below need both entries.
    ASSERT_EQ(catcher.urls.size(), 2);
    // The stored path may have native separators while a URL is built from forward slashes, hence
    // the conversion before the comparison.
    EXPECT_EQ(catcher.urls.at(0), QUrl::fromLocalFile(QDir::fromNativeSeparators(Manager::getEnvironment()->documentsPath())));
    EXPECT_EQ(catcher.urls.at(1), QUrl::fromLocalFile(QDir::fromNativeSeparators(Manager::getEnvironment()->appDataPath())));
    EXPECT_TRUE(reports.lines.isEmpty()) << text(reports.lines.join('\n'));
    // From here on file URLs no longer go to the catcher, so it cannot answer the next call.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Without a program that opens folders: a box says so and shows the folder in a selectable text.
    const QString folder = QDir::toNativeSeparators(Manager::getEnvironment()->documentsPath());
    QString shown;
    bool selectable = false;
    {
        // The answer has to be in place before the action is triggered, because the modal box
        // blocks that call until somebody closes it. Returning false tells that the widget is not
        // the expected box; true tells that it has been dealt with.
        TestSupport::ModalAnswer answer([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            // Text and flags are copied out while the box is open, as it cannot be relied on once
            // the action has returned. The click on Ok comes last because it ends the box.
            shown = box->text();
            selectable = box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        manager->on_action_optionsExploreDocuments_triggered();
        EXPECT_TRUE(answer.wasAnswered());
    }
    EXPECT_THAT(shown.toStdString(), HasSubstr("No program to open folders was found."));
    EXPECT_THAT(shown.toStdString(), HasSubstr(folder.toStdString()));
    EXPECT_TRUE(selectable);
    TLV_Common::CMessageList* list = Manager::getMessageManager()->getMessageList();
    // The report reaches the message list through the manager's queue.
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isEmpty(); }, TestSupport::WaitBoundMs));
    // A line holds the message name, the reporting function and the parameters, which are none
    // here, so it ends with the bar. Comparing the whole list also shows that the two successful
    // calls before added nothing and that the failure was reported once.
    EXPECT_EQ(reports.lines,
              QStringList{QStringLiteral("VT_OperationFailed|CVeltranoLifetimeManager::"
                                         "on_action_optionsExploreDocuments_triggered()|")});
    // The cast gives null for any other kind of message, so it is checked before cause and remedy
    // are read. Both texts are compared with their placeholders already filled in.
    auto* failure = qobject_cast<TLV_Common::CMessageData*>(list->last());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->getCause(), QStringLiteral("The operation Explore documents failed: no program to open folders was found."));
    EXPECT_EQ(failure->getRemedy(), QStringLiteral("Open the folder %1 with a file manager.").arg(folder));

    // The view mode signals once however often it is chosen.
    TLV_Common::CIntegerOption* viewMode = Manager::getOptions()->getMessageViewViewMode();
    // Starting from 0 makes the first choice of the details a real change. The spy is created
    // afterwards, so this reset is not counted: 0 to 1 signals, 1 to 1 does not, which gives one
    // signal for two calls.
    viewMode->setValue(0);
    QSignalSpy modeChanges(viewMode, &TLV_Common::CIntegerOption::valueChanged);
    manager->on_action_messageShowDetails_triggered();
    manager->on_action_messageShowDetails_triggered();
    EXPECT_EQ(viewMode->getValue(), 1);
    EXPECT_EQ(modeChanges.count(), 1);
    manager->on_action_messageShowList_triggered();
    EXPECT_EQ(viewMode->getValue(), 0);

    // The message list: nothing happens while it is empty or nothing is current.
    list->clear();
    // Created after clear(), so that only the two delete actions could add to its count.
    QSignalSpy listChanges(list, &TLV_Common::CMessageList::listCountChanged);
    manager->on_action_messageDeleteAll_triggered();
    manager->on_action_messageDeleteCurrent_triggered();
    EXPECT_EQ(listChanges.count(), 0);
    TLV_Common::CMessageFactory factory(Manager::getMessageManager()->getMessageDatabase());
    TLV_Common::CAbstractMessage* messages[3];
    // The loop variable is a reference to the pointer, so the assignment fills the array. The
    // three messages have equal contents, and the kept pointers are the only way to tell later
    // which of them was deleted.
    for (auto*& message : messages) {
        message = factory.createNamedMessage(nullptr, QStringLiteral("Test"), QDate(2024, 3, 5), QTime(14, 7, 9),
                                             QStringLiteral("1.0"), QStringLiteral("VT_APIFunctionCallFailed"),
                                             QStringLiteral("Test::run()"), {});
        list->append(message);
    }
    // The list now holds three messages but none is current, so the count must stay at 3. This is
    // the second half of the rule; the empty list was tried above.
    manager->on_action_messageDeleteCurrent_triggered();
    EXPECT_EQ(list->count(), 3);
    // Makes the middle message the current one, as a selection in a view would. Deleting it must
    // leave the first and the third in their order, which a delete that took the first or last
    // entry would not.
    Manager::getContextManager()->process_messageContextChanged(messages[1]);
    manager->on_action_messageDeleteCurrent_triggered();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->at(0), messages[0]);
    EXPECT_EQ(list->at(1), messages[2]);
    manager->on_action_messageDeleteAll_triggered();
    EXPECT_TRUE(list->isEmpty());

    // Without a message view the navigation does nothing.
    manager->on_action_messageShowNext_triggered();
    // No expectation follows: coming back from both calls is the whole check.
    manager->on_action_messageShowPrevious_triggered();

    // The language action's code becomes the option and the language follows it.
    QAction german;
    // The language code travels in the action's data. The action has no text, so nothing else
    // could tell the manager which language is meant.
    german.setData(QStringLiteral("de"));
    manager->on_action_optionsSwitchLanguage_triggered(&german);
    EXPECT_EQ(Manager::getOptions()->getPreferencesLanguage()->getValue(), QStringLiteral("de"));
    EXPECT_EQ(Manager::getMessageManager()->getMessageDatabaseLanguage(), QStringLiteral("de"));
    shutDown();
}

// The child has ended when the file is read here, so a language code found in it was really stored
// and not just set in the child's memory.
TEST(ApplicationActions, FoldersMessagesViewModeAndLanguage)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("ApplicationActions", home.path());
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
    EXPECT_EQ(QSettings(optionFile(home.path()), QSettings::IniFormat).value(QStringLiteral("Preferences/Language")).toString(),
              QStringLiteral("de"));
}

// ---------------------------------------------------- recent-file actions

STARTUP_SCENARIO(RecentActionCount)
{
    Manager::instance()->initPrepare();
    const QList<QAction*>& actions = Manager::instance()->getMostRecentlyUsedActions();
    // Expected count and folder come through the environment, since the scenario runs in its own
    // process and shares no variables with the test that starts it.
    const int expected = qEnvironmentVariableIntValue("RECENT_ACTIONS");
    const QString folder = QString::fromLocal8Bit(qgetenv("RECENT_FOLDER"));
    ASSERT_EQ(actions.size(), expected);
    for (int i = 0; i < actions.size(); ++i) {
        const QString name = QStringLiteral("%1.jobx").arg(QChar(QLatin1Char('a' + i)));
        // Three files are seeded whatever the count is. With ten actions the first three are
        // visible and seven hidden; with two actions both are visible; with none the loop does not
        // run.
        EXPECT_EQ(actions.at(i)->isVisible(), i < 3) << i;
        if (i < 3) {
            // The text shows the bare file name behind three blanks, and the folder appears only
            // in the tool tip. Index 0 gives a.jobx, 1 gives b.jobx, 2 gives c.jobx, in the order
            // they were seeded.
            EXPECT_EQ(actions.at(i)->text(), QStringLiteral("   ") + name);
            EXPECT_EQ(actions.at(i)->toolTip(), folder + QLatin1Char('/') + name);
        }
    }
    shutDown();
}

TEST(RecentFileActions, AsManyAsTheOptionAsksUpToTheListLength)
{
    // Each pair is the stored option and the number of actions it must lead to. 4 and 2 are taken
    // as they are, 50 is cut to 10, and -3 gives no action at all.
    const std::pair<int, int> cases[] = {{4, 4}, {2, 2}, {50, 10}, {-3, 0}};
    for (const auto& [show, expected] : cases) {
        QTemporaryDir home;
        {
            // The inner block ends the life of this object before the child starts, and its
            // destructor writes the values to the file.
            QSettings seeded(optionFile(home.path()), QSettings::IniFormat);
            seeded.beginGroup(QStringLiteral("MostRecentlyUsedFileNames"));
            seeded.setValue(QStringLiteral("show"), show);
            // The size tells how many numbered entries follow, here the keys 0, 1 and 2. The files
            // they name are never created, so the visible entries do not depend on files being
            // there.
            seeded.setValue(QStringLiteral("size"), 3);
            for (int i = 0; i < 3; ++i)
                seeded.setValue(QString::number(i), home.filePath(QStringLiteral("%1.jobx").arg(QChar(QLatin1Char('a' + i)))));
        }
        qputenv("RECENT_ACTIONS", QByteArray::number(expected));
        qputenv("RECENT_FOLDER", home.path().toLocal8Bit());
        const auto result = StartupScenario::run("RecentActionCount", home.path());
        ASSERT_EQ(result.exitCode, 0) << show << text(result.output);
    }
    // Removed again so that children started by later tests in this process do not inherit them.
    qunsetenv("RECENT_ACTIONS");
    qunsetenv("RECENT_FOLDER");
}

// ------------------------------------------------------------- preferences

STARTUP_SCENARIO(Preferences)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    const QString file = Manager::getOptions()->settings()->fileName();
    // What start-up changed is on disk; from here on nothing is pending.
    Manager::getOptions()->writeSettings();
    // Writing and syncing first leaves nothing pending that could bring the file back by itself.
    // With the file then removed, its presence after a dialog tells whether closing that dialog
    // wrote the options.
    Manager::getOptions()->settings()->sync();
    ASSERT_FALSE(Manager::getOptions()->isDirty());
    ASSERT_TRUE(QFile::remove(file));

    // Cancelled without a change: nothing is written.
    QStringList pages;
    bool coupled = false;
    TestSupport::ModalAnswer cancel([&](QWidget* widget) {
        auto* dialog = qobject_cast<CPreferencesDialog*>(widget);
        if (!dialog)
            return false;
        // The class names are collected in the order the dialog holds its pages, because the
        // parent checks the order as well as the set.
        for (QWidget* page : dialog->getPreferencesWidgets())
            pages << QString::fromLatin1(page->metaObject()->className());
        auto* view = widget->findChild<CVectorEditorViewPrefWidget*>();
        auto* pens = widget->findChild<CVectorEditorPensPrefWidget*>();
        // The coupling is tried in both directions with two colours: red set in the view page must
        // show up in the pens page, then green set there must show up in the view page. The first
        // result is read before green is set, as green would overwrite it.
        view->getStandardObjectsColorButton()->setColor(Qt::red);
        const bool toPens = pens->getDefaultPenColorButton()->getColor() == QColor(Qt::red);
        pens->getDefaultPenColorButton()->setColor(Qt::green);
        coupled = toPens && view->getStandardObjectsColorButton()->getColor() == QColor(Qt::green);
        dialog->reject();
        return true;
    });
    manager->on_action_optionsPreferences_triggered();
    EXPECT_TRUE(cancel.wasAnswered());
    EXPECT_TRUE(coupled);
    EXPECT_FALSE(QFile::exists(file));
    // Which pages are right depends on the command line, which the parent chose. The list
    // therefore goes out on standard output, and the parent compares it there.
    std::printf("PAGES %s\n", qPrintable(pages.join(QLatin1Char(' '))));

    // A changed option is validated and written when the dialog closes.
    TestSupport::ModalAnswer change([](QWidget* widget) {
        auto* dialog = qobject_cast<CPreferencesDialog*>(widget);
        if (!dialog)
            return false;
        // The option is changed directly while the dialog is open, and the dialog is then rejected
        // just as before. That the value is stored nevertheless shows that writing depends on
        // changed options and not on how the dialog was closed.
        Manager::getOptions()->getMessageViewViewMode()->setValue(1);
        dialog->reject();
        return true;
    });
    manager->on_action_optionsPreferences_triggered();
    EXPECT_TRUE(change.wasAnswered());
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("MessageView/ViewMode")).toInt(), 1);
    shutDown();
}

TEST(ApplicationActions, PreferencesPagesInOrderCoupledPenColourAndWrittenOnlyWhenDirty)
{
    // These pages come before the place where the support page may be inserted; the others come
    // after it. Keep the trailing blanks, since the parts are joined without separators.
    const QString common = QStringLiteral("CVeltranoCommonPrefWidget CVeltranoGuiPrefWidget ");
    const QString rest = QStringLiteral(
        "CVectorEditorViewPrefWidget CVectorEditorBackgroundPrefWidget CVectorEditorPagePrefWidget "
        "CVectorEditorPensPrefWidget CVectorEditorCommonPrefWidget CMessageViewPrefWidget CPluginPrefWidget "
        "CFontsPrefWidget CPensPrefWidget CDataStoragePrefWidget CScriptEditorPrefWidget CRequestLogPrefWidget "
        "CMessageLogPrefWidget CApplicationLogPrefWidget\n");
    // Both runs get a home of their own, so options stored by the first cannot reach the second.
    for (bool support : {false, true}) {
        QTemporaryDir home;
        const auto result = StartupScenario::run(
            "Preferences", home.path(),
            StartupScenario::withArguments(support ? QStringList{QStringLiteral("-support")} : QStringList{}));
        ASSERT_EQ(result.exitCode, 0) << text(result.output);
        // The line is pinned at both ends, by the word PAGES in front and by the line break that
        // closes the last part. A page too many, missing or out of place therefore fails, although
        // only a substring is searched. With support the experimental page stands third, right
        // after the GUI page.
        const QString expected =
            QStringLiteral("PAGES ") + common + (support ? QStringLiteral("CVeltranoExperimentalPrefWidget ") : QString()) + rest;
        EXPECT_THAT(text(result.output), HasSubstr(text(expected))) << support;
    }
}

