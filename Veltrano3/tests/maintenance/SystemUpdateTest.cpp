// The system update from one ZIP package: the package checks, the three
// install steps against a fake controller that really reboots, the label,
// bar and log that follow them, and the update protocol.
#include "MaintenanceRig.h"
#include "support/FileDialogChoice.h"
#include "support/RebootingController.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TLV_CAL/packages/ZipArchiveReader.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/ZipFixtures.h"
#include "Veltrano3/maintenance/SystemUpdate.h"
#include "Veltrano3/maintenance/WebServicesView.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QUrl>

#include <gmock/gmock.h>

#include <algorithm>

using TestSupport::ZipDamage;
using TestSupport::ZipEntry;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// Readable QStrings in failure messages.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Takes the URLs that the program hands to the desktop.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Qt keeps one handler per scheme for the whole process and calls it by slot name, so "open"
    // has to match the slot below. While this object lives, file URLs passed to
    // QDesktopServices::openUrl() are recorded and start no desktop program. The destructor
    // removes the entry so that Qt does not call a deleted receiver.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // In the order of opening; an empty list proves that nothing was opened.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

const QString CHOOSE_TITLE = QStringLiteral("Choose update data file");
const QString SUCCESS_TEXT =
    QStringLiteral("The system update was successful.\nPlease powercycle the QOR in order to finish the procedure.");
const QString FAILURE_TEXT = QStringLiteral("The system update failed.\nPlease try again or contact the Telvor support");
// The order matters: controlsEnabled() returns its states in this sequence, and the expectations
// compare them by position.
const char* const CONTROLS[] = {"btn_sysUpdate", "btn_updateFileChoose", "le_updateDir", "btn_uploadBuildroot"};

// Lower-case hex, the form in which the fake controller records installed packages and in which
// "failing_packages" names the ones to reject.
QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// The first argument of each recorded emission, oldest first. It suits signals with at least one
// argument, since at(0) on an empty list would assert.
QStringList strings(const QSignalSpy& spy)
{
    QStringList values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toString();
    return values;
}

// The same for integer signals. Repeated values stay in the list, so a test can check the exact
// sequence of emissions.
std::vector<int> numbers(const QSignalSpy& spy)
{
    std::vector<int> values;
    for (const QList<QVariant>& arguments : spy)
        values.push_back(arguments.at(0).toInt());
    return values;
}

// Shared by the page tests, the protocol test and the view tests. The derived fixtures vary it
// through needsServer() or by opening a view in place of the page.
class SystemUpdateRig : public MaintenanceRig
{
protected:
    void SetUp() override
    {
        MaintenanceRig::SetUp();
        // An ASSERT or a skip in the base SetUp() leaves only that function, so the outcome has to
        // be checked here before this one goes on with a half-prepared rig.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_Local.isValid());
        ASSERT_TRUE(m_Temporary.isValid());
        // The update's temporary files land where the test can see them all.
        m_Environment.set("TMPDIR", QFile::encodeName(m_Temporary.path()).toStdString());
        // Without a server there is nothing to reboot, so the fake controller's reboots are
        // started only for fixtures that ask for one.
        if (needsServer()) {
            ASSERT_TRUE(m_Reboots.start());
        }
    }


    // Builds the page without showing it and connects it where the fixture has a server. A failed
    // connection is recorded with EXPECT, so the caller still gets a widget. The caller owns the
    // page.
    std::unique_ptr<CControllerRootNodeWidget> makePage()
    {
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, shortenedEnvironment());
        widget->setHostAddress(QString::fromStdString(m_Server.host()));
        if (needsServer()) {
            EXPECT_NE(widget->getSSHConnection(), nullptr);
        }
        // The page's controls, as a connect leaves them.
        widget->findChild<QFrame*>("m_frame")->setEnabled(true);
        return widget;
    }

    // The update's temporary files still on the disk.
    QStringList temporaryFiles() const
    {
        // A QTemporaryFile made without a template is named after the application, with a dot and
        // random characters, in the folder that TMPDIR names. SetUp() points TMPDIR at
        // m_Temporary, so this pattern finds the files of this test and not those of other
        // processes.
        return QDir(m_Temporary.path())
            .entryList({QCoreApplication::applicationName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

    // Writes the entries in the given order. 'damaged' names the entry that 'damage' applies to
    // and can stay empty for an intact archive. The archive lies in m_Local, apart from the folder
    // that temporaryFiles() searches.
    QString package(const char* name, const std::vector<ZipEntry>& entries, ZipDamage damage = ZipDamage::None,
                    const QByteArray& damaged = QByteArray())
    {
        const QString path = m_Local.filePath(QLatin1String(name));
        EXPECT_TRUE(TestSupport::writePythonZip(path, entries, damage, damaged)) << name;
        return path;
    }

    // The release as Info-ZIP packs it.
    QString release(const char* name, const QByteArray& rootfs, const QByteArray& fpga, const QByteArray& firmware)
    {
        // Holds the unpacked sources only while the archive is made and removes them on return;
        // the archive itself stays in m_Local until the test ends.
        QTemporaryDir files;
        const QString path = m_Local.filePath(QLatin1String(name));
        EXPECT_TRUE(TestSupport::writeInfoZip(path, files.path(),
                                              {{QStringLiteral("QOR4_rootfs_1.swu"), rootfs},
                                               {QStringLiteral("QOR_FPGA_1.swu"), fpga},
                                               {QStringLiteral("fw_1.swu"), firmware}}));
        return path;
    }

    // Starts the update of 'path' with the button; it returns when the update has ended.
    static void runUpdate(CControllerRootNodeWidget& widget, const QString& path)
    {
        // The button's slot runs inside click(), so the whole update has passed when click()
        // returns, and isRunning() confirms it. A disabled button ignores click(), so the page
        // must be enabled before this is called.
        widget.findChild<QLineEdit*>("le_updateDir")->setText(path);
        widget.findChild<QPushButton*>("btn_sysUpdate")->click();
        EXPECT_FALSE(widget.systemUpdate()->isRunning());
        // Texts of the last steps arrive queued.
        QTest::qWait(50);
        // Delivers what is still posted after the wait, so that spies, labels and log are complete
        // when the caller checks them.
        QCoreApplication::sendPostedEvents();
    }

    // The controls' own states: a disconnect disables the whole page besides.
    static std::vector<bool> controlsEnabled(const QWidget& widget)
    {
        std::vector<bool> states;
        // WA_ForceDisabled is set when a widget is disabled itself, not when its parent is.
        // isEnabled() would also be false below a disabled page and could not tell the two apart.
        for (const char* name : CONTROLS)
            states.push_back(!widget.findChild<QWidget*>(QLatin1String(name))->testAttribute(Qt::WA_ForceDisabled));
        return states;
    }

    // "<package> <MD5>" for every swupdate run on the controller since the start.
    QStringList installedPackages() const
    {
        // The lines add up over all updates of one test, so a second run appends to those of the
        // first. Skipping empty parts keeps the final line break from counting as a package.
        return readAll(QString::fromStdString(m_Server.folder() + "/state/swupdate_packages"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Members are destroyed in reverse order: the environment goes before the folder that TMPDIR
    // names. m_Reboots can take m_Server in its initializer because the base class is complete by
    // then.
    QTemporaryDir m_Local;
    QTemporaryDir m_Temporary;
    TestSupport::ScopedEnvironment m_Environment;
    TLV_CAL_Tests::CRebootingController m_Reboots{m_Server};
};

class SystemUpdateTest : public SystemUpdateRig
{
};

// Saving a protocol needs no controller, so these tests run on a page without a connection.
class UpdateProtocolTest : public SystemUpdateRig
{
protected:
    // Makes SetUp() leave out the reboots and makePage() leave out the check for an SSH
    // connection.
    bool needsServer() const override { return false; }
};

} // namespace

TEST_F(SystemUpdateTest, RefusedPackagesShowWhyAndLeaveEverythingAsItWas)
{
    // One content for all entries: the name cases must be decided by the entry names alone.
    const QByteArray bytes = randomBytes(2000);
    QFile text(m_Local.filePath(QStringLiteral("notes.zip")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no archive at all\n");
    text.close();
    QTemporaryDir inFolderFiles;
    const QString inFolder = m_Local.filePath(QStringLiteral("in_folder.zip"));
    // Three entries with the right file names, but below "release/". The expected refusal is the
    // missing Buildroot file, which shows that the name is matched from the start of the entry's
    // path.
    ASSERT_TRUE(TestSupport::writeInfoZip(inFolder, inFolderFiles.path(),
                                          {{QStringLiteral("release/QOR4_rootfs_1.swu"), bytes},
                                           {QStringLiteral("release/QOR_FPGA_1.swu"), bytes},
                                           {QStringLiteral("release/fw_1.swu"), bytes}}));
    // These texts also show the order of the checks. Two entries give this general text although
    // the firmware is what is missing, so the count comes first. With three entries the missing
    // kind is named, and "in_folder.zip", where no kind matches, reports the root filesystem
    // first.
    const QString notAll = QStringLiteral("The given file does not contain all updatefiles.");
    const QString noBuildroot = QStringLiteral("The given file does not contain a Buildroot-Updatefile.");
    const QString noFirmware = QStringLiteral("The given file does not contain a Firmware-Updatefile.");
    const QString noFpga = QStringLiteral("The given file does not contain a FPGA-Updatefile.");
    const QString noFile = QStringLiteral("You must choose an update file (ZIP-File) for update.");
    // Several packages are one detail away from a good one: "fw_1.swux" has one letter too many,
    // while "QOR_fpga_1.swu", "qor4_rootfs_1.swu" and "FW_1.swu" differ only in case. In the last
    // two cases the names are right and the content of one entry is broken, once in the last entry
    // and once in the first.
    const struct
    {
        const char* name;
        QString path;
        QString text;
    } cases[] = {
        {"empty path", QString(), noFile},
        {"missing file", m_Local.filePath(QStringLiteral("gone.zip")), QStringLiteral("The given file does not exists.")},
        {"a folder", m_Local.path(), noFile},
        {"no archive", text.fileName(),
         QStringLiteral("The given file is not a ZIP package: the update needs the ZIP file of a system update.")},
        {"two entries", package("two.zip", {{"QOR4_rootfs_1.swu", bytes}, {"QOR_FPGA_1.swu", bytes}}), notAll},
        {"inside a folder", inFolder, noBuildroot},
        {"three without a root filesystem",
         package("no_rootfs.zip", {{"QOR_FPGA_1.swu", bytes}, {"fw_1.swu", bytes}, {"QOR_2.swu", bytes}}), noBuildroot},
        {"no firmware",
         package("no_fw.zip", {{"QOR4_rootfs_1.swu", bytes}, {"QOR_FPGA_1.swu", bytes}, {"fw_1.swux", bytes}}),
         noFirmware},
        {"no FPGA", package("no_fpga.zip", {{"QOR4_rootfs_1.swu", bytes}, {"QOR_fpga_1.swu", bytes}, {"fw_1.swu", bytes}}),
         noFpga},
        {"lower-case root filesystem",
         package("case_rootfs.zip", {{"qor4_rootfs_1.swu", bytes}, {"QOR_FPGA_1.swu", bytes}, {"fw_1.swu", bytes}}),
         noBuildroot},
        {"upper-case firmware",
         package("case_fw.zip", {{"QOR4_rootfs_1.swu", bytes}, {"QOR_FPGA_1.swu", bytes}, {"FW_1.swu", bytes}}),
         noFirmware},
        {"damaged checksum",
         package("crc.zip", {{"QOR4_rootfs_1.swu", bytes}, {"QOR_FPGA_1.swu", bytes}, {"fw_1.swu", bytes, false}},
                 ZipDamage::FlippedByte, "fw_1.swu"),
         QStringLiteral("The update file is damaged: fw_1.swu could not be read.")},
        {"entry cut short",
         package("short.zip", {{"QOR4_rootfs_1.swu", bytes, false}, {"QOR_FPGA_1.swu", bytes}, {"fw_1.swu", bytes}},
                 ZipDamage::CutShort, "QOR4_rootfs_1.swu"),
         QStringLiteral("The update file is damaged: QOR4_rootfs_1.swu could not be read.")},
    };
    // One page serves all cases, so a refusal that left it disabled, disconnected or holding files
    // would also spoil the next case.
    auto widget = makePage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the fixture itself: unzip must find these archives broken too, or the case would
        // not test a damaged package.
        if (c.text.startsWith(QLatin1String("The update file is damaged"))) {
            EXPECT_FALSE(TestSupport::unzipTestPasses(c.path));
        }
        // Connecting has already sent commands. The mark separates them from those of this case,
        // of which there must be none.
        const size_t mark = m_Server.commands().size();
        AnsweredBoxes boxes(QMessageBox::Yes);
        runUpdate(*widget, c.path);
        // ASSERT, because the next lines read boxes[0]. More than one box would be wrong as well:
        // a refusal is told once.
        ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.shown().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
        EXPECT_EQ(boxes.boxes[0].title, CHOOSE_TITLE);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        // In the damaged cases unpacking has already begun when the fault is met, so the files
        // written up to then must be gone too.
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(widget->isConnected());
        EXPECT_THAT(controlsEnabled(*widget), ElementsAre(true, true, true, true));
        EXPECT_TRUE(commandsSince(mark).empty());
    }
}

TEST_F(SystemUpdateTest, ARunInstallsRootFilesystemThenFpgaThenFirmwareAndOffersTheProtocol)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"fwctl_after": 1})"));
    // The sizes are 204800, 307200 and 300000 bytes. Random bytes hardly compress, while the
    // repeated 15-byte line packs very well, so the update meets both kinds of entry. Three
    // different contents also give three different MD5 sums, which makes a mix-up of packages
    // visible.
    const QString path = release("release.zip", randomBytes(200 * 1024), randomBytes(150 * 1024).repeated(2),
                                 QByteArray("firmware image\n").repeated(20000));
    auto widget = makePage();
    QSignalSpy percentages(widget.get(), &CControllerRootNodeWidget::updateFromZipFilePercentage);
    QSignalSpy texts(widget.get(), &CControllerRootNodeWidget::updateFromZipFileText);
    // What the four controls showed whenever the label changed.
    std::vector<std::pair<QString, std::vector<bool>>> shown;
    auto* label = widget->findChild<QLabel*>("lbl_updateFromZip");
    // Queued, so the lambda runs from the event loop and notes the controls as they are at
    // delivery, not at the moment of emission. The update has to let events through while it runs
    // for these entries to arrive during the run.
    QObject::connect(widget.get(), &CControllerRootNodeWidget::updateFromZipFileText, label,
                     [&](const QString& value) { shown.emplace_back(value, controlsEnabled(*widget)); },
                     Qt::QueuedConnection);
    const QString protocol = m_Documents.documents + QStringLiteral("protocol.txt");
    QList<ShownDialog> dialogs;
    OpenedUrls opened;
    const size_t mark = m_Server.commands().size();
    // Together with 'after' this brackets the run; the proposed file name and the time in the
    // protocol are checked against the two.
    const QDateTime before = QDateTime::currentDateTime();
    // Yes to each question. The file dialog is answered with 'protocol', and what it showed is
    // kept in 'dialogs'.
    AnsweredBoxes boxes(QMessageBox::Yes, chooseFile(protocol, &dialogs));

    runUpdate(*widget, QDir::toNativeSeparators(path));
    const QDateTime after = QDateTime::currentDateTime();

    // Each package arrived as its archive entry holds it, in this order.
    const QStringList installs = installedPackages();
    // ASSERT, because the lines below read the second and third entry. Each line is a remote path,
    // a space and the MD5.
    ASSERT_EQ(installs.size(), 3) << installs.join(QLatin1Char('\n')).toStdString();
    const QString fpgaRemote = installs[1].section(QLatin1Char(' '), 0, 0);
    const QString firmwareRemote = installs[2].section(QLatin1Char(' '), 0, 0);
    // The FPGA and firmware packages keep the name of their local temporary file under /tmp:
    // application name, dot, six characters. The application name is escaped because a dot or plus
    // in it would otherwise act as a pattern.
    const QRegularExpression temporaryName(QStringLiteral("^/tmp/%1\\.\\w{6}$")
                                               .arg(QRegularExpression::escape(QCoreApplication::applicationName())));
    EXPECT_TRUE(temporaryName.match(fpgaRemote).hasMatch()) << fpgaRemote.toStdString();
    EXPECT_TRUE(temporaryName.match(firmwareRemote).hasMatch()) << firmwareRemote.toStdString();
    EXPECT_NE(fpgaRemote, firmwareRemote);
    // The expected sum comes from the content that unzip delivers, so a fault in the program's own
    // ZIP reader cannot hide in both sides of the comparison.
    const auto entryMd5 = [&](const char* entry) {
        return QString::fromLatin1(md5(TestSupport::unzipContent(path, QLatin1String(entry))));
    };
    EXPECT_THAT(installs, ElementsAre(QStringLiteral("/tmp/buildroot.swu ") + entryMd5("QOR4_rootfs_1.swu"),
                                      fpgaRemote + QLatin1Char(' ') + entryMd5("QOR_FPGA_1.swu"),
                                      firmwareRemote + QLatin1Char(' ') + entryMd5("fw_1.swu")));
    // Keeps uploads, checksums and installs and drops the other commands, such as those around the
    // reboots, so that the order can be compared exactly.
    std::vector<std::string> transfers;
    for (const std::string& command : commandsSince(mark))
        if (command.find("scp") == 0 || command.find("md5sum") != std::string::npos
            || command.find("swupdate -v") != std::string::npos)
            transfers.push_back(command);
    const std::string fpga = fpgaRemote.toStdString();
    const std::string firmware = firmwareRemote.toStdString();
    // Each package is uploaded, checked by its sum and then installed before the next upload
    // begins. The root filesystem's step differs: it has a fixed remote name, uses /bin/md5sum and
    // does not redirect the error output.
    EXPECT_THAT(transfers,
                ElementsAre("scp -t '/tmp/buildroot.swu'", "/bin/md5sum /tmp/buildroot.swu",
                            "/usr/bin/swupdate -v -i /tmp/buildroot.swu", "scp -t '" + fpga + "'",
                            "/usr/bin/md5sum " + fpga, "/usr/bin/swupdate -v -i " + fpga + " 2>&1",
                            "scp -t '" + firmware + "'", "/usr/bin/md5sum " + firmware,
                            "/usr/bin/swupdate -v -i " + firmware + " 2>&1"));

    // The exact emissions, including the repeated 65. The two zeros at the end are the reset of
    // the bar; on this page a good run does not end at 100, unlike in the view test at the end.
    EXPECT_THAT(numbers(percentages), ElementsAreArray({0, 2, 7, 9, 12, 22, 25, 28, 30, 33, 35, 36, 38, 45, 50, 57,
                                                        65, 65, 66, 68, 75, 80, 87, 95, 0, 0}));
    const QStringList labelTexts = strings(texts);
    // Needed before at(size - 2) below. The success text comes second to last because the page
    // then clears its label with an empty text.
    ASSERT_GE(labelTexts.size(), 2);
    EXPECT_EQ(labelTexts.first(), QStringLiteral("Opening ZIP-File"));
    EXPECT_EQ(labelTexts.at(labelTexts.size() - 2), QStringLiteral("System update successful"));
    EXPECT_EQ(labelTexts.last(), QString());
    EXPECT_TRUE(labelTexts.contains(QStringLiteral("Installing FPGA Update")));
    EXPECT_TRUE(labelTexts.contains(QStringLiteral("Installing Firmware Update")));
    const QString log = logText();
    EXPECT_THAT(log.toStdString(), HasSubstr("!!! System update was successful"));
    EXPECT_THAT(log.toStdString(), HasSubstr("\n\n\nThe system update was successful."));
    EXPECT_THAT(widget->findChild<QTextEdit*>("te_stdout")->toPlainText().toStdString(),
                HasSubstr("The system update was successful."));
    // The order follows the run: the host key of the rescue system is confirmed during the
    // installation, then the result is told, and only then is the protocol offered.
    EXPECT_THAT(boxes.shown(), ElementsAre(rescueKeyQuestion(m_Server.host()), QStringLiteral("information: ") + SUCCESS_TEXT,
                                           QStringLiteral("question: Do you want to save an update protocol?")));
    EXPECT_TRUE(std::all_of(boxes.boxes.begin(), boxes.boxes.end(), [](const auto& box) { return box.hasParent; }));
    // The key shown for confirmation must be that of the rescue system, which has a key file of
    // its own.
    EXPECT_EQ(boxes.hostKeyDetails(), rescueKeyDetails(m_Reboots.rescueKeyFile()));

    // The protocol: proposed with the minute of the question, saved, opened.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Save protocol"));
    // The question may come in a later minute than the start. With a start at 10:04:58 and the
    // question at 10:05:03 the name ends in 10_05, so the minutes of both ends are accepted.
    QStringList proposals;
    for (const QDateTime& time : {before, after})
        proposals << QDir::cleanPath(m_Documents.documents + QStringLiteral("QorUpdateProtocol_")
                                     + time.toString(QStringLiteral("yyyy_MM_dd__hh_mm")) + QStringLiteral(".txt"));
    // The proposal may arrive as folder and file name or as a full path in the file name; both
    // forms are accepted after cleaning.
    EXPECT_TRUE(proposals.contains(QDir::cleanPath(dialogs[0].folder + QLatin1Char('/') + dialogs[0].file))
                || proposals.contains(QDir::cleanPath(dialogs[0].file)))
        << dialogs[0].folder.toStdString() << " " << dialogs[0].file.toStdString();
    const QString saved = readAll(protocol);
    const QString head = QStringLiteral("QOR Update Protocol ");
    const QString middle = QStringLiteral("\n\nCommandoutputs:\n");
    ASSERT_TRUE(saved.startsWith(head)) << saved.left(200).toStdString();
    // The first occurrence ends the date. The captured output follows it and could contain any
    // text, so searching from the end would be less certain.
    const int split = saved.indexOf(middle);
    ASSERT_GT(split, 0);
    const QDateTime written = QDateTime::fromString(saved.mid(head.size(), split - head.size()), Qt::TextDate);
    EXPECT_TRUE(written.isValid());
    // The text date has whole seconds. A protocol written at 12:00:05.8 reads back as 12:00:05.0,
    // which can lie before a start at 12:00:05.7; the second of margin covers that.
    EXPECT_TRUE(written >= before.addSecs(-1) && written <= after.addSecs(1));
    const QString output = widget->findChild<QTextEdit*>("te_sysOutput")->toPlainText();
    EXPECT_THAT(output.toStdString(), HasSubstr("Software updated successfully"));
    // Everything after the heading is the output field, character for character, with nothing
    // added at the end.
    EXPECT_EQ(saved.mid(split + middle.size()), output);
    EXPECT_THAT(opened.urls, ElementsAre(QUrl::fromLocalFile(protocol)));

    // Disabled for the whole run; the page ends disconnected with its bar.
    ASSERT_FALSE(shown.empty());
    // The final empty text is left out, because it belongs to the clean-up, when the controls may
    // be enabled again.
    for (const auto& entry : shown) {
        if (!entry.first.isEmpty()) {
            EXPECT_THAT(entry.second, ElementsAre(false, false, false, false)) << entry.first.toStdString();
        }
    }
    EXPECT_FALSE(widget->isConnected());
    // Both hold together: the disconnect disables the page as a whole, while the four controls are
    // no longer disabled themselves and become usable with the next connect.
    EXPECT_THAT(controlsEnabled(*widget), ElementsAre(true, true, true, true));
    // isHidden() asks for the frame's own state. isVisible() would be of no use, since makePage()
    // does not show the page.
    EXPECT_FALSE(widget->findChild<QFrame*>("frame_updateProgress")->isHidden());
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(SystemUpdateTest, AFailedFpgaStepSkipsTheFirmwareAndDisconnects)
{
    const QByteArray fpgaBytes = randomBytes(4096);
    // The fake controller fails the swupdate run of the package with this MD5. The root filesystem
    // has other bytes, so its step still succeeds and the failure falls in the second step.
    ASSERT_TRUE(m_Server.setReplies("{\"failing_packages\": [\"" + md5(fpgaBytes).toStdString() + "\"]}"));
    const QString path = release("release.zip", randomBytes(8192), fpgaBytes, QByteArray("firmware\n").repeated(100));
    auto widget = makePage();
    QSignalSpy percentages(widget.get(), &CControllerRootNodeWidget::updateFromZipFilePercentage);
    OpenedUrls opened;
    {
        // The protocol question answered No.
        AnsweredBoxes boxes(QMessageBox::No);
        runUpdate(*widget, path);
        EXPECT_THAT(boxes.shown(), ElementsAre(rescueKeyQuestion(m_Server.host()), QStringLiteral("critical: ") + FAILURE_TEXT,
                                               QStringLiteral("question: Do you want to save an update protocol?")));
        // Guards the access to boxes[1] below, the box with the failure.
        ASSERT_EQ(boxes.boxes.size(), 3u);
        EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("System update failed"));
    }
    const QStringList installs = installedPackages();
    // Two and not one, because the failed run is recorded as well. The missing third line shows
    // that the firmware was not tried.
    ASSERT_EQ(installs.size(), 2) << installs.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(installs[1].endsWith(QString::fromLatin1(md5(fpgaBytes))));
    const std::string log = logText().toStdString();
    EXPECT_THAT(log, HasSubstr("!!! FPGA install failed"));
    EXPECT_THAT(log, HasSubstr("!!! System update failed"));
    // A skipped step must not be reported as a failed one.
    EXPECT_EQ(log.find("!!! Firmware install failed"), std::string::npos);
    EXPECT_EQ(widget->findChild<QLabel*>("lbl_updateFromZip")->text(), QStringLiteral("System update failed"));
    EXPECT_EQ(numbers(percentages).back(), 0);
    EXPECT_EQ(widget->findChild<QProgressBar*>("pb_updateFromZip")->value(), 0);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_FALSE(widget->isConnected());
    EXPECT_TRUE(temporaryFiles().isEmpty());

    // A second update starts afresh: it finds no file of the first.
    ASSERT_NE(widget->getSSHConnection(), nullptr);
    widget->findChild<QFrame*>("m_frame")->setEnabled(true);
    // Three entries pass the count check, and only the FPGA file is missing. If the update still
    // held the FPGA file of the first run, this package would be accepted.
    const QString noFpga = package("no_fpga.zip", {{"QOR4_rootfs_1.swu", "r"}, {"fw_1.swu", "f"}, {"readme.txt", "t"}});
    AnsweredBoxes boxes(QMessageBox::Yes);
    runUpdate(*widget, noFpga);
    EXPECT_THAT(boxes.shown(),
                ElementsAre(QStringLiteral("information: The given file does not contain a FPGA-Updatefile.")));
    EXPECT_TRUE(temporaryFiles().isEmpty());
    EXPECT_TRUE(widget->isConnected());
}

TEST_F(SystemUpdateTest, APackageThatUnpacksBeyondTheLimitIsRefusedBeforeItFillsTheDisk)
{
    // Zeros pack to a few kilobytes each; the limit is lowered so that the
    // test needs to write no more than a few MiB.
    constexpr std::uint64_t MiB = 1024 * 1024;
    // 8 MiB exceeds the 4 MiB limit in a single entry. The 2 MiB blocks stay below 5 MiB one by
    // one and as a pair, but reach 6 MiB with the third, so that case fails unless the sizes are
    // added up.
    const QByteArray large(8 * MiB, '\0');
    const QByteArray medium(2 * MiB, '\0');
    const struct
    {
        const char* name;
        std::uint64_t limit;
        std::vector<std::pair<QString, QByteArray>> files;
    } cases[] = {
        {"one entry over the limit", 4 * MiB,
         {{QStringLiteral("QOR4_rootfs_1.swu"), large},
          {QStringLiteral("QOR_FPGA_1.swu"), "f"},
          {QStringLiteral("fw_1.swu"), "w"}}},
        {"all entries together over the limit", 5 * MiB,
         {{QStringLiteral("QOR4_rootfs_1.swu"), medium},
          {QStringLiteral("QOR_FPGA_1.swu"), medium},
          {QStringLiteral("fw_1.swu"), medium}}},
    };
    auto widget = makePage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir files;
        const QString path = m_Local.filePath(QStringLiteral("bomb.zip"));
        // zip updates an archive that already exists, so the file of the previous case is removed
        // to start with an empty one.
        QFile::remove(path);
        ASSERT_TRUE(TestSupport::writeInfoZip(path, files.path(), c.files, {QStringLiteral("-9")}));
        // The archive itself is far below either limit, so the refusal can only come from the
        // unpacked size.
        ASSERT_LT(QFileInfo(path).size(), 100 * 1024);
        // In bytes. It is set anew for each case because both use the same page and its update
        // object.
        widget->systemUpdate()->setExtractionLimit(c.limit);
        const size_t mark = m_Server.commands().size();
        AnsweredBoxes boxes(QMessageBox::Yes);
        runUpdate(*widget, path);
        // The message gives the limit in whole MiB, here 4 and then 5, so it follows the value
        // that was set and not a fixed text.
        EXPECT_THAT(boxes.shown(), ElementsAre(QStringLiteral(
                                       "information: The update file is too large: its update files unpack to "
                                       "more than %1 MiB.")
                                                   .arg(c.limit / MiB)));
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(QLatin1Char(' ')).toStdString();
        // The refusal comes before the controller is touched: nothing is uploaded and no reboot is
        // asked for.
        EXPECT_TRUE(commandsSince(mark).empty());
        EXPECT_TRUE(widget->isConnected());
        EXPECT_THAT(controlsEnabled(*widget), ElementsAre(true, true, true, true));
    }
}

TEST_F(SystemUpdateTest, TheLastEntryOfAKindWinsAndOneEntryMayServeTwoKinds)
{
    // Its entry name, "QOR4_rootfs_FPGA_1.swu", fits the root filesystem and the FPGA at once, so
    // these bytes are expected for both kinds.
    const QByteArray both = randomBytes(3000);
    const QByteArray later = QByteArray("later firmware\n").repeated(50);
    const QString path = package("kinds.zip", {{"fw_0.swu", "earlier firmware"},
                                               {"QOR4_rootfs_FPGA_1.swu", both},
                                               {"fw_1.swu", later, false},
                                               {"notes.txt", "other"}});
    auto widget = makePage();
    TLV_CAL::CZipArchiveReader reader(path.toStdString());
    // Reads the entries before the reader is handed over. Calling extractUpdateFiles() directly,
    // without the button, leaves the unpacked files in place so that they can be examined.
    reader.listEntries();
    ASSERT_TRUE(widget->extractUpdateFiles(reader));
    CSystemUpdate* update = widget->systemUpdate();
    // Opens the file by name a second time and so reads what is really on the disk. A null pointer
    // gives an empty name, which cannot be opened, and the result "(none)" then shows up plainly
    // in a failed comparison.
    const auto content = [](QTemporaryFile* file) {
        QFile copy(file ? file->fileName() : QString());
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(content(update->buildrootUpdateFile()), both);
    EXPECT_EQ(content(update->fpgaUpdateFile()), both);
    EXPECT_EQ(content(update->firmwareUpdateFile()), later);
    // The earlier firmware's file is gone; three files remain.
    EXPECT_EQ(temporaryFiles().size(), 3);
}

TEST_F(UpdateProtocolTest, NeverOverwritesAFileAndNeedsAName)
{
    const QString existing = m_Local.filePath(QStringLiteral("protocol.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The carriage return and the control character would show a file that had been rewritten as
    // text, even with the same words.
    file.write("earlier protocol\r\n\x01");
    file.close();
    const struct
    {
        const char* name;
        QString choice;
        QString text;
    } cases[] = {
        {"existing file", existing, QStringLiteral("File %0 already exists.").arg(QDir::toNativeSeparators(existing))},
        {"cancelled", QString(), QStringLiteral("No filename given")},
    };
    // Both cases use this page and the same existing file, so the check of its content also covers
    // the cancelled choice.
    auto widget = makePage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedUrls opened;
        // An empty choice stands for a cancelled dialog, for which Qt's file dialogs return an
        // empty name.
        AnsweredBoxes boxes(QMessageBox::Yes, chooseFile(c.choice));
        widget->askSaveUpdateProtocol();
        // The Yes leads to the file dialog, and the refused choice then gives one error box. The
        // protocol is not asked for again.
        EXPECT_THAT(boxes.shown(), ElementsAre(QStringLiteral("question: Do you want to save an update protocol?"),
                                               QStringLiteral("critical: ") + c.text));
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("Error writing protocol"));
        EXPECT_TRUE(opened.urls.isEmpty());
        EXPECT_EQ(readAll(existing).toLatin1(), QByteArray("earlier protocol\r\n\x01"));
    }
}

namespace {

class SystemUpdateViewTest : public SystemUpdateRig
{
protected:
    void TearDown() override
    {
        // The view was made without a parent, so nothing else deletes it. It has to go while the
        // controller it was given and the server still exist. QPointer is null if the view is
        // already gone, and deleting null does nothing.
        delete m_View.data();
        SystemUpdateRig::TearDown();
    }

    // Opens a view on the fake controller and waits until its connection attempt has ended. The
    // fixture keeps ownership. A timeout is recorded but does not stop the test, and an ended
    // attempt may still have failed, so callers check isConnected() themselves.
    CWebServicesView* openView()
    {
        m_Controller.reset(TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(
            QStringLiteral("QOR#%1:1611").arg(QString::fromStdString(m_Server.host()))));
        m_View = new CWebServicesView(nullptr, qobject_cast<TLV_CAL::CQorSystemController*>(m_Controller.get()),
                                      shortenedEnvironment());
        m_View->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_View->connectFinished(); }, 30000));
        // Handles events still waiting after the connect, so that they do not fall into the run
        // under test.
        QCoreApplication::processEvents();
        return m_View;
    }

    std::unique_ptr<TLV_CAL::CAbstractSystemController> m_Controller;
    // Does not own the view; TearDown() deletes it.
    QPointer<CWebServicesView> m_View;
};

} // namespace

TEST_F(SystemUpdateViewTest, LogsThePackageAndAFailedStepOnlyLogsAndSaysSo)
{
    // The root filesystem's swupdate fails.
    const QByteArray rootfs = randomBytes(4096);
    // The first step is made to fail this time, so neither of the two later packages may reach the
    // controller.
    ASSERT_TRUE(m_Server.setReplies("{\"failing_packages\": [\"" + md5(rootfs).toStdString() + "\"]}"));
    const QString path = release("release.zip", rootfs, randomBytes(2048), randomBytes(1024));
    CWebServicesView* view = openView();
    ASSERT_TRUE(view->isConnected());
    auto* output = view->findChild<QTextEdit*>("te_sysOutput");
    // Text from before the run, to show below that the update appends to the field and does not
    // clear it.
    output->setPlainText(QStringLiteral("earlier output"));
    QSignalSpy texts(view, &CControllerRootNodeWidget::updateFromZipFileText);
    OpenedUrls opened;
    {
        // Yes would accept a protocol, but the list below has no such question: after this failure
        // the view offers none, unlike the page after a failed FPGA step.
        AnsweredBoxes boxes(QMessageBox::Yes);
        runUpdate(*view, path);
        EXPECT_THAT(boxes.shown(), ElementsAre(rescueKeyQuestion(m_Server.host()), QStringLiteral("critical: ") + FAILURE_TEXT));
    }
    const std::string log = logText().toStdString();
    for (const QString& line : {QStringLiteral("UpdateFilename: ") + path, QStringLiteral("Opening: ") + path,
                                QStringLiteral("Reading: ") + path, QStringLiteral("Files: 3"),
                                QStringLiteral("\tBuildroot:\tQOR4_rootfs_1.swu"),
                                QStringLiteral("\tFPGA:\tQOR_FPGA_1.swu"), QStringLiteral("\tFirmware:\tfw_1.swu"),
                                QStringLiteral("!!! BUILDROOT install failed")})
        EXPECT_THAT(log, HasSubstr(line.toStdString()));
    // The failure of this step is logged under its own line, without the general one that the FPGA
    // failure leaves. The label does not show the general text either.
    EXPECT_EQ(log.find("!!! System update failed"), std::string::npos);
    EXPECT_FALSE(strings(texts).contains(QStringLiteral("System update failed")));
    EXPECT_THAT(output->toPlainText().toStdString(), testing::StartsWith("earlier output"));
    EXPECT_TRUE(opened.urls.isEmpty());
    // The view hides its progress frame at the end and keeps its controls usable, so another
    // update can be started at once.
    EXPECT_TRUE(view->findChild<QFrame*>("frame_updateProgress")->isHidden());
    EXPECT_THAT(controlsEnabled(*view), ElementsAre(true, true, true, true));
    EXPECT_TRUE(temporaryFiles().isEmpty());
    // Neither FPGA nor firmware was installed.
    for (const QString& install : installedPackages())
        EXPECT_TRUE(install.startsWith(QLatin1String("/tmp/buildroot.swu "))) << install.toStdString();

    // Its refusals log the file name first and show the page's boxes.
    AnsweredBoxes refusals(QMessageBox::Yes);
    // Uses the same view after the failed run, which shows that the run left it ready for another
    // start.
    runUpdate(*view, QString());
    EXPECT_THAT(refusals.shown(),
                ElementsAre(QStringLiteral("information: You must choose an update file (ZIP-File) for update.")));
    // One line per start: the first with the package's path, the second for the empty path,
    // although that start was refused.
    EXPECT_EQ(logText().count(QStringLiteral("UpdateFilename: ")), 2);
}

TEST_F(SystemUpdateViewTest, ARunThroughTheRescueSystemInstallsAllThreeAndKeepsTheViewConnected)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"fwctl_after": 1})"));
    const QString path = release("release.zip", randomBytes(4096), randomBytes(2048), randomBytes(1024));
    CWebServicesView* view = openView();
    ASSERT_TRUE(view->isConnected());
    QSignalSpy percentages(view, &CControllerRootNodeWidget::updateFromZipFilePercentage);
    QSignalSpy texts(view, &CControllerRootNodeWidget::updateFromZipFileText);
    OpenedUrls opened;
    {
        // No protocol this time.
        AnsweredBoxes boxes(QMessageBox::No);
        runUpdate(*view, path);
        EXPECT_THAT(boxes.shown(), ElementsAre(rescueKeyQuestion(m_Server.host()), QStringLiteral("information: ") + SUCCESS_TEXT,
                                               QStringLiteral("question: Do you want to save an update protocol?")));
        EXPECT_EQ(boxes.hostKeyDetails(), rescueKeyDetails(m_Reboots.rescueKeyFile()));
    }
    const QStringList installs = installedPackages();
    ASSERT_EQ(installs.size(), 3) << installs.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(installs[0].startsWith(QLatin1String("/tmp/buildroot.swu ")));
    // The variable must be gone from the boot environment after the run; if it stayed, the reboot
    // into the rescue system would not have been cleaned up.
    EXPECT_EQ(m_Server.bootEnvironment().count("rescueboot"), 0u);
    EXPECT_TRUE(strings(texts).contains(QStringLiteral("Waiting for Firmwarecontrol to start")));
    // The view leaves its last text standing and its bar at 100, where the page clears the text
    // and sets the bar back to 0.
    EXPECT_EQ(strings(texts).last(), QStringLiteral("System update successful"));
    EXPECT_EQ(numbers(percentages).back(), 100);
    EXPECT_THAT(logText().toStdString(), HasSubstr("!!! System update was successful"));
    EXPECT_TRUE(opened.urls.isEmpty());
    // The run includes reboots that cut the connection, so this shows that the view has connected
    // again by the end.
    EXPECT_TRUE(view->isConnected());
    EXPECT_TRUE(view->findChild<QFrame*>("frame_updateProgress")->isHidden());
    EXPECT_THAT(controlsEnabled(*view), ElementsAre(true, true, true, true));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

#include "SystemUpdateTest.moc"
