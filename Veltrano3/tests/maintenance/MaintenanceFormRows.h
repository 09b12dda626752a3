#pragma once
// The labelled objects of the controller root node page's form, as a user
// reads them; the web-services view's form is checked against the same rows.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTextDocument>

namespace {

// The text a user reads: rich text without its mark-up, blanks as written.
QString visible(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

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
     "not lead to loss of data.",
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

} // namespace
