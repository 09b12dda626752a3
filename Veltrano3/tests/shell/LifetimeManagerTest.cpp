// Start-up, shut-down, messages and languages of the lifetime manager, each
// scenario in a child process (see support/StartupScenario.h).
#include "support/FileDialogChoice.h"
#include "support/StartupScenario.h"

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageManager.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "TestSupport/ModalAnswer.h"
#include "QorWidgets/commands/AddPenVariableCommand.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/commands/GenericControllerCommand.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QAction>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <functional>

using StartupScenario::documents;
using StartupScenario::readText;
using StartupScenario::shutDown;
using StartupScenario::text;
using testing::HasSubstr;
using testing::Not;

namespace {

using Manager = CVeltranoLifetimeManager;

// One message reduced to what the scenarios compare. The file comes from the message's FILE
// parameter and is an empty string when the message carries none.
struct Report
{
    QString identifier;
    QString caller;
    QString file;
};

// Collects the reports of the program's message handler.
class ReportCollector
{
public:
    // Has to be created before initPrepare(), because the missing-file reports that the scenarios
    // look for are sent during start-up and are not repeated for a late listener.
    ReportCollector()
    {
        // The direct connection runs the lambda in the sending thread, so a report is in the list
        // as soon as the sender returns and no event loop is needed. The price is that several
        // threads may append at once, hence the lock.
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                         &m_Context,
                         [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
                                TLV_Common::TMessageParameters parameters) {
                             // Reports also arrive directly from other threads.
                             QMutexLocker locker(&m_Mutex);
                             m_Reports.append(Report{identifier, caller, parameters.value(QStringLiteral("FILE")).toString()});
                         },
                         Qt::DirectConnection);
    }
    // Returns copies in order of arrival, so first() is the oldest and last() the newest report,
    // and the caller can read them after the lock is released.
    QList<Report> withIdentifier(const QString& identifier) const
    {
        QList<Report> found;
        QMutexLocker locker(&m_Mutex);
        for (const Report& report : m_Reports)
            if (report.identifier == identifier)
                found.append(report);
        return found;
    }

private:
    QObject m_Context;
    // Mutable because the const query has to lock it as well.
    mutable QMutex m_Mutex;
    QList<Report> m_Reports;
};

QString applicationLog(const QString& home)
{
    return readText(documents(home) + QStringLiteral("Log/application.log"));
}

// Context, source and disambiguation together are the key under which Qt finds a translation. The
// disambiguation has a default, so entries that need none can be written with three strings.
struct TranslationEntry
{
    QString context;
    QString source;
    QString translation;
    QString disambiguation = QString();
};

// Builds a .qm with lrelease from the entries.
bool writeTranslation(const QString& folder, const QString& baseName, const QList<TranslationEntry>& entries)
{
    QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                "<TS version=\"2.1\" language=\"de_DE\">\n");
    // Each entry gets a context element of its own, so a context name may recur in the list. The
    // four values go into a single arg() call because that replaces in one pass: a source such as
    // "Namechange of %1" keeps its own %1, which chained calls would fill in. Escaping turns
    // "&Undo" into "&amp;Undo", without which the XML would be malformed.
    for (const TranslationEntry& entry : entries)
        ts += QStringLiteral("<context><name>%1</name><message><source>%2</source>%3"
                             "<translation>%4</translation></message></context>\n")
                  .arg(entry.context.toHtmlEscaped(), entry.source.toHtmlEscaped(),
                       entry.disambiguation.isEmpty()
                           ? QString()
                           : QStringLiteral("<comment>%1</comment>").arg(entry.disambiguation.toHtmlEscaped()),
                       entry.translation.toHtmlEscaped());
    ts += QStringLiteral("</TS>\n");
    const QString source = folder + QStringLiteral("/") + baseName + QStringLiteral(".ts");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(ts.toUtf8()) < 0)
        return false;
    // Closing flushes the text to disk; lrelease is a separate process and would otherwise read an
    // incomplete file.
    file.close();
    // Waits for lrelease to end. A tool that cannot be started or that crashes gives a negative
    // value, so comparing with 0 covers these cases as well as a failed conversion.
    return QProcess::execute(QStringLiteral(VELTRANO_LRELEASE),
                             {QStringLiteral("-silent"), source, QStringLiteral("-qm"),
                              folder + QStringLiteral("/") + baseName + QStringLiteral(".qm")})
        == 0;
}

// Copies a message database from the build into a test folder, under another name if one is given.
// QFile::copy() does not overwrite, so the result is false when the target already exists.
bool copyDatabase(const QString& name, const QString& folder, const QString& as = QString())
{
    return QFile::copy(StartupScenario::buildMessagesPath() + name, folder + QStringLiteral("/") + (as.isEmpty() ? name : as));
}

} // namespace

// ------------------------------------------------------------- command line

STARTUP_SCENARIO(CommandLineOutcome)
{
    // Installed before initPrepare(), since the box is modal and blocks inside that call; nothing
    // after the call could answer it.
    TestSupport::ModalAnswer answer([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        // The parent process sees the box through this output alone. It is flushed before the
        // button is pressed because the press ends the program, and text still in the stdio buffer
        // could be lost with it.
        std::printf("BOX icon=%d\n%s\nEND BOX\n", static_cast<int>(box->icon()), qPrintable(box->text()));
        std::fflush(stdout);
        return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok)(widget);
    });
    Manager::instance()->initPrepare();
    // Reached only if initPrepare() returns, which a command line with any of the tested arguments
    // must not let happen.
    ADD_FAILURE() << "the command line did not end the program";
}

TEST(LifetimeManagerCommandLine, ShowsTheBoxAndEndsBeforeAnythingIsCreated)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QMessageBox::Icon icon;
        QString expected;
    };
    // Requests for information end with 0, unknown options with 1. The option is named without its
    // leading dashes, so "--bogus" is reported as 'bogus'.
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, QMessageBox::Information, QStringLiteral("(Version: 5.0.1.65)</B>")},
        {{QStringLiteral("-help")}, 0, QMessageBox::Information, QStringLiteral("--configuration")},
        {{QStringLiteral("--bogus")}, 1, QMessageBox::Warning, QStringLiteral("<h2>Unknown option 'bogus'.</h2>")},
        // The user's argument is text in the rich-text box, not markup.
        {{QStringLiteral("-<b>x")}, 1, QMessageBox::Warning, QStringLiteral("&lt;b&gt;x")},
    };
    for (const Case& testCase : cases) {
        // A new home for each case, so that the checks for absent files below cannot be disturbed
        // by an earlier run.
        QTemporaryDir home;
        const auto result = StartupScenario::run("CommandLineOutcome", home.path(), StartupScenario::withArguments(testCase.arguments));
        const std::string label = text(testCase.arguments.join(' '));
        // The exit code means something only if the child ended by itself, so a child that did not
        // finish stops the test here.
        ASSERT_TRUE(result.finished) << label;
        EXPECT_EQ(result.exitCode, testCase.exitCode) << label << text(result.output);
        // The icon is compared as its number, as the child prints it: Information gives "BOX
        // icon=1", Warning gives "BOX icon=2".
        EXPECT_THAT(text(result.output), HasSubstr(text(QStringLiteral("BOX icon=%1").arg(testCase.icon)))) << label;
        EXPECT_THAT(text(result.output), HasSubstr(text(testCase.expected))) << label;
        // Neither settings file may exist afterwards. This shows that the program ended before it
        // set up its options.
        EXPECT_FALSE(QFile::exists(documents(home.path()) + QStringLiteral("Config/Veltrano.ini"))) << label;
        EXPECT_FALSE(QFile::exists(documents(home.path()) + QStringLiteral("Config/InputOptions.ini"))) << label;
    }
}

// ------------------------------------------------------------ configuration

STARTUP_SCENARIO(ConfigurationFile)
{
    ReportCollector reports;
    Manager::instance()->initPrepare();
    // The parent passes the path as the last argument; the scenario relies on that position.
    const QString named = QCoreApplication::arguments().last();
    const auto notFound = reports.withIdentifier(QStringLiteral("VT_FileNotFound"));
    // One scenario serves both runs of the test, and the existence of the named file decides which
    // outcome is expected. The branch works only as long as start-up does not create a missing
    // file, which the parent checks separately.
    if (QFile::exists(named)) {
        EXPECT_TRUE(notFound.isEmpty());
        EXPECT_EQ(Manager::getOptions()->settings()->fileName(), named);
        // The parent wrote 33 into the named file, so reading it here shows that the values come
        // from there and not just the file name.
        EXPECT_EQ(Manager::getOptions()->getRequestLogMaxSizeInMB()->getValue(), 33);
    } else {
        // Asserted rather than expected, because first() on an empty list is not allowed.
        ASSERT_EQ(notFound.size(), 1);
        EXPECT_EQ(notFound.first().file, named);
        EXPECT_EQ(notFound.first().caller, QStringLiteral("CVeltranoLifetimeManager::createInternalObjects()"));
        EXPECT_EQ(Manager::getOptions()->settings()->fileName(),
                  Manager::getEnvironment()->configPath() + QStringLiteral("Veltrano.ini"));
    }
    // A change made through the options, which the parent looks for on disk after the child has
    // ended. The file in which it turns up tells which one the program writes to.
    Manager::getOptions()->getRequestLogDeleteFirst()->setValue(true);
    shutDown();
}

TEST(LifetimeManagerStartUp, ConfigurationFileIsUsedOnlyWhenItExists)
{
    QTemporaryDir home;
    const QString missing = home.filePath(QStringLiteral("missing.ini"));
    auto result = StartupScenario::run("ConfigurationFile", home.path(), StartupScenario::withArguments({QStringLiteral("--configuration"), missing}));
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
    // Falling back to the default file must not leave an empty file behind at the path the user
    // named.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(QSettings(documents(home.path()) + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat)
                    .value(QStringLiteral("RequestLog/DeleteFirst"))
                    .toBool());

    const QString existing = home.filePath(QStringLiteral("other.ini"));
    // The temporary QSettings writes its value to disk when it is destroyed at the end of this
    // statement, so the file exists before the child is started.
    QSettings(existing, QSettings::IniFormat).setValue(QStringLiteral("RequestLog/MaxSizeInMB"), 33);
    result = StartupScenario::run("ConfigurationFile", home.path(), StartupScenario::withArguments({QStringLiteral("--configuration"), existing}));
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
    const QSettings written(existing, QSettings::IniFormat);
    // The value from the user's file must survive the child's saving, next to the newly stored
    // DeleteFirst.
    EXPECT_EQ(written.value(QStringLiteral("RequestLog/MaxSizeInMB")).toInt(), 33);
    EXPECT_TRUE(written.value(QStringLiteral("RequestLog/DeleteFirst")).toBool());
}

// ------------------------------------------------------------- support mode

STARTUP_SCENARIO(SupportMode)
{
    Manager::instance()->initPrepare();
    const QString logFolder = Manager::getEnvironment()->logPath();
    // The parent put both files there before the start, so their absence shows that initPrepare()
    // has cleared the folder.
    EXPECT_FALSE(QFile::exists(logFolder + QStringLiteral("old.log")));
    EXPECT_FALSE(QFile::exists(logFolder + QStringLiteral("crashdump")));
    // The settings file says false and 7, yet support mode must run with the request log switched
    // on and the size 0. These values apply to the running program and must not reach the file.
    EXPECT_TRUE(Manager::getOptions()->getRequestLogEnabled()->getValue());
    EXPECT_EQ(Manager::getOptions()->getRequestLogMaxSizeInMB()->getValue(), 0);
    shutDown();
}

TEST(LifetimeManagerStartUp, SupportClearsTheLogFolderAndKeepsTheRequestLogOptions)
{
    QTemporaryDir home;
    const QString folder = documents(home.path());
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Log")) && QDir().mkpath(folder + QStringLiteral("Config")));
    // One name with the extension .log and one without any, so clearing by a *.log pattern would
    // not pass.
    for (const char* name : {"Log/old.log", "Log/crashdump"}) {
        // Opening for writing is enough to create the empty file; the destructor closes it at the
        // end of each pass.
        QFile file(folder + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        // Lives in a block of its own so that its destructor writes both values before the child
        // reads the file.
        QSettings seeded(folder + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat);
        seeded.setValue(QStringLiteral("RequestLog/Enabled"), false);
        seeded.setValue(QStringLiteral("RequestLog/MaxSizeInMB"), 7);
    }
    const auto result = StartupScenario::run("SupportMode", home.path(), StartupScenario::withArguments({QStringLiteral("-support")}));
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
    const QSettings written(folder + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat);
    // The child ran with true and 0 and shut down normally. Finding false and 7 here shows that
    // the overrides of support mode were not saved over the user's choice.
    EXPECT_FALSE(written.value(QStringLiteral("RequestLog/Enabled")).toBool());
    EXPECT_EQ(written.value(QStringLiteral("RequestLog/MaxSizeInMB")).toInt(), 7);
}

// ---------------------------------------------------------------- messages

STARTUP_SCENARIO(MessageDatabases)
{
    ReportCollector reports;
    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_Common::CMessageManager* messages = Manager::getMessageManager();
    const QString folder = Manager::getEnvironment()->messagesPath();

    const auto notFound = reports.withIdentifier(QStringLiteral("VT_FileNotFound"));
    // The parent's folder holds nothing but the Veltrano databases, so each of the five prefixes
    // below must be reported exactly once. The assertion also protects first() further down.
    ASSERT_EQ(notFound.size(), 5);
    for (const char* prefix : {"tlv_kovlink_messages_", "tlv_common_messages_", "tlv_cal_messages_",
                               "qor_widgets_messages_", "Firmware_Messages_"}) {
        const QString path = folder + QLatin1String(prefix) + QStringLiteral("en.ts");
        EXPECT_TRUE(std::any_of(notFound.begin(), notFound.end(), [&](const Report& r) { return r.file == path; }))
            << text(path);
    }
    EXPECT_EQ(notFound.first().caller, QStringLiteral("CVeltranoLifetimeManager::loadMessages()"));
    // Loads the one existing file separately for comparison. Equal counts mean that the missing
    // files added nothing and that no message of the present one was lost.
    TLV_Common::CMessageDatabase onlyProgram;
    ASSERT_TRUE(onlyProgram.loadFile(folder + QStringLiteral("Veltrano_Messages_en.ts")));
    EXPECT_EQ(messages->getMessageDatabase()->count(), onlyProgram.count());

    manager->loadMessages(QStringLiteral("en"));
    // English is already loaded, so the repeated call must not go through the files again: the
    // total stays at 5 and does not become 10.
    EXPECT_EQ(reports.withIdentifier(QStringLiteral("VT_FileNotFound")).size(), 5);

    // A reporting thread never sees an identifier go missing while the
    // databases are replaced.
    std::atomic<bool> stop{false};
    // Atomic because the lambda below is connected directly and therefore runs in whichever thread
    // sends the message, the reporter thread included.
    QAtomicInt notFoundReports(0);
    QObject counter;
    QObject::connect(TLV_Common::CCommonMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &counter,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString, auto) {
                         if (identifier == TLV_Common::WCL_SymbolicMessageNameNotFound)
                             notFoundReports.ref();
                     },
                     Qt::DirectConnection);
    // create() does not start the thread yet. The lambda holds stop by reference, so the thread
    // has to end before this scenario leaves the scope.
    QThread* reporter = QThread::create([&] {
        while (!stop.load())
            CVeltranoMessageHandler::instance()->appendMessage(QStringLiteral("VT_OperationAborted"), nullptr,
                                                               QStringLiteral("Reporter::run()"));
    });
    reporter->start();
    // English is current, and even passes load German while odd ones load English. All 20 calls
    // therefore replace the databases, none is skipped as a repeat, and the last one (i = 19)
    // leaves English loaded.
    for (int i = 0; i < 20; ++i)
        manager->loadMessages(i % 2 ? QStringLiteral("en") : QStringLiteral("de_DE"));
    // The order matters: the flag ends the loop, wait() lets the thread leave run(), and only then
    // may the QThread be deleted, as deleting a running one aborts the program.
    stop = true;
    reporter->wait();
    delete reporter;
    // Handles what the reporter thread has queued for this thread before the counter is judged.
    QCoreApplication::processEvents();
    EXPECT_EQ(notFoundReports.loadAcquire(), 0);

    manager->loadMessages(QStringLiteral("de_DE"));
    // The country part is dropped: "de_DE" gives the language "de" and the file ending "_de.ts".
    EXPECT_EQ(messages->getMessageDatabaseLanguage(), QStringLiteral("de"));
    // The German file is a renamed copy of the English one, so both have the same number of
    // messages. A larger count would mean that the old database was kept and the new one added.
    EXPECT_EQ(messages->getMessageDatabase()->count(), onlyProgram.count());
    EXPECT_TRUE(reports.withIdentifier(QStringLiteral("VT_FileNotFound")).last().file.endsWith(QStringLiteral("_de.ts")));
    shutDown();
}

TEST(LifetimeManagerMessages, LoadsTheDatabasesOfALanguageOnceAndReportsMissingFiles)
{
    QTemporaryDir home;
    const QString messages = home.filePath(QStringLiteral("Messages"));
    ASSERT_TRUE(QDir().mkpath(messages));
    ASSERT_TRUE(copyDatabase(QStringLiteral("Veltrano_Messages_en.ts"), messages));
    // The content stays English. The scenario compares counts and file names, not wording, so a
    // copy will do as the German database.
    ASSERT_TRUE(copyDatabase(QStringLiteral("Veltrano_Messages_en.ts"), messages, QStringLiteral("Veltrano_Messages_de.ts")));
    StartupScenario::Options options;
    options.messagesPath = messages;
    const auto result = StartupScenario::run("MessageDatabases", home.path(), options);
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
    const QString log = applicationLog(home.path());
    // The path is given in native separators up to the folder, followed by a plain slash, because
    // that is how the message puts it together.
    EXPECT_THAT(text(log), HasSubstr(text(QStringLiteral(">>> File %1/tlv_cal_messages_en.ts not found.")
                                              .arg(QDir::toNativeSeparators(messages)))));
}

// --------------------------------------------------------------- languages

STARTUP_SCENARIO(Languages)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // English needs no translation file, since the source texts are English. German is found
    // through the files written by the parent, also when asked for as "de_DE"; French has none.
    EXPECT_TRUE(manager->isLanguageAvailable(QStringLiteral("en")));
    EXPECT_TRUE(manager->isLanguageAvailable(QStringLiteral("de_DE")));
    EXPECT_FALSE(manager->isLanguageAvailable(QStringLiteral("fr")));

    QUndoStack* undoStack = Manager::getUndoStack();
    undoStack->push(new QUndoCommand(QStringLiteral("Rename node")));
    // Created after the push, so that the signals of the push itself are not counted and the sizes
    // below stand for the language switch alone.
    QSignalSpy undoTexts(undoStack, &QUndoStack::undoTextChanged);
    QSignalSpy redoTexts(undoStack, &QUndoStack::redoTextChanged);

    manager->selectLanguage(QStringLiteral("de"));
    // The next four checks each need a different translation file: Veltrano, TLV_Common, TLV_CAL
    // and Qt's own qt_de. A single translator that is not installed makes just its line fail.
    EXPECT_EQ(QCoreApplication::translate("CMainWindow", "Job"), QStringLiteral("Auftrag"));
    EXPECT_EQ(QCoreApplication::translate("TLV_Common::CStringUtil", "Bytes"), QStringLiteral("Byte"));
    EXPECT_EQ(QCoreApplication::translate("TLV_CAL::CSystemControllerList", "Controller"), QStringLiteral("Steuerung"));
    EXPECT_EQ(QCoreApplication::translate("QShortcut", "Ctrl"), QStringLiteral("Strg"));
    // The texts change but the number format must not: a default German locale would give "1,5"
    // here.
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1.5"));
    // The command has a fixed text, so the stack has no reason of its own to send this signal. The
    // switch must send it once all the same, with the current text, so that whatever shows it can
    // translate its prefix again.
    ASSERT_EQ(undoTexts.size(), 1);
    EXPECT_EQ(undoTexts.first().first().toString(), undoStack->undoText());
    ASSERT_EQ(redoTexts.size(), 1);
    EXPECT_EQ(redoTexts.first().first().toString(), undoStack->redoText());

    manager->selectLanguage(QStringLiteral("en"));
    // Back in English the lookup must return the source text itself, which shows that the German
    // translators have been removed.
    EXPECT_EQ(QCoreApplication::translate("CMainWindow", "Job"), QStringLiteral("Job"));
    EXPECT_EQ(QCoreApplication::translate("QShortcut", "Ctrl"), QStringLiteral("Ctrl"));
    shutDown();
}

TEST(LifetimeManagerLanguages, SwitchesTranslatorsAndKeepsTheDecimalPoint)
{
    QTemporaryDir home;
    const QString translations = home.filePath(QStringLiteral("Translations"));
    ASSERT_TRUE(QDir().mkpath(translations));
    ASSERT_TRUE(writeTranslation(translations, QStringLiteral("Veltrano_de"),
                                 {{QStringLiteral("CMainWindow"), QStringLiteral("Job"), QStringLiteral("Auftrag")}}));
    ASSERT_TRUE(writeTranslation(translations, QStringLiteral("TLV_Common_de"),
                                 {{QStringLiteral("TLV_Common::CStringUtil"), QStringLiteral("Bytes"),
                                   QStringLiteral("Byte")}}));
    ASSERT_TRUE(writeTranslation(translations, QStringLiteral("TLV_CAL_de"),
                                 {{QStringLiteral("TLV_CAL::CSystemControllerList"), QStringLiteral("Controller"),
                                   QStringLiteral("Steuerung")}}));
    // A precondition on the Qt installation: without this file the "Strg" check would fail in the
    // child for a reason that has nothing to do with the program.
    ASSERT_TRUE(QFile::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_de.qm")));
    StartupScenario::Options options;
    options.translationsPath = translations;
    const auto result = StartupScenario::run("Languages", home.path(), options);
    ASSERT_EQ(result.exitCode, 0) << text(result.output);
    // QorWidgets_de is left out on purpose. Its absence must be logged, while the exit code 0
    // shows that the other translations are loaded regardless.
    EXPECT_THAT(text(applicationLog(home.path())),
                HasSubstr(text(QStringLiteral("Loading translation QorWidgets_de from %1/ failed.")
                                   .arg(QDir::toNativeSeparators(translations)))));
}

// A controller command whose text names a node, translated as the program's
// own commands are.
class CNodeNameCommand : public CGenericControllerCommand
{
public:
    // The call is resolved to this class's updateText(), even though the method is virtual,
    // because the object is of this type while its constructor runs. The name has to be set first,
    // which the initializer list ensures.
    explicit CNodeNameCommand(const QString& name) : m_Name(name) { updateText(); }
    void updateText() override
    {
        // Puts the text together from the template and the stored name each time. A finished text
        // could not be translated again after a switch.
        setText(QCoreApplication::translate("Commands", "Namechange of %1").arg(m_Name));
    }
    // Pushing a command onto a stack calls redo() at once; here it has nothing to do, since the
    // test looks at the texts alone.
    void redo() override {}
    void undo() override {}

private:
    QString m_Name;
};

STARTUP_SCENARIO(LanguageSwitchInTheRunningShell)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    // The docks are opened in the order Inspector, Node Properties, UiFileContainer, Vector
    // Editor. The table below is compared by index, so a change here needs the same change there.
    manager->on_action_viewInspector_triggered();
    manager->on_action_viewNodeProperties_triggered();
    const QString form = QDir::home().filePath(QStringLiteral("Panel.ui"));
    {
        QFile file(form);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<ui version=\"4.0\"><class>Panel</class><widget class=\"QWidget\" name=\"Panel\"/></ui>\n");
    }
    {
        // The file dialog is modal and blocks inside the action, so its answer has to be ready
        // before the action is triggered.
        TestSupport::ModalAnswer answer(chooseFile(form));
        manager->on_action_viewUiFileContainer_triggered();
    }
    manager->on_action_viewVectorEditor_triggered();
    QUndoStack* stack = Manager::getUndoStack();
    stack->push(new CNodeNameCommand(QStringLiteral("Job1")));
    // This command's text is translated from QorWidgets_de, the one above from Veltrano_de, so the
    // menu texts cover both files.
    stack->push(new CAddPenVariableCommand(TLV_INVALID_HANDLE_VALUE, QStringLiteral("Pen1"), QStringLiteral("Scanner"),
                                           QStringLiteral("dev"), QStringLiteral("Power")));
    // Leaves the stack between its two commands: the name change is next to undo, the pen variable
    // next to redo. One position thus fills both menu entries.
    stack->undo();

    // Index 0 of the arrays is English and index 1 German. formText reads from the view something
    // that shows its state, either a translated text or what must stay the same across the switch.
    struct DockTexts
    {
        const char* dockClass;
        QString title[2];
        std::function<QString(QWidget*)> formText;
        QString form[2];
    };
    const DockTexts docks[] = {
        {"CInspectorDockWidget", {"Inspector", "Inspektor"},
         [](QWidget* view) { return view->findChild<QAction*>(QStringLiteral("action_toogleFlagForce"))->text(); },
         {"F - force", "F - erzwingen"}},
        // Without a node the maintenance page; the form page keeps its form through the reload.
        {"CNodePropertiesDockWidget", {"Node Properties", "Knoteneigenschaften"},
         [](QWidget* view) {
             return QString::fromLatin1(
                 qobject_cast<CNodePropertiesViewWidget*>(view)->getStack()->currentWidget()->metaObject()->className());
         },
         {"CControllerRootNodeWidget", "CControllerRootNodeWidget"}},
        {"CUiFileContainerDockWidget", {"UiFileContainer", "UI-Dateibehälter"},
         [](QWidget* view) {
             // Joins file name and form name, giving "Panel.ui Panel". If the form were lost in
             // the reload, the second part would be missing and the comparison would fail.
             auto* container = qobject_cast<CUiFileContainerViewWidget*>(view);
             return QFileInfo(container->getUiFileName()).fileName() + QLatin1Char(' ')
                    + (container->getForm() ? container->getForm()->objectName() : QString());
         },
         {"Panel.ui Panel", "Panel.ui Panel"}},
        {"CVectorEditorDockWidget", {"Vector Editor", "Vektoreditor"},
         [](QWidget* view) { return view->accessibleName(); }, {"Vector Editor", "Vektoreditor"}},
    };
    // Fetched once and used for all later checks, so a switch has to renew the contents of these
    // same dock widgets and not replace the docks.
    const QList<QDockWidget*> opened = Manager::getDockManager()->getDockWidgets();
    ASSERT_EQ(opened.size(), 4);
    const auto expectLanguage = [&](int language) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(docks[i].dockClass);
            // An assertion in a lambda leaves just the lambda, so a wrong dock ends this round of
            // checks but the scenario goes on.
            ASSERT_STREQ(opened.at(i)->metaObject()->className(), docks[i].dockClass);
            EXPECT_THAT(opened.at(i)->windowTitle().toStdString(), HasSubstr(docks[i].title[language].toStdString()));
            // 1 - language is the other language: for German (1) the title must contain
            // "Inspektor" and must not contain "Inspector" any more.
            EXPECT_THAT(opened.at(i)->windowTitle().toStdString(),
                        Not(HasSubstr(docks[i].title[1 - language].toStdString())));
            EXPECT_EQ(docks[i].formText(qobject_cast<CDockWidgetView*>(opened.at(i))->getView()).toStdString(),
                      docks[i].form[language].toStdString());
        }
        const QString undo[2] = {"&Undo Namechange of Job1", "&Rückgängig Namensänderung von Job1"};
        const QString redo[2] = {"&Redo Create penvariable Power for driver Scanner in pen Pen1",
                                 "&Wiederholen Stiftvariable Power für Treiber Scanner in Stift Pen1 anlegen"};
        EXPECT_EQ(window->getUndoAction()->text().toStdString(), undo[language].toStdString());
        EXPECT_EQ(window->getRedoAction()->text().toStdString(), redo[language].toStdString());
    };
    expectLanguage(0);
    // As the user switches: Options, Language.
    for (const int language : {1, 0}) {
        // German first and then English again, because the way back has to renew the same texts
        // from a translated state.
        QAction* action = window->findChild<QAction*>(language == 1 ? QStringLiteral("action_language_de")
                                                                    : QStringLiteral("action_language_en"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        expectLanguage(language);
    }
    // Deletes both commands and puts the stack back into its clean state, which the undo above had
    // left at its middle position.
    stack->clear();
    shutDown();
}

TEST(LifetimeManagerLanguages, SwitchingRenewsTheViewDocksAndTheUndoTexts)
{
    QTemporaryDir home;
    const QString translations = home.filePath(QStringLiteral("Translations"));
    ASSERT_TRUE(QDir().mkpath(translations));
    const QString titles = QStringLiteral("CUserInterfaceUtils");
    // The dock titles are looked up with a disambiguation, so the fourth string has to match the
    // program's text exactly. The entries without one stand for the views, the main window and the
    // commands.
    ASSERT_TRUE(writeTranslation(
        translations, QStringLiteral("Veltrano_de"),
        {{titles, "Inspector", "Inspektor", "The plain widget title of the Inspector view"},
         {titles, "Node Properties", "Knoteneigenschaften", "The plain widget title of the NodeProperties view"},
         {titles, "UiFileContainer", "UI-Dateibehälter", "The plain widget title of the UiFileContainer view"},
         {titles, "Vector Editor", "Vektoreditor", "The plain widget title of the VectorEditor view"},
         {"FInspectorViewWidget", "F - force", "F - erzwingen"},
         {"CNodePropertiesViewWidget", "Node Properties", "Knoteneigenschaften"},
         {"CUiFileContainerViewWidget", "UI File Container", "UI-Dateibehälter"},
         {"CVectorEditorViewWidget", "Vector Editor", "Vektoreditor"},
         {"CMainWindow", "&Undo", "&Rückgängig"},
         {"CMainWindow", "&Redo", "&Wiederholen"},
         {"Commands", "Namechange of %1", "Namensänderung von %1"}}));
    ASSERT_TRUE(writeTranslation(translations, QStringLiteral("QorWidgets_de"),
                                 {{"Commands", "Create penvariable %1 for driver %2 in pen %3",
                                   "Stiftvariable %1 für Treiber %2 in Stift %3 anlegen"}}));
    StartupScenario::Options options;
    options.translationsPath = translations;
    const auto result = StartupScenario::run("LanguageSwitchInTheRunningShell", home.path(), options);
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}

STARTUP_SCENARIO(FirstStartLanguage)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    // The parent searches the output for this line, so the prefix has to stay the same on both
    // sides.
    std::printf("LANGUAGE=%s\n", qPrintable(Manager::getOptions()->getPreferencesLanguage()->getValue()));
    shutDown();
}

TEST(LifetimeManagerLanguages, FirstStartTakesTheSystemLanguageWhenItsTranslationExists)
{
    for (const bool withTranslation : {true, false}) {
        // The home is new in each pass; a settings file left by the first pass would make the
        // second one no first start.
        QTemporaryDir home;
        const QString translations = home.filePath(QStringLiteral("Translations"));
        ASSERT_TRUE(QDir().mkpath(translations));
        if (withTranslation) {
            ASSERT_TRUE(writeTranslation(translations, QStringLiteral("Veltrano_de"),
                                         {{QStringLiteral("CMainWindow"), QStringLiteral("Job"), QStringLiteral("Auftrag")}}));
        }
        StartupScenario::Options options;
        options.translationsPath = translations;
        // Gives the child a German system language in both passes, so the presence of Veltrano_de
        // is the one difference between them.
        options.language = QStringLiteral("de_DE.UTF-8");
        const auto result = StartupScenario::run("FirstStartLanguage", home.path(), options);
        ASSERT_EQ(result.exitCode, 0) << text(result.output);
        const QString expected = withTranslation ? QStringLiteral("de") : QStringLiteral("en");
        EXPECT_THAT(text(result.output), HasSubstr(text(QStringLiteral("LANGUAGE=") + expected)));
        // The choice must also be stored, not just used for this run: "de" with the translation,
        // "en" as the fallback without it.
        EXPECT_EQ(QSettings(documents(home.path()) + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat)
                      .value(QStringLiteral("Preferences/Language")),
                  expected);
    }
}

STARTUP_SCENARIO(UnsetLanguage)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    const QString file = Manager::getOptions()->settings()->fileName();
    // Removes the key through a second QSettings. Objects in one process that use the same file
    // and format share their data, so the program's own settings see the removal without being
    // read again.
    QSettings(file, QSettings::IniFormat).remove(QStringLiteral("Preferences/Language"));
    EXPECT_TRUE(manager->isLanguageUnset());
    // Stores the language although its value has not changed since start-up, and the key's return
    // to the file is what ends the unset state.
    Manager::getOptions()->writeSettings();
    EXPECT_FALSE(manager->isLanguageUnset());
    shutDown();
}

TEST(LifetimeManagerLanguages, LanguageIsUnsetUntilItIsStoredInTheFile)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("UnsetLanguage", home.path());
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}
