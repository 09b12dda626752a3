// The on-connected refresh and the Information tab against the fake
// controller: every value the tabs show, read before the controls open.
#include "MaintenanceRig.h"

#include "support/FileDialogChoice.h"

#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace {

// How the pipeline cuts the number out: xxd prints "00000000: " in ten columns, so column 11 is
// the first hex digit, and columns 11 to 32 hold nine bytes in groups of two. From the bytes 00 11
// 22 03 04 05 06 07 08 09 it leaves "001122030405060708" and a line end, because tr drops only the
// blanks. The text must equal the command the page sends, as count() compares whole lines.
const std::string PRODUCTION_NUMBER = "cd /tmp && xxd /dev/mtd6 | head -n 1 | cut --b 11-32 | tr -d ' '";
// The shell's test for the file makes a controller without an autoselect file answer with empty
// output and exit code 0 instead of an error from cat. The first test expects this to be the last
// command before the controls open.
const std::string AUTOSELECT_READ =
    "if [ -f '/var/data/jobs/autoselect.txt' ]; then cat '/var/data/jobs/autoselect.txt'; fi";
// The sensor answers in thousandths of a degree: the reply "47100" used further down is shown as
// 47.
const std::string TEMPERATURE = "cat /sys/class/hwmon/hwmon0/device/temp1_input";

// Records, when the frame becomes enabled, which commands had arrived.
class EnableWatch : public QObject
{
public:
    // Keeps a reference to the server, so the server must outlive the watch.
    EnableWatch(QWidget* watched, const TLV_CAL_Tests::CSshTestServer& server)
        : m_Server(server)
    {
        // The filter sees events only from here on, so the watch has to be built before the click
        // that enables the frame. Qt drops the filter when the watch is destroyed.
        watched->installEventFilter(this);
    }
    std::vector<std::string> commandsWhenEnabled;
    bool enabled = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Qt sends EnabledChange in both directions and after the state has changed, so
        // isEnabled() tells the new state. The check of 'enabled' keeps the snapshot of the first
        // time; a later disable and enable does not overwrite it. The cast holds because the
        // filter is installed on a QWidget only.
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(object)->isEnabled() && !enabled) {
            enabled = true;
            commandsWhenEnabled = m_Server.commands();
        }
        // False passes the event on, so the frame still reacts to its own change of state.
        return false;
    }

private:
    const TLV_CAL_Tests::CSshTestServer& m_Server;
};

class ControllerInformation : public MaintenanceRig
{
protected:
    // The settings are a parameter so that a test can shorten the refresh interval before the
    // widget reads them. The widget has no parent, so the returned pointer is its sole owner.
    std::unique_ptr<CControllerRootNodeWidget> makeWidget(const CMaintenanceEnvironment& settings)
    {
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, settings);
        widget->setHostAddress(QString::fromStdString(m_Server.host()));
        return widget;
    }

    // Gives null when no child has both this type and this object name. The tests here dereference
    // the result at once, so the name must match the form exactly.
    template <typename T>
    static T* child(CControllerRootNodeWidget& widget, const char* name)
    {
        return widget.findChild<T*>(QString::fromLatin1(name));
    }

    // Counts whole lines: the recorded text has to be PREFIX, the command and a line end. A longer
    // command that merely contains this one is not counted.
    int count(const std::string& command) const
    {
        // One local copy, so that begin() and end() belong to the same vector even while further
        // commands arrive.
        const std::vector<std::string> all = m_Server.commands();
        return static_cast<int>(std::count(all.begin(), all.end(), PREFIX + command + "\n"));
    }
};

} // namespace

TEST_F(ControllerInformation, ConnectingShowsEveryValueBeforeTheControlsOpen)
{
    // The length 10 is needed because the literal starts with a zero byte, at which a plain C
    // string would end. The number 328707 expected below is 0x050403: the bytes 03 04 05 at
    // offsets 3 to 5, least significant first.
    ASSERT_TRUE(m_Server.putFile("/dev/mtd6", std::string("\x00\x11\x22\x03\x04\x05\x06\x07\x08\x09", 10)));
    ASSERT_TRUE(m_Server.putFile("/var/data/jobs/autoload/b.jobx", "b"));
    ASSERT_TRUE(m_Server.putFile("/var/data/jobs/autoload/a.jobx", "a"));
    // The file names the job without its extension and with a line end; the combo box is expected
    // to select "b.jobx" for it.
    ASSERT_TRUE(m_Server.putFile("/var/data/jobs/autoselect.txt", "b\n"));
    ASSERT_TRUE(m_Server.setReplies(R"({"var_sizes": ["3.5G", "512M"]})"));
    auto widget = makeWidget(environment());
    // Must stand between making the widget and the click, otherwise the moment of enabling is
    // missed.
    EnableWatch watch(child<QFrame>(*widget, "m_frame"), m_Server);

    child<QPushButton>(*widget, "btn_connectCs")->click();
    // Lets whatever is still queued for the GUI thread reach the controls before their values are
    // read.
    QCoreApplication::processEvents();

    ASSERT_TRUE(watch.enabled);
    ASSERT_FALSE(watch.commandsWhenEnabled.empty());
    // The autoselect read being the newest command at the moment of enabling shows that the reads
    // sent before it had already arrived while the frame was closed.
    EXPECT_EQ(watch.commandsWhenEnabled.back(), PREFIX + AUTOSELECT_READ + "\n");
    EXPECT_EQ(child<QLineEdit>(*widget, "le_hostname")->text(), QStringLiteral("qor-7"));
    EXPECT_EQ(child<QSpinBox>(*widget, "sp_ip4_eth0")->value(), 5);
    EXPECT_EQ(child<QSpinBox>(*widget, "sp_gateway4_eth0")->value(), 1);
    // The date keeps the line end of the command's output, while the host name and the sizes are
    // shown without theirs.
    EXPECT_EQ(child<QLineEdit>(*widget, "le_date")->text(), QStringLiteral("2026-12-14T09:30:00+01:00\n"));
    EXPECT_EQ(child<QLabel>(*widget, "lbl_varfilesystemFree")->text(), QStringLiteral("1.2G"));
    EXPECT_EQ(child<QLabel>(*widget, "lbl_filesystemTotal")->text(), QStringLiteral("3.5G\n512M"));
    EXPECT_EQ(child<QPlainTextEdit>(*widget, "txt_sysinfo")->toPlainText(),
              QStringLiteral("QOR system 4.2.1\nFirmware 3.9.0\nFPGA 1.7"));
    EXPECT_EQ(child<QLineEdit>(*widget, "le_productionNumber")->text(), QStringLiteral("328707"));
    EXPECT_EQ(child<QDoubleSpinBox>(*widget, "dsb_temp1Input")->text(), QStringLiteral("45"));
    EXPECT_EQ(child<QDoubleSpinBox>(*widget, "dsb_temp2Input")->text(), QStringLiteral("51"));
    EXPECT_EQ(child<QListWidget>(*widget, "lw_autoloadJobs")->count(), 2);
    EXPECT_EQ(child<QComboBox>(*widget, "cb_autoselectJob")->currentText(), QStringLiteral("b.jobx"));
    for (const char* name : {"btn_supportinfo", "btn_rebootQor", "btn_shutdownQor", "btn_restartFw", "btn_stopFw",
                             "btn_startFw", "btn_disconnectCs"})
        EXPECT_TRUE(child<QPushButton>(*widget, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QPushButton>(*widget, "btn_connectCs")->isEnabled());
}

// Separates two outcomes of the total size: a command that ran and found no line gives an empty
// text, whereas one that could not start gives "Unknown", as the next test shows.
TEST_F(ControllerInformation, NoVarLineGivesAnEmptyTotalAndNoPartitionSaysTheNumberIsUnknown)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"var_sizes": []})"));
    auto widget = makeWidget(environment());
    widget->connectToController();
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>(*widget, "lbl_filesystemTotal")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(*widget, "le_productionNumber")->text(), QStringLiteral("Unknown: it could not be read"));
}

TEST_F(ControllerInformation, CommandsThatCannotStartShowUnknown)
{
    // The log-in works, but no command of the connection can start.
    m_Server.setMaxSessions(0);
    ASSERT_TRUE(m_Server.start()) << m_Server.error();
    setLogin(QString::fromStdString(m_Server.password()));
    auto widget = makeWidget(environment());
    widget->connectToController();
    QCoreApplication::processEvents();
    // The page counts as connected although not one value could be read; the log-in alone decides.
    ASSERT_TRUE(widget->isConnected());
    EXPECT_EQ(child<QLabel>(*widget, "lbl_varfilesystemFree")->text(), QStringLiteral("Unknown"));
    EXPECT_EQ(child<QLabel>(*widget, "lbl_filesystemTotal")->text(), QStringLiteral("Unknown"));
    EXPECT_EQ(child<QLineEdit>(*widget, "le_productionNumber")->text(), QStringLiteral("Unknown: it could not be read"));
    // A temperature that could not be read leaves the box at 0, since a number box cannot show
    // "Unknown".
    EXPECT_EQ(child<QDoubleSpinBox>(*widget, "dsb_temp1Input")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QPlainTextEdit>(*widget, "txt_sysinfo")->toPlainText(), QString());
    // Confirms the premise: no command reached the controller, so the texts above come from the
    // failed start and not from some reply.
    EXPECT_TRUE(m_Server.commands().empty());
}

TEST_F(ControllerInformation, TheProductionNumberPipelineAnswersAsTheRealTools)
{
    // The comparison runs the pipeline on this machine too, and xxd is not present on every
    // system, so the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("xxd")).isEmpty())
        GTEST_SKIP() << "xxd is not installed";
    auto widget = makeWidget(environment());
    const auto session = widget->getSSHConnection();
    ASSERT_NE(session, nullptr);
    // Three lengths: twelve bytes are more than the columns hold, so only nine remain; three bytes
    // give "fffe01", the padding blanks being removed by tr; an empty file makes xxd print
    // nothing, so the output is empty. The explicit lengths keep the zero byte in the first
    // string.
    for (const std::string& bytes : {std::string("\x00\x11\x22\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 12),
                                     std::string("\xff\xfe\x01", 3), std::string()}) {
        ASSERT_TRUE(m_Server.putFile("/dev/mtd6", bytes));
        QProcess real;
        // sh -c assigns the argument after the script to $0, so the path reaches xxd without being
        // pasted into the script and needs no quoting beyond "$0".
        real.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("xxd \"$0\" | head -n 1 | cut --b 11-32 | tr -d ' '"),
                    QString::fromStdString(m_Server.jailPath("/dev/mtd6"))});
        ASSERT_TRUE(real.waitForFinished(20000));
        EXPECT_EQ(session->execute(PRODUCTION_NUMBER).output, real.readAllStandardOutput().toStdString());
    }
}

TEST_F(ControllerInformation, TemperaturesRefreshOnlyWhileTheirTabIsShownAndNeverPileUp)
{
    CMaintenanceEnvironment settings = environment();
    // A tenth of the 1000 ms the page uses by default, so that several ticks fit into the short
    // waits below.
    settings.timing.infoRefreshInterval = std::chrono::milliseconds(100);
    auto widget = makeWidget(settings);
    widget->connectToController();
    ASSERT_TRUE(widget->isConnected());
    auto* tabs = child<QTabWidget>(*widget, "tw_mainTabWidget");
    // Connecting reads the sensor once by itself; later counts are taken relative to this.
    const int atConnect = count(TEMPERATURE);
    EXPECT_EQ(atConnect, 1);

    tabs->setCurrentWidget(widget->findChild<QWidget*>("tab_information"));
    // Switching to the tab reads nothing at once; the first read waits for a tick of the timer.
    EXPECT_EQ(count(TEMPERATURE), atConnect);
    // Two further reads rather than one show that the timer repeats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(TEMPERATURE) >= atConnect + 2; }, 20000));
    tabs->setCurrentIndex(0);
    // Gives a read that was already under way time to arrive, so that it is not taken for one
    // started after the tab was left.
    QTest::qWait(50);
    const int stopped = count(TEMPERATURE);
    // Four intervals of 100 ms: a timer still running would show itself here.
    QTest::qWait(400);
    EXPECT_EQ(count(TEMPERATURE), stopped);

    // A slow sensor: ticks while a read runs start nothing more.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"cat /sys/class/hwmon/hwmon0/device/temp1_input": {"delay": 1.0, "stdout": "47100\n"}}})"));
    // The real time is measured because a loaded machine can stretch the wait, and more reads
    // would then be legitimate.
    QElapsedTimer elapsed;
    elapsed.start();
    tabs->setCurrentWidget(widget->findChild<QWidget*>("tab_information"));
    QTest::qWait(1500);
    tabs->setCurrentIndex(0);
    const int slowReads = count(TEMPERATURE) - stopped;
    EXPECT_GE(slowReads, 1);
    // Each read takes at least one second, so reads that follow one another fit the elapsed
    // seconds plus the one just begun. At 1500 ms that is 1 + 1 = 2, whereas about 15 ticks have
    // passed.
    EXPECT_LE(slowReads, static_cast<int>(elapsed.elapsed() / 1000) + 1);
    // The last slow read may end after the tab was left; its value is still expected in the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QDoubleSpinBox>(*widget, "dsb_temp1Input")->text() == "47"; }, 20000));
}

TEST_F(ControllerInformation, CleanupRereadsOnlyTheFreeSizeAndReportsTheCommandsResult)
{
    const std::string cleanup = "rm -rf /var/crash/* && rm -rf /var/tmp/supportinfo*";
    const std::string free = "df -h /var | tail -n1 | awk '{ print $4 }'";
    const std::string total = "lsblk | grep '/var' | awk '{ print $4 }'";
    auto widget = makeWidget(environment());
    widget->connectToController();
    QCoreApplication::processEvents();
    // Changed only after connecting, so the label can reach 2.0G solely through a second read.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"df -h /var | tail -n1 | awk '{ print $4 }'": {"stdout": "2.0G\n"}}})"));
    {
        AnsweredBoxes boxes;
        child<QPushButton>(*widget, "btn_filesystemCleanup")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"information: Removed all crash files and temporary data."});
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(count(cleanup), 1);
    // One read while connecting and one after the cleanup; the total size below stays at the
    // single read of the connection.
    EXPECT_EQ(count(free), 2);
    EXPECT_EQ(count(total), 1);
    EXPECT_EQ(child<QLabel>(*widget, "lbl_varfilesystemFree")->text(), QStringLiteral("2.0G"));

    // Only the exit code differs from the successful run, so it alone must turn the message into
    // the critical one.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"rm -rf /var/crash/* && rm -rf /var/tmp/supportinfo*": {"exit": 1}}})"));
    AnsweredBoxes boxes;
    child<QPushButton>(*widget, "btn_filesystemCleanup")->click();
    EXPECT_EQ(boxes.shown(), QStringList{"critical: Could not clean up the filesystem."});
}

TEST_F(ControllerInformation, SupportInformationIsSavedOnlyWhenTheArchiveArrived)
{
    const std::string generate = "/usr/local/telvor/bin/generateSupportInfo.sh";
    auto widget = makeWidget(environment());
    widget->connectToController();
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("support.tgz"));

    // No, or no file name: nothing reaches the controller.
    {
        // A single box means that declining ends the matter: neither a file chooser's result nor a
        // message follows.
        AnsweredBoxes no(QMessageBox::No);
        child<QPushButton>(*widget, "btn_supportinfo")->click();
        EXPECT_EQ(no.boxes.size(), 1u);
    }
    {
        // An empty choice stands for a cancelled file chooser.
        AnsweredBoxes yes(QMessageBox::Yes, chooseFile(QString()));
        child<QPushButton>(*widget, "btn_supportinfo")->click();
    }
    EXPECT_EQ(count(generate), 0);

    // Created after the two abandoned attempts, so it counts the signal of the third press only.
    QSignalSpy finished(widget.get(), &CControllerRootNodeWidget::supportInfoFinished);
    {
        AnsweredBoxes yes(QMessageBox::Yes, chooseFile(local));
        child<QPushButton>(*widget, "btn_supportinfo")->click();
        // Box 0 is the question and box 1 the result. value() gives an empty string when there is
        // no second box, so the comparison fails cleanly instead of reading past the end.
        EXPECT_EQ(yes.shown().value(1), QStringLiteral("information: Saved the supportinfo to ") + local);
    }
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(count(generate), 1);
    // The archive is removed from the controller last, after it has been fetched; the other way
    // round there would be nothing to fetch.
    EXPECT_EQ(m_Server.commands().back(), PREFIX + "rm -rf /var/tmp/supportinfo*\n");
    QProcess tar;
    // Listing the archive checks that the file arrived complete and readable, not merely that a
    // file exists.
    tar.start(QStringLiteral("tar"), {QStringLiteral("tzf"), local});
    ASSERT_TRUE(tar.waitForFinished(20000));
    EXPECT_EQ(tar.exitCode(), 0);
    EXPECT_EQ(tar.readAllStandardOutput(), QByteArray("supportinfo.txt\n"));

    // The controller writes no archive.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"/usr/local/telvor/bin/generateSupportInfo.sh": {"exit": 1}}})"));
    // The archive of the successful run still lies in the server's folder. It has to go, or the
    // download would find it although the script now fails.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(m_Server.jailPath("/var/tmp/supportinfo.tar.gz"))));
    AnsweredBoxes yes(QMessageBox::Yes, chooseFile(folder.filePath(QStringLiteral("none.tgz"))));
    child<QPushButton>(*widget, "btn_supportinfo")->click();
    EXPECT_EQ(yes.shown().value(1), QStringLiteral("critical: Could not retrieve the supportinfo."));
}
