// The controller root node page as a user meets it before any connection:
// its controls, texts and initial states, the support-only rows, the timer
// rule, the auto-load list and the file chooser.
#include "MaintenanceRig.h"

#include "MaintenanceFormRows.h"
#include "support/FileDialogChoice.h"

#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <gmock/gmock.h>

namespace {

// Builds the page without a server: what these tests check has to hold with no connection, and
// signals are emitted by hand where a value from the controller is needed.
class RootNodeForm : public MaintenanceRig
{
protected:
    bool needsServer() const override { return false; }

    // A missing control is reported by name, but null is still returned, because ASSERT cannot be
    // used in a function that returns a value. A test that goes on to use the pointer checks it
    // itself where a crash would hide the report.
    template <typename T>
    T* child(CControllerRootNodeWidget& widget, const char* name)
    {
        T* found = widget.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

} // namespace

// Driven by the FORM table: a control that is added, renamed or reworded needs its row changed
// there, not here.
TEST_F(RootNodeForm, ShowsEveryControlWithItsTextToolTipAndState)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    EXPECT_EQ(widget.windowTitle(), QStringLiteral("CControllerRootNodeWidget"));
    for (const FormRow& row : FORM) {
        QWidget* control = widget.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr) << row.name;
        // Compares the exact class name, so a control replaced by a subclass with its own meta
        // object is noticed too.
        EXPECT_STREQ(control->metaObject()->className(), row.className) << row.name;
        // A null text marks a row whose control has no text to compare; an empty text would be
        // compared.
        if (row.text) {
            EXPECT_EQ(text(shownText(control)), row.text) << row.name;
        }
        EXPECT_EQ(text(visible(control->toolTip()).trimmed()), row.toolTip) << row.name;
        EXPECT_EQ(ownEnabled(control), row.enabled) << row.name;
    }
    EXPECT_EQ(widget.findChild<QLabel*>("lbl_error")->styleSheet(), QStringLiteral("color:red"));

    // Only Connect can be pressed; the frame holds everything else.
    QStringList pressable;
    // isEnabled() is already false when a parent is disabled, which is how the closed frame rules
    // out its buttons. The window check leaves out buttons that belong to a separate window below
    // the page, such as a dialog.
    for (QPushButton* button : widget.findChildren<QPushButton*>())
        if (button->isEnabled() && button->isEnabledTo(&widget) && button->window() == &widget)
            pressable << button->objectName();
    EXPECT_EQ(pressable, QStringList{QStringLiteral("btn_connectCs")});
}

TEST_F(RootNodeForm, OpensOnTheFirstTabOfEveryTabWidget)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    // One row for each tab widget with its titles in order; the current tab is given by title, so
    // the check does not depend on an index.
    const struct
    {
        const char* name;
        QStringList titles;
        const char* current;
    } tabs[] = {
        {"tw_mainTabWidget",
         {"General", "Information", "Settings", "Jobs", "Firmware Configuration", "Update"},
         "General"},
        {"tw_settings", {"Network", "Date"}, "Network"},
        {"tw_eth", {"Eth 0", "Eth 1"}, "Eth 0"},
        {"tw_update", {"Firmware/FPGA", "System"}, "Firmware/FPGA"},
    };
    for (const auto& expected : tabs) {
        auto* tabWidget = child<QTabWidget>(widget, expected.name);
        ASSERT_NE(tabWidget, nullptr);
        EXPECT_EQ(tabTitles(tabWidget), expected.titles) << expected.name;
        EXPECT_EQ(text(tabWidget->tabText(tabWidget->currentIndex())), expected.current) << expected.name;
    }
    // The page opens on General, and the timer belongs to the Information tab, so it must stand
    // still although its interval is already set.
    EXPECT_FALSE(widget.infoTimer().isActive());
    EXPECT_EQ(widget.infoTimer().interval(), 1000);
}

TEST_F(RootNodeForm, AddressBoxesAndTemperaturesHaveTheirRangesAndValues)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    const struct
    {
        const char* prefix;
        const char* interface;
        int values[4];
        bool fixedWidth;
    } rows[] = {
        {"sp_ip", "eth0", {0, 0, 0, 0}, false},        {"sp_netmask", "eth0", {255, 255, 255, 0}, true},
        {"sp_gateway", "eth0", {255, 255, 255, 0}, true}, {"sp_ip", "eth1", {0, 0, 0, 0}, false},
        {"sp_netmask", "eth1", {255, 255, 255, 0}, true},
    };
    for (const auto& row : rows)
        for (int i = 0; i < 4; ++i) {
            // Builds the object name from the prefix, the position counted from 1 and the
            // interface: "sp_ip", i = 0 and "eth0" give "sp_ip1_eth0".
            const QString name = QStringLiteral("%1%2_%3").arg(QLatin1String(row.prefix)).arg(i + 1).arg(QLatin1String(row.interface));
            auto* box = widget.findChild<QSpinBox*>(name);
            ASSERT_NE(box, nullptr) << text(name);
            EXPECT_EQ(box->value(), row.values[i]) << text(name);
            EXPECT_EQ(box->minimum(), 0) << text(name);
            EXPECT_EQ(box->maximum(), 255) << text(name);
            EXPECT_EQ(box->alignment(), Qt::AlignCenter) << text(name);
            EXPECT_EQ(box->minimumWidth(), 69) << text(name);
            // The minimum width is 69 for all boxes, but only the masks and the gateway have it as
            // maximum too; the address boxes may grow.
            EXPECT_EQ(box->maximumWidth() == 69, row.fixedWidth) << text(name);
            // The arrow buttons are missing on the eth0 boxes and present on those of eth1.
            EXPECT_EQ(box->buttonSymbols() == QAbstractSpinBox::NoButtons, QLatin1String(row.interface) == "eth0")
                << text(name);
        }
    // Only eth0 has a gateway, so the table has no such row for eth1 and the control must not
    // exist.
    EXPECT_EQ(widget.findChild<QSpinBox*>("sp_gateway1_eth1"), nullptr);

    for (const char* name : {"dsb_temp1Input", "dsb_temp2Input"}) {
        auto* box = child<QDoubleSpinBox>(widget, name);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_EQ(box->decimals(), 0);
        // Values outside the range are clamped, not refused: 245.6 becomes 200 and, below, -300
        // becomes -200. With no decimals the text is a plain whole number.
        box->setValue(245.6);
        EXPECT_EQ(box->text(), QStringLiteral("200")) << name;
        box->setValue(-300.0);
        EXPECT_EQ(box->text(), QStringLiteral("-200")) << name;
        EXPECT_EQ(box->minimumWidth(), 50);
        EXPECT_EQ(box->maximumWidth(), 50);
    }
    // Emitting the page's own signal tests the connection to the box without a controller. 45.25
    // is shown as "45" because the box has no decimals.
    emit widget.newTemperature1(45.25f);
    EXPECT_EQ(child<QDoubleSpinBox>(widget, "dsb_temp1Input")->text(), QStringLiteral("45"));

    EXPECT_TRUE(child<QLineEdit>(widget, "le_productionNumber")->isReadOnly());
    EXPECT_TRUE(child<QPlainTextEdit>(widget, "txt_sysinfo")->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(widget, "le_updateDir")->isReadOnly());
    EXPECT_TRUE(child<QTextEdit>(widget, "te_sysOutput")->isReadOnly());
    EXPECT_EQ(child<QLineEdit>(widget, "le_hostname")->maximumWidth(), 250);
    EXPECT_EQ(child<QLineEdit>(widget, "le_date")->maximumWidth(), 250);
    auto* upload = child<QProgressBar>(widget, "pb_upload");
    EXPECT_EQ(upload->minimum(), 0);
    EXPECT_EQ(upload->maximum(), 100);
    EXPECT_EQ(upload->value(), 0);
    EXPECT_TRUE(child<QListWidget>(widget, "lw_autoloadJobs")->isSortingEnabled());
    // Empty, without even "No job selected": that entry comes with the first list of jobs, as the
    // auto-load test shows.
    EXPECT_EQ(child<QComboBox>(widget, "cb_autoselectJob")->count(), 0);
    EXPECT_TRUE(child<QTextEdit>(widget, "te_stdout")->toPlainText().isEmpty());
}

// Builds the page once for each setting, since the support flag is handed over with the
// environment when the page is constructed.
TEST_F(RootNodeForm, SupportShowsTheBuildrootRowAndTheOutputFrames)
{
    for (const bool support : {false, true}) {
        CControllerRootNodeWidget widget(nullptr, environment(support));
        // isHidden() is asked instead of isVisible(): the page is never shown here, so isVisible()
        // would be false for every control, while isHidden() tells whether the control itself was
        // hidden.
        for (const char* name : {"lbl_buildroot", "le_buildrootFile", "btn_chooseBuildroot", "btn_uploadBuildroot",
                                 "le_buildrootwarning", "frame_updateOutput", "frame_swOutput"})
            EXPECT_EQ(!child<QWidget>(widget, name)->isHidden(), support) << name << " support " << support;
        // Hidden in both cases: the progress frame does not depend on the support setting.
        EXPECT_TRUE(child<QWidget>(widget, "frame_updateProgress")->isHidden()) << support;
        auto* dialog = widget.findChild<QProgressDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Applying buildroot update"));
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        // The dialog has no button at all, so the user cannot cancel a buildroot update from it.
        EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
    }
}

TEST_F(RootNodeForm, InformationTabAloneRunsTheRefreshTimer)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    auto* tabs = child<QTabWidget>(widget, "tw_mainTabWidget");
    ASSERT_NE(tabs, nullptr);
    // Index 1 is Information and 3 is Jobs, in the order of the titles checked above.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(widget.infoTimer().isActive());
    tabs->setCurrentIndex(3);
    EXPECT_FALSE(widget.infoTimer().isActive());
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(widget.infoTimer().isActive());
    // The rule reads the current page: a tab moved into Information's place
    // does not start the timer.
    tabs->tabBar()->moveTab(1, 2);
    // After the move Settings is at index 1 and Information at 2. The current index follows the
    // moved tab, so this call is a real change of page and not a repetition that emits nothing.
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(widget.infoTimer().isActive());
}

TEST_F(RootNodeForm, AutoloadListFillsListAndComboBoxAndFollowsTheCurrentItem)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    auto* list = child<QListWidget>(widget, "lw_autoloadJobs");
    auto* combo = child<QComboBox>(widget, "cb_autoselectJob");
    auto* download = child<QPushButton>(widget, "btn_downloadAutoloadJob");
    auto* remove = child<QPushButton>(widget, "btn_removeAutoloadJob");

    // Even an empty list leaves one entry in the combo box, so the user can always choose to have
    // no job started.
    emit widget.newAutoloadJobs({});
    QCoreApplication::processEvents();
    EXPECT_EQ(list->count(), 0);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("No job selected"));

    // Deliberately not in alphabetical order: the list widget sorts its items, while the combo box
    // keeps the order received after its first entry.
    emit widget.newAutoloadJobs({"zeta.jobx", "alpha.jobx"});
    // Sent after the list, because a job can be selected only once its entry exists.
    emit widget.newAutoSelectJob(QStringLiteral("zeta.jobx"));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("alpha.jobx"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("zeta.jobx"));
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    EXPECT_EQ(entries, (QStringList{"No job selected", "zeta.jobx", "alpha.jobx"}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("zeta.jobx"));
    // A name that is not in the list leaves the selection as it was, instead of clearing it.
    emit widget.newAutoSelectJob(QStringLiteral("missing.jobx"));
    QCoreApplication::processEvents();
    EXPECT_EQ(combo->currentText(), QStringLiteral("zeta.jobx"));

    // A current item is what enables the download and remove buttons.
    list->setCurrentRow(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ownEnabled(download));
    EXPECT_TRUE(ownEnabled(remove));
    // Refilling the list replaces the item that was current. The test does not fix whether a new
    // one becomes current; it demands that the buttons agree with whatever the list says.
    emit widget.newAutoloadJobs({"other.jobx"});
    QCoreApplication::processEvents();
    // A second round, for events that were queued only while the first one was handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(ownEnabled(download), list->currentItem() != nullptr);
    EXPECT_EQ(ownEnabled(remove), list->currentItem() != nullptr);
}

TEST_F(RootNodeForm, ChooseFileRemembersTheFolderOfAChosenFileOnly)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    TLV_Common::CStringOption* remembered = m_Options->getDirectoriesLastUsedSwuDir();
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("update.swu"));
    // Creates an empty file: the temporary QFile closes itself at the end of the statement.
    QFile(package).open(QIODevice::WriteOnly);
    // Gives the option a known value, so that both an unwanted change and the folder the dialog
    // opens in can be checked.
    remembered->setValue(folder.path());
    QLineEdit target;
    target.setText(QStringLiteral("before"));

    {
        // The block ends the life of this answer before the next dialog opens, so the two answers
        // cannot mix.
        TestSupport::ModalAnswer cancel(chooseFile(QString()));
        EXPECT_FALSE(widget.chooseFile(&widget, QStringLiteral("Title"), QStringLiteral("*.swu"), &target));
    }
    EXPECT_EQ(target.text(), QStringLiteral("before"));
    EXPECT_EQ(remembered->getValue(), folder.path());

    // A folder other than the remembered one; otherwise the update of the option could not be
    // seen.
    const QString other = QDir(folder.path()).filePath(QStringLiteral("sub"));
    QDir().mkpath(other);
    const QString chosen = QDir(other).filePath(QStringLiteral("firmware.swu"));
    QFile(chosen).open(QIODevice::WriteOnly);
    QList<ShownDialog> shown;
    {
        // 'shown' records how the dialog was opened, which is how its start folder can be checked
        // afterwards.
        TestSupport::ModalAnswer choose(chooseFile(chosen, &shown));
        EXPECT_TRUE(widget.chooseFile(&widget, QStringLiteral("Title"), QStringLiteral("*.swu"), &target));
    }
    ASSERT_EQ(shown.size(), 1);
    // The dialog opened in the folder remembered before the choice; the option changes only
    // afterwards.
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(folder.path()));
    // The field shows the path with the platform's separators, while the option below stores the
    // folder with forward slashes.
    EXPECT_EQ(target.text(), QDir::toNativeSeparators(chosen));
    EXPECT_EQ(remembered->getValue(), QFileInfo(chosen).absolutePath());
}

// The result is a pair: the digest and whether it is valid. A missing file is told by the second
// part alone, so callers have to look at that before using the first.
TEST_F(RootNodeForm, LocalFileMd5IsTheRawDigestOrInvalid)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("package.swu"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100000, 'q'));
    // Closing writes out what QFile still buffers; without it the digest could be taken of a
    // shorter file.
    file.close();
    const auto digest = CControllerRootNodeWidget::localFileMd5(path);
    EXPECT_TRUE(digest.second);
    // QCryptographicHash::hash returns the 16 raw bytes, so a digest given as 32 hex digits would
    // not match.
    EXPECT_EQ(digest.first, QCryptographicHash::hash(QByteArray(100000, 'q'), QCryptographicHash::Md5));
    EXPECT_FALSE(CControllerRootNodeWidget::localFileMd5(folder.filePath(QStringLiteral("missing.swu"))).second);
}

TEST_F(RootNodeForm, LogInOptionsAreStoredWithTheOptionSet)
{
    // The defaults are compared and not the current values, so a log-in set in the options
    // beforehand makes no difference.
    EXPECT_EQ(m_Options->findStringOption(QStringLiteral("ControllerServices/User"))->getDefault(), QStringLiteral("root"));
    EXPECT_EQ(m_Options->findIntegerOption(QStringLiteral("ControllerServices/Port"))->getDefault(), 22);
    EXPECT_EQ(m_Options->findStringOption(QStringLiteral("ControllerServices/Password"))->getDefault(),
              QStringLiteral("vorpk"));
    m_Options->findIntegerOption(QStringLiteral("ControllerServices/Port"))->setValue(2222);
    // Setting the value changes the option in memory; this call writes it to the settings file,
    // which is then opened through a separate QSettings object.
    m_Options->writeSettings();
    QSettings stored(m_Options->settings()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("ControllerServices/Port")).toInt(), 2222);
}

// Runs the real lupdate over the maintenance sources and reads the resulting file. A text that
// loses its translation call disappears from it, and a log line that gains one appears in it.
TEST_F(RootNodeForm, LupdateFindsTheFormTextsAndNoLogText)
{
    QTemporaryDir folder;
    // The result goes to a temporary folder, so the translation files of the source tree are not
    // touched.
    const QString ts = folder.filePath(QStringLiteral("maintenance.ts"));
    QProcess lupdate;
    // The tool's path is fixed when the tests are built, whereas the source folder is read from
    // the environment at run time and has to be set for this test.
    lupdate.start(VELTRANO_LUPDATE, {"-silent", "-locations", "none",
                                     qEnvironmentVariable("VELTRANO_SOURCE_DIR") + "/Veltrano3/maintenance", "-ts", ts});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    // Without this check a failed run would show up below only as a long list of missing texts.
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QFile file(ts);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    QStringList sources;
    for (QDomElement context = document.documentElement().firstChildElement("context"); !context.isNull();
         context = context.nextSiblingElement("context")) {
        // lupdate groups messages by class. Texts of other classes are passed over, so a text
        // counts only if it is translated in the page's own context.
        if (context.firstChildElement("name").text() != QLatin1String("CControllerRootNodeWidget"))
            continue;
        for (QDomElement message = context.firstChildElement("message"); !message.isNull();
             message = message.nextSiblingElement("message"))
            sources << message.firstChildElement("source").text();
    }
    // These must match character for character, including the two blanks in "firmware  might" and
    // the %0 and %1 place holders. The loss-of-data text is one string: the compiler joins
    // neighbouring literals.
    for (const char* expected : {"Connect Controllerservices", "Disconnect Controllerservices", "General",
                                 "Firmware Configuration", "Restarting or stopping the Veltrano firmware  might lead "
                                                           "to loss of data.",
                                 "Applying buildroot update", "Abort", "Uploading installation file",
                                 "No job selected", "The host key of %0 has changed.", "Choose Firmware file",
                                 "Rebooting the QOR", "%0 not installed - SWUPDATE failed. Returncode: %1"})
        EXPECT_TRUE(sources.contains(QString::fromUtf8(expected))) << expected;
    for (const QString& source : sources) {
        // Failure lines of the log begin with "!!!", as the session tests show; they are meant for
        // the log and stay untranslated.
        EXPECT_FALSE(source.startsWith(QLatin1String("!!!"))) << text(source);
        // The progress line is logged as it is; only the install's own
        // "Uploading file..." is translated.
        EXPECT_FALSE(source.startsWith(QLatin1String("Uploading file... %0"))) << text(source);
    }
}
