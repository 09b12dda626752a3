#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include "ui_ControllerRootNodeWidget.h"

#include "TLV_CAL/ssh/QorSsh.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/maintenance/RootFilesystemCommands.h"
#include "Veltrano3/maintenance/WatchedTasks.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>

#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

using TLV_CAL::CQorSsh;

// ---------------------------------------------------------------------------
// Settings: network interfaces, host name and clock

CControllerRootNodeWidget::SpinBoxes CControllerRootNodeWidget::addressBoxes(int interfaceIndex) const
{
    if (interfaceIndex == 0)
        return {ui->sp_ip1_eth0, ui->sp_ip2_eth0, ui->sp_ip3_eth0, ui->sp_ip4_eth0};
    if (interfaceIndex == 1)
        return {ui->sp_ip1_eth1, ui->sp_ip2_eth1, ui->sp_ip3_eth1, ui->sp_ip4_eth1};
    return {};
}

CControllerRootNodeWidget::SpinBoxes CControllerRootNodeWidget::netmaskBoxes(int interfaceIndex) const
{
    if (interfaceIndex == 0)
        return {ui->sp_netmask1_eth0, ui->sp_netmask2_eth0, ui->sp_netmask3_eth0, ui->sp_netmask4_eth0};
    if (interfaceIndex == 1)
        return {ui->sp_netmask1_eth1, ui->sp_netmask2_eth1, ui->sp_netmask3_eth1, ui->sp_netmask4_eth1};
    return {};
}

CControllerRootNodeWidget::SpinBoxes CControllerRootNodeWidget::gatewayBoxes(int interfaceIndex) const
{
    // eth1 has no gateway row.
    if (interfaceIndex == 0)
        return {ui->sp_gateway1_eth0, ui->sp_gateway2_eth0, ui->sp_gateway3_eth0, ui->sp_gateway4_eth0};
    return {};
}

QString CControllerRootNodeWidget::dottedText(const SpinBoxes& boxes)
{
    if (!boxes[0])
        return QStringLiteral("0.0.0.0");
    return QStringLiteral("%0.%1.%2.%3")
        .arg(QString::number(boxes[0]->value()), QString::number(boxes[1]->value()),
             QString::number(boxes[2]->value()), QString::number(boxes[3]->value()));
}

void CControllerRootNodeWidget::showDotted(const SpinBoxes& boxes, const std::optional<QString>& text)
{
    // A part that was not read shows as 0.0.0.0.
    const std::array<int, 4> values = TLV_CAL::parseDottedAddress(text.value_or(QString()));
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setValue(values[i]);
}

QList<QWidget*> CControllerRootNodeWidget::eth0Controls() const
{
    QList<QWidget*> controls{ui->btn_set_eth0};
    for (const SpinBoxes& boxes : {addressBoxes(0), netmaskBoxes(0), gatewayBoxes(0)})
        for (QSpinBox* box : boxes)
            controls << box;
    return controls;
}

QList<QWidget*> CControllerRootNodeWidget::eth1Controls() const
{
    QList<QWidget*> controls{ui->btn_set_eth1};
    for (const SpinBoxes& boxes : {addressBoxes(1), netmaskBoxes(1)})
        for (QSpinBox* box : boxes)
            controls << box;
    return controls;
}

QString CControllerRootNodeWidget::ipAddressText(int interfaceIndex) const
{
    return dottedText(addressBoxes(interfaceIndex));
}

QString CControllerRootNodeWidget::netmaskText(int interfaceIndex) const
{
    return dottedText(netmaskBoxes(interfaceIndex));
}

QString CControllerRootNodeWidget::gatewayText(int interfaceIndex) const
{
    return dottedText(gatewayBoxes(interfaceIndex));
}

std::optional<TLV_CAL::NetworkInterfaceInfo> CControllerRootNodeWidget::readInterfaceInfo(unsigned int interfaceIndex)
{
    const Session session = getSSHConnection();
    if (!session)
        return std::nullopt;
    const CCommandResult interfaceOutput =
        session->execute("ifconfig " + shellWord(TLV_CAL::networkInterfaceName(interfaceIndex)));
    const CCommandResult routeOutput = session->execute("ip route list");
    return TLV_CAL::parseInterfaceInfo(QString::fromStdString(interfaceOutput.output),
                                       QString::fromStdString(routeOutput.output));
}

void CControllerRootNodeWidget::refreshNetworkInfo()
{
    struct NetworkInfo
    {
        std::optional<TLV_CAL::NetworkInterfaceInfo> eth0;
        std::optional<TLV_CAL::NetworkInterfaceInfo> eth1;
        std::optional<QString> hostName;
    };
    QPointer<CControllerRootNodeWidget> self(this);
    const NetworkInfo info = runInBackground([this] {
        NetworkInfo read;
        read.eth0 = readInterfaceInfo(0);
        read.eth1 = readInterfaceInfo(1);
        if (const Session session = getSSHConnection())
            read.hostName = QString::fromStdString(session->execute("cat /etc/hostname").output).trimmed();
        return read;
    });
    if (!self)
        return;
    m_eth0Info = info.eth0;
    m_eth1Info = info.eth1;
    if (info.hostName)
        m_controllerHostName = *info.hostName;
    if (!m_variant.isWebServices())
        emit newNetworkInfo();
}

void CControllerRootNodeWidget::showNetworkInfo()
{
    if (m_variant.isWebServices()) {
        // eth0 can be set only when it was read; eth1 always.
        for (QWidget* control : eth0Controls())
            control->setEnabled(m_eth0Info.has_value());
        for (QWidget* control : eth1Controls())
            control->setEnabled(true);
    }
    if (m_eth0Info) {
        showDotted(addressBoxes(0), m_eth0Info->address);
        showDotted(netmaskBoxes(0), m_eth0Info->netmask);
        showDotted(gatewayBoxes(0), m_eth0Info->gateway);
    }
    if (m_eth1Info) {
        showDotted(addressBoxes(1), m_eth1Info->address);
        showDotted(netmaskBoxes(1), m_eth1Info->netmask);
    }
    ui->le_hostname->setText(m_controllerHostName);
}

void CControllerRootNodeWidget::refreshDate()
{
    // The view reads the date on a pool thread too; the cursor is the GUI's.
    TLV_Common::CActivityGuard busy(onGuiThread() ? TLV_Common::CForegroundActivity::instance() : nullptr);
    const Session session = getSSHConnection();
    if (!session)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const CSessionResult<std::string> date = runInBackground([session] { return session->getDate(); });
    if (self)
        emit newDate(QString::fromStdString(date.value));
}

bool CControllerRootNodeWidget::refusedNetworkSettings(const QString& ip, const QString& mask,
                                                       const QString& gateway) const
{
    const QString problem = TLV_CAL::networkSettingsProblem(ip, mask, gateway);
    if (problem.isEmpty())
        return false;
    QMessageBox::warning(nullptr, tr("Networksettings"), problem, QMessageBox::Ok, QMessageBox::NoButton);
    return true;
}

void CControllerRootNodeWidget::setEth0Settings()
{
    const QString ip = ipAddressText(0);
    const QString mask = netmaskText(0);
    const QString gateway = gatewayText(0);
    if (refusedNetworkSettings(ip, mask, gateway))
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        nullptr, tr("Networksettings"),
        tr("Do you really want to change the network settings for ETH0?\nIP: %0\nNetmask: %1\nGateway: %2")
            .arg(ip, mask, gateway),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    CCommandResult result;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const Session session = getSSHConnection();
        if (!session)
            return;
        QPointer<CControllerRootNodeWidget> self(this);
        result = executeInBackground(session, "fw_setenv ipaddr " + shellWord(ip) + " && fw_setenv netmask "
                                                  + shellWord(mask) + " && fw_setenv gatewayip " + shellWord(gateway)
                                                  + " ");
        if (!self)
            return;
    }
    if (succeeded(result))
        QMessageBox::information(nullptr, tr("Networksettings"), tr("Networksettings changed. Please reboot the QOR."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(nullptr, tr("Networksettings"), tr("Networksettings could not be changed."),
                              QMessageBox::Ok, QMessageBox::NoButton);
}

void CControllerRootNodeWidget::setEth1Settings()
{
    const QString ip = ipAddressText(1);
    const QString mask = netmaskText(1);
    if (refusedNetworkSettings(ip, mask, QString()))
        return;
    bool changed = true;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const Session session = getSSHConnection();
        if (!session)
            return;
        const std::string script =
            "/usr/bin/awk -f /usr/local/telvor/bin/changeInterface.awk /etc/network/interfaces device=eth1 "
            "mode=static action=add "
            + shellWord(QStringLiteral("address=") + ip) + " " + shellWord(QStringLiteral("netmask=") + mask)
            + " >/root/interfaces_new";
        QPointer<CControllerRootNodeWidget> self(this);
        changed = runInBackground([session, script] {
            bool all = true;
            const auto run = [&](const std::string& command) {
                const CCommandResult result = session->execute(command);
                all = all && succeeded(result);
                return result;
            };
            run("mount -o remount,rw /");
            // A failed script leaves an empty or partial file, which must never
            // replace the configuration of every interface.
            if (succeeded(run(script)))
                run("cp /root/interfaces_new /etc/network/interfaces");
            run("rm -f /root/interfaces_new");
            run("mount -o remount,ro /");
            return all;
        });
        if (!self)
            return;
    }
    if (changed)
        QMessageBox::information(nullptr, tr("Networksettings"), tr("Networksettings changed. Please reboot the QOR."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(nullptr, tr("Networksettings"), tr("Networksettings could not be changed."),
                              QMessageBox::Ok, QMessageBox::NoButton);
}

QString CControllerRootNodeWidget::hostNameProblem(const QString& name)
{
    using TLV_CAL::HostNameFault;
    switch (TLV_CAL::hostNameFault(name)) {
    case HostNameFault::None:
        return QString();
    case HostNameFault::Empty:
        return tr("The hostname is empty: enter a name of letters, digits and hyphens.");
    case HostNameFault::TooLong:
        return tr("The hostname \"%1\" has %2 characters; at most 63 are allowed.").arg(name).arg(name.size());
    case HostNameFault::BadCharacter: {
        const QChar bad = TLV_CAL::firstBadHostNameCharacter(name);
        // A blank or a control character would not show in the quotes.
        const QString shown = bad == QLatin1Char(' ') ? tr("a space")
                              : bad.isPrint() && !bad.isSpace()
                                  ? QStringLiteral("\"%1\"").arg(bad)
                                  : QStringLiteral("U+%1").arg(bad.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        return tr("The hostname \"%1\" contains %2: only the letters a-z and A-Z, digits, hyphens and dots are "
                  "allowed.")
            .arg(name, shown);
    }
    case HostNameFault::EmptyPart:
        return tr("The hostname \"%1\" has an empty part: it must not start or end with a dot or have two dots in "
                  "a row.")
            .arg(name);
    case HostNameFault::HyphenAtEdge:
        return tr("The hostname \"%1\" has a part that starts or ends with a hyphen: each part between the dots "
                  "must start and end with a letter or a digit.")
            .arg(name);
    }
    return QString();
}

void CControllerRootNodeWidget::setHostName()
{
    // Blanks around the name are no part of it; the message shows what was set.
    const QString name = ui->le_hostname->text().trimmed();
    // The name goes into a command that runs as root.
    const QString problem = hostNameProblem(name);
    if (!problem.isEmpty()) {
        QMessageBox::warning(nullptr, tr("Setting the hostname"), problem, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    const Session session = getSSHConnection();
    if (!session)
        return;
    // printf, unlike echo, never takes the text for an option.
    QPointer<CControllerRootNodeWidget> self(this);
    const CCommandResult result = executeInBackground(session, "mount -o remount,rw / && printf '%s\\n' "
                                                                   + shellWord(name)
                                                                   + " > /etc/hostname && mount -o remount,ro /");
    if (!self)
        return;
    if (succeeded(result))
        QMessageBox::information(nullptr, tr("Setting the hostname"), tr("Hostname changed to %0").arg(name),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(nullptr, tr("Setting the hostname"), tr("The hostname could not be changed."),
                              QMessageBox::Ok, QMessageBox::NoButton);
}

void CControllerRootNodeWidget::setControllerDate()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    QPointer<CControllerRootNodeWidget> self(this);
    const CCommandResult result =
        executeInBackground(session, "/bin/date -s " + shellWord(now) + " && /sbin/hwclock -w");
    if (!self)
        return;
    if (succeeded(result)) {
        const QString shown = QString(now).replace(QLatin1Char('T'), QLatin1Char(' '));
        QMessageBox::information(nullptr, tr("Set current date"), tr("The date of the QOR was set to %1.").arg(shown),
                                 QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // The controller's own words say why; a session that ended is reported on the page.
    QString reason = QString::fromStdString(result.errorOutput).trimmed();
    if (reason.isEmpty())
        reason = result.started ? tr("The controller ended the command with exit code %1.").arg(result.exitCode)
                                : tr("The command could not be run on the controller.");
    QMessageBox::critical(nullptr, tr("Set current date"), tr("The date of the QOR could not be set: %1").arg(reason),
                          QMessageBox::Ok, QMessageBox::NoButton);
}

bool CControllerRootNodeWidget::isRescueSystem()
{
    const Session session = getSSHConnection();
    if (!session)
        return false;
    const CCommandResult result = session->execute("hostname");
    if (!result.started)
        return false;
    const bool rescue = TLV_CAL::isRescueHostName(QString::fromStdString(result.output));
    qDebug() << "isRescueSystem:" << rescue;
    return rescue;
}

// ---------------------------------------------------------------------------
// Jobs: auto-load jobs and the auto-select job

void CControllerRootNodeWidget::addAutoloadJob()
{
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Choose Jobfile"), m_environment.jobsFolder(), tr("Jobfile (*.jobx)"),
                                     nullptr, CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (file.isEmpty())
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    bool added = false;
    QStringList jobs;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        std::tie(added, jobs) = runInBackground([this, file] {
            const bool uploaded = m_autoLoadManager->addJob(file);
            return std::make_pair(uploaded, m_autoLoadManager->listAutoloadJobs());
        });
        if (!self)
            return;
    }
    emit newAutoloadJobs(jobs);
    if (!added)
        QMessageBox::critical(this, tr("Autoload Jobs"), tr("Could not upload the job file."));
}

void CControllerRootNodeWidget::downloadAutoloadJob()
{
    const QListWidgetItem* item = ui->lw_autoloadJobs->currentItem();
    const QString name = item ? item->text() : QString();
    if (name.isEmpty())
        return;
    // The controller's name proposes a file in the jobs folder, never a path
    // elsewhere; the controller is asked for the job by the name it gave.
    const QString proposed = QFileInfo(name).fileName();
    const QString path = QFileDialog::getSaveFileName(this, tr("Choose Jobfile"), m_environment.jobsFolder() + proposed,
                                                      tr("Jobfile (*.jobx)"), nullptr,
                                                      CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (path.isEmpty())
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    bool downloaded = false;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        downloaded = runInBackground([this, name, path] { return m_autoLoadManager->downloadJob(name, path); });
        if (!self)
            return;
    }
    if (!downloaded)
        QMessageBox::critical(this, tr("Autoload Jobs"), tr("Could not download the job file."));
}

void CControllerRootNodeWidget::removeAutoloadJob()
{
    const QListWidgetItem* item = ui->lw_autoloadJobs->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    if (QMessageBox::question(this, tr("Warning"),
                              tr("This deletes the job from the filesystem permanently.\nAre you sure to continue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    QStringList jobs;
    QString selected;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        std::tie(jobs, selected) = runInBackground([this, name] {
            m_autoLoadManager->removeJob(name);
            // The list is read first, as the controller's log shows it.
            QStringList listed = m_autoLoadManager->listAutoloadJobs();
            return std::make_pair(listed, m_autoLoadManager->readAutoSelectJob());
        });
        if (!self)
            return;
    }
    emit newAutoloadJobs(jobs);
    emit newAutoSelectJob(selected);
}

void CControllerRootNodeWidget::chooseAutoSelectJob(const QString& text)
{
    const QString job = text == m_noJobSelectedText ? QString() : text;
    runInBackground([this, job] { m_autoLoadManager->setAutoSelectJob(job); });
}

void CControllerRootNodeWidget::readAutoloadJobs()
{
    QPointer<CControllerRootNodeWidget> self(this);
    const auto [jobs, selected] = runInBackground([this] {
        // The list is read first, as the controller's log shows it.
        QStringList listed = m_autoLoadManager->listAutoloadJobs();
        return std::make_pair(listed, m_autoLoadManager->readAutoSelectJob());
    });
    if (!self)
        return;
    emit newAutoloadJobs(jobs);
    emit newAutoSelectJob(selected);
}

// ---------------------------------------------------------------------------
// Firmware configuration: flash.xml

void CControllerRootNodeWidget::uploadFlashXml()
{
    const QString path = ui->le_flashxml->text();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.exists())
        return;
    if (QMessageBox::warning(this, tr("Upload Flash XML"),
                             tr("This might override your existing flash.xml file on the controller.\nAre you sure "
                                "to continue?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    const uint64_t size = static_cast<uint64_t>(std::max<qint64>(0, file.size()));
    std::optional<uint64_t> sent;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const std::string local = localName(path);
        const QFuture<std::optional<uint64_t>> upload = m_tasks.run([this, local]() -> std::optional<uint64_t> {
            const Session session = getSSHConnection();
            if (!session)
                return std::nullopt;
            return session->uploadFlashXml(local);
        });
        QPointer<CControllerRootNodeWidget> self(this);
        CMaintenanceTaskPool::waitFor(upload);
        if (!self)
            return;
        try {
            sent = upload.result();
        } catch (...) {
            sent.reset();
        }
    }
    // Only the whole file counts: a sink that gave up halfway leaves a broken
    // configuration behind.
    if (sent && *sent == size)
        QMessageBox::information(this, tr("Upload Flash XML"), tr("Flash.xml uploaded.\nPlease start the firmware again."));
    else
        QMessageBox::critical(this, tr("Upload Flash XML"), tr("Flash.xml upload failed."));
}

void CControllerRootNodeWidget::downloadFlashXml()
{
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save Flash XML"), QStringLiteral("flash.xml"), tr("FlashXML (*.xml)"),
                                     nullptr, CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (path.isEmpty())
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    uint64_t received = 0;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        if (const Session session = getSSHConnection()) {
            const std::string local = localName(path);
            received = runInBackground([session, local] { return session->downloadFlashXml(local); });
            if (!self)
                return;
        }
    }
    if (received != 0)
        QMessageBox::information(this, tr("Flash XML"), tr("Flash XML written to %1.").arg(path));
    else
        QMessageBox::critical(this, tr("Flash XML"), tr("Could not download flash.xml-file"));
}

void CControllerRootNodeWidget::deleteFlashXml()
{
    QPointer<CControllerRootNodeWidget> self(this);
    bool deleted = false;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        if (const Session session = getSSHConnection()) {
            deleted = runInBackground([session] {
                session->execute("mount -o remount,rw /");
                const bool removed = succeeded(session->execute("rm -f /usr/local/telvor/etc/flash.xml"));
                session->execute("mount -o remount,ro /");
                return removed;
            });
            if (!self)
                return;
        }
    }
    if (deleted)
        QMessageBox::information(this, tr("Flash XML"), tr("Flash XML deleted."));
    else
        QMessageBox::critical(this, tr("Flash XML"), tr("Flash XML could not be deleted."));
}
