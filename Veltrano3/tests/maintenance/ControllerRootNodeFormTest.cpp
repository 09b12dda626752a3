// The controller root node page as a user meets it before any connection:
// its controls, texts and initial states, the support-only rows, the timer
// rule, the auto-load list and the file chooser.
#include "MaintenanceRig.h"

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

std::string text(const QString& value)
{
    return value.toStdString();
}

// The text a user reads: rich text without its mark-up, blanks as written.
QString visible(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

class RootNodeForm : public MaintenanceRig
{
protected:
    bool needsServer() const override { return false; }

    template <typename T>
    T* child(CControllerRootNodeWidget& widget, const char* name)
    {
        T* found = widget.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

struct FormRow
{
    const char* name;
    const char* className;
    const char* text; // text, title or (rich text) what a user reads
    const char* toolTip;
    bool enabled;
};

// Every labelled object of the form; rich texts as a user reads them.
const FormRow FORM[] = {
    {"btn_connectCs", "QPushButton", "Connect Controllerservices", "", true},
    {"btn_disconnectCs", "QPushButton", "Disconnect Controllerservices", "", false},
    {"m_frame", "QFrame", nullptr, "", false},
    {"lbl_error", "QLabel", "", "", true},
    {"groupBox_6", "QGroupBox", "Support info", "", true},
    {"label_6", "QLabel", "If you need support please generate a Support Info and send it to our support.", "", true},
    {"btn_supportinfo", "QPushButton", "Generate", "", false},
    {"groupBox_8", "QGroupBox", "QOR", "", true},
    {"label_7", "QLabel", "Reboot or shutdown of the QOR might lead to loss of data.", "", true},
    {"label_17", "QLabel", "Please save your jobs and configuration before any of these operations.", "", true},
    {"btn_rebootQor", "QPushButton", "Reboot", "", false},
    {"btn_shutdownQor", "QPushButton", "Shutdown", "", false},
    {"groupBox_7", "QGroupBox", "Firmware", "", true},
    {"label_18", "QLabel", "Restarting or stopping the Veltrano firmware  might lead to loss of data.", "", true},
    {"label_24", "QLabel", "Please save your jobs and configuration before any of these operations.", "", true},
    {"btn_restartFw", "QPushButton", "Restart", "", false},
    {"btn_stopFw", "QPushButton", "Stop", "", false},
    {"btn_startFw", "QPushButton", "Start", "", false},
    {"groupBox", "QGroupBox", "Current temperatures", "", true},
    {"label_3", "QLabel", "Board", "", true},
    {"label_8", "QLabel", "° C", "", true},
    {"label_13", "QLabel", "CPU", "", true},
    {"label_14", "QLabel", "° C", "", true},
    {"groupBox_4", "QGroupBox", "Filesystem",
     "If problems with the system occur the filesystem on the QOR might get full by gathered information. In rare "
     "occasions this data might not get cleaned up. By clicking Cleanup the filesystem gets cleaned from unnecessary "
     "data. Cleaning up the filesystem does not lead to loss of your data.",
     true},
    {"label_39", "QLabel",
     "By clicking Cleanup the filesystem deletes unnecessary data on the controller. \nCleaning up the filesystem does "
     "not leas to loss of data.",
     "", true},
    {"label_21", "QLabel", "Currently free:", "", true},
    {"lbl_varfilesystemFree", "QLabel", "unknown", "", true},
    {"label_22", "QLabel", "Total:", "", true},
    {"lbl_filesystemTotal", "QLabel", "unknown", "", true},
    {"btn_filesystemCleanup", "QPushButton", "Cleanup",
     "Removes core files and files, which are no longer needed to cleanup disc space on the QOR", true},
    {"groupBox_5", "QGroupBox", "System information", "", true},
    {"label_42", "QLabel", "QOR S/N", "", true},
    {"label_30", "QLabel", "With the networkconfiguration you can integrate the QOR to your network.", "", true},
    {"label_31", "QLabel", "ETH0 is the network port which is used access the QOR in your network ", "", true},
    {"label_32", "QLabel",
     "ETH1 is used only if you have a QMD-OCT system. \nIf you don't know, what this is, you do not need to change "
     "these settings.",
     "", true},
    {"label_33", "QLabel", "HOSTNAME is the name of the QOR which is shown in your network", "", true},
    {"label_9", "QLabel", "IP", "", true},
    {"label_10", "QLabel", "Netmask", "", true},
    {"label_11", "QLabel", "Gateway", "", true},
    {"btn_set_eth0", "QPushButton", "Set", "", true},
    {"label", "QLabel", "IP", "", true},
    {"label_2", "QLabel", "Netmask", "", true},
    {"btn_set_eth1", "QPushButton", "Set", "", true},
    {"label_23", "QLabel", "Hostname", "", true},
    {"btn_hostname", "QPushButton", "Set hostname", "", true},
    {"label_27", "QLabel", "This is the system clock on the QOR.", "", true},
    {"label_28", "QLabel", "Set current date will set date of your PC on the QOR to synchronize them.", "", true},
    {"label_29", "QLabel", "Update date will retrieve the current date/time from the QOR", "", true},
    {"btn_setCurrentDate", "QPushButton", "Set current date", "", true},
    {"btn_getDate", "QPushButton", "Update date", "", true},
    {"label_34", "QLabel",
     "Autoload jobs are jobs, which are loaded when the QOR or the firmware\nis started. These jobs are stored on the "
     "controller.",
     "", true},
    {"label_35", "QLabel", "One of the autoload jobs can be automatically selected for job\nexecution after it is loaded.",
     "", true},
    {"label_19", "QLabel", "Autoload Jobs", "", true},
    {"btn_addAutoloadJob", "QPushButton", "Add", "", true},
    {"btn_downloadAutoloadJob", "QPushButton", "Download", "", false},
    {"btn_removeAutoloadJob", "QPushButton", "Remove", "", false},
    {"label_20", "QLabel", "Autoselect", "", true},
    {"label_36", "QLabel",
     "Flash.xml files are used to store the configuration of the Veltrano Firmware.\nTo delete or a upload a Flash.xml "
     "file you have to stop the firmware beforehand.",
     "", true},
    {"label_5", "QLabel", "File", "", true},
    {"btn_chooseFlashXml", "QPushButton", "...", "", true},
    {"btn_uploadFlashXml", "QPushButton", "Upload Flash.xml", "", true},
    {"btn_downloadFlashXml", "QPushButton", "Download Flash.xml", "", true},
    {"btn_deleteFlashXml", "QPushButton", "Delete Flash.xml", "", true},
    {"label_38", "QLabel",
     "Firmware and FPGA updates come as SWU packages.\nBoth files can be installed by choosing the file and clicking "
     "Install.\nBefore installing, please make sure to save your jobs and other data, it might get lost.",
     "", true},
    {"label_4", "QLabel", "Firmware / FPGA Updatefile:", "", true},
    {"btn_chooseFile", "QPushButton", "...", "", true},
    {"btn_uploadFirmware", "QPushButton", "Install", "", true},
    {"lbl_buildroot", "QLabel", "Buildroot file:", "", true},
    {"btn_chooseBuildroot", "QPushButton", "...", "", true},
    {"btn_uploadBuildroot", "QPushButton", "Install Buildroot", "", true},
    {"le_buildrootwarning", "QLabel",
     "When installing a new buildroot it is necessary to set the ethernetoptions for ETH1 again after the restart. "
     "ETH1 is used for QMD-OCT.",
     "", true},
    {"lbl_status", "QLabel", "Status", "", true},
    {"label_16", "QLabel", "Output", "", true},
    {"label_37", "QLabel",
     "System Updates come as a zip file.\nThey update your system, firmware and FPGAs.\nPlease make sure to save your "
     "work before doing so, you might lose data.\nIf you use QMD-OCT please notice, that you have to setup the "
     "\nNetwork-settings for ETH1 again.",
     "", true},
    {"label_12", "QLabel", "Update file", "", true},
    {"btn_updateFileChoose", "QPushButton", "...", "", true},
    {"btn_sysUpdate", "QPushButton", "Update", "", true},
    {"lbl_updateFromZip", "QLabel", "Installtext", "", true},
    {"label_15", "QLabel", "Output", "", true},
};

QString shownText(QObject* object)
{
    if (auto* label = qobject_cast<QLabel*>(object))
        return visible(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return group->title();
    return QString();
}

// A control's own state; the disabled frame disables all it holds.
bool ownEnabled(const QWidget* control)
{
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

QStringList tabTitles(QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

} // namespace

TEST_F(RootNodeForm, ShowsEveryControlWithItsTextToolTipAndState)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    EXPECT_EQ(widget.windowTitle(), QStringLiteral("CControllerRootNodeWidget"));
    for (const FormRow& row : FORM) {
        QWidget* control = widget.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr) << row.name;
        EXPECT_STREQ(control->metaObject()->className(), row.className) << row.name;
        if (row.text) {
            EXPECT_EQ(text(shownText(control)), row.text) << row.name;
        }
        EXPECT_EQ(text(visible(control->toolTip()).trimmed()), row.toolTip) << row.name;
        EXPECT_EQ(ownEnabled(control), row.enabled) << row.name;
    }
    EXPECT_EQ(widget.findChild<QLabel*>("lbl_error")->styleSheet(), QStringLiteral("color:red"));

    // Only Connect can be pressed; the frame holds everything else.
    QStringList pressable;
    for (QPushButton* button : widget.findChildren<QPushButton*>())
        if (button->isEnabled() && button->isEnabledTo(&widget) && button->window() == &widget)
            pressable << button->objectName();
    EXPECT_EQ(pressable, QStringList{QStringLiteral("btn_connectCs")});
}

TEST_F(RootNodeForm, OpensOnTheFirstTabOfEveryTabWidget)
{
    CControllerRootNodeWidget widget(nullptr, environment());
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
            const QString name = QStringLiteral("%1%2_%3").arg(QLatin1String(row.prefix)).arg(i + 1).arg(QLatin1String(row.interface));
            auto* box = widget.findChild<QSpinBox*>(name);
            ASSERT_NE(box, nullptr) << text(name);
            EXPECT_EQ(box->value(), row.values[i]) << text(name);
            EXPECT_EQ(box->minimum(), 0) << text(name);
            EXPECT_EQ(box->maximum(), 255) << text(name);
            EXPECT_EQ(box->alignment(), Qt::AlignCenter) << text(name);
            EXPECT_EQ(box->minimumWidth(), 69) << text(name);
            EXPECT_EQ(box->maximumWidth() == 69, row.fixedWidth) << text(name);
            EXPECT_EQ(box->buttonSymbols() == QAbstractSpinBox::NoButtons, QLatin1String(row.interface) == "eth0")
                << text(name);
        }
    EXPECT_EQ(widget.findChild<QSpinBox*>("sp_gateway1_eth1"), nullptr);

    for (const char* name : {"dsb_temp1Input", "dsb_temp2Input"}) {
        auto* box = child<QDoubleSpinBox>(widget, name);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_EQ(box->decimals(), 0);
        box->setValue(245.6);
        EXPECT_EQ(box->text(), QStringLiteral("200")) << name;
        box->setValue(-300.0);
        EXPECT_EQ(box->text(), QStringLiteral("-200")) << name;
        EXPECT_EQ(box->minimumWidth(), 50);
        EXPECT_EQ(box->maximumWidth(), 50);
    }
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
    EXPECT_EQ(child<QComboBox>(widget, "cb_autoselectJob")->count(), 0);
    EXPECT_TRUE(child<QTextEdit>(widget, "te_stdout")->toPlainText().isEmpty());
}

TEST_F(RootNodeForm, SupportShowsTheBuildrootRowAndTheOutputFrames)
{
    for (const bool support : {false, true}) {
        CControllerRootNodeWidget widget(nullptr, environment(support));
        for (const char* name : {"lbl_buildroot", "le_buildrootFile", "btn_chooseBuildroot", "btn_uploadBuildroot",
                                 "le_buildrootwarning", "frame_updateOutput", "frame_swOutput"})
            EXPECT_EQ(!child<QWidget>(widget, name)->isHidden(), support) << name << " support " << support;
        EXPECT_TRUE(child<QWidget>(widget, "frame_updateProgress")->isHidden()) << support;
        auto* dialog = widget.findChild<QProgressDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Applying buildroot update"));
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
    }
}

TEST_F(RootNodeForm, InformationTabAloneRunsTheRefreshTimer)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    auto* tabs = child<QTabWidget>(widget, "tw_mainTabWidget");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(widget.infoTimer().isActive());
    tabs->setCurrentIndex(3);
    EXPECT_FALSE(widget.infoTimer().isActive());
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(widget.infoTimer().isActive());
    // The rule reads the current page: a tab moved into Information's place
    // does not start the timer.
    tabs->tabBar()->moveTab(1, 2);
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

    emit widget.newAutoloadJobs({});
    QCoreApplication::processEvents();
    EXPECT_EQ(list->count(), 0);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("No job selected"));

    emit widget.newAutoloadJobs({"zeta.jobx", "alpha.jobx"});
    emit widget.newAutoSelectJob(QStringLiteral("zeta.jobx"));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("alpha.jobx"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("zeta.jobx"));
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    EXPECT_EQ(entries, (QStringList{"No job selected", "zeta.jobx", "alpha.jobx"}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("zeta.jobx"));
    emit widget.newAutoSelectJob(QStringLiteral("missing.jobx"));
    QCoreApplication::processEvents();
    EXPECT_EQ(combo->currentText(), QStringLiteral("zeta.jobx"));

    list->setCurrentRow(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ownEnabled(download));
    EXPECT_TRUE(ownEnabled(remove));
    emit widget.newAutoloadJobs({"other.jobx"});
    QCoreApplication::processEvents();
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
    QFile(package).open(QIODevice::WriteOnly);
    remembered->setValue(folder.path());
    QLineEdit target;
    target.setText(QStringLiteral("before"));

    {
        TestSupport::ModalAnswer cancel(chooseFile(QString()));
        EXPECT_FALSE(widget.chooseFile(&widget, QStringLiteral("Title"), QStringLiteral("*.swu"), &target));
    }
    EXPECT_EQ(target.text(), QStringLiteral("before"));
    EXPECT_EQ(remembered->getValue(), folder.path());

    const QString other = QDir(folder.path()).filePath(QStringLiteral("sub"));
    QDir().mkpath(other);
    const QString chosen = QDir(other).filePath(QStringLiteral("firmware.swu"));
    QFile(chosen).open(QIODevice::WriteOnly);
    QList<ShownDialog> shown;
    {
        TestSupport::ModalAnswer choose(chooseFile(chosen, &shown));
        EXPECT_TRUE(widget.chooseFile(&widget, QStringLiteral("Title"), QStringLiteral("*.swu"), &target));
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(folder.path()));
    EXPECT_EQ(target.text(), QDir::toNativeSeparators(chosen));
    EXPECT_EQ(remembered->getValue(), QFileInfo(chosen).absolutePath());
}

TEST_F(RootNodeForm, LocalFileMd5IsTheRawDigestOrInvalid)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("package.swu"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100000, 'q'));
    file.close();
    const auto digest = CControllerRootNodeWidget::localFileMd5(path);
    EXPECT_TRUE(digest.second);
    EXPECT_EQ(digest.first, QCryptographicHash::hash(QByteArray(100000, 'q'), QCryptographicHash::Md5));
    EXPECT_FALSE(CControllerRootNodeWidget::localFileMd5(folder.filePath(QStringLiteral("missing.swu"))).second);
}

TEST_F(RootNodeForm, LogInOptionsAreStoredWithTheOptionSet)
{
    EXPECT_EQ(m_Options->findStringOption(QStringLiteral("ControllerServices/User"))->getDefault(), QStringLiteral("root"));
    EXPECT_EQ(m_Options->findIntegerOption(QStringLiteral("ControllerServices/Port"))->getDefault(), 22);
    EXPECT_EQ(m_Options->findStringOption(QStringLiteral("ControllerServices/Password"))->getDefault(),
              QStringLiteral("vorpk"));
    m_Options->findIntegerOption(QStringLiteral("ControllerServices/Port"))->setValue(2222);
    m_Options->writeSettings();
    QSettings stored(m_Options->settings()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("ControllerServices/Port")).toInt(), 2222);
}

TEST_F(RootNodeForm, LupdateFindsTheFormTextsAndNoLogText)
{
    QTemporaryDir folder;
    const QString ts = folder.filePath(QStringLiteral("maintenance.ts"));
    QProcess lupdate;
    lupdate.start(VELTRANO_LUPDATE, {"-silent", "-locations", "none",
                                     qEnvironmentVariable("VELTRANO_SOURCE_DIR") + "/Veltrano3/maintenance", "-ts", ts});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QFile file(ts);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    QStringList sources;
    for (QDomElement context = document.documentElement().firstChildElement("context"); !context.isNull();
         context = context.nextSiblingElement("context")) {
        if (context.firstChildElement("name").text() != QLatin1String("CControllerRootNodeWidget"))
            continue;
        for (QDomElement message = context.firstChildElement("message"); !message.isNull();
             message = message.nextSiblingElement("message"))
            sources << message.firstChildElement("source").text();
    }
    for (const char* expected : {"Connect Controllerservices", "Disconnect Controllerservices", "General",
                                 "Firmware Configuration", "Restarting or stopping the Veltrano firmware  might lead "
                                                           "to loss of data.",
                                 "Applying buildroot update", "Abort", "Uploading installation file",
                                 "No job selected", "The host key of %0 has changed.", "Choose Firmware file",
                                 "Rebooting the QOR", "%0 not installed - SWUPDATE failed. Returncode: %1"})
        EXPECT_TRUE(sources.contains(QString::fromUtf8(expected))) << expected;
    for (const QString& source : sources) {
        EXPECT_FALSE(source.startsWith(QLatin1String("!!!"))) << text(source);
        EXPECT_FALSE(source.startsWith(QLatin1String("Uploading file..."))) << text(source);
    }
}
