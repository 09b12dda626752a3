// The real program against the simulator program and the fake controller's
// sshd, under Xvfb: the controller's maintenance page in Node Properties, as
// a user meets it. A controller that falls silent during a command leaves the
// window answering its menus, and the page then says why it disconnected, as
// it does for one that drops the connection; a wrong password is reported
// with its reason on the page and in the messages.
#include "support/ProgramProbe.h"
#include "support/SshTestServer.h"

#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QSettings>

#include <gmock/gmock.h>

#include <algorithm>

namespace MaintenanceEndToEndTesting {

using namespace ProgramProbe;

const QString Connect = QStringLiteral("btn_connectCs");
const QString Disconnect = QStringLiteral("btn_disconnectCs");
const QString Failure = QStringLiteral("lb_connectFailure");
const QString Cleanup = QStringLiteral("btn_filesystemCleanup");
const QString Menu = QStringLiteral("menu_Controller");
const QString Area = QStringLiteral("NodePropertiesScrollArea");
const QString Details = QStringLiteral("txt_Details");
const QString Tabs = QStringLiteral("tw_mainTabWidget/qt_tabwidget_tabbar");
const QString ScrollBar = QStringLiteral("NodePropertiesScrollArea/qt_scrollarea_vcontainer");

// How long the program lets a silent controller keep one SSH step waiting.
constexpr int ProgramResponseTimeoutMs = 30000;

QRect rectOf(const QJsonObject& entry)
{
    const QJsonArray size = entry.value("size").toArray();
    return QRect(pointOf(entry.value("topLeft")), QSize(size.at(0).toInt(), size.at(1).toInt()));
}

// The message view's last row with this caption.
QJsonObject messageRow(const QJsonObject& state, const QString& caption)
{
    QJsonObject found;
    for (const QJsonValue& row : state.value("messageRows").toArray())
        if (row.toObject().value("text").toString() == caption)
            found = row.toObject();
    return found;
}

class MaintenanceEndToEnd : public EndToEndTest
{
protected:
    void TearDown() override
    {
        sshd.thaw();
        EndToEndTest::TearDown();
    }

    // The simulator on 127.0.0.1, where the sshd listens too: the page reaches
    // the controller's system at the controller's own address.
    QString startLocalSimulator()
    {
        simulator.setProcessChannelMode(QProcess::MergedChannels);
        simulator.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/qorsim"),
                        {QStringLiteral("--demo"), QStringLiteral("--address"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("--discovery-port"), QStringLiteral("0"),
                         QStringLiteral("--remote-control-port"), QStringLiteral("0")});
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

    // The program with the controller selected and its maintenance page shown.
    void startWithPage(bool rightPassword)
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
            const QString password =
                rightPassword ? QString::fromStdString(sshd.password()) : QStringLiteral("not-the-password");
            seeded.setValue(QStringLiteral("ControllerServices/Password"), password);
        }
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier},
                                 {Connect, Disconnect, Failure, Cleanup, Menu, Area, Details, Tabs, ScrollBar,
                                  QStringLiteral("lbl_varfilesystemFree"), QStringLiteral("lbl_filesystemTotal")}));
        ASSERT_TRUE(waitForReport(
            [](const QJsonObject& state) {
                const QJsonArray rows = state.value("topRows").toArray();
                return rows.size() == 1 && rows.at(0).toObject().value("selected").toBool()
                       && reportedObject(state, Connect).value("visible").toBool() && state.contains("messageRows");
            },
            60000))
            << QJsonDocument(report).toJson().toStdString() << program.readAll().toStdString();
    }

    // Clicks a control of the page once it can be used and its centre is in sight.
    bool clickWhenUsable(const QString& name)
    {
        return waitForReport([&](const QJsonObject& state) {
                   const QJsonObject entry = reportedObject(state, name);
                   return entry.value("visible").toBool() && entry.value("enabled").toBool()
                          && rectOf(reportedObject(state, Area)).contains(pointOf(entry.value("centre")));
               })
               && click(pointOf(reportedObject(report, name).value("centre")));
    }

    // Closes the message box the program shows, once it shows one.
    bool closeBox()
    {
        return waitForReport([](const QJsonObject& state) { return state.contains("modal"); },
                             ProgramResponseTimeoutMs + TestSupport::WaitBoundMs)
               && xdotool(QStringLiteral("key Return"))
               && waitForReport([](const QJsonObject& state) { return !state.contains("modal"); });
    }

    // The details of the last message with this caption, opened with a double
    // click as a user reads them; empty when they never showed.
    QString detailsOf(const QString& caption)
    {
        if (!waitForReport([&](const QJsonObject& state) { return messageRow(state, caption).contains("centre"); }))
            return QString();
        const QPoint row = pointOf(messageRow(report, caption).value("centre"));
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click --repeat 2 1").arg(row.x()).arg(row.y())))
            return QString();
        if (!waitForReport([&](const QJsonObject& state) {
                const QJsonObject details = reportedObject(state, Details);
                return details.value("visible").toBool() && details.value("text").toString().contains(caption);
            }))
            return QString();
        return reportedObject(report, Details).value("text").toString();
    }

    QString servicesLog() const
    {
        QFile log(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/controllerservices.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QStringLiteral("(no log)");
    }

    std::string state() const
    {
        return QJsonDocument(report.value("objects").toObject()).toJson().toStdString() + servicesLog().toStdString();
    }

    TLV_CAL_Tests::CSshTestServer sshd;
};

TEST_F(MaintenanceEndToEnd, ASilentControllerLeavesTheMenusAnsweringAndThePageSaysWhyItDisconnected)
{
    ASSERT_NO_FATAL_FAILURE(startWithPage(true));
    if (IsSkipped())
        return;
    // Once the controller's tree is shown and the window has grown to its bars.
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return !navigatorRow(state, {QStringLiteral("Jobs")}).isEmpty(); }, 60000))
        << QJsonDocument(report).toJson().toStdString();
    screenshot(QStringLiteral("maintenance-page-first-width.png"));

    ASSERT_TRUE(clickWhenUsable(Connect)) << state();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Disconnect).value("enabled").toBool()
               && reportedObject(state, Cleanup).value("enabled").toBool();
    })) << state();

    // Cleanup is on the Information tab; the tab may show only its start.
    QJsonObject information;
    for (const QJsonValue& tab : reportedObject(report, Tabs).value("tabs").toArray())
        if (tab.toObject().value("text").toString() == QLatin1String("Information"))
            information = tab.toObject();
    ASSERT_FALSE(information.isEmpty()) << state();
    const QRect tab = rectOf(information);
    ASSERT_TRUE(click(QPoint(std::min(tab.center().x(), tab.left() + 10), tab.center().y())));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Cleanup).value("visible").toBool();
    })) << state();
    // Down the page, a page at a time, until the button is in sight.
    const auto cleanupInSight = [](const QJsonObject& state) {
        return rectOf(reportedObject(state, Area)).contains(rectOf(reportedObject(state, Cleanup)));
    };
    for (int page = 0; page < 10 && !cleanupInSight(report); ++page) {
        const QRect bar = rectOf(reportedObject(report, ScrollBar));
        ASSERT_TRUE(click(QPoint(bar.center().x(), bar.bottom() - bar.width() - 4)));
        waitForReport(cleanupInSight, 1000);
    }
    ASSERT_TRUE(cleanupInSight(report)) << state();

    ASSERT_TRUE(sshd.freeze());
    ASSERT_TRUE(clickWhenUsable(Cleanup)) << state();
    // While the command waits the window draws and opens its menus.
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return reportedObject(state, Menu).contains("barCentre"); }));
    ASSERT_TRUE(click(pointOf(reportedObject(report, Menu).value("barCentre"))));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return !state.value("popupMenu").toArray().isEmpty(); },
                              ProgramResponseTimeoutMs / 3))
        << "the menu did not open while the controller was silent\n"
        << threadsOf(program.processId());
    screenshot(QStringLiteral("maintenance-silent-menu.png"));
    ASSERT_TRUE(xdotool(QStringLiteral("key Escape")));

    // The failed cleanup's box, then the page says why it disconnected.
    const bool boxClosed = closeBox();
    screenshot(QStringLiteral("maintenance-silent-box.png"));
    ASSERT_TRUE(boxClosed) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Failure).value("visible").toBool()
               && reportedObject(state, Connect).value("enabled").toBool();
    })) << state();
    EXPECT_THAT(reportedObject(report, Failure).value("text").toString().toStdString(),
                testing::HasSubstr("got no answer from"));
    // In sight, whatever part of the page the user was looking at.
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return rectOf(reportedObject(state, Area)).contains(rectOf(reportedObject(state, Failure)));
    })) << state();
    screenshot(QStringLiteral("maintenance-silent-disconnected.png"));
    const QString details = detailsOf(QStringLiteral("Operation failed"));
    EXPECT_THAT(details.toStdString(), testing::HasSubstr("Controllerservices command"));
    EXPECT_THAT(details.toStdString(), testing::HasSubstr("got no answer from"));
    sshd.thaw();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(MaintenanceEndToEnd, AControllerThatDropsTheConnectionWhileConnectingLeavesThePageDisconnectedAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(startWithPage(true));
    if (IsSkipped())
        return;
    // The controller's end of the connection goes away while it answers the
    // free-space read of the connect.
    ASSERT_TRUE(sshd.setReplies(R"({"replies": {"df -h /var | tail -n1 | awk '{ print $4 }'":
                                    {"stdout": "1.", "drop_connection": true}}})"));
    ASSERT_TRUE(clickWhenUsable(Connect)) << state();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Failure).value("visible").toBool()
               && reportedObject(state, Connect).value("enabled").toBool();
    })) << state();
    EXPECT_FALSE(reportedObject(report, Disconnect).value("enabled").toBool()) << state();
    EXPECT_THAT(reportedObject(report, Failure).value("text").toString().toStdString(),
                testing::HasSubstr("The command lost the connection to 127.0.0.1:"));
    screenshot(QStringLiteral("maintenance-dropped-connection.png"));
    const QString details = detailsOf(QStringLiteral("Operation failed"));
    EXPECT_THAT(details.toStdString(), testing::HasSubstr("Controllerservices command"));
    EXPECT_THAT(details.toStdString(), testing::HasSubstr("lost the connection"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// What the controller's commands print is shown as it is: "df" and "lsblk"
// answering with markup and an image from the user's disk show the text,
// never a heading, a link or the picture.
TEST_F(MaintenanceEndToEnd, TheControllersCommandOutputShowsAsPlainText)
{
    ASSERT_NO_FATAL_FAILURE(startWithPage(true));
    if (IsSkipped())
        return;
    constexpr QRgb colour = 0xFF11C95D;
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(colour);
    const QString picturePath = home.filePath(QStringLiteral("local-picture.png"));
    ASSERT_TRUE(picture.save(picturePath));
    const QString free = QStringLiteral("<img src=\"%1\" width=\"48\" height=\"48\">").arg(picturePath);
    const QString total = QStringLiteral("<h1><a href=\"file:///etc\">Total</a></h1>");
    QJsonObject replies;
    replies.insert("df -h /var | tail -n1 | awk '{ print $4 }'", QJsonObject{{"stdout", free + "\n"}});
    replies.insert("lsblk | grep '/var' | awk '{ print $4 }'", QJsonObject{{"stdout", total + "\n"}});
    ASSERT_TRUE(sshd.setReplies(QJsonDocument(QJsonObject{{"replies", replies}}).toJson().toStdString()));
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return !navigatorRow(state, {QStringLiteral("Jobs")}).isEmpty(); }, 60000))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(clickWhenUsable(Connect)) << state();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Disconnect).value("enabled").toBool();
    })) << state();

    QJsonObject information;
    for (const QJsonValue& tab : reportedObject(report, Tabs).value("tabs").toArray())
        if (tab.toObject().value("text").toString() == QLatin1String("Information"))
            information = tab.toObject();
    ASSERT_FALSE(information.isEmpty()) << state();
    const QRect tab = rectOf(information);
    ASSERT_TRUE(click(QPoint(std::min(tab.center().x(), tab.left() + 10), tab.center().y())));
    const QString freeLabel = QStringLiteral("lbl_varfilesystemFree");
    const QString totalLabel = QStringLiteral("lbl_filesystemTotal");
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, freeLabel).value("text").toString() == free
            && reportedObject(state, totalLabel).value("text").toString() == total
            && reportedObject(state, freeLabel).value("visible").toBool();
    })) << state();
    // Down the page until both labels begin in sight (they are wider than the page).
    const auto inSight = [&](const QJsonObject& state) {
        const QRect area = rectOf(reportedObject(state, Area));
        const QRect first = rectOf(reportedObject(state, freeLabel));
        const QRect second = rectOf(reportedObject(state, totalLabel));
        return area.contains(first.topLeft()) && area.contains(first.bottomLeft()) && area.contains(second.topLeft())
            && area.contains(second.bottomLeft());
    };
    for (int page = 0; page < 10 && !inSight(report); ++page) {
        const QRect bar = rectOf(reportedObject(report, ScrollBar));
        ASSERT_TRUE(click(QPoint(bar.center().x(), bar.bottom() - bar.width() - 4)));
        waitForReport(inSight, 1000);
    }
    ASSERT_TRUE(inSight(report)) << state();
    // As plain text the heading is one line high.
    EXPECT_LT(rectOf(reportedObject(report, totalLabel)).height(), 30);
    program.waitForFinished(1000);
    const QImage shot(screenshot(QStringLiteral("maintenance-command-output-plain-text.png")));
    int pictured = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            pictured += shot.pixel(x, y) == colour;
    EXPECT_EQ(pictured, 0);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(MaintenanceEndToEnd, AWrongPasswordIsShownWithItsReasonOnThePageAndInTheMessages)
{
    ASSERT_NO_FATAL_FAILURE(startWithPage(false));
    if (IsSkipped())
        return;
    ASSERT_TRUE(clickWhenUsable(Connect)) << state();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Failure).value("visible").toBool()
               && reportedObject(state, Connect).value("enabled").toBool();
    })) << state();
    const QString reason = reportedObject(report, Failure).value("text").toString();
    EXPECT_TRUE(rectOf(reportedObject(report, Area)).contains(rectOf(reportedObject(report, Failure)))) << state();
    EXPECT_THAT(reason.toStdString(), testing::HasSubstr("uthentication failed"));
    EXPECT_FALSE(reportedObject(report, Disconnect).value("enabled").toBool());
    screenshot(QStringLiteral("maintenance-wrong-password.png"));
    const QString details = detailsOf(QStringLiteral("Operation failed"));
    EXPECT_THAT(details.toStdString(), testing::HasSubstr("Connect Controllerservices"));
    EXPECT_THAT(details.toStdString(), testing::HasSubstr(reason.toStdString()));
    screenshot(QStringLiteral("maintenance-wrong-password-details.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace MaintenanceEndToEndTesting
