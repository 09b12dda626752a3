// The Settings tab against the fake controller: both network interfaces, the
// host name, the clock and the rescue-system test.
#include "MaintenanceRig.h"

#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>

#include <gmock/gmock.h>

#include <memory>

namespace {

// Works the settings page through its own buttons, spin boxes and line edits, then compares what
// the widget shows, which message boxes came up and which shell commands reached the fake
// controller. Most tests connect first, fill in fields, note how many commands have been logged,
// click, and look only at the commands after that mark. Special replies have to be set before the
// connect or click that uses them, and an AnsweredBoxes object has to exist before a click that
// opens a message box. The order matters because connecting already reads values and logs commands
// of its own.
class ControllerSettings : public MaintenanceRig
{
protected:
    std::unique_ptr<CControllerRootNodeWidget> connectedWidget()
    {
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, environment());
        widget->setHostAddress(QString::fromStdString(m_Server.host()));
        widget->connectToController();
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed connection
        // is recorded here and the caller still gets its widget.
        EXPECT_TRUE(widget->isConnected());
        // The values read on connecting are shown before the user edits.
        QCoreApplication::processEvents();
        return widget;
    }

    // The name must match the object name exactly: findChild gives null otherwise, and the callers
    // click the result directly.
    static QPushButton* button(CControllerRootNodeWidget& widget, const char* name)
    {
        return widget.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // "a.b.c.d" of four spin boxes named <row>1_<suffix> to <row>4_<suffix>.
    static std::string boxes(CControllerRootNodeWidget& widget, const char* row, const char* suffix)
    {
        QStringList values;
        for (int i = 1; i <= 4; ++i)
            values << QString::number(
                widget.findChild<QSpinBox*>(QStringLiteral("%1%2_%3").arg(row).arg(i).arg(suffix))->value());
        return text(values.join('.'));
    }

    // The address must have four parts, since each is read by its index. A spin box limits
    // setValue to its own range, so a part outside it would not arrive as written.
    static void setBoxes(CControllerRootNodeWidget& widget, const char* row, const char* suffix, const QString& dotted)
    {
        const QStringList parts = dotted.split('.');
        for (int i = 1; i <= 4; ++i)
            widget.findChild<QSpinBox*>(QStringLiteral("%1%2_%3").arg(row).arg(i).arg(suffix))
                ->setValue(parts[i - 1].toInt());
    }

    // Handles events that are already posted, so that a display update queued by the widget has
    // arrived before its values are compared.
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(ControllerSettings, ReadsBothInterfacesAndTheHostName)
{
    auto widget = connectedWidget();
    widget->refreshNetworkInfo();
    settle();
    EXPECT_EQ(boxes(*widget, "sp_ip", "eth0"), "10.0.0.5");
    EXPECT_EQ(boxes(*widget, "sp_netmask", "eth0"), "255.0.0.0");
    EXPECT_EQ(boxes(*widget, "sp_gateway", "eth0"), "10.0.0.1");
    EXPECT_EQ(boxes(*widget, "sp_ip", "eth1"), "192.168.100.7");
    EXPECT_EQ(boxes(*widget, "sp_netmask", "eth1"), "255.255.255.0");
    EXPECT_EQ(widget->findChild<QLineEdit*>("le_hostname")->text(), QStringLiteral("qor-7"));
    EXPECT_EQ(widget->ipAddressText(0), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(widget->gatewayText(0), QStringLiteral("10.0.0.1"));
    // Index 0 is eth0 and 1 is eth1, for which no gateway is reported. The indexes 2 and -1 lie
    // just outside the two interfaces on either side and must give zeros instead of reading beyond
    // them.
    EXPECT_EQ(widget->gatewayText(1), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(widget->ipAddressText(2), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(widget->netmaskText(-1), QStringLiteral("0.0.0.0"));
}

TEST_F(ControllerSettings, AnInterfaceWithoutAddressKeepsItsBoxesAndOddRoutesShowZeros)
{
    const struct
    {
        const char* replies;
        const char* eth0Gateway;
    } cases[] = {
        {R"({"interfaces_without_inet": ["eth1"], "routes": "other_first"})", "0.0.0.0"},
        {R"({"interfaces_without_inet": ["eth1"], "routes": "empty"})", "0.0.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replies);
        // Set before connecting, because connecting already reads the network values.
        ASSERT_TRUE(m_Server.setReplies(c.replies));
        auto widget = connectedWidget();
        setBoxes(*widget, "sp_ip", "eth1", "1.2.3.4");
        widget->refreshNetworkInfo();
        settle();
        EXPECT_EQ(boxes(*widget, "sp_ip", "eth0"), "10.0.0.5");
        EXPECT_EQ(boxes(*widget, "sp_gateway", "eth0"), c.eth0Gateway);
        EXPECT_EQ(boxes(*widget, "sp_ip", "eth1"), "1.2.3.4");
        EXPECT_EQ(boxes(*widget, "sp_netmask", "eth1"), "255.255.255.0");
        EXPECT_EQ(widget->findChild<QLineEdit*>("le_hostname")->text(), QStringLiteral("qor-7"));
    }
}

TEST_F(ControllerSettings, WithoutSessionTheReadsChangeNothingButTheHostName)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    // The refresh must empty this field. Without some text in it beforehand, the check for an
    // empty name would pass even if nothing had happened.
    widget.findChild<QLineEdit*>("le_hostname")->setText(QStringLiteral("typed"));
    // The spy counts only what is emitted after it is made, so it has to come before the refresh.
    // The signal is due exactly once even without a session.
    QSignalSpy info(&widget, &CControllerRootNodeWidget::newNetworkInfo);
    widget.refreshNetworkInfo();
    settle();
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(boxes(widget, "sp_netmask", "eth0"), "255.255.255.0");
    EXPECT_EQ(widget.findChild<QLineEdit*>("le_hostname")->text(), QString());
    EXPECT_FALSE(widget.isRescueSystem());
    button(widget, "btn_getDate")->click();
    EXPECT_EQ(widget.findChild<QLineEdit*>("le_date")->text(), QString());
}

TEST_F(ControllerSettings, UpdateDateShowsTheControllersDateLine)
{
    auto widget = connectedWidget();
    button(*widget, "btn_getDate")->click();
    // The reply is shown as it came, including its line break at the end.
    EXPECT_EQ(text(widget->findChild<QLineEdit*>("le_date")->text()), "2026-12-14T09:30:00+01:00\n");
}

TEST_F(ControllerSettings, Eth0IsWrittenToTheBootEnvironmentAfterYes)
{
    auto widget = connectedWidget();
    setBoxes(*widget, "sp_ip", "eth0", "192.168.1.20");
    setBoxes(*widget, "sp_netmask", "eth0", "255.255.255.0");
    setBoxes(*widget, "sp_gateway", "eth0", "192.168.1.1");
    // Commands are compared as exact text, so the space at the end counts. The same string later
    // serves as the key of the failing reply, which would not match if the two differed. Joining
    // with && stops at the first variable that cannot be written.
    const std::string command = "fw_setenv ipaddr 192.168.1.20 && fw_setenv netmask 255.255.255.0 && "
                                "fw_setenv gatewayip 192.168.1.1 ";

    size_t mark = m_Server.commands().size();
    {
        // The block ends this object's life before the next one is made, so the answer No belongs
        // to this click alone.
        AnsweredBoxes no(QMessageBox::No);
        button(*widget, "btn_set_eth0")->click();
        EXPECT_EQ(no.shown(), QStringList{"question: Do you really want to change the network settings for ETH0?\n"
                                          "IP: 192.168.1.20\nNetmask: 255.255.255.0\nGateway: 192.168.1.1"});
        EXPECT_FALSE(no.boxes[0].hasParent);
    }
    EXPECT_THAT(commandsSince(mark), testing::IsEmpty());

    mark = m_Server.commands().size();
    {
        AnsweredBoxes yes(QMessageBox::Yes);
        button(*widget, "btn_set_eth0")->click();
        // Fatal, because the lines below index the second box. The first is the question, the
        // second the result.
        ASSERT_EQ(yes.boxes.size(), 2u);
        EXPECT_EQ(yes.shown()[1], QStringLiteral("information: Networksettings changed. Please reboot the QOR."));
        EXPECT_EQ(yes.boxes[1].title, QStringLiteral("Networksettings"));
    }
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{command});
    const auto variables = m_Server.bootEnvironment();
    EXPECT_EQ(variables.at("ipaddr"), "192.168.1.20");
    EXPECT_EQ(variables.at("netmask"), "255.255.255.0");
    EXPECT_EQ(variables.at("gatewayip"), "192.168.1.1");

    // A boot environment that refuses the change is reported as such.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {")" + command + R"(": {"exit": 1, "stderr": "Cannot write\n"}}})"));
    AnsweredBoxes yes(QMessageBox::Yes);
    button(*widget, "btn_set_eth0")->click();
    // value(1) gives an empty string if only the question was shown, so a missing result box fails
    // the comparison instead of indexing past the end.
    EXPECT_EQ(yes.shown().value(1), QStringLiteral("critical: Networksettings could not be changed."));
}

TEST_F(ControllerSettings, SettingsThatCannotWorkAreRefusedWithTheirReasonAndNothingIsWritten)
{
    auto widget = connectedWidget();
    setBoxes(*widget, "sp_ip", "eth0", "192.168.1.20");
    // In binary the third byte is all zeros and the fourth all ones, so ones follow zeros and the
    // mask describes no prefix.
    setBoxes(*widget, "sp_netmask", "eth0", "255.255.0.255");
    setBoxes(*widget, "sp_gateway", "eth0", "192.168.1.1");
    setBoxes(*widget, "sp_ip", "eth1", "192.168.100.0");
    setBoxes(*widget, "sp_netmask", "eth1", "255.255.255.0");
    const size_t mark = m_Server.commands().size();
    // Yes is prepared although no question is expected: if one did appear, it would be accepted,
    // and both the extra box and the command sent would fail the checks below.
    AnsweredBoxes boxes(QMessageBox::Yes);
    button(*widget, "btn_set_eth0")->click();
    button(*widget, "btn_set_eth1")->click();
    EXPECT_EQ(boxes.shown(),
              (QStringList{"warning: The netmask 255.255.0.255 is not contiguous: its ones must come first, as in "
                           "255.255.255.0.",
                           "warning: The IP address 192.168.100.0 is not a host address of its network (netmask "
                           "255.255.255.0)."}));
    EXPECT_THAT(commandsSince(mark), testing::IsEmpty());
}

TEST_F(ControllerSettings, Eth1WritesTheInterfacesFileWithoutAQuestion)
{
    const std::string before = "auto lo\niface lo inet loopback\n\nauto eth1\niface eth1 inet dhcp\n";
    ASSERT_TRUE(m_Server.putFile("/etc/network/interfaces", before));
    // The new file is built beside the old one and copied over it only afterwards, all between
    // making the root file system writable and read-only again. The indexes into this list are
    // used below, so its order matters.
    const std::vector<std::string> all = {
        "mount -o remount,rw /",
        "/usr/bin/awk -f /usr/local/telvor/bin/changeInterface.awk /etc/network/interfaces device=eth1 mode=static "
        "action=add address=192.168.100.20 netmask=255.255.0.0 >/root/interfaces_new",
        "cp /root/interfaces_new /etc/network/interfaces",
        "rm -f /root/interfaces_new",
        "mount -o remount,ro /",
    };
    auto widget = connectedWidget();
    setBoxes(*widget, "sp_ip", "eth1", "192.168.100.20");
    setBoxes(*widget, "sp_netmask", "eth1", "255.255.0.0");

    // The controller's script fails: the configuration of every interface stays.
    ASSERT_TRUE(m_Server.setReplies(R"({"awk_fails": true})"));
    size_t mark = m_Server.commands().size();
    {
        AnsweredBoxes boxes;
        button(*widget, "btn_set_eth1")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"critical: Networksettings could not be changed."});
    }
    // Only all[2], the copy, is missing. The output of a failed awk must not replace the
    // interfaces file, while removing the temporary file and remounting read-only still have to
    // happen.
    EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{all[0], all[1], all[3], all[4]}));
    EXPECT_EQ(m_Server.fileText("/etc/network/interfaces"), before);
    EXPECT_TRUE(m_Server.rootReadOnly());

    // An empty set of replies takes back awk_fails, so the same click now goes through all five
    // commands.
    ASSERT_TRUE(m_Server.setReplies("{}"));
    mark = m_Server.commands().size();
    {
        AnsweredBoxes boxes;
        button(*widget, "btn_set_eth1")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"information: Networksettings changed. Please reboot the QOR."});
    }
    EXPECT_EQ(commandsSince(mark), all);
    // Only the eth1 entry changes, from dhcp to static with its two new lines; the loopback entry
    // before it stays as it was.
    EXPECT_EQ(m_Server.fileText("/etc/network/interfaces"),
              "auto lo\niface lo inet loopback\n\nauto eth1\niface eth1 inet static\n    address 192.168.100.20\n"
              "    netmask 255.255.0.0\n");
    EXPECT_TRUE(m_Server.fileText("/root/interfaces_new").empty());
    EXPECT_TRUE(m_Server.rootReadOnly());
}

TEST_F(ControllerSettings, HostNameIsWrittenTrimmedAndQuotedAndOddNamesAreRefused)
{
    auto widget = connectedWidget();
    auto* edit = widget->findChild<QLineEdit*>("le_hostname");
    size_t mark = m_Server.commands().size();
    edit->setText(QStringLiteral("  qor-9 "));
    {
        AnsweredBoxes boxes;
        button(*widget, "btn_hostname")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"information: Hostname changed to qor-9"});
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Setting the hostname"));
    }
    // The name is an argument of printf and not part of its format. The doubled backslash is C++
    // escaping: the shell receives \n, which printf turns into the line break found in the file.
    EXPECT_EQ(commandsSince(mark),
              std::vector<std::string>{"mount -o remount,rw / && printf '%s\\n' qor-9 > /etc/hostname && mount -o remount,ro /"});
    EXPECT_EQ(m_Server.fileText("/etc/hostname"), "qor-9\n");
    EXPECT_TRUE(m_Server.rootReadOnly());
    // Not read back.
    EXPECT_EQ(edit->text(), QStringLiteral("  qor-9 "));

    // Each refusal names the rule that this name breaks.
    const QString hyphen = QStringLiteral("The hostname \"%1\" has a part that starts or ends with a hyphen: each part "
                                          "between the dots must start and end with a letter or a digit.");
    // The two-argument arg() fills both places in one pass, so text put in for %1 is not searched
    // again for %2.
    const QString character = QStringLiteral("The hostname \"%1\" contains %2: only the letters a-z and A-Z, digits, "
                                             "hyphens and dots are allowed.");
    const QString emptyPart = QStringLiteral("The hostname \"%1\" has an empty part: it must not start or end with a "
                                             "dot or have two dots in a row.");
    // A name with several faults is refused for the first bad character: "$(halt)" names the
    // dollar sign, not the bracket. A space is described in words and a tab by its code point, as
    // neither would be visible in quotes. The 64 letters are one more than the limit of 63. " .. "
    // is trimmed first, so its message quotes "..".
    const struct
    {
        QString name;
        QString refusal;
    } refused[] = {
        {QStringLiteral("-rf"), hyphen.arg("-rf")},
        {QStringLiteral("-n"), hyphen.arg("-n")},
        {QStringLiteral("qor.lab-"), hyphen.arg("qor.lab-")},
        {QStringLiteral("a;reboot"), character.arg("a;reboot", "\";\"")},
        {QStringLiteral("x y"), character.arg("x y", "a space")},
        {QStringLiteral("x\ty"), character.arg("x\ty", "U+0009")},
        {QStringLiteral("$(halt)"), character.arg("$(halt)", "\"$\"")},
        {QStringLiteral("qor_2"), character.arg("qor_2", "\"_\"")},
        {QString(), QStringLiteral("The hostname is empty: enter a name of letters, digits and hyphens.")},
        {QString(64, 'q'), QStringLiteral("The hostname \"%1\" has 64 characters; at most 63 are allowed.")
                               .arg(QString(64, 'q'))},
        {QStringLiteral("."), emptyPart.arg(".")},
        {QStringLiteral(" .. "), emptyPart.arg("..")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(text(c.name));
        mark = m_Server.commands().size();
        edit->setText(c.name);
        AnsweredBoxes boxes;
        button(*widget, "btn_hostname")->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.boxes[0].text, c.refusal);
        EXPECT_THAT(commandsSince(mark), testing::IsEmpty());
    }
    // The file still holds the name from the successful change at the start, after all the
    // refusals.
    EXPECT_EQ(m_Server.fileText("/etc/hostname"), "qor-9\n");

    // The key must equal the whole command. In this raw string the doubled backslash belongs to
    // the JSON and decodes to the single one that the shell gets.
    ASSERT_TRUE(m_Server.setReplies(
        R"({"replies": {"mount -o remount,rw / && printf '%s\\n' qor-8 > /etc/hostname && mount -o remount,ro /": {"exit": 1}}})"));
    edit->setText(QStringLiteral("qor-8"));
    AnsweredBoxes boxes;
    button(*widget, "btn_hostname")->click();
    EXPECT_EQ(boxes.shown(), QStringList{"critical: The hostname could not be changed."});
}

TEST_F(ControllerSettings, SetCurrentDateSendsThePcsLocalTimeAndSaysItWasSet)
{
    auto widget = connectedWidget();
    const size_t mark = m_Server.commands().size();
    // Kept to show at the end that setting the date does not refresh the displayed one.
    const QString shownDate = widget->findChild<QLineEdit*>("le_date")->text();
    // The two bounds enclose the click with a second to spare on each side, since the time is sent
    // in whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    AnsweredBoxes boxes;
    button(*widget, "btn_setCurrentDate")->click();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const std::vector<std::string> sent = commandsSince(mark);
    ASSERT_EQ(sent.size(), 1u);
    // The hardware clock must be written in the same command, and only if setting the date
    // succeeded. The anchors rule out anything before or after.
    const QRegularExpression form(
        QStringLiteral("^/bin/date -s (\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d) && /sbin/hwclock -w$"));
    const QRegularExpressionMatch match = form.match(QString::fromStdString(sent[0]));
    ASSERT_TRUE(match.hasMatch()) << sent[0];
    // The text has no offset from UTC, so Qt reads it as local time, which makes it comparable
    // with the two bounds.
    const QDateTime sentTime = QDateTime::fromString(match.captured(1), Qt::ISODate);
    // The lower bound loses its milliseconds as well. A click at 12:00:05.900 sends 12:00:05, and
    // the bound goes from 12:00:04.900 to 12:00:04.000.
    EXPECT_GE(sentTime, before.addMSecs(-before.time().msec()));
    EXPECT_LE(sentTime, after);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Set current date"));
    // The message shows the very time that was sent, with a space for the T: 2026-12-14T09:30:00
    // would read 2026-12-14 09:30:00.
    EXPECT_EQ(boxes.shown(), QStringList{QStringLiteral("information: The date of the QOR was set to %1.")
                                             .arg(match.captured(1).replace('T', ' '))});
    EXPECT_EQ(widget->findChild<QLineEdit*>("le_date")->text(), shownDate);
}

TEST_F(ControllerSettings, SetCurrentDateSaysWhyTheControllerRefusedIt)
{
    auto widget = connectedWidget();
    // The fake shell fails every "/bin/date -s" line with the tool's own complaint.
    ASSERT_TRUE(m_Server.setReplies(
        R"({"prefix_replies": {"/bin/date -s ": {"stderr": "hwclock: can't open '/dev/misc/rtc': No such file or directory\n", "exit": 1}}})"));
    AnsweredBoxes boxes;
    button(*widget, "btn_setCurrentDate")->click();
    // The tool's complaint is appended without the line break that ends it in the reply.
    EXPECT_EQ(boxes.shown(), QStringList{"critical: The date of the QOR could not be set: hwclock: can't open "
                                         "'/dev/misc/rtc': No such file or directory"});
}

TEST_F(ControllerSettings, RescueSystemIsRecognisedByItsHostName)
{
    // The comparison is case-sensitive, so "_Rescue" does not count. Each \\n reaches the JSON as
    // \n and becomes a real line break, which must not hide the ending of the name.
    const struct
    {
        const char* hostname;
        bool rescue;
    } cases[] = {{"qor-7_rescue\\n", true}, {"qor-7_Rescue\\n", false}, {"qor-7\\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostname);
        ASSERT_TRUE(m_Server.setReplies(std::string(R"({"hostname": ")") + c.hostname + "\"}"));
        auto widget = connectedWidget();
        EXPECT_EQ(widget->isRescueSystem(), c.rescue);
        // As the installs ask it, inside a task.
        const QFuture<bool> inTask = widget->startTask([&widget] { return widget->isRescueSystem(); });
        // The wait is limited to a minute and checked first, because result() on an unfinished
        // future would block without limit.
        ASSERT_TRUE(CMaintenanceTaskPool::waitFor(inTask, std::chrono::seconds(60)));
        EXPECT_EQ(inTask.result(), c.rescue);
    }
}
