// Firmware and FPGA packages, the firmware service and the controller's power
// against the fake controller, for the root node page and, through the shared
// operations' options, for the web-services view.
#include "MaintenanceRig.h"

#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/maintenance/FirmwareMaintenance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gmock/gmock.h>

#include <memory>
#include <random>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

enum class Variant
{
    RootNode,
    WebServices
};

const char* name(Variant variant)
{
    return variant == Variant::RootNode ? "root node" : "web services";
}

class FirmwareMaintenanceTest : public MaintenanceRig
{
protected:
    void SetUp() override
    {
        MaintenanceRig::SetUp();
        ASSERT_TRUE(m_Local.isValid());
    }

    // A page with its session open, or without an address.
    std::unique_ptr<CControllerRootNodeWidget> makeWidget(bool withSession = true)
    {
        CMaintenanceEnvironment settings = environment(true);
        settings.timing.installPause = std::chrono::milliseconds(20);
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, settings);
        if (withSession) {
            widget->setHostAddress(QString::fromStdString(m_Server.host()));
            EXPECT_NE(widget->getSSHConnection(), nullptr);
        }
        return widget;
    }

    // The root node page's own operations, or the view's differences run on
    // the page's controls and session.
    static CFirmwareMaintenance* operations(CControllerRootNodeWidget& widget, Variant variant)
    {
        if (variant == Variant::RootNode)
            return widget.firmwareMaintenance();
        CFirmwareMaintenance::Host host;
        host.widget = &widget;
        host.connection = &widget;
        host.tasks = &widget.tasks();
        host.timing = widget.timing();
        host.uploadWithProgress = [&widget](const CFirmwareMaintenance::Session& session, const std::string& local,
                                            const std::string& remote, const QFileInfo& file) {
            return widget.uploadFileWithProgress(session, local, remote, file);
        };
        host.isRescueSystem = [&widget] { return widget.isRescueSystem(); };
        CFirmwareMaintenance::Controls controls;
        controls.file = widget.findChild<QLineEdit*>("le_file");
        controls.status = widget.findChild<QLabel*>("lbl_status");
        controls.upload = widget.findChild<QProgressBar*>("pb_upload");
        controls.output = widget.findChild<QTextEdit*>("te_stdout");
        controls.install = widget.findChild<QPushButton*>("btn_uploadFirmware");
        controls.systemUpdateProgress = widget.findChild<QProgressBar*>("pb_updateFromZip");
        return new CFirmwareMaintenance(host, controls, CFirmwareMaintenance::Options::webServices());
    }

    QString localFile(const QString& fileName, const QByteArray& bytes)
    {
        const QString path = m_Local.filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    std::vector<std::string> matching(size_t mark, const std::string& part) const
    {
        std::vector<std::string> result;
        for (const std::string& line : commandsSince(mark))
            if (line.find(part) != std::string::npos)
                result.push_back(line);
        return result;
    }

    bool inJail(const std::string& remotePath) const { return QFile::exists(QString::fromStdString(m_Server.jailPath(remotePath))); }

    static QStringList strings(const QSignalSpy& spy)
    {
        QStringList values;
        for (const QList<QVariant>& arguments : spy)
            values << arguments.at(0).toString();
        return values;
    }

    static QString output(CControllerRootNodeWidget& widget)
    {
        QCoreApplication::processEvents();
        return widget.findChild<QTextEdit*>("te_stdout")->toPlainText();
    }

    static void install(CControllerRootNodeWidget& widget, CFirmwareMaintenance* operations, const QString& path)
    {
        widget.findChild<QLineEdit*>("le_file")->setText(QDir::toNativeSeparators(path));
        if (operations == widget.firmwareMaintenance())
            widget.installFirmwareFile();
        else
            operations->installFirmwareFile();
    }

    QTemporaryDir m_Local;
};

} // namespace

TEST_F(FirmwareMaintenanceTest, InstallUploadsRunsSwupdateAndJudgesItsExitCode)
{
    const struct
    {
        Variant variant;
        int exitCode;
        const char* command;
        const char* status;
        const char* failureLog;
    } cases[] = {
        {Variant::RootNode, 0, "/usr/bin//swupdate -v -i /tmp/fw_1.swu 2>&1 && rm -rf /tmp/fw_1.swu",
         "Firmware installed successfully", nullptr},
        {Variant::WebServices, 0, "/usr/bin//swupdate -v -i /tmp/fw_1.swu && rm -rf /tmp/fw_1.swu",
         "Firmware installed successfully", nullptr},
        {Variant::RootNode, 1, "/usr/bin//swupdate -v -i /tmp/fw_1.swu 2>&1 && rm -rf /tmp/fw_1.swu",
         "Firmware installation failed.", "!!! SWUUpdate failed 1"},
        {Variant::WebServices, 1, "/usr/bin//swupdate -v -i /tmp/fw_1.swu && rm -rf /tmp/fw_1.swu",
         "Firmware installation failed.", "!!! SWUUpdate failed"},
    };
    // The last line comes just before swupdate ends.
    const QStringList lines = {"SWUpdate v2021.04.0", "[INFO ] : extracting rootfs", "Software update ended"};
    const QString local = localFile(QStringLiteral("fw_1.swu"), randomBytes(50));
    auto widget = makeWidget();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name(c.variant)) + ", exit " + std::to_string(c.exitCode));
        ASSERT_TRUE(m_Server.setReplies(R"({"swupdate": {"lines": [["stdout", "SWUpdate v2021.04.0"],
            ["stderr", "[INFO ] : extracting rootfs"], ["stderr", "Software update ended"]],
            "interval": 0.15, "exit": )" + std::to_string(c.exitCode) + "}}"));
        CFirmwareMaintenance* firmware = operations(*widget, c.variant);
        QSignalSpy log(firmware, &CFirmwareMaintenance::doLog);
        QSignalSpy texts(firmware, &CFirmwareMaintenance::installText);
        auto* bar = widget->findChild<QProgressBar*>("pb_upload");
        auto* button = widget->findChild<QPushButton*>("btn_uploadFirmware");
        std::vector<bool> enabledDuringInstall;
        QList<int> values;
        QObject sampling;
        QObject::connect(bar, &QProgressBar::valueChanged, &sampling, [&](int value) {
            values << value;
            // The page has no session frame here: the button's own state.
            enabledDuringInstall.push_back(!button->testAttribute(Qt::WA_ForceDisabled));
        });
        const size_t mark = m_Server.commands().size();

        install(*widget, firmware, local);

        EXPECT_EQ(matching(mark, "swupdate"), std::vector<std::string>{c.command});
        EXPECT_EQ(inJail("/tmp/fw_1.swu"), c.exitCode != 0);
        EXPECT_EQ(text(widget->findChild<QLabel*>("lbl_status")->text()), c.status);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_TRUE(bar->text().isEmpty());
        // A package under 100 bytes shows 100 % once it is sent.
        EXPECT_TRUE(values.contains(100));
        EXPECT_THAT(enabledDuringInstall, Not(Contains(true)));
        EXPECT_FALSE(button->testAttribute(Qt::WA_ForceDisabled));
        const QString shown = output(*widget);
        for (const QString& line : lines)
            EXPECT_THAT(text(shown), HasSubstr(text(line)));
        const QStringList logged = strings(log);
        if (c.variant == Variant::RootNode) {
            EXPECT_TRUE(logged.contains(QStringLiteral("Uploading SWU-File: ") + QFileInfo(local).absoluteFilePath()));
            EXPECT_TRUE(logged.contains(QStringLiteral("Installing SWU-File")));
            for (const QString& line : lines)
                EXPECT_THAT(text(logged.join('\n')), HasSubstr(text(line)));
        } else {
            EXPECT_FALSE(logged.contains(QStringLiteral("Installing SWU-File")));
            EXPECT_THAT(text(logged.join('\n')), Not(HasSubstr(text(lines.last()))));
        }
        if (c.exitCode == 0) {
            EXPECT_EQ(logged.contains(QStringLiteral("SWUupdate successfull")), c.variant == Variant::RootNode);
            EXPECT_THAT(strings(texts), IsEmpty());
        } else {
            EXPECT_EQ(logged.filter(QStringLiteral("!!!")), QStringList{c.failureLog});
            EXPECT_EQ(strings(texts), QStringList{"SWUPDATE failed. Returncode: 1"});
            if (c.variant == Variant::RootNode) {
                EXPECT_THAT(text(shown), HasSubstr("SWUPDATE failed. Returncode: 1"));
            }
        }
    }
}

// An installer's output once showed as a heading and an image element.
TEST_F(FirmwareMaintenanceTest, InstallerOutputIsShownAsPlainTextInEveryPane)
{
    const QString markup = QStringLiteral("<h1><b>Firmware installed successfully</b></h1><img src=x.png>");
    const QString local = localFile(QStringLiteral("fw_1.swu"), randomBytes(50));
    auto widget = makeWidget();
    ASSERT_TRUE(m_Server.setReplies(R"({"swupdate": {"lines": [["stdout", "<h1><b>Firmware installed successfully</b></h1><img src=x.png>"],
        ["stderr", "<h1><b>Firmware installed successfully</b></h1><img src=x.png>"]], "interval": 0.05, "exit": 0}})"));
    for (const Variant variant : {Variant::RootNode, Variant::WebServices}) {
        SCOPED_TRACE(name(variant));
        auto* pane = widget->findChild<QTextEdit*>("te_stdout");
        pane->clear();
        install(*widget, operations(*widget, variant), local);
        EXPECT_TRUE(output(*widget).contains(markup)) << text(output(*widget));
        EXPECT_FALSE(pane->toHtml().contains(QStringLiteral("<img"))) << text(pane->toHtml());
        EXPECT_FALSE(pane->toHtml().contains(QStringLiteral("font-weight:600"))) << text(pane->toHtml());
    }

    // The system update's package output goes to its own pane.
    ASSERT_TRUE(m_Server.putFile("/tmp/fpga.swu", ""));
    const QString package = localFile(QStringLiteral("fpga.swu"), randomBytes(500));
    CFirmwareMaintenance* firmware = operations(*widget, Variant::RootNode);
    auto* packagePane = widget->findChild<QTextEdit*>("te_sysOutput");
    packagePane->clear();
    const QFuture<bool> step =
        widget->startTask([firmware, package] { return firmware->installSwuPackage(QFileInfo(package), QStringLiteral("FPGA")); });
    ASSERT_TRUE(CMaintenanceTaskPool::waitFor(step, std::chrono::seconds(60)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(packagePane->toPlainText().contains(markup)) << text(packagePane->toPlainText());
    EXPECT_FALSE(packagePane->toHtml().contains(QStringLiteral("<img"))) << text(packagePane->toHtml());
}

TEST_F(FirmwareMaintenanceTest, TheInstallButtonOfTheConnectedPageInstallsAndLogs)
{
    auto widget = makeWidget(false);
    widget->setHostAddress(QString::fromStdString(m_Server.host()));
    widget->connectToController();
    const QString local = localFile(QStringLiteral("fw_1.swu"), randomBytes(4096));
    widget->findChild<QLineEdit*>("le_file")->setText(QDir::toNativeSeparators(local));
    auto* button = widget->findChild<QPushButton*>("btn_uploadFirmware");
    std::vector<bool> enabledDuringInstall;
    QObject::connect(widget->findChild<QProgressBar*>("pb_upload"), &QProgressBar::valueChanged, button,
                     [&] { enabledDuringInstall.push_back(button->isEnabled()); });
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(text(widget->findChild<QLabel*>("lbl_status")->text()), "Firmware installed successfully");
    EXPECT_THAT(enabledDuringInstall, Not(IsEmpty()));
    EXPECT_THAT(enabledDuringInstall, Not(Contains(true)));
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(logMark(*widget, QStringLiteral("install ended")));
    const QString log = logText();
    for (const QString& line :
         {QStringLiteral("Uploading SWU-File: ") + QFileInfo(local).absoluteFilePath(), QStringLiteral("Installing SWU-File"),
          QStringLiteral("[TRACE] : SWUPDATE running :  [extract_files] : Found file"),
          QStringLiteral("Software updated successfully"), QStringLiteral("SWUupdate successfull")})
        EXPECT_THAT(text(log), HasSubstr(text(line)));
}

TEST_F(FirmwareMaintenanceTest, NameTableRefusesRootFilesystemsAndAsksAboutOtherSuffixes)
{
    const struct
    {
        const char* file;
        QMessageBox::StandardButton answer;
        Variant variant;
        const char* box;
        bool installs;
    } cases[] = {
        {"QOR4_rootfs_1.0.swu", QMessageBox::Yes, Variant::RootNode,
         "warning: This file seems to be a root filesystem.\nThis cannot be updated.", false},
        {"QOR4_rootfs_1.0.swu", QMessageBox::Yes, Variant::WebServices,
         "warning: This file seems to be a root filesystem.\nThis cannot be updated.", false},
        {"QOR4_ROOTFS.swu", QMessageBox::Yes, Variant::RootNode, nullptr, true},
        {"fw.2.rootfs.swu", QMessageBox::Yes, Variant::RootNode, nullptr, true},
        {"fw.SWU", QMessageBox::No, Variant::RootNode, "warning: This file seems to be no SWU-file.\nAre you sure to continue?",
         false},
        {"fw.SWU", QMessageBox::No, Variant::WebServices,
         "warning: This file seems to be no SWU-file.\nAre you sure to continue?", false},
        {"fw.SWU", QMessageBox::Yes, Variant::RootNode, "warning: This file seems to be no SWU-file.\nAre you sure to continue?",
         true},
    };
    auto widget = makeWidget();
    auto* pane = widget->findChild<QTextEdit*>("te_stdout");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + name(c.variant));
        const QString local = localFile(QString::fromLatin1(c.file), randomBytes(300));
        CFirmwareMaintenance* firmware = operations(*widget, c.variant);
        pane->setPlainText(QStringLiteral("earlier output"));
        const size_t mark = m_Server.commands().size();
        QStringList shown;
        {
            AnsweredBoxes boxes(c.answer);
            install(*widget, firmware, local);
            shown = boxes.shown();
            for (const AnsweredBoxes::Box& box : boxes.boxes) {
                EXPECT_EQ(text(box.title), "Wrong filetype");
                EXPECT_FALSE(box.hasParent);
            }
        }
        EXPECT_EQ(shown, c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList());
        EXPECT_EQ(!matching(mark, "swupdate").empty(), c.installs);
        EXPECT_EQ(inJail("/tmp/" + std::string(c.file)), false);
        if (!c.installs) {
            EXPECT_THAT(commandsSince(mark), IsEmpty());
            EXPECT_EQ(text(output(*widget)), c.variant == Variant::RootNode ? "" : "earlier output");
        }
    }
}

TEST_F(FirmwareMaintenanceTest, APackageNameWithShellCharactersStaysOneWord)
{
    auto widget = makeWidget();
    const QByteArray bytes = randomBytes(2000);
    const QString local = localFile(QStringLiteral("fw x;reboot.swu"), bytes);
    const std::string quoted = "'/tmp/fw x;reboot.swu'";

    size_t mark = m_Server.commands().size();
    install(*widget, widget->firmwareMaintenance(), local);
    EXPECT_EQ(matching(mark, "swupdate"),
              std::vector<std::string>{"/usr/bin//swupdate -v -i " + quoted + " 2>&1 && rm -rf " + quoted});
    EXPECT_EQ(text(widget->findChild<QLabel*>("lbl_status")->text()), "Firmware installed successfully");
    EXPECT_FALSE(inJail("/tmp/fw x;reboot.swu"));

    // The package step quotes the path for md5sum, swupdate and rm as well.
    mark = m_Server.commands().size();
    EXPECT_TRUE(widget->installSwuPackage(QFileInfo(local), QStringLiteral("Firmware")));
    std::vector<std::string> commands;
    for (const std::string& line : commandsSince(mark))
        if (line.rfind("scp ", 0) != 0 && line != "hostname")
            commands.push_back(line);
    EXPECT_EQ(commands, (std::vector<std::string>{"/usr/bin/md5sum " + quoted,
                                                  "/usr/bin/swupdate -v -i " + quoted + " 2>&1", "rm -rf " + quoted}));
    for (const std::string& line : commandsSince(0))
        EXPECT_THAT(line, Not(HasSubstr("/sbin/reboot")));
}

TEST_F(FirmwareMaintenanceTest, AMissingFileOrABrokenUploadNeverRunsSwupdate)
{
    const QString broken = localFile(QStringLiteral("fw_1.swu"), randomBytes(100000));
    const struct
    {
        const char* label;
        QString path;
        const char* replies;
        QString logLine;
    } cases[] = {
        {"missing", m_Local.filePath(QStringLiteral("gone/fw_1.swu")), "{}",
         QStringLiteral("!!! ") + QDir::toNativeSeparators(m_Local.filePath(QStringLiteral("gone/fw_1.swu")))
             + QStringLiteral(" does not exist.")},
        {"broken upload", broken, R"({"failing_uploads": {"/tmp/fw_1.swu": {"accept": 5000}}})",
         QStringLiteral("!!! Upload of ") + broken + QStringLiteral(" failed")},
    };
    auto widget = makeWidget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(m_Server.setReplies(c.replies));
        // An older package of the same name is waiting on the controller.
        ASSERT_TRUE(m_Server.putFile("/tmp/fw_1.swu", "older package"));
        QSignalSpy log(widget.get(), &CControllerRootNodeWidget::doLog);
        const size_t mark = m_Server.commands().size();
        install(*widget, widget->firmwareMaintenance(), c.path);
        EXPECT_THAT(matching(mark, "swupdate"), IsEmpty());
        EXPECT_EQ(text(widget->findChild<QLabel*>("lbl_status")->text()), "Firmware installation failed.");
        EXPECT_TRUE(strings(log).contains(c.logLine)) << text(strings(log).join('\n'));
        EXPECT_TRUE(widget->findChild<QProgressBar*>("pb_upload")->text().isEmpty());
    }
}

TEST_F(FirmwareMaintenanceTest, TheVerdictIsTheInstallCommandsOwnExitCode)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"swupdate": {"lines": [["stdout", "SWUpdate v2021.04.0"],
        ["stdout", "still working"], ["stdout", "ERROR: last words"]], "interval": 0.6, "exit": 1}})"));
    auto widget = makeWidget();
    const QString local = localFile(QStringLiteral("fw_1.swu"), randomBytes(3000));
    // "Update date" while swupdate runs: the date command ends well after it.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (const std::string& line : m_Server.commands())
            if (line.find("swupdate") != std::string::npos) {
                press.stop();
                widget->refreshDate();
                return;
            }
    });
    press.start(20);
    install(*widget, widget->firmwareMaintenance(), local);
    EXPECT_FALSE(press.isActive());
    EXPECT_EQ(text(widget->findChild<QLineEdit*>("le_date")->text()), "2026-12-14T09:30:00+01:00\n");
    EXPECT_EQ(text(widget->findChild<QLabel*>("lbl_status")->text()), "Firmware installation failed.");
    const QString shown = output(*widget);
    EXPECT_THAT(text(shown), HasSubstr("ERROR: last words"));
    EXPECT_THAT(text(shown), Not(HasSubstr("2026-12-14")));
}

TEST_F(FirmwareMaintenanceTest, PackageStepReportsItsPercentagesAndChecksTheUploadedCopy)
{
    const struct
    {
        const char* label;
        Variant variant;
        const char* replies;
        bool result;
        std::vector<int> percentages;
        const char* lastText;
        bool swupdate;
        bool packageStays;
    } cases[] = {
        {"good", Variant::RootNode, "{}", true, {36, 38, 45, 50, 57, 65}, "FPGA installed successfully", true, false},
        {"good", Variant::WebServices, "{}", true, {36, 38, 45, 50, 57, 65}, "FPGA installed successfully", true,
         false},
        {"failing", Variant::RootNode, R"({"swupdate": {"exit": 1}})", false, {36, 38, 45, 50, 57},
         "FPGA not installed - SWUPDATE failed. Returncode: 1", true, false},
        {"failing", Variant::WebServices, R"({"swupdate": {"exit": 1}})", false, {36, 38, 45, 50, 57},
         "FPGA not installed - SWUPDATE failed. Returncode: 1", true, true},
        {"damaged", Variant::RootNode, R"({"damaged_uploads": ["/tmp/fpga.swu"]})", false, {36, 38, 45},
         "MD5Sums do not match. Aborting update!", false, true},
    };
    const QByteArray bytes = randomBytes(5000);
    const QString local = localFile(QStringLiteral("fpga.swu"), bytes);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    auto widget = makeWidget();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + ", " + name(c.variant));
        ASSERT_TRUE(m_Server.setReplies(c.replies));
        ASSERT_TRUE(m_Server.putFile("/tmp/fpga.swu", ""));
        QCoreApplication::processEvents();
        widget->findChild<QProgressBar*>("pb_updateFromZip")->setValue(35);
        CFirmwareMaintenance* firmware = operations(*widget, c.variant);
        QSignalSpy percentages(firmware, &CFirmwareMaintenance::updateFromZipFilePercentage);
        QSignalSpy texts(firmware, &CFirmwareMaintenance::installText);
        QSignalSpy outputs(firmware, &CFirmwareMaintenance::installOutput);
        QSignalSpy log(firmware, &CFirmwareMaintenance::doLog);
        const size_t mark = m_Server.commands().size();

        // The system update runs each package step in a task.
        const QFuture<bool> step =
            widget->startTask([firmware, local] { return firmware->installSwuPackage(QFileInfo(local), QStringLiteral("FPGA")); });
        ASSERT_TRUE(CMaintenanceTaskPool::waitFor(step, std::chrono::seconds(60)));
        EXPECT_EQ(step.result(), c.result);

        std::vector<int> emitted;
        for (const QList<QVariant>& value : percentages)
            emitted.push_back(value.at(0).toInt());
        EXPECT_EQ(emitted, c.percentages);
        EXPECT_EQ(text(strings(texts).value(strings(texts).size() - 1)), c.lastText);
        EXPECT_EQ(inJail("/tmp/fpga.swu"), c.packageStays);
        const std::vector<std::string> installs = matching(mark, "swupdate");
        const std::vector<std::string> removals = matching(mark, "rm -rf");
        if (!c.swupdate) {
            EXPECT_THAT(installs, IsEmpty());
            EXPECT_TRUE(strings(log).contains(QStringLiteral("!!! MD5Sums do not match! Aborting update!")));
        } else if (c.variant == Variant::RootNode) {
            EXPECT_THAT(installs, ElementsAre("/usr/bin/swupdate -v -i /tmp/fpga.swu 2>&1"));
            EXPECT_THAT(removals, ElementsAre("rm -rf /tmp/fpga.swu"));
        } else {
            EXPECT_THAT(installs, ElementsAre("/usr/bin//swupdate -v -i /tmp/fpga.swu 2>&1 && rm -rf /tmp/fpga.swu"));
        }
        if (c.swupdate) {
            const QStringList logged = strings(log);
            EXPECT_TRUE(logged.contains(QStringLiteral("MD5Sum from file on QOR now: ") + digest));
            EXPECT_TRUE(logged.contains(QStringLiteral("MD5Sum of localfile:         ") + digest));
            // swupdate's last line arrives just before it ends.
            EXPECT_THAT(text(strings(outputs).join('\n')), HasSubstr("Software updated successfully"));
            EXPECT_EQ(logged.join('\n').contains(QStringLiteral("Software updated successfully")),
                      c.variant == Variant::RootNode);
        }
    }
}

TEST_F(FirmwareMaintenanceTest, PackageStepWithoutFileOrSessionShowsItsErrorBox)
{
    const QString missing = m_Local.filePath(QStringLiteral("missing.swu"));
    const QString present = localFile(QStringLiteral("fw.swu"), randomBytes(100));
    const struct
    {
        const char* label;
        QString file;
        bool connected;
        QString box;
    } cases[] = {
        {"missing file", missing, true,
         QStringLiteral("critical: File %1 does not exist.").arg(QDir::toNativeSeparators(missing))},
        {"no session", present, false, QStringLiteral("critical: Could not connect with SSH.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto widget = makeWidget(c.connected);
        AnsweredBoxes boxes;
        const QFuture<bool> step = widget->startTask(
            [&widget, file = c.file] { return widget->installSwuPackage(QFileInfo(file), QStringLiteral("Firmware")); });
        ASSERT_TRUE(CMaintenanceTaskPool::waitFor(step, std::chrono::seconds(60)));
        EXPECT_FALSE(step.result());
        EXPECT_EQ(boxes.shown(), QStringList{c.box});
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(text(boxes.boxes[0].title), "Error");
        EXPECT_TRUE(boxes.boxes[0].hasParent);
    }
}

TEST_F(FirmwareMaintenanceTest, RemoteMd5UsesTheRescueSystemsToolAndIsEmptyForAMissingFile)
{
    const QByteArray bytes = randomBytes(70000);
    const QString local = localFile(QStringLiteral("copy.swu"), bytes);
    ASSERT_TRUE(m_Server.putFile("/tmp/copy.swu", bytes.toStdString()));
    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"), {local});
    ASSERT_TRUE(md5sum.waitForFinished(30000));
    const QString expected = QString::fromLatin1(md5sum.readAllStandardOutput().left(32));

    const struct
    {
        const char* hostname;
        const char* tool;
    } cases[] = {{"qor-7", "/usr/bin/md5sum "}, {"qor-7_rescue", "/bin/md5sum "}};
    auto widget = makeWidget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostname);
        ASSERT_TRUE(m_Server.setReplies(std::string(R"({"hostname": ")") + c.hostname + "\"}"));
        size_t mark = m_Server.commands().size();
        EXPECT_EQ(widget->remoteFileMd5(QStringLiteral("/tmp/copy.swu")), expected);
        EXPECT_EQ(matching(mark, "md5sum"), std::vector<std::string>{std::string(c.tool) + "/tmp/copy.swu"});
        EXPECT_EQ(widget->remoteFileMd5(QStringLiteral("/tmp/none.swu")), QString());
    }
}

TEST_F(FirmwareMaintenanceTest, PowerAndFirmwareServiceAskFirst)
{
    const struct
    {
        const char* button;
        QMessageBox::StandardButton answer;
        const char* title;
        const char* question;
        std::vector<std::string> commands;
        bool disconnects;
    } cases[] = {
        {"btn_rebootQor", QMessageBox::No, "Rebooting the QOR", "Do you really want to reboot your QOR?\nYou may lose data.",
         {}, false},
        {"btn_rebootQor", QMessageBox::Yes, "Rebooting the QOR",
         "Do you really want to reboot your QOR?\nYou may lose data.", {"/sbin/reboot"}, true},
        {"btn_shutdownQor", QMessageBox::Yes, "Shutting the QOR",
         "Do you really want to shutdown your QOR?\nYou may lose data.", {"/sbin/halt"}, true},
        {"btn_startFw", QMessageBox::No, "Starting the firmware", "Do you really want to start your Firmware?", {},
         false},
        {"btn_startFw", QMessageBox::Yes, "Starting the firmware", "Do you really want to start your Firmware?",
         {"/etc/init.d/telvorfw start"}, false},
        {"btn_stopFw", QMessageBox::Yes, "Stopping the firmware",
         "Do you really want to stop your Firmware?\nYou may lose data.", {"/etc/init.d/telvorfw stop"}, false},
        {"btn_restartFw", QMessageBox::Yes, "Restarting the firmware",
         "Do you really want to restart your Firmware?\nYou may lose data.", {"/etc/init.d/telvorfw restart"}, false},
    };
    auto widget = makeWidget(false);
    widget->setHostAddress(QString::fromStdString(m_Server.host()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.answer == QMessageBox::Yes ? " yes" : " no"));
        // The page as the user sees it while connected.
        if (!widget->findChild<QFrame*>("m_frame")->isEnabled()) {
            widget->connectToController();
            ASSERT_TRUE(widget->findChild<QFrame*>("m_frame")->isEnabled());
        }
        QSignalSpy disconnected(widget.get(), &CControllerRootNodeWidget::disconnected);
        const size_t mark = m_Server.commands().size();
        AnsweredBoxes boxes(c.answer);
        widget->findChild<QPushButton*>(c.button)->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.shown(), QStringList{QStringLiteral("question: ") + QString::fromUtf8(c.question)});
        EXPECT_EQ(text(boxes.boxes[0].title), c.title);
        EXPECT_EQ(commandsSince(mark), c.commands);
        EXPECT_EQ(disconnected.count(), c.disconnects ? 1 : 0);
        EXPECT_EQ(widget->findChild<QFrame*>("m_frame")->isEnabled(), !c.disconnects);
        // The client stays until the next connect.
        EXPECT_TRUE(widget->isConnected());
    }
}

TEST_F(FirmwareMaintenanceTest, ThePageCannotStartAnotherOperationWhileAFirmwareServiceRuns)
{
    ASSERT_TRUE(m_Server.setReplies(
        R"({"replies": {"/etc/init.d/telvorfw restart": {"stream": {"lines": 10, "interval": 0.05}}}})"));
    auto widget = makeWidget(false);
    widget->setHostAddress(QString::fromStdString(m_Server.host()));
    widget->connectToController();
    auto* start = widget->findChild<QPushButton*>("btn_startFw");
    auto* disconnect = widget->findChild<QPushButton*>("btn_disconnectCs");
    ASSERT_TRUE(start->isEnabled());
    // What a user could click while the controller runs the restart, looked at
    // from the event loop.
    AnsweredBoxes boxes(QMessageBox::Yes);
    const size_t mark = m_Server.commands().size();
    QStringList clickableMeanwhile;
    int looks = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (commandsSince(mark) != std::vector<std::string>{"/etc/init.d/telvorfw restart"})
            return;
        ++looks;
        for (QPushButton* button : {start, disconnect})
            if (button->isEnabled() && !clickableMeanwhile.contains(button->objectName()))
                clickableMeanwhile << button->objectName();
    });
    look.start(10);
    widget->findChild<QPushButton*>("btn_restartFw")->click();
    look.stop();
    EXPECT_GT(looks, 0);
    EXPECT_EQ(clickableMeanwhile, QStringList());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(disconnect->isEnabled());
}

TEST_F(FirmwareMaintenanceTest, TheViewAsksToBeReopenedAfterRebootOrShutdownEvenWithoutSession)
{
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "without session");
        auto widget = makeWidget(connected);
        CFirmwareMaintenance* firmware = operations(*widget, Variant::WebServices);
        QSignalSpy disconnected(firmware, &CFirmwareMaintenance::disconnected);
        const size_t mark = m_Server.commands().size();
        AnsweredBoxes boxes(QMessageBox::Yes);
        firmware->rebootController();
        firmware->shutdownController();
        EXPECT_EQ(boxes.shown(),
                  (QStringList{"question: Do you really want to reboot your QOR?\nYou may lose data.",
                               "information: Please close the Webservices view and open it again.",
                               "question: Do you really want to shutdown your QOR?\nYou may lose data.",
                               "information: Please close the Webservices view and open it again."}));
        ASSERT_EQ(boxes.boxes.size(), 4u);
        EXPECT_EQ(text(boxes.boxes[1].title), "Information");
        EXPECT_TRUE(boxes.boxes[1].hasParent);
        EXPECT_EQ(commandsSince(mark),
                  connected ? (std::vector<std::string>{"/sbin/reboot", "/sbin/halt"}) : std::vector<std::string>{});
        EXPECT_EQ(disconnected.count(), 0);
    }
}

TEST_F(FirmwareMaintenanceTest, PollingTakesOnlyThePolledCommandsOutput)
{
    ASSERT_TRUE(m_Server.setReplies(
        R"({"replies": {"slow report": {"stream": {"lines": 10, "interval": 0.05}, "stderr": "note\n"}}})"));
    auto widget = makeWidget();
    const auto session = widget->getSSHConnection();
    ASSERT_NE(session, nullptr);
    const QFuture<CCommandResult> other = widget->startTask([session] { return session->execute("slow report"); });
    std::string taken;
    while (!other.isFinished()) {
        taken += session->retrieveStdOut() + session->retrieveStdErr();
        CMaintenanceTaskPool::waitFor(other, std::chrono::milliseconds(5));
    }
    EXPECT_EQ(taken, "");
    std::string lines;
    for (int i = 1; i <= 10; ++i)
        lines += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(other.result().output, lines);
    EXPECT_EQ(other.result().errorOutput, "note\n");
}

TEST(FirmwareMaintenancePercentage, IsSentTimesHundredBySizeInSixtyFourBits)
{
    const struct
    {
        uint64_t sent;
        qint64 size;
        int percent;
    } cases[] = {{0, 0, 0},        {0, 50, 0},         {25, 50, 50},        {50, 50, 100}, {1, 3, 33},
                 {99, 99, 100},    {200, 100, 100},    {uint64_t(3) << 30, qint64(3) << 30, 100},
                 {uint64_t(1) << 40, qint64(1) << 41, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(CFirmwareMaintenance::percentage(c.sent, c.size), c.percent) << c.sent << "/" << c.size;
}
