// The root file system install: into the rescue system, upload and MD5
// check, swupdate, back into the normal system, against a fake controller
// that really goes away and comes back on every reboot.
#include "MaintenanceRig.h"
#include "support/RebootingController.h"

#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gmock/gmock.h>

#include <algorithm>
#include <mutex>
#include <random>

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
QStringList g_ThreadWarnings;
QtMessageHandler g_PreviousHandler = nullptr;

void recordThreadWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && message.contains(QLatin1String("thread"), Qt::CaseInsensitive)) {
        std::lock_guard<std::mutex> lock(g_WarningsMutex);
        g_ThreadWarnings << message;
    }
    if (type != QtDebugMsg && g_PreviousHandler)
        g_PreviousHandler(type, context, message);
}

QStringList strings(const QSignalSpy& spy)
{
    QStringList values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toString();
    return values;
}

class RootFilesystemInstallTest : public MaintenanceRig
{
protected:
    void SetUp() override
    {
        MaintenanceRig::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_Local.isValid());
        ASSERT_TRUE(m_Reboots.start());
        {
            std::lock_guard<std::mutex> lock(g_WarningsMutex);
            g_ThreadWarnings.clear();
        }
        g_PreviousHandler = qInstallMessageHandler(recordThreadWarnings);
    }

    void TearDown() override
    {
        qInstallMessageHandler(g_PreviousHandler);
        std::lock_guard<std::mutex> lock(g_WarningsMutex);
        EXPECT_TRUE(g_ThreadWarnings.isEmpty()) << g_ThreadWarnings.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<CControllerRootNodeWidget> makeWidget()
    {
        CMaintenanceEnvironment settings = environment(true);
        CMaintenanceTiming& timing = settings.timing;
        timing.rebootFirstWait = std::chrono::milliseconds(60);
        timing.rebootRetryWait = std::chrono::milliseconds(20);
        timing.countdownStep = std::chrono::milliseconds(10);
        timing.firmwareControlPollPause = std::chrono::milliseconds(10);
        timing.firmwareControlSettlePause = std::chrono::milliseconds(10);
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, settings);
        widget->setHostAddress(QString::fromStdString(m_Server.host()));
        EXPECT_NE(widget->getSSHConnection(), nullptr);
        // The page's controls, as a connect leaves them.
        widget->findChild<QFrame*>("m_frame")->setEnabled(true);
        return widget;
    }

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
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !widget.isRootFilesystemInstallRunning(); }, 120000));
        // The disconnect and the last texts arrive queued.
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents();
    }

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
                std::string target = line.substr(line.rfind(' ') + 1);
                target.erase(std::remove(target.begin(), target.end(), '\''), target.end());
                line = "scp -t " + target;
            }
            result.push_back(line);
        }
        return result;
    }

    static QString knownKeys(const QString& path) { return readAll(path); }

    static QString publicKey(const std::string& file)
    {
        // "type base64 comment": the base64 part names the key.
        return readAll(QString::fromStdString(file)).split(QLatin1Char(' ')).value(1);
    }

    QTemporaryDir m_Local;
    TLV_CAL_Tests::CRebootingController m_Reboots{m_Server};
};

} // namespace

TEST_F(RootFilesystemInstallTest, InstallGoesThroughTheRescueSystemAndBack)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"fwctl_after": 2})"));
    const QByteArray package = randomBytes(300 * 1024);
    const QString path = localFile(QStringLiteral("QOR4_rootfs_2.1.swu"), package);
    auto widget = makeWidget();
    QSignalSpy percentages(widget.get(), &CControllerRootNodeWidget::updateFromZipFilePercentage);
    const size_t mark = m_Server.commands().size();
    AnsweredBoxes boxes(QMessageBox::Yes);

    runInstall(*widget, path);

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
    EXPECT_THAT(values, ElementsAreArray({7, 9, 12, 22, 25, 28, 30, 33}));

    EXPECT_EQ(widget->findChild<QLabel*>("lbl_status")->text(), QStringLiteral("New root filesystem was installed."));
    const QString output = widget->findChild<QTextEdit*>("te_sysOutput")->toPlainText();
    EXPECT_THAT(output.toStdString(), HasSubstr("SWUpdate v2021.04.0\n[TRACE] : SWUPDATE running :  [extract_files] : "
                                                "Found file\nSoftware updated successfully"));
    const QString log = logText();
    EXPECT_THAT(log.toStdString(), HasSubstr("Software updated successfully"));
    EXPECT_THAT(log.toStdString(), HasSubstr("NEW ROOT FILESYSTEM INSTALLED SUCCESSFULLY"));
    auto* upload = widget->findChild<QProgressBar*>("pb_upload");
    EXPECT_EQ(upload->minimum(), 0);
    EXPECT_EQ(upload->maximum(), 100);
    EXPECT_FALSE(widget->isConnected());
    EXPECT_FALSE(widget->findChild<QPushButton*>("btn_uploadBuildroot")->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_EQ(m_Server.bootEnvironment().count("rescueboot"), 0u);
    EXPECT_EQ(m_Server.fileText("/tmp/buildroot.swu"), "");

    // Only the data-loss question: the rescue system's other key was no
    // "changed" key, each system's key is kept in a file of its own.
    EXPECT_EQ(boxes.boxes.size(), 1u) << boxes.shown().join(QLatin1Char('\n')).toStdString();
    const QString normalKeys = knownKeys(QDir(configurationFolder()).filePath("controllerservices_known_hosts"));
    const QString rescueKeys =
        knownKeys(QDir(configurationFolder()).filePath("controllerservices_rescue_known_hosts"));
    const QString normalKey = publicKey(m_Reboots.normalKeyFile());
    const QString rescueKey = publicKey(m_Reboots.rescueKeyFile());
    ASSERT_NE(normalKey, rescueKey);
    EXPECT_TRUE(normalKeys.contains(normalKey));
    EXPECT_FALSE(normalKeys.contains(rescueKey));
    EXPECT_TRUE(rescueKeys.contains(rescueKey));
    EXPECT_FALSE(rescueKeys.contains(normalKey));
}

TEST_F(RootFilesystemInstallTest, FailuresStopAtTheRightStepAndAreReported)
{
    const struct
    {
        const char* name;
        const char* knobs;
        int failedAttempts;
        bool packageMissing;
        bool uploads;
        bool runsSwupdate;
        bool rescueBootStaysSet;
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
        m_Reboots.setFailedAttempts(c.failedAttempts);
        const QString path = c.packageMissing ? m_Local.filePath(QStringLiteral("QOR4_rootfs_gone.swu"))
                                              : localFile(QStringLiteral("QOR4_rootfs_2.swu"), randomBytes(4096));
        auto widget = makeWidget();
        QSignalSpy texts(widget.get(), &CControllerRootNodeWidget::installText);
        const size_t mark = m_Server.commands().size();
        const int refusedBefore = m_Reboots.refusedConnections();
        AnsweredBoxes boxes(QMessageBox::Yes);

        runInstall(*widget, path);
        // The failure's box comes queued.
        (void)QTest::qWaitFor([&] { return boxes.boxes.size() >= 2; }, 5000);

        const std::vector<std::string> commands = commandsSince(mark);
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

        const bool succeeds = c.texts.contains(QStringLiteral("New root filesystem was installed."));
        EXPECT_EQ(widget->findChild<QLabel*>("lbl_status")->text(),
                  succeeds ? QStringLiteral("New root filesystem was installed.")
                           : QStringLiteral("Failed to install new buildroot."));
        QStringList expectedBoxes = {QStringLiteral("warning: This will clear all data from the QOR including the "
                                                    "firmware and possibly your jobs.\nAre you sure to continue?")};
        if (c.packageMissing)
            expectedBoxes << QStringLiteral("critical: File %0 does not exist.").arg(QFileInfo(path).absoluteFilePath());
        if (!succeeds)
            expectedBoxes << QStringLiteral("critical: Failed to install buildroot.");
        // Boxes that come queued one after the other open nested, the later
        // one on top: their order is not the point.
        QStringList shownBoxes = boxes.shown();
        shownBoxes.sort();
        expectedBoxes.sort();
        EXPECT_EQ(shownBoxes.join(QLatin1Char('|')).toStdString(), expectedBoxes.join(QLatin1Char('|')).toStdString());
        if (c.packageMissing) {
            EXPECT_TRUE(commands.empty());
        }
        if (c.failedAttempts < 0) {
            EXPECT_EQ(shownTexts.count(QStringLiteral("Trying to reconnect with SSH...")), 61);
            // and the install's own attempt after them.
            EXPECT_EQ(m_Reboots.refusedConnections() - refusedBefore, 62);
        }
        widget.reset();
        // The next case meets a controller that is up in its normal system,
        // seen for the first time.
        m_Reboots.setFailedAttempts(0);
        ASSERT_TRUE(m_Server.setReplies("{}"));
        QFile::remove(QString::fromStdString(m_Server.folder() + "/state/system"));
        QFile::remove(QString::fromStdString(m_Server.folder() + "/state/fw_env"));
        m_Reboots.comeBackNow();
        for (const char* file : {"controllerservices_known_hosts", "controllerservices_rescue_known_hosts"})
            QFile::remove(QDir(configurationFolder()).filePath(QLatin1String(file)));
    }
}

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
        output->setPlainText(QStringLiteral("earlier output"));
        const size_t mark = m_Server.commands().size();
        AnsweredBoxes boxes(QMessageBox::No);
        widget->findChild<QLineEdit*>("le_buildrootFile")->setText(QDir::toNativeSeparators(path));
        widget->findChild<QPushButton*>("btn_uploadBuildroot")->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, QString::fromLatin1(c.title));
        EXPECT_FALSE(widget->isRootFilesystemInstallRunning());
        EXPECT_TRUE(output->toPlainText().isEmpty());
        EXPECT_TRUE(commandsSince(mark).empty());
    }
}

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
        QFile::remove(QString::fromStdString(m_Server.folder() + "/state/fwctl_polls"));
        const size_t mark = m_Server.commands().size();
        widget->waitForFirmwareControl(c.limit);
        const std::vector<std::string> commands = commandsSince(mark);
        EXPECT_EQ(std::count(commands.begin(), commands.end(), poll), c.polls);
    }
}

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
    const size_t questions = boxes.boxes.size();
    widget->startRootFilesystemInstall();
    EXPECT_EQ(boxes.boxes.size(), questions);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget->isRootFilesystemInstallRunning(); }, 120000));
    // Its own state: the disconnect at the end disables the whole page.
    EXPECT_FALSE(button->testAttribute(Qt::WA_ForceDisabled));
    const std::vector<std::string> commands = commandsSince(0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "/usr/sbin/fw_setenv rescueboot true"), 1);
}
