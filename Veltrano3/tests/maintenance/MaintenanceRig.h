#pragma once
// The controller's Linux system for the maintenance widgets: the SSH rig's
// private sshd with the fake controller shell, and the program's option set,
// log and configuration folders in a temporary home.
#include "support/SshTestServer.h"
#include "support/StartupScenario.h"
#include "support/TemporaryDocuments.h"

#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "TestSupport/WaitBounds.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/maintenance/MaintenanceEnvironment.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// What the page puts before every command it runs on the controller.
inline const std::string PREFIX = "PATH=/bin:/sbin:/usr/bin:/usr/sbin && ";

using StartupScenario::text;

// The same bytes in every run.
inline QByteArray randomBytes(int size)
{
    std::mt19937 generator(20261215);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xff);
    return bytes;
}

class MaintenanceRig : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Documents.isValid());
        QDir().mkpath(logFolder());
        QDir().mkpath(configurationFolder());
        m_Options = std::make_unique<CVeltranoOptions>(m_Documents.root.filePath(QStringLiteral("Veltrano.ini")),
                                                       &m_Documents.environment);
        if (!needsServer())
            return;
        const std::string reason = TLV_CAL_Tests::CSshTestServer::skipReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        ASSERT_TRUE(m_Server.start()) << m_Server.error();
        setLogin(QString::fromStdString(m_Server.password()));
    }

    virtual bool needsServer() const { return true; }

    void setLogin(const QString& password, int port = -1)
    {
        m_Options->findStringOption(QStringLiteral("ControllerServices/User"))
            ->setValue(QString::fromStdString(m_Server.user()));
        m_Options->findIntegerOption(QStringLiteral("ControllerServices/Port"))
            ->setValue(port < 0 ? m_Server.port() : port);
        m_Options->findStringOption(QStringLiteral("ControllerServices/Password"))->setValue(password);
    }

    CMaintenanceEnvironment environment(bool support = false)
    {
        CMaintenanceEnvironment environment;
        environment.options = m_Options.get();
        environment.logFolder = logFolder();
        environment.configurationFolder = configurationFolder();
        environment.folders = &m_Documents.environment;
        environment.support = support;
        environment.timing.uploadPollInterval = std::chrono::milliseconds(20);
        return environment;
    }

    // With "support", every wait of a reboot, countdown, poll and install in milliseconds.
    CMaintenanceEnvironment shortenedEnvironment()
    {
        CMaintenanceEnvironment settings = environment(true);
        CMaintenanceTiming& timing = settings.timing;
        timing.rebootFirstWait = std::chrono::milliseconds(60);
        // Long enough that the attempts after a reboot outlast the test
        // server's restart on a loaded machine (refused at once meanwhile).
        timing.rebootRetryWait = std::chrono::milliseconds(100);
        timing.countdownStep = std::chrono::milliseconds(10);
        timing.firmwareControlPollPause = std::chrono::milliseconds(10);
        timing.firmwareControlSettlePause = std::chrono::milliseconds(10);
        timing.installPause = std::chrono::milliseconds(10);
        return settings;
    }

    QString logFolder() const { return m_Documents.root.filePath(QStringLiteral("Log")); }
    QString configurationFolder() const { return m_Documents.root.filePath(QStringLiteral("Config")); }
    // Log lines of tasks reach the file through the event loop.
    QString logText() const
    {
        QCoreApplication::sendPostedEvents();
        return readAll(QDir(logFolder()).filePath(QStringLiteral("controllerservices.log")));
    }

    // The log is written on a thread of its own: waits until it holds 'text'.
    bool waitForLog(const QString& text) const
    {
        return QTest::qWaitFor([&] { return logText().contains(text); }, TestSupport::WaitBoundMs);
    }
    // Everything logged before this call has reached the file once it returns.
    bool logMark(CControllerRootNodeWidget& widget, const QString& mark) const
    {
        // Lines logged on task threads reach the file through queued calls,
        // which a mark logged here directly would overtake: deliver them first.
        QCoreApplication::sendPostedEvents();
        emit widget.doLog(mark);
        return waitForLog(mark);
    }

    // The command lines received since 'mark', without the search path and
    // the line end.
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
            result.push_back(line);
        }
        return result;
    }

    static QString readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TemporaryDocuments m_Documents;
    std::unique_ptr<CVeltranoOptions> m_Options;
    TLV_CAL_Tests::CSshTestServer m_Server;
};

// Closes every modal dialog that shows up while it lives and remembers its
// text: for flows that must not ask anything.
class UnexpectedDialogs
{
public:
    UnexpectedDialogs()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                texts.append(box ? box->text() : modal->windowTitle());
                if (box)
                    box->done(QMessageBox::No);
                else
                    modal->close();
            }
        });
        m_Timer.start(20);
    }

    QStringList texts;

private:
    QTimer m_Timer;
};

// The question about the rescue system's first key, as AnsweredBoxes::shown lists it.
inline QString rescueKeyQuestion(const std::string& host)
{
    return QStringLiteral("question: The rescue system of %1 shows a host key that is not known yet.")
        .arg(QString::fromStdString(host));
}

// The question about the rescue system's first key names the key it shows.
inline QStringList rescueKeyDetails(const std::string& rescueKeyFile)
{
    const QString fingerprint = QString::fromStdString(TLV_CAL_Tests::keyFingerprint(rescueKeyFile));
    return {QStringLiteral("The controller shows the key %1. Accept it only if the controller is rebooting into its "
                           "rescue system right now. Accept the key?")
                .arg(fingerprint)};
}

// Answers every message box that shows up while it lives and remembers what
// it showed: questions get 'answer' (Yes or No), every other box its Ok.
class AnsweredBoxes
{
public:
    struct Box
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        bool hasParent;
        QString informativeText;
    };

    // 'otherDialogs' answers any other modal dialog (a file dialog, say).
    explicit AnsweredBoxes(QMessageBox::StandardButton answer = QMessageBox::Yes,
                           std::function<bool(QWidget*)> otherDialogs = {})
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this, answer, otherDialogs] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("answered").toBool())
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                if (otherDialogs) {
                    modal->setProperty("answered", true);
                    otherDialogs(modal);
                }
                return;
            }
            box->setProperty("answered", true);
            boxes.push_back(
                {box->icon(), box->windowTitle(), box->text(), box->parentWidget() != nullptr, box->informativeText()});
            const auto own = answersByTitle.find(box->windowTitle());
            QAbstractButton* button = box->button(own != answersByTitle.end() ? own->second : answer);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                box->done(QMessageBox::No);
        });
        m_Timer.start(20);
    }

    // "critical: text" for each box, in order.
    QStringList shown() const
    {
        QStringList lines;
        for (const Box& box : boxes)
            lines << iconName(box.icon) + QStringLiteral(": ") + box.text;
        return lines;
    }

    // The details of every question about a host key, in order.
    QStringList hostKeyDetails() const
    {
        QStringList details;
        for (const Box& box : boxes)
            if (box.title == QLatin1String("Unknown host key") || box.title == QLatin1String("Host key changed"))
                details << box.informativeText;
        return details;
    }

    static QString iconName(QMessageBox::Icon icon)
    {
        switch (icon) {
        case QMessageBox::Information:
            return QStringLiteral("information");
        case QMessageBox::Warning:
            return QStringLiteral("warning");
        case QMessageBox::Critical:
            return QStringLiteral("critical");
        case QMessageBox::Question:
            return QStringLiteral("question");
        default:
            return QStringLiteral("none");
        }
    }

    std::vector<Box> boxes;
    // Questions with these titles get their own answer: the rescue system's
    // first key is accepted unless a test says otherwise.
    std::map<QString, QMessageBox::StandardButton> answersByTitle{{QStringLiteral("Unknown host key"),
                                                                    QMessageBox::Yes}};

private:
    QTimer m_Timer;
};
