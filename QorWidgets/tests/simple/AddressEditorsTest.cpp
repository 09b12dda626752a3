/*
 * Checks the address editors of a form against a simulated controller: what they show for a node's
 * value, and which ND_Set commands and undo steps their use causes. The IP and MAC tests send key
 * and focus events straight to the single fields and then wait for the commands to arrive. The
 * tests of the local address box depend on the computer's network interfaces and are skipped
 * unless an environment variable announces the prepared network.
 */
#include "FrameWidgetsFixture.h"

#include "QorWidgets/simple/FocusLineEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

using namespace FrameWidgetTesting;

namespace {

QString shownIp(const QorIpAddressInput* input)
{
    QStringList parts;
    for (const QSpinBox* field : input->fields())
        parts << QString::number(field->value());
    return parts.join('.');
}

QString shownMac(const QorMacAddressInput* input)
{
    QStringList parts;
    // An empty group is kept as an empty part, so a half-filled address shows up as "A::1B:C:D:E".
    for (const CFocusLineEdit* field : input->fields())
        parts << field->text();
    return parts.join(':');
}

void sendFocus(QWidget* widget, QEvent::Type type)
{
    // The event is sent directly and the real focus does not move, so the window need not be
    // active.
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

// Replaces a field's text as the operator does: select all, then type.
void typeInto(QWidget* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text would send no key and leave the old content, so the selection is
    // deleted with Backspace instead.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

using AddressEditorsTest = FrameWidgetTest;

TEST_F(AddressEditorsTest, ShownValuesAndTabbingWriteNothing)
{
    connectForm();
    ASSERT_TRUE(ui.ip->isEnabled());
    EXPECT_EQ(shownIp(ui.ip), "10.0.0.5");
    EXPECT_EQ(shownMac(ui.mac), "00:00:00:00:00:01");

    // Numbers above 255 are limited to 255; a wrong count of groups or an unreadable group shows
    // zeros throughout. Within each node, a row shows something different from the row before it.
    // Keep it so when adding rows, or the wait would succeed on the old display.
    const struct
    {
        const char* node;
        const char* value;
        const char* shown;
    } rows[] = {
        {"usr.var.ip", "10.0.0.300", "10.0.0.255"},
        {"usr.var.ip", "10.0", "0.0.0.0"},
        {"usr.var.ip", "192.168.0.10", "192.168.0.10"},
        {"usr.var.ip", "a.b.c.d", "0.0.0.0"},
        {"usr.var.mac", "12:34:56:78:9a:BC", "12:34:56:78:9A:BC"},
        {"usr.var.mac", "00:11:22:33:44:55:66", "00:00:00:00:00:00"},
        {"usr.var.mac", "12:34:56:78:9A:BC", "12:34:56:78:9A:BC"},
        {"usr.var.mac", "zz:34:56:78:9A:BC", "00:00:00:00:00:00"},
    };
    for (const auto& row : rows) {
        controllerSets(row.node, QorSim::CSimValue::string(row.value));
        const bool ip = std::string(row.node) == "usr.var.ip";
        EXPECT_TRUE(waitFor([&]() { return (ip ? shownIp(ui.ip) : shownMac(ui.mac)) == row.shown; }))
            << row.value << " shows " << (ip ? shownIp(ui.ip) : shownMac(ui.mac)).toStdString();
    }

    // Here the display differs from the node, 255 against 300. Passing through the fields must not
    // write the shown value back.
    controllerSets("usr.var.ip", QorSim::CSimValue::string("10.0.0.300"));
    ASSERT_TRUE(waitFor([&]() { return shownIp(ui.ip) == "10.0.0.255"; }));
    for (QSpinBox* field : ui.ip->fields()) {
        sendFocus(field, QEvent::FocusIn);
        sendFocus(field, QEvent::FocusOut);
    }
    for (CFocusLineEdit* field : ui.mac->fields()) {
        sendFocus(field, QEvent::FocusIn);
        QTest::keyClick(field, Qt::Key_Return);
        sendFocus(field, QEvent::FocusOut);
    }
    settle();
    EXPECT_EQ(countCommand("ND_Set"), 0u);
    EXPECT_EQ(host.stack.count(), 0);
}

TEST_F(AddressEditorsTest, EditedIpFieldWritesTheWholeAddress)
{
    connectForm();
    QSpinBox* third = ui.ip->fields()[2];
    typeInto(third, "7");
    QTest::keyClick(third, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.ip").size() == 1; }));
    EXPECT_EQ(lastValueOf("usr.var.ip"), "STRING 10.0.7.5");
    EXPECT_EQ(host.stack.count(), 1);

    // Leaving the field again writes nothing more.
    sendFocus(third, QEvent::FocusOut);
    settle();
    EXPECT_EQ(setsOf("usr.var.ip").size(), 1u);

    // Undo is itself a write, so it appears as a second command with the old address.
    host.stack.undo();
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.ip").size() == 2; }));
    EXPECT_EQ(lastValueOf("usr.var.ip"), "STRING 10.0.0.5");
    EXPECT_TRUE(waitFor([&]() { return shownIp(ui.ip) == "10.0.0.5"; }));
}

TEST_F(AddressEditorsTest, EditedMacGroupsAreWrittenInFullForm)
{
    connectForm();
    // Covers one digit, an empty group and lower case. "A" is written as 0A, the empty group as 00
    // and "1b" as 1B.
    const QStringList typed = {"A", "", "1b", "C", "D", "E"};
    for (int i = 0; i < typed.size(); ++i)
        typeInto(ui.mac->fields()[i], typed[i]);
    EXPECT_EQ(shownMac(ui.mac), "A::1B:C:D:E");
    // Typing sends no focus events, so nothing is written until the last field is left. The six
    // edits then go out as one command and one undo step.
    sendFocus(ui.mac->fields().back(), QEvent::FocusOut);
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.mac").size() == 1; }));
    EXPECT_EQ(lastValueOf("usr.var.mac"), "STRING 0A:00:1B:0C:0D:0E");
    EXPECT_EQ(host.stack.count(), 1);
    EXPECT_TRUE(waitFor([&]() { return shownMac(ui.mac) == "0A:00:1B:0C:0D:0E"; }));
}

TEST_F(AddressEditorsTest, ReadOnlyOrWrongTypeLeavesTheEditorsDisabled)
{
    // Both settings are made before the form connects, so the editors meet them when they are
    // first bound.
    ui.ip->set_read_only(true);
    ui.mac->set_qor_node_name("usr.var.int");
    connectForm();
    EXPECT_FALSE(ui.ip->isEnabled());
    EXPECT_FALSE(ui.mac->isEnabled());
    EXPECT_EQ(ui.mac->toolTip(), "");
    ui.mac->reset_qor_node_name();
    EXPECT_EQ(ui.mac->get_qor_node_name(), "");
}

// The computer's own addresses: run inside a network namespace that holds
// only lo and a veth pair (veth0 192.168.1.5/24, 00:11:22:33:44:55); see
// RunInNetworkNamespace.sh.
class LocalIpSelectorTest : public FrameWidgetTest
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp before the base fixture is set up, and the test body does
        // not run.
        if (qEnvironmentVariableIsEmpty("VELTRANO_TEST_NETNS"))
            GTEST_SKIP() << "needs the test network namespace";
        FrameWidgetTest::SetUp();
    }
    void wheel(QWidget* widget, int delta)
    {
        QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QApplication::sendEvent(widget, &event);
        // The wheel must be taken even when the box ignores it, as an ignored event would pass on
        // to the parent widget.
        EXPECT_TRUE(event.isAccepted());
    }
};

const QString g_Veth0 = QStringLiteral("192.168.1.5 00:11:22:33:44:55");

TEST_F(LocalIpSelectorTest, OffersOwnAddressesAndWritesTheChoice)
{
    connectForm();
    QorLocalIpAddressSelector* box = ui.localIp;
    ASSERT_TRUE(box->isEnabled());
    // The node's address that no interface has comes last; loopback is left out.
    EXPECT_EQ(items(box).join('|'), g_Veth0 + "|10.0.0.5");
    EXPECT_EQ(box->currentText(), "10.0.0.5");

    choose(box, g_Veth0);
    // Waits for the hardware address and then expects the IP command to be there as well, without
    // a further wait.
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.mac2").size() == 1; }));
    ASSERT_EQ(setsOf("usr.var.ip").size(), 1u);
    EXPECT_EQ(lastValueOf("usr.var.ip"), "STRING 192.168.1.5");
    EXPECT_EQ(lastValueOf("usr.var.mac2"), "STRING 00:11:22:33:44:55");
    // Only the address is undoable.
    EXPECT_EQ(host.stack.count(), 1);
    EXPECT_TRUE(waitFor([&]() { return box->currentText() == g_Veth0; }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(LocalIpSelectorTest, WheelSelectsOnlyWhenAllowed)
{
    connectForm();
    QorLocalIpAddressSelector* box = ui.localIp;
    // Index 1 is the node's own address, which follows the single interface. A wheel step up
    // therefore leads to index 0.
    ASSERT_EQ(box->currentIndex(), 1);
    box->setReactToWheelEvents(false);
    wheel(box, 120);
    settle();
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(countCommand("ND_Set"), 0u);

    box->resetReactToWheelEvents();
    wheel(box, 120);
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(LocalIpSelectorTest, RefusedAddressIsReportedAndMissingHardwareNodeIsSkipped)
{
    QorLocalIpAddressSelector* box = ui.localIp;
    box->setMacNodeName("usr.var.none");
    // The refusal is set up before the form connects, so the first write to the address already
    // fails.
    writes->refuseNode(nodes->tree().idOf("usr.var.ip"));
    connectForm();
    choose(box, g_Veth0);
    ASSERT_TRUE(waitFor([&]() { return !errors.isEmpty(); }));
    // Exactly one error is expected, so the hardware node that does not exist must not be
    // reported.
    EXPECT_EQ(errors, QStringList{"ERROR: Can not write node usr.var.ip"});
    // After the refusal the box goes back to the address that the node still holds.
    EXPECT_TRUE(waitFor([&]() { return box->currentText() == "10.0.0.5"; }));
    EXPECT_EQ(setsOf("usr.var.ip").size(), 1u);
    // The refused attempt is the one command in total, which shows that no hardware address was
    // sent.
    EXPECT_EQ(countCommand("ND_Set"), 1u);
}

} // namespace
