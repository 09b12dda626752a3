// The root file system install: into the rescue system, upload and MD5
// check, swupdate, back into the normal system, against a fake controller
// that really goes away and comes back on every reboot.
#include "MaintenanceRig.h"
#include "support/RebootingController.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/maintenance/WebServicesView.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gmock/gmock.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <sstream>

using testing::ContainsRegex;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

// Readable QStrings in failure messages.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Qt's complaints about objects used from the wrong thread.
std::mutex g_WarningsMutex;
// Guarded by g_WarningsMutex because Qt calls the message handler on whichever thread logs. SetUp
// clears the list and TearDown fails the test when something was added to it.
QStringList g_ThreadWarnings;
// What qInstallMessageHandler returned in SetUp: recordThreadWarnings passes messages on to it and
// TearDown puts it back. While it is null, installing it selects Qt's default handler.
QtMessageHandler g_PreviousHandler = nullptr;

// Can run on several threads at once, so it touches the shared list under the lock. It makes no
// test assertion itself; TearDown does that later on the test's own thread.
void recordThreadWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The match is on the word anywhere in the text, in any letter case, so a message such as
    // "Timers cannot be started from another thread" counts. Debug output is left out, so a test
    // may print about threads without failing.
    if (type != QtDebugMsg && message.contains(QLatin1String("thread"), Qt::CaseInsensitive)) {
        std::lock_guard<std::mutex> lock(g_WarningsMutex);
        g_ThreadWarnings << message;
    }
    // The lock's block has ended here, so a previous handler that logs something itself does not
    // meet a mutex held by its own caller. Debug messages are not passed on while this handler is
    // installed.
    if (type != QtDebugMsg && g_PreviousHandler)
        g_PreviousHandler(type, context, message);
}

// Takes the first argument of each recorded emission, in the order of emission, so a spy's texts
// can be searched or compared as one list. The spied signal needs at least one argument, since
// at(0) does not check for an empty list.
QStringList strings(const QSignalSpy& spy)
{
    QStringList values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toString();
    return values;
}

// Fixture for the page's install. A test sets the fake server's replies, makes a connected widget,
// remembers how many commands the server has seen, runs the install and compares the commands that
// came after. The marks are needed because the server's command list and the refusal counter keep
// growing during a test.
class RootFilesystemInstallTest : public MaintenanceRig
{
protected:
    void SetUp() override
    {
        MaintenanceRig::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so this one
        // has to look for it before it uses the server.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_Local.isValid());
        ASSERT_TRUE(m_Reboots.start());
        {
            std::lock_guard<std::mutex> lock(g_WarningsMutex);
            g_ThreadWarnings.clear();
        }
        // Installed last, after the list was emptied, so that what the rig logs while it starts is
        // not held against the test.
        g_PreviousHandler = qInstallMessageHandler(recordThreadWarnings);
    }

    // GoogleTest also calls this when SetUp returned early. Putting back a null previous handler
    // is fine then, as it means Qt's default one.
    void TearDown() override
    {
        // The recording ends before the list is judged, so the verdict covers the time from SetUp
        // to this line.
        qInstallMessageHandler(g_PreviousHandler);
        std::lock_guard<std::mutex> lock(g_WarningsMutex);
        EXPECT_TRUE(g_ThreadWarnings.isEmpty()) << g_ThreadWarnings.join(QLatin1Char('\n')).toStdString();
    }


    // Returns a page that is already logged in to the normal system. Tests take their command and
    // log marks after this call, so the first login does not show up in what they compare.
    std::unique_ptr<CControllerRootNodeWidget> makeWidget()
    {
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, shortenedEnvironment());
        widget->setHostAddress(QString::fromStdString(m_Server.host()));
        // Asking for the connection makes the page log in now. EXPECT is used because GoogleTest's
        // ASSERT macros return without a value and do not compile in a function that returns one.
        EXPECT_NE(widget->getSSHConnection(), nullptr);
        // The page's controls, as a connect leaves them.
        widget->findChild<QFrame*>("m_frame")->setEnabled(true);
        return widget;
    }

    // Writes the bytes under the given name in the test's temporary folder and replaces a file of
    // that name left by an earlier case. The QFile closes when the function returns, so the
    // content is complete on disk before an install reads it.
    QString localFile(const QString& fileName, const QByteArray& bytes)
    {
        const QString path = m_Local.filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Starts the install of 'path' with the button and waits for its end.
    static void runInstall(CControllerRootNodeWidget& widget, const QString& path)
    {
        widget.findChild<QLineEdit*>("le_buildrootFile")->setText(QDir::toNativeSeparators(path));
        auto* button = widget.findChild<QPushButton*>("btn_uploadBuildroot");
        // click() runs the connected slots before it returns, so the questions are asked and
        // answered here. If an answer stops the install, the wait below ends at once.
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !widget.isRootFilesystemInstallRunning(); }, 120000));
        // The disconnect and the last texts arrive queued.
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents();
    }

    // Returns the commands from index 'mark' on in a form that can be compared literally: PREFIX
    // is cut off, one trailing newline is dropped and uploads are reduced to one spelling. For
    // example, "scp -pt '/tmp/buildroot.swu'" has the flag word "-pt", which contains a 't', and
    // becomes "scp -t /tmp/buildroot.swu". An "scp -f" download has no 't' in that word and stays
    // as it is.
    std::vector<std::string> commandsSince(size_t mark) const
    {
        std::vector<std::string> result;
        const std::vector<std::string> all = m_Server.commands();
        for (size_t i = mark; i < all.size(); ++i) {
            std::string line = all[i];
            if (line.rfind(PREFIX, 0) == 0)
                line = line.substr(PREFIX.size());
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            // An upload, whatever scp's flags: "scp -t" and its target.
            if (line.rfind("scp -", 0) == 0 && line.substr(4, line.find(' ', 4) - 4).find('t') != std::string::npos)
            {
                // The target is what follows the last space, which holds as long as the path
                // itself contains none.
                std::string target = line.substr(line.rfind(' ') + 1);
                target.erase(std::remove(target.begin(), target.end(), '\''), target.end());
                line = "scp -t " + target;
            }
            result.push_back(line);
        }
        return result;
    }

    // The next case meets a controller that is up in its normal system, seen
    // for the first time.
    void freshController()
    {
        // Undoes what the case before may have left: a controller that refuses connections,
        // special replies, a rescueboot variable still set. The caller destroys its widget or view
        // first, so no old session is open while the state is replaced.
        m_Reboots.setFailedAttempts(0);
        ASSERT_TRUE(m_Server.setReplies("{}"));
        QFile::remove(QString::fromStdString(m_Server.folder() + "/state/system"));
        QFile::remove(QString::fromStdString(m_Server.folder() + "/state/fw_env"));
        m_Reboots.comeBackNow();
        // Without the stored keys the next install has to ask about the rescue system's key again.
        // The table-driven tests count on that question in every case in which the controller
        // answers after the reboot.
        for (const char* file : {"controllerservices_known_hosts", "controllerservices_rescue_known_hosts"})
            QFile::remove(QDir(configurationFolder()).filePath(QLatin1String(file)));
    }

    static QString knownKeys(const QString& path) { return readAll(path); }

    // value(1) gives an empty string for a file without a second word, where an index would go out
    // of range.
    static QString publicKey(const std::string& file)
    {
        // "type base64 comment": the base64 part names the key.
        return readAll(QString::fromStdString(file)).split(QLatin1Char(' ')).value(1);
    }

    QTemporaryDir m_Local;
    // Built on the inherited server. Base class members are constructed before this one and
    // destroyed after it, so the reference stays valid for its whole life.
    TLV_CAL_Tests::CRebootingController m_Reboots{m_Server};
};

} // namespace

// The complete run with good answers. It pins the exact commands, the progress values, the texts,
// the cleaned-up controller and the separate storage of the two host keys.
TEST_F(RootFilesystemInstallTest, InstallGoesThroughTheRescueSystemAndBack)
{
    // With 2, two polls for the firmware control find nothing and the third finds it, hence the
    // three "ps" lines that close the expected list.
    ASSERT_TRUE(m_Server.setReplies(R"({"fwctl_after": 2})"));
    const QByteArray package = randomBytes(300 * 1024);
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.1.swu"), package);
    auto widget = makeWidget();
    QSignalSpy percentages(widget.get(), &CControllerRootNodeWidget::updateFromZipFilePercentage);
    // Taken after makeWidget, so the list below starts with the install's own first command.
    const size_t mark = m_Server.commands().size();
    AnsweredBoxes boxes(QMessageBox::Yes);

    runInstall(*widget, path);

    // The order carries the meaning. The first "hostname" comes right after the reboot and tells
    // whether the rescue system answered; the MD5 check stands between upload and swupdate, so a
    // damaged package is not installed. fw_setenv with a name and no value deletes the variable,
    // so the second reboot leads back to the normal system.
    const std::vector<std::string> expected = {
        "/usr/sbin/fw_setenv rescueboot true",
        "/sbin/reboot",
        "hostname",
        "/etc/init.d/S60swupdate stop",
        "scp -t /tmp/buildroot.swu",
        "hostname",
        "/bin/md5sum /tmp/buildroot.swu",
        "/usr/bin/swupdate -v -i /tmp/buildroot.swu",
        "rm -f /tmp/buildroot.swu",
        "/usr/sbin/fw_setenv rescueboot",
        "/sbin/reboot",
        "/bin/ps -ef | /bin/grep -v grep | /bin/grep fwctl",
        "/bin/ps -ef | /bin/grep -v grep | /bin/grep fwctl",
        "/bin/ps -ef | /bin/grep -v grep | /bin/grep fwctl",
    };
    EXPECT_THAT(commandsSince(mark), ElementsAreArray(expected));
    std::vector<int> values;
    for (const QList<QVariant>& arguments : percentages)
        values.push_back(arguments.at(0).toInt());
    // The whole sequence is compared, so a step that reports twice, not at all or out of order
    // fails here.
    EXPECT_THAT(values, ElementsAreArray({7, 9, 12, 22, 25, 28, 30, 33}));

    EXPECT_EQ(widget->findChild<QLabel*>("lbl_status")->text(), QStringLiteral("New root filesystem was installed."));
    // Each pass takes standard output before standard error, so how the two
    // streams interleave depends on when the passes ran; each keeps its order.
    const std::string output = widget->findChild<QTextEdit*>("te_sysOutput")->toPlainText().toStdString();
    EXPECT_THAT(output, HasSubstr("[TRACE] : SWUPDATE running :  [extract_files] : Found file"));
    // The optional group lets text of the other stream fall between these two lines while their
    // own order is still required.
    EXPECT_THAT(output, ContainsRegex("SWUpdate v2021\\.04\\.0\n(.*\n)?Software updated successfully"));
    const QString log = logText();
    EXPECT_THAT(log.toStdString(), HasSubstr("Software updated successfully"));
    EXPECT_THAT(log.toStdString(), HasSubstr("NEW ROOT FILESYSTEM INSTALLED SUCCESSFULLY"));
    auto* upload = widget->findChild<QProgressBar*>("pb_upload");
    EXPECT_EQ(upload->minimum(), 0);
    // A QProgressBar with minimum and maximum both 0 shows a busy indicator. The range 0 to 100
    // shows that the bar does not end in that state.
    EXPECT_EQ(upload->maximum(), 100);
    EXPECT_FALSE(widget->isConnected());
    // Qt sets this attribute when the widget itself was disabled. isEnabled() would be false here
    // in any case, because it also depends on the parents, and the page is disconnected.
    EXPECT_FALSE(widget->findChild<QPushButton*>("btn_uploadBuildroot")->testAttribute(Qt::WA_ForceDisabled));
    // The variable has to be gone from the boot environment, not merely set to another value.
    EXPECT_EQ(m_Server.bootEnvironment().count("rescueboot"), 0u);
    EXPECT_EQ(m_Server.fileText("/tmp/buildroot.swu"), "");

    // The data-loss question, then the rescue system's first key, shown with
    // its fingerprint: the rescue system's other key was no "changed" key,
    // each system's key is kept in a file of its own.
    ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("Unknown host key"));
    EXPECT_EQ(boxes.boxes[1].text,
              QStringLiteral("The rescue system of %1 shows a host key that is not known yet.")
                  .arg(QString::fromStdString(m_Server.host())));
    EXPECT_EQ(boxes.hostKeyDetails(), rescueKeyDetails(m_Reboots.rescueKeyFile()));
    const QString normalKeys = knownKeys(QDir(configurationFolder()).filePath("controllerservices_known_hosts"));
    const QString rescueKeys =
        knownKeys(QDir(configurationFolder()).filePath("controllerservices_rescue_known_hosts"));
    const QString normalKey = publicKey(m_Reboots.normalKeyFile());
    const QString rescueKey = publicKey(m_Reboots.rescueKeyFile());
    // The checks below need two different keys: with equal ones they would demand that the same
    // text is both present in and absent from a file.
    ASSERT_NE(normalKey, rescueKey);
    EXPECT_TRUE(normalKeys.contains(normalKey));
    EXPECT_FALSE(normalKeys.contains(rescueKey));
    EXPECT_TRUE(rescueKeys.contains(rescueKey));
    EXPECT_FALSE(rescueKeys.contains(normalKey));
}

// One full install per failure, plus one with four refused connections that still succeeds. Each
// case states how far the run gets, whether rescueboot is left set, and which texts, log lines and
// boxes report the outcome.
TEST_F(RootFilesystemInstallTest, FailuresStopAtTheRightStepAndAreReported)
{
    const struct
    {
        const char* name;
        // JSON handed to the fake server's setReplies; "{}" leaves its default behaviour.
        const char* knobs;
        // How many connections are refused after a reboot before the controller answers: 0 for
        // none, 4 for a late success, -1 for a controller that does not come back.
        int failedAttempts;
        // The path then names a file that no case writes, so the install meets a missing package
        // after the user has agreed.
        bool packageMissing;
        bool uploads;
        bool runsSwupdate;
        // True where the run ends before the way back: the controller did not return, or the
        // normal system answered instead. After a damaged upload or a failed swupdate the variable
        // is still cleared.
        bool rescueBootStaysSet;
        // Each of these has to be among the install's texts, in any order and with others between
        // them; the log lines are looked for as parts of the log.
        QStringList texts;
        QStringList logLines;
    } cases[] = {
        {"never returns", "{}", -1, false, false, false, true,
         {"Could not reconnect with SSH..."}, {"!!! Could not reconnect with SSH..."}},
        {"four attempts", "{}", 4, false, true, true, false,
         {"New root filesystem was installed."}, {"NEW ROOT FILESYSTEM INSTALLED SUCCESSFULLY"}},
        {"lands in the normal system", R"({"rescue_lands_normal": true})", 0, false, false, false, true,
         {"Aborting update!"}, {"!!! RESCUEBOOT could not be enabled"}},
        {"damaged upload", R"({"damaged_uploads": ["/tmp/buildroot.swu"]})", 0, false, true, false, false,
         {"MD5Sums do not match. Aborting update!", "Disabling rescueboot...", "Rebooting..."},
         {"!!! MD5Sums do not match! Aborting update!"}},
        {"swupdate fails", R"({"swupdate": {"exit": 1}})", 0, false, true, true, false,
         {"Failed to install Buildroot."}, {"FAILED TO INSTALL BUILDROOT."}},
        {"package missing", "{}", 0, true, false, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Server.setReplies(c.knobs));
        // Set before the widget connects, yet makeWidget's login is expected to succeed even with
        // -1: the refusals begin with the reboot.
        m_Reboots.setFailedAttempts(c.failedAttempts);
        const QString path = c.packageMissing ? m_Local.filePath(QStringLiteral("QOR4_rootfs_gone.swu"))
                                              : localFile(QStringLiteral("QOR4_rootfs_2.swu"), randomBytes(4096));
        auto widget = makeWidget();
        QSignalSpy texts(widget.get(), &CControllerRootNodeWidget::installText);
        const size_t mark = m_Server.commands().size();
        // The counter runs on through the cases, so a case has to look at the difference.
        const int refusedBefore = m_Reboots.refusedConnections();
        AnsweredBoxes boxes(QMessageBox::Yes);

        runInstall(*widget, path);
        // The failure's box comes queued.
        (void)QTest::qWaitFor([&] { return boxes.boxes.size() >= 2; }, 5000);

        const std::vector<std::string> commands = commandsSince(mark);
        // Compares whole lines, so a command with further arguments does not count as sent.
        const auto sent = [&](const std::string& command) {
            return std::find(commands.begin(), commands.end(), command) != commands.end();
        };
        EXPECT_EQ(sent("scp -t /tmp/buildroot.swu"), c.uploads);
        EXPECT_EQ(sent("/usr/bin/swupdate -v -i /tmp/buildroot.swu"), c.runsSwupdate);
        EXPECT_EQ(m_Server.bootEnvironment().count("rescueboot") == 1, c.rescueBootStaysSet);
        const QStringList shownTexts = strings(texts);
        for (const QString& text : c.texts)
            EXPECT_TRUE(shownTexts.contains(text)) << text.toStdString();
        const std::string log = logText().toStdString();
        for (const QString& line : c.logLines)
            EXPECT_THAT(log, HasSubstr(line.toStdString()));

        // Success is read from the expected texts, so the table needs no column of its own for it.
        const bool succeeds = c.texts.contains(QStringLiteral("New root filesystem was installed."));
        EXPECT_EQ(widget->findChild<QLabel*>("lbl_status")->text(),
                  succeeds ? QStringLiteral("New root filesystem was installed.")
                           : QStringLiteral("Failed to install new buildroot."));
        // The list of boxes has to match completely. With a missing package, for example, it is
        // the data-loss warning, the missing file and the failure, and no key question because
        // nothing was rebooted.
        QStringList expectedBoxes = {QStringLiteral("warning: This will clear all data from the QOR including the "
                                                    "firmware and possibly your jobs.\nAre you sure to continue?")};
        if (c.packageMissing)
            expectedBoxes << QStringLiteral("critical: File %0 does not exist.").arg(QFileInfo(path).absoluteFilePath());
        if (!succeeds)
            expectedBoxes << QStringLiteral("critical: Failed to install buildroot.");
        // Whatever answered after the reboot into the rescue system showed a key never seen.
        if (!c.packageMissing && c.failedAttempts >= 0)
            expectedBoxes << rescueKeyQuestion(m_Server.host());
        // Boxes that come queued one after the other open nested, the later
        // one on top: their order is not the point.
        QStringList shownBoxes = boxes.shown();
        shownBoxes.sort();
        expectedBoxes.sort();
        EXPECT_EQ(shownBoxes.join(QLatin1Char('|')).toStdString(), expectedBoxes.join(QLatin1Char('|')).toStdString());
        // The missing file is noticed before the first command, so the controller neither gets
        // rescueboot set nor reboots for an install that cannot happen.
        if (c.packageMissing) {
            EXPECT_TRUE(commands.empty());
        }
        if (c.failedAttempts < 0) {
            EXPECT_EQ(shownTexts.count(QStringLiteral("Trying to reconnect with SSH...")), 61);
            // and the install's own attempt after them.
            EXPECT_EQ(m_Reboots.refusedConnections() - refusedBefore, 62);
        }
        // Destroyed ahead of the reset. Left to the end of the loop body, the widget would still
        // hold its connection while freshController replaces the controller's state.
        widget.reset();
        freshController();
    }
}

// The three names reach three different questions: the first passes the name checks and gets to
// the data-loss warning, the second has the wrong ending, the third has the right ending but
// starts in lower case.
TEST_F(RootFilesystemInstallTest, EachQuestionAnsweredNoStartsNothing)
{
    const struct
    {
        const char* fileName;
        const char* title;
    } cases[] = {
        {"QOR4_rootfs_2.1.swu", "Possible data loss"},
        {"QOR4_rootfs.tar.gz", "Wrong filetype"},
        {"qor4_rootfs_2.swu", "Wrong file"},
    };
    auto widget = makeWidget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const QString path = localFile(QString::fromLatin1(c.fileName), randomBytes(64));
        auto* output = widget->findChild<QTextEdit*>("te_stdout");
        // Gives the check for an empty output something to prove: the output is cleared even when
        // the answer is No.
        output->setPlainText(QStringLiteral("earlier output"));
        const size_t mark = m_Server.commands().size();
        AnsweredBoxes boxes(QMessageBox::No);
        widget->findChild<QLineEdit*>("le_buildrootFile")->setText(QDir::toNativeSeparators(path));
        widget->findChild<QPushButton*>("btn_uploadBuildroot")->click();
        // Exactly one box: a No ends the start, and no further question follows. The click has
        // returned, so the box is already recorded.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, QString::fromLatin1(c.title));
        EXPECT_FALSE(widget->isRootFilesystemInstallRunning());
        EXPECT_TRUE(output->toPlainText().isEmpty());
        EXPECT_TRUE(commandsSince(mark).empty());
    }
}

// Counts the polls themselves: the wait has to stop at the first poll that finds the firmware
// control and must not go beyond its limit.
TEST_F(RootFilesystemInstallTest, WaitForFirmwareControlPollsUpToItsLimit)
{
    const std::string poll = "/bin/ps -ef | /bin/grep -v grep | /bin/grep fwctl";
    const struct
    {
        const char* knobs;
        int limit;
        long polls;
    } cases[] = {
        {R"({"fwctl_after": null})", 5, 5},
        {R"({"fwctl_after": 2})", 10, 3},
    };
    auto widget = makeWidget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.knobs);
        ASSERT_TRUE(m_Server.setReplies(c.knobs));
        // Removed so that the first case's five polls do not count towards the two the second case
        // waits for.
        QFile::remove(QString::fromStdString(m_Server.folder() + "/state/fwctl_polls"));
        const size_t mark = m_Server.commands().size();
        // Called directly on the test's thread, so the polls are complete when it returns and can
        // be counted at once.
        widget->waitForFirmwareControl(c.limit);
        const std::vector<std::string> commands = commandsSince(mark);
        EXPECT_EQ(std::count(commands.begin(), commands.end(), poll), c.polls);
    }
}

// Covers both ways in: the disabled button for the user, and a direct call that goes past the
// button.
TEST_F(RootFilesystemInstallTest, ASecondStartIsImpossibleWhileOneRuns)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"swupdate": {"interval": 0.3}})"));
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.swu"), randomBytes(4096));
    auto widget = makeWidget();
    AnsweredBoxes boxes(QMessageBox::Yes);
    widget->findChild<QLineEdit*>("le_buildrootFile")->setText(QDir::toNativeSeparators(path));
    auto* button = widget->findChild<QPushButton*>("btn_uploadBuildroot");
    button->click();
    ASSERT_TRUE(widget->isRootFilesystemInstallRunning());
    EXPECT_FALSE(button->isEnabled());
    // Taken after the click, so the data-loss question already counts. An unchanged number shows
    // that the second start returned before it asked anything.
    const size_t questions = boxes.boxes.size();
    widget->startRootFilesystemInstall();
    EXPECT_EQ(boxes.boxes.size(), questions);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget->isRootFilesystemInstallRunning(); }, 120000));
    // Its own state: the disconnect at the end disables the whole page.
    EXPECT_FALSE(button->testAttribute(Qt::WA_ForceDisabled));
    const std::vector<std::string> commands = commandsSince(0);
    // The enabling command comes first in an install, so finding it once shows that a single run
    // reached the controller.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "/usr/sbin/fw_setenv rescueboot true"), 1);
}

namespace {

// The web-services view's install: its own shorter sequence from the button,
// and the page's operations with the view's reconnection.
class WebServicesRootFilesystemInstallTest : public RootFilesystemInstallTest
{
protected:
    void TearDown() override
    {
        // Its tasks end with it, under the thread-warning check.
        delete m_View.data();
        // The base class ends the recording and judges the list, so the view has to be gone by
        // now. If a test already deleted or closed its view, the QPointer is null and the delete
        // before this does nothing.
        RootFilesystemInstallTest::TearDown();
    }

    // Opened as the shell opens it, connected.
    CWebServicesView* openView()
    {
        // Replaces the controller of an earlier case, which that case's view was given. The
        // earlier view therefore has to be deleted before this is called again.
        m_Controller.reset(TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(
            QStringLiteral("QOR#%1:1611").arg(QString::fromStdString(m_Server.host()))));
        m_View = new CWebServicesView(nullptr, qobject_cast<TLV_CAL::CQorSystemController*>(m_Controller.get()),
                                      shortenedEnvironment());
        // Set before show(), because a change of modality on a visible window has no effect until
        // it is hidden and shown again.
        m_View->setWindowModality(Qt::ApplicationModal);
        m_View->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_View->connectFinished(); }, 30000));
        QCoreApplication::processEvents();
        EXPECT_NE(m_View->getSSHConnection(), nullptr);
        return m_View;
    }

    // Runs the view's operation in one of its tasks while the rig reboots.
    template <typename Function>
    static auto inTask(CWebServicesView& view, Function function)
    {
        // The task works away from the test's thread while qWaitFor keeps handling events here.
        // Boxes have to open on this thread, so calling result() straight away could wait for an
        // answer that nobody can give.
        const auto task = view.startTask(std::move(function));
        using Result = decltype(task.result());
        if (!QTest::qWaitFor([&] { return task.isFinished(); }, 120000)) {
            ADD_FAILURE() << "the view's task did not finish";
            return Result{};
        }
        return task.result();
    }

    // The texts of the two countdowns, from 'from' seconds down to 0.
    static QStringList countdown(const char* text, int from)
    {
        // Both ends are included: from 60 gives 61 texts, from 59 gives 60.
        QStringList texts;
        for (int seconds = from; seconds >= 0; --seconds)
            texts << QString::fromLatin1(text).arg(seconds);
        return texts;
    }

    // Owns the controller. It is declared before m_View, and TearDown deletes the view while the
    // controller is still alive.
    std::unique_ptr<TLV_CAL::CAbstractSystemController> m_Controller;
    // Does not own the view; it turns null when the view is deleted, be it by a test, by TearDown
    // or after closing. That keeps the explicit deletes from hitting the same view twice.
    QPointer<CWebServicesView> m_View;
};

} // namespace

// The button's run in the view takes a shorter way than the page's: fixed countdowns, no hostname
// test, no MD5 check and no polling afterwards. The package is deleted twice, and "rm -f" does not
// complain when the first delete has already removed it.
TEST_F(WebServicesRootFilesystemInstallTest, ButtonRunsTheViewsSequenceAndShowsEachStep)
{
    // More than two MiB, so the upload counts whole megabytes.
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.1.swu"), randomBytes(5 * 512 * 1024));
    CWebServicesView* view = openView();
    QSignalSpy steps(view, &CControllerRootNodeWidget::progressText);
    QSignalSpy disconnects(view, &CControllerRootNodeWidget::doDisconnect);
    const size_t mark = m_Server.commands().size();
    AnsweredBoxes boxes(QMessageBox::Yes);

    runInstall(*view, path);

    EXPECT_THAT(commandsSince(mark),
                ElementsAreArray(std::vector<std::string>{
                    "/usr/sbin/fw_setenv rescueboot true",
                    "/sbin/reboot",
                    "/etc/init.d/S60swupdate stop",
                    "scp -t /tmp/buildroot.swu",
                    "/usr/bin/swupdate -v -i /tmp/buildroot.swu && rm -rf /tmp/buildroot.swu",
                    "rm -f /tmp/buildroot.swu",
                    "/usr/sbin/fw_setenv rescueboot",
                    "/sbin/reboot",
                }));

    // The upload's counts, whatever passes saw them, rise to the whole file.
    QStringList shown = strings(steps);
    // The package has 5 * 512 * 1024 = 2,621,440 bytes, that is 2.5 MiB, which the text shows as 2
    // MB. How many counts appear depends on when the upload was looked at, so they are taken out
    // and checked apart from the fixed texts.
    const QRegularExpression uploadCount(QStringLiteral("^Uploading file\\.\\.\\. (\\d+) MB of 2 MB$"));
    QList<int> counts;
    const int firstCount = shown.indexOf(uploadCount);
    // takeAt removes the entry, so the next one moves to the same index and firstCount need not
    // change. The loop ends at the first text that is no count; with no match at all indexOf gives
    // -1 and the assertion below reports it.
    while (firstCount >= 0 && firstCount < shown.size() && uploadCount.match(shown[firstCount]).hasMatch())
        counts << uploadCount.match(shown.takeAt(firstCount)).captured(1).toInt();
    ASSERT_FALSE(counts.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.last(), 2);
    // With the counts removed the rest is fixed: 3 + 61 + 6 + 60 + 1 = 131 texts in this order.
    // The two countdowns differ in their start and in one word, "to reboot" and "for reboot".
    const QStringList expected = QStringList{"Connecting with SSH...", "Enabling rescueboot...", "Rebooting..."}
                                 + countdown("Waiting %1 seconds to reboot...", 60)
                                 + QStringList{"Reconnecting with SSH...", "Uploading file...", "Applying update...",
                                               "Deleting updatefile...", "Disabling rescueboot...", "Rebooting..."}
                                 + countdown("Waiting %1 seconds for reboot...", 59)
                                 + QStringList{"New root filesystem was installed."};
    EXPECT_EQ(shown, expected);

    EXPECT_EQ(view->findChild<QLabel*>("lbl_status")->text(), QStringLiteral("New root filesystem was installed."));
    EXPECT_THAT(view->findChild<QTextEdit*>("te_stdout")->toPlainText().toStdString(),
                HasSubstr("SWUpdate v2021.04.0"));
    // Unlike the page, the view stays connected for its user, so isEnabled() can be asked directly
    // for the button further down.
    EXPECT_EQ(disconnects.count(), 0);
    auto* upload = view->findChild<QProgressBar*>("pb_upload");
    EXPECT_EQ(upload->maximum(), 100);
    EXPECT_TRUE(view->findChild<QPushButton*>("btn_uploadBuildroot")->isEnabled());
    EXPECT_EQ(m_Server.bootEnvironment().count("rescueboot"), 0u);
    EXPECT_EQ(m_Server.fileText("/tmp/buildroot.swu"), "");
    // The data-loss question, then the rescue system's first key.
    ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Possible data loss"));
    EXPECT_EQ(boxes.shown().at(1), rescueKeyQuestion(m_Server.host()));
    EXPECT_EQ(boxes.hostKeyDetails(), rescueKeyDetails(m_Reboots.rescueKeyFile()));
    // Each system's key went to its own file, so no key counted as changed.
    const QString rescueKeys =
        knownKeys(QDir(configurationFolder()).filePath("controllerservices_rescue_known_hosts"));
    EXPECT_TRUE(rescueKeys.contains(publicKey(m_Reboots.rescueKeyFile())));
    EXPECT_FALSE(rescueKeys.contains(publicKey(m_Reboots.normalKeyFile())));

    // The controller is back in its normal system: the view logs in anew.
    const auto session = inTask(*view, [view] { return view->getSSHConnection(); });
    EXPECT_NE(session, nullptr);
}

// One failure after the rescue system was reached and one before. The last progress text has to be
// the one that also stays in the status label.
TEST_F(WebServicesRootFilesystemInstallTest, ButtonRunEndsWithTheFailureItMet)
{
    const struct
    {
        const char* name;
        const char* knobs;
        int failedAttempts;
        bool uploads;
        // A failed swupdate still leads back to the normal system and clears the variable; when
        // the controller does not return there is no connection left to clear it with.
        bool rescueBootStaysSet;
        const char* lastText;
    } cases[] = {
        {"swupdate fails", R"({"swupdate": {"exit": 1}})", 0, true, false, "Failed to install new buildroot."},
        {"never returns", "{}", -1, false, true, "Could not reconnect with SSH..."},
    };
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.swu"), randomBytes(4096));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Server.setReplies(c.knobs));
        // openView below still connects with -1 set, since the refusals begin with the reboot.
        m_Reboots.setFailedAttempts(c.failedAttempts);
        CWebServicesView* view = openView();
        QSignalSpy steps(view, &CControllerRootNodeWidget::progressText);
        const size_t mark = m_Server.commands().size();
        const int refusedBefore = m_Reboots.refusedConnections();
        {
            AnsweredBoxes boxes(QMessageBox::Yes);
            runInstall(*view, path);
            // The data-loss question, and the rescue system's first key when it answered.
            EXPECT_EQ(boxes.boxes.size(), c.failedAttempts >= 0 ? 2u : 1u)
                << boxes.shown().join(QLatin1Char('\n')).toStdString();
        }

        const std::vector<std::string> commands = commandsSince(mark);
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "scp -t /tmp/buildroot.swu"), c.uploads ? 1 : 0);
        EXPECT_EQ(m_Server.bootEnvironment().count("rescueboot") == 1, c.rescueBootStaysSet);
        // value() gives an empty string for index -1, so a run without any text fails the
        // comparison and does not crash the test.
        EXPECT_EQ(strings(steps).value(steps.count() - 1), QString::fromLatin1(c.lastText));
        EXPECT_EQ(view->findChild<QLabel*>("lbl_status")->text(), QString::fromLatin1(c.lastText));
        if (c.failedAttempts < 0) {
            // One attempt after the countdown.
            EXPECT_EQ(m_Reboots.refusedConnections() - refusedBefore, 1);
        } else {
            // A failed swupdate keeps its package from "&& rm -rf"; the
            // separate delete and the way back still run.
            EXPECT_THAT(commands, testing::IsSupersetOf(std::vector<std::string>{
                                      "rm -f /tmp/buildroot.swu", "/usr/sbin/fw_setenv rescueboot"}));
            EXPECT_EQ(m_Server.fileText("/tmp/buildroot.swu"), "");
        }
        // The view goes before the controller's state is reset and before the next openView
        // replaces the controller it was given.
        delete m_View.data();
        freshController();
    }
}

// Checks the operation the page's code calls, with the view's own limit. Four refusals mean
// success at the fifth attempt at the earliest; a controller that stays away uses up all 25.
TEST_F(WebServicesRootFilesystemInstallTest, RebootReconnectsWithinTwentyFiveAttempts)
{
    const struct
    {
        int failedAttempts;
        bool reconnected;
        int attempts;
    } cases[] = {{-1, false, 25}, {4, true, 5}};
    // A controller that answers again may still refuse a first attempt while
    // its server starts: past the refused ones, attempts count at least.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failedAttempts);
        m_Reboots.setFailedAttempts(c.failedAttempts);
        CWebServicesView* view = openView();
        QSignalSpy tries(view, &CControllerRootNodeWidget::installText);
        const int refusedBefore = m_Reboots.refusedConnections();

        // Asking for the connection afterwards tells whether the reconnect worked. It must not try
        // again by itself when it did not, as the refused connections are expected to be exactly
        // 25.
        const bool reconnected = inTask(*view, [view] {
            view->rebootAndReconnect();
            return view->getSSHConnection() != nullptr;
        });

        EXPECT_EQ(reconnected, c.reconnected);
        const int attempts = strings(tries).count(QStringLiteral("Trying to reconnect with SSH..."));
        if (c.reconnected)
            EXPECT_GE(attempts, c.attempts);
        else
            EXPECT_EQ(attempts, c.attempts);
        // Matters for the case that succeeds, where the check above sets a lower bound and no
        // upper one.
        EXPECT_LE(attempts, 25);
        EXPECT_EQ(m_Reboots.refusedConnections() - refusedBefore, c.failedAttempts < 0 ? 25 : 4);
        delete m_View.data();
        freshController();
    }
}

// Calls the install operation directly, without the button and its questions. Both cases expect
// the same commands: a failing swupdate changes the result and the text, but the package is still
// deleted and the controller still sent back to its normal system.
TEST_F(WebServicesRootFilesystemInstallTest, ViewsInstallJudgesSwupdatesExitCodeAndSkipsThePagesChecks)
{
    const struct
    {
        const char* knobs;
        bool installed;
        const char* text;
    } cases[] = {
        {R"({"swupdate": {"exit": 0}})", true, "New root filesystem was installed."},
        {R"({"swupdate": {"exit": 1}})", false, "Failed to install Buildroot."},
    };
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.swu"), randomBytes(4096));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.knobs);
        ASSERT_TRUE(m_Server.setReplies(c.knobs));
        CWebServicesView* view = openView();
        QSignalSpy texts(view, &CControllerRootNodeWidget::installText);
        const size_t mark = m_Server.commands().size();
        // The rescue system's first key is asked about.
        AnsweredBoxes boxes(QMessageBox::Yes);

        // The path is captured by value because the function runs in a task, away from this
        // thread. The rescue key's question is answered while inTask handles events.
        const bool installed = inTask(*view, [view, path] { return view->installRootFilesystem(QFileInfo(path)); });

        EXPECT_EQ(installed, c.installed);
        EXPECT_TRUE(strings(texts).contains(QString::fromLatin1(c.text)));
        // No rescue-system test, standard error joined to the output, and no
        // wait for the firmware control after the way back.
        EXPECT_THAT(commandsSince(mark), ElementsAreArray(std::vector<std::string>{
                                             "/usr/sbin/fw_setenv rescueboot true",
                                             "/sbin/reboot",
                                             "/etc/init.d/S60swupdate stop",
                                             "scp -t /tmp/buildroot.swu",
                                             "hostname",
                                             "/bin/md5sum /tmp/buildroot.swu",
                                             "/usr/bin/swupdate -v -i /tmp/buildroot.swu 2>&1",
                                             "rm -f /tmp/buildroot.swu",
                                             "/usr/sbin/fw_setenv rescueboot",
                                             "/sbin/reboot",
                                         }));
        EXPECT_EQ(m_Server.bootEnvironment().count("rescueboot"), 0u);
        delete m_View.data();
        freshController();
    }
}

// Covers a second start and closing during a run, and that closing works again once the run has
// ended.
TEST_F(WebServicesRootFilesystemInstallTest, WhileTheRunGoesTheViewNeitherClosesNorStartsASecondOne)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"swupdate": {"interval": 0.3}})"));
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.swu"), randomBytes(4096));
    // A QPointer, so the test can see whether the view was deleted in spite of the refused close
    // and when it goes after the accepted one.
    QPointer<CWebServicesView> view = openView();
    AnsweredBoxes boxes(QMessageBox::Yes);
    view->findChild<QLineEdit*>("le_buildrootFile")->setText(QDir::toNativeSeparators(path));
    auto* button = view->findChild<QPushButton*>("btn_uploadBuildroot");
    button->click();
    ASSERT_TRUE(view->isRootFilesystemInstallRunning());
    EXPECT_FALSE(button->isEnabled());
    const size_t questions = boxes.boxes.size();
    view->startRootFilesystemInstall();
    EXPECT_EQ(boxes.boxes.size(), questions);

    // close() returns false when the view ignores the close event. The box that explains it comes
    // later through the event loop, so the test waits for one more box than before.
    EXPECT_FALSE(view->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.boxes.size() > questions; }, 20000));
    EXPECT_EQ(boxes.boxes.back().title, QStringLiteral("Closing not allowed"));
    EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("Closing not allowed while an update is running."));
    EXPECT_FALSE(boxes.boxes.back().hasParent);
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isRootFilesystemInstallRunning(); }, 120000));
    EXPECT_EQ(view->findChild<QLabel*>("lbl_status")->text(), QStringLiteral("New root filesystem was installed."));
    const std::vector<std::string> commands = commandsSince(0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "/usr/sbin/fw_setenv rescueboot true"), 1);
    EXPECT_TRUE(view->close());
    // The accepted close does not delete the view on the spot, so events are handled until the
    // QPointer turns null.
    QTRY_VERIFY(view.isNull());
}

namespace {

// What the SSH server logged after 'mark' bytes: every password it was given.
std::string passwordLinesSince(const TLV_CAL_Tests::CSshTestServer& server, size_t mark)
{
    std::string lines;
    // substr throws when the start lies behind the end, so the mark is limited to the log's
    // length: a mark of 500 in a log of 300 bytes gives an empty text.
    std::istringstream log(server.serverLog().substr(std::min(mark, server.serverLog().size())));
    for (std::string line; std::getline(log, line);)
        if (line.find("password for") != std::string::npos)
            lines += line + "\n";
    return lines;
}

} // namespace

TEST_F(RootFilesystemInstallTest, AnUnknownRescueKeyAnsweredNoGetsNoLogin)
{
    // Whatever answers at the address while the controller reboots shows a key
    // never seen: it gets neither the password nor a command.
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.1.swu"), randomBytes(64 * 1024));
    auto widget = makeWidget();
    const size_t mark = m_Server.commands().size();
    // The log is measured in bytes, the commands are counted by number, so the two need marks of
    // their own.
    const size_t logMark = m_Server.serverLog().size();
    AnsweredBoxes boxes(QMessageBox::Yes);
    // An answer for a title goes before the general Yes, so the data-loss question is still
    // accepted and the run gets as far as the reboot.
    boxes.answersByTitle[QStringLiteral("Unknown host key")] = QMessageBox::No;

    runInstall(*widget, path);

    EXPECT_THAT(commandsSince(mark),
                ElementsAreArray(std::vector<std::string>{"/usr/sbin/fw_setenv rescueboot true", "/sbin/reboot"}));
    // The normal system's login was made before the mark; none came after it.
    EXPECT_EQ(passwordLinesSince(m_Server, logMark), "");
    // Three boxes, because the page reports the failed install in a box of its own.
    ASSERT_EQ(boxes.boxes.size(), 3u) << boxes.shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Possible data loss"));
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("Unknown host key"));
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("The rescue system of %1 shows a host key that is not known yet.")
                                       .arg(QString::fromStdString(m_Server.host())));
    EXPECT_EQ(boxes.boxes[2].title, QStringLiteral("Error"));
    EXPECT_EQ(widget->findChild<QLabel*>("lbl_status")->text(), QStringLiteral("Failed to install new buildroot."));
    // A refused key must not be stored, or the next install would accept it without asking.
    EXPECT_FALSE(knownKeys(QDir(configurationFolder()).filePath("controllerservices_rescue_known_hosts"))
                     .contains(publicKey(m_Reboots.rescueKeyFile())));
}

// The same refusal in the view. Here no error box follows, so two boxes are expected, and the
// status label names the failed reconnection as the reason.
TEST_F(WebServicesRootFilesystemInstallTest, AnUnknownRescueKeyAnsweredNoGetsNoLogin)
{
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.1.swu"), randomBytes(64 * 1024));
    CWebServicesView* view = openView();
    const size_t mark = m_Server.commands().size();
    const size_t logMark = m_Server.serverLog().size();
    AnsweredBoxes boxes(QMessageBox::Yes);
    boxes.answersByTitle[QStringLiteral("Unknown host key")] = QMessageBox::No;

    runInstall(*view, path);

    EXPECT_THAT(commandsSince(mark),
                ElementsAreArray(std::vector<std::string>{"/usr/sbin/fw_setenv rescueboot true", "/sbin/reboot"}));
    EXPECT_EQ(passwordLinesSince(m_Server, logMark), "");
    ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("Unknown host key"));
    EXPECT_EQ(view->findChild<QLabel*>("lbl_status")->text(), QStringLiteral("Could not reconnect with SSH..."));
}
