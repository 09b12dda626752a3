// The real program against the simulator program and the fake controller's
// sshd, under Xvfb: the controller services action opens the web-services
// view for the selected controller, which logs in over SSH by itself and
// reads the tabs.
#include "support/ProgramProbe.h"
#include "support/SshTestServer.h"

#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QSettings>

#include <gmock/gmock.h>

namespace {

using namespace ProgramProbe;

class WebServicesEndToEnd : public EndToEndTest
{
protected:
    // The simulator on 127.0.0.1, where the sshd listens too: the view reaches
    // the controller's system at the controller's own address.
    QString startLocalSimulator()
    {
        simulator.setProcessChannelMode(QProcess::MergedChannels);
        simulator.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/qorsim"),
                        {QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--discovery-port"),
                         QStringLiteral("0"), QStringLiteral("--remote-control-port"), QStringLiteral("0")});
        if (!simulator.waitForReadyRead(TestSupport::WaitBoundMs))
            return QString();
        const QRegularExpressionMatch served =
            QRegularExpression(QStringLiteral(" on ([0-9.]+): discovery ([0-9]+)/udp"))
                .match(QString::fromLocal8Bit(simulator.readLine()));
        if (!served.hasMatch())
            return QString();
        address = served.captured(1);
        return QStringLiteral("QOR#%1:%2").arg(served.captured(1), served.captured(2));
    }

    bool commandArrived(const std::string& command) const
    {
        const std::vector<std::string> all = sshd.commands();
        return std::find(all.begin(), all.end(), "PATH=/bin:/sbin:/usr/bin:/usr/sbin && " + command + "\n")
               != all.end();
    }

    // What the view logged of its attempts.
    QString servicesLog() const
    {
        QFile log(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/controllerservices.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QStringLiteral("(no log)");
    }

    // The commands the controller's shell received and the shells still running.
    std::string commandsAndShells() const
    {
        std::string text = "commands:\n";
        for (const std::string& command : sshd.commands())
            text += "  " + command;
        QProcess ps;
        ps.setProcessChannelMode(QProcess::MergedChannels);
        // The CPU time and the kernel's view tell a shell that spins from one
        // that never gets a core or waits.
        ps.start(QStringLiteral("ps"),
                 {QStringLiteral("-eo"), QStringLiteral("pid,ppid,stat,wchan:24,etime,time,psr,args")});
        ps.waitForFinished(TestSupport::WaitBoundMs);
        for (const QByteArray& line : ps.readAll().split('\n')) {
            if (!line.contains(QByteArray::fromStdString(sshd.folder())))
                continue;
            text += line.toStdString() + "\n";
            const QByteArray pid = line.trimmed().split(' ').value(0);
            for (const char* entry : {"syscall", "stack", "schedstat"}) {
                QFile file(QStringLiteral("/proc/%1/%2").arg(QString::fromLatin1(pid), QLatin1String(entry)));
                if (file.open(QIODevice::ReadOnly))
                    text += std::string("  ") + entry + ": " + file.readAll().trimmed().toStdString() + "\n";
            }
        }
        return text;
    }

    TLV_CAL_Tests::CSshTestServer sshd;
};

} // namespace

TEST_F(WebServicesEndToEnd, TheControllerServicesActionOpensTheViewWhichLogsInAndReads)
{
    const std::string reason = TLV_CAL_Tests::CSshTestServer::skipReason();
    if (!reason.empty())
        GTEST_SKIP() << reason;
    ASSERT_TRUE(sshd.start()) << sshd.error();
    const QString identifier = startLocalSimulator();
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    {
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("ControllerServices/User"), QString::fromStdString(sshd.user()));
        seeded.setValue(QStringLiteral("ControllerServices/Port"), sshd.port());
        seeded.setValue(QStringLiteral("ControllerServices/Password"), QString::fromStdString(sshd.password()));
    }
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier},
                             {QStringLiteral("action_controllerOpenWebservices"), QStringLiteral("CWebServicesView"),
                              QStringLiteral("lbl_connecting")}));

    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        const QJsonArray rows = state.value("topRows").toArray();
        return rows.size() == 1 && rows.at(0).toObject().value("selected").toBool();
    })) << program.readAll().toStdString();
    // The program's menus keep the action disabled; a plug-in triggers it
    // for the current controller, the one selected in the navigator.
    EXPECT_FALSE(report.value("objects").toObject().value("action_controllerOpenWebservices").toObject().value(
        "enabled").toBool());
    EXPECT_TRUE(report.value("topRows").toArray().at(0).toObject().value("selected").toBool());
    {
        QFile request(reportFile + QStringLiteral(".invoke"));
        ASSERT_TRUE(request.open(QIODevice::WriteOnly));
        request.write("on_action_controllerOpenWebservices_triggered");
    }

    // Connected: the progress controls go once every read has arrived. A
    // failed attempt ends the wait too, with what the view logged.
    const auto connecting = [](const QJsonObject& state) {
        return state.value("objects").toObject().value("lbl_connecting").toObject();
    };
    const auto connected = [&](const QJsonObject& state) {
        const QJsonObject objects = state.value("objects").toObject();
        return objects.value("CWebServicesView").toObject().value("visible").toBool()
               && objects.contains("lbl_connecting") && !connecting(state).value("visible").toBool();
    };
    waitForReport([&](const QJsonObject& state) {
        return connected(state) || connecting(state).value("text").toString().startsWith("Connection failed");
    });
    ASSERT_TRUE(connected(report)) << QJsonDocument(report).toJson().toStdString() << servicesLog().toStdString()
                                   << sshd.serverLog() << commandsAndShells() << threadsOf(program.processId());
    EXPECT_EQ(report.value("objects").toObject().value("CWebServicesView").toObject().value("title").toString(),
              QStringLiteral("127.0.0.1"));
    for (const std::string& command : {std::string("cat /etc/hostname"), std::string("/bin/date --iso-8601=seconds"),
                                       std::string("cat /tmp/version_report.txt")})
        EXPECT_TRUE(commandArrived(command)) << command;
    const QString shot = screenshot(QStringLiteral("webservices-view.png"));
    EXPECT_TRUE(QFile::exists(shot));

    EXPECT_THAT(servicesLog().toStdString(), testing::HasSubstr("Logging in succeeded"));
    // The open view neither keeps the program running nor leaves the toasts
    // switched off in the stored options.
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    QSettings stored(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                     QSettings::IniFormat);
    EXPECT_TRUE(stored.value(QStringLiteral("Preferences/ShowToasts"), true).toBool());
}
