/*
 * Checks how the check box and the combo box follow their node and when they write to it. Widget
 * properties are set before connectForm(), or followed by re_connect_controller(), since a
 * connection is what applies them. Controller changes come in through sendBool(), sendText() and
 * notifyFlags(), and signal spies tell them apart from user changes. Writes are read back from the
 * simulator's record, which ConnectionCases clears between its cases to count from zero.
 */
#include "ClassicWidgetFixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <iostream>

using namespace ClassicTesting;

namespace {

class CheckBoxTest : public ClassicWidgetTest
{
};

TEST_F(CheckBoxTest, ValueTextsTickOrClearWithoutSignalsOnConnection)
{
    // The value has to be in the cache before connecting, because the box takes its first state
    // from there. The spies are also made beforehand, to catch a signal sent during the
    // connection.
    sendBool("usr.var.bool", true);
    ASSERT_TRUE(waitFor([&]() { return cacheHolds("usr.var.bool", "TRUE"); }));
    QSignalSpy byUser(ui.check, &QorCheckBox::value_changed_by_user);
    QSignalSpy byController(ui.check, &QorCheckBox::value_changed_by_controller);
    connectForm();
    EXPECT_TRUE(ui.check->checked());
    EXPECT_TRUE(ui.check->get_check_box()->isEnabled());
    EXPECT_EQ(byUser.count() + byController.count(), 0);

    const std::vector<std::pair<QString, bool>> cases = {
        {"TRUE", true}, {"true", true}, {"1", true}, {"False", false}, {"0", false}, {"abc", false}};
    // Case does not matter, and unknown text such as "abc" clears the box.
    for (const auto& [text, ticked] : cases) {
        ui.check->value_changed(text);
        EXPECT_EQ(ui.check->checked(), ticked) << text.toStdString();
        // Each call has to emit, even when the state stays the same, as with "true" after "TRUE".
        // Taking the last entry removes it, so an old signal cannot stand in for a new one.
        EXPECT_EQ(byController.takeLast().at(0).toBool(), ticked) << text.toStdString();
    }
    EXPECT_EQ(byUser.count(), 0);
    EXPECT_EQ(countCommand("ND_Set"), 0u);
}

TEST_F(CheckBoxTest, ControllerChangeTicksAndClickWrites)
{
    connectForm();
    ASSERT_FALSE(ui.check->checked());
    QSignalSpy byController(ui.check, &QorCheckBox::value_changed_by_controller);
    sendBool("usr.var.bool", true);
    ASSERT_TRUE(waitFor([&]() { return byController.count() == 1; }));
    EXPECT_TRUE(byController.at(0).at(0).toBool());
    EXPECT_TRUE(ui.check->checked());
    EXPECT_TRUE(setsOf("usr.var.bool").empty());

    // Clears the box again, so that the click turns it on and has to write 1.
    sendBool("usr.var.bool", false);
    ASSERT_TRUE(waitFor([&]() { return !ui.check->checked(); }));
    QSignalSpy byUser(ui.check, &QorCheckBox::value_changed_by_user);
    root.show();
    QCheckBox* box = ui.check->get_check_box();
    // The click lands near the left edge, on the tick box itself, because a click beside the box
    // and its label would not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ASSERT_TRUE(waitFor([&]() { return wasWritten("usr.var.bool", "BOOLEAN 1"); }));
    ASSERT_EQ(byUser.count(), 1);
    EXPECT_TRUE(byUser.at(0).at(0).toBool());
}

TEST_F(CheckBoxTest, ReadOnlyNodeAndPropertyNeverWrite)
{
    ui.check->set_qor_node_name("usr.var.roBool");
    connectForm();
    EXPECT_FALSE(ui.check->get_check_box()->isEnabled());
    QSignalSpy byUser(ui.check, &QorCheckBox::value_changed_by_user);
    // On a node that cannot be written the box still takes the tick, but nothing is sent and no
    // user change is signalled.
    ui.check->set_checked(true);
    EXPECT_TRUE(ui.check->checked());

    ui.check->set_qor_node_name("usr.var.bool");
    // Applies the new node name to this widget alone, without disconnecting the form.
    ui.check->re_connect_controller();
    settle(50);
    ASSERT_TRUE(ui.check->get_check_box()->isEnabled());
    // Unlike set_checked(), which writes to a writable node, these three change the box without
    // writing, although the node now permits it.
    ui.check->setProperty("checked", true);
    ui.check->setChecked(false);
    ui.check->resetChecked();
    settle(100);
    EXPECT_EQ(countCommand("ND_Set"), 0u);
    EXPECT_EQ(byUser.count(), 0);
}

TEST_F(CheckBoxTest, FlagChangeFollowsTheWriteProtection)
{
    connectForm();
    ASSERT_TRUE(ui.check->get_check_box()->isEnabled());
    nodes->notifyFlags("usr.var.bool", 0x2 | QorSim::CNodeTree::kWriteProtectFlag);
    ASSERT_TRUE(waitFor([&]() { return !ui.check->get_check_box()->isEnabled(); }));
    nodes->notifyFlags("usr.var.bool", 0x2);
    EXPECT_TRUE(waitFor([&]() { return ui.check->get_check_box()->isEnabled(); }));
}

TEST_F(CheckBoxTest, RefusedWriteIsReportedAndTheBoxShowsTheControllerValue)
{
    // The refusal is set up before the write. The box is ticked first and then falls back to the
    // controller's value, which is false.
    writes->refuseNode(nodes->tree().idOf("usr.var.bool"));
    connectForm();
    ui.check->set_checked(true);
    ASSERT_TRUE(waitFor([&]() { return !ui.check->checked(); }));
    const QStringList reported = errorsOf(ui.check);
    ASSERT_EQ(reported.size(), 1);
    // Only the start is compared, since the error's details follow it.
    EXPECT_TRUE(reported.at(0).startsWith("ERROR: Can not write node usr.var.bool (error:")) << reported.at(0).toStdString();
}

// Measures how long set_checked() holds up its caller. The time is recorded and printed, but no
// limit is enforced.
TEST_F(CheckBoxTest, GuiStallOfOneWrite)
{
    connectForm();
    QElapsedTimer timer;
    timer.start();
    ui.check->set_checked(true);
    // Read before the check below, so that looking up the write is not counted. Nanoseconds become
    // microseconds: 2500000 gives 2500.
    const qint64 micros = timer.nsecsElapsed() / 1000;
    // There is no wait here, so the write must have reached the simulator by the time
    // set_checked() returns.
    EXPECT_TRUE(wasWritten("usr.var.bool", "BOOLEAN 1"));
    RecordProperty("gui_stall_us", std::to_string(micros));
    std::cout << "GUI stall of one check-box write: " << micros << " us" << std::endl;
}

class ComboBoxTest : public ClassicWidgetTest
{
};

struct ComboCase
{
    const char* name;
    const char* value; // the node's value before connecting
    // Runs before the connection, so what it sets on the widget is in force when the node's value
    // arrives.
    std::function<void(QorComboBox*, QorSim::CNodeTree&)> prepare;
    QStringList items;
    int index;
    bool enabled;
    std::string written;      // the item written on connection, or empty for none
};

// A node value of "b" selects the item shown as "B", index 1. An index set beforehand wins over
// the node's value: with "A" in the node and index 2 forced, "C" is selected and written. A
// read-only combo box ignores the forced index, shows "A" and writes nothing.
TEST_F(ComboBoxTest, ConnectionCases)
{
    const std::vector<ComboCase> cases = {
        {"select", "b", [](QorComboBox*, QorSim::CNodeTree&) {},
         {"A", "B", "C"}, 1, true, {}},
        {"boolean", "A", [](QorComboBox* combo, QorSim::CNodeTree&) { combo->set_qor_node_name("usr.var.bool"); },
         {"FALSE", "TRUE"}, 0, true, {}},
        {"forced index", "A", [](QorComboBox* combo, QorSim::CNodeTree&) { combo->setCurrentIndex(2); }, {"A", "B", "C"}, 2, true,
         "STRING C"},
        {"forced index, read-only", "A",
         [](QorComboBox* combo, QorSim::CNodeTree&) {
             combo->setCurrentIndex(2);
             combo->set_read_only(true);
         },
         {"A", "B", "C"}, 0, true, {}},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The forced-index case leaves "C" in the node, so each case sends its own starting value.
        // The record is cleared only after settling, which keeps this traffic out of the write
        // counts.
        sendText("usr.var.select", c.value);
        settle(50);
        simulator.frames().clear();
        c.prepare(ui.combo, nodes->tree());
        errors.clear();
        connectForm();
        QStringList items;
        for (int i = 0; i < ui.combo->get_combo()->count(); ++i)
            items << ui.combo->get_combo()->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(ui.combo->get_combo()->currentIndex(), c.index);
        EXPECT_EQ(ui.combo->get_combo()->isEnabled(), c.enabled);
        if (c.written.empty()) {
            EXPECT_EQ(countCommand("ND_Set"), 0u);
        } else {
            EXPECT_TRUE(waitFor([&]() { return wasWritten("usr.var.select", c.written); }));
            // Every connection writes it again.
            const size_t before = setsOf("usr.var.select").size();
            ui.combo->re_connect_controller();
            EXPECT_TRUE(waitFor([&]() { return setsOf("usr.var.select").size() == before + 1; }));
        }
        disconnectForm();
        simulator.frames().clear();
        // All cases share one combo box. Without these resets the boolean node name, for one,
        // would carry over into the forced-index case.
        ui.combo->resetCurrentIndex();
        ui.combo->reset_read_only();
        ui.combo->reset_qor_node_name();
    }
}

// The node's type is part of the cache the controller hands out on connection.
class ComboOnIntegerTest : public ClassicWidgetTest
{
protected:
    ComboOnIntegerTest()
    {
        // The old node goes first because the new one takes the same path, and this is done in the
        // constructor so that the connection already finds the integer type.
        nodes->tree().remove("usr.var.select");
        nodes->tree().add("usr.var", "select", "VAR:INT32", QorSim::CSimValue::int32(3));
    }
};

TEST_F(ComboOnIntegerTest, OtherTypesAreReportedAndDisabled)
{
    connectForm();
    EXPECT_TRUE(errorsOf(ui.combo).contains("ERROR: node usr.var.select is not of VT_SEL (7) or VT_BOOLEAN (5) type !(1)"))
        << errorsOf(ui.combo).join('|').toStdString();
    EXPECT_FALSE(ui.combo->get_combo()->isEnabled());
    EXPECT_EQ(ui.combo->get_combo()->count(), 0);
}

TEST_F(ComboBoxTest, ChoosingTrueWritesTheBoolean)
{
    ui.combo->set_qor_node_name("usr.var.bool");
    connectForm();
    QSignalSpy byUser(ui.combo, &QorComboBox::value_changed_by_user);
    QComboBox* combo = ui.combo->get_combo();
    combo->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it itself.
    emit combo->activated(1);
    ASSERT_TRUE(waitFor([&]() { return wasWritten("usr.var.bool", "BOOLEAN 1"); }));
    ASSERT_EQ(byUser.count(), 1);
    EXPECT_EQ(byUser.at(0).at(0).toString(), "TRUE");
}

TEST_F(ComboBoxTest, ControllerValueSelectsWithoutWriting)
{
    connectForm();
    QSignalSpy byController(ui.combo, &QorComboBox::value_changed_by_controller);
    sendText("usr.var.select", "b");
    ASSERT_TRUE(waitFor([&]() { return byController.count() == 1; }));
    // The signal carries the node's own text "b", while the list shows the item as "B".
    EXPECT_EQ(byController.at(0).at(0).toString(), "b");
    EXPECT_EQ(ui.combo->get_combo()->currentText(), "B");
    settle(50);
    EXPECT_EQ(countCommand("ND_Set"), 0u);
}

TEST_F(ComboBoxTest, MaxVisibleItemsAndDisconnect)
{
    ui.combo->setMaxVisibleItems(5);
    // The inner combo box gets one less than the property holds, so 5 becomes 4.
    EXPECT_EQ(ui.combo->get_combo()->maxVisibleItems(), 4);
    EXPECT_EQ(ui.combo->property("maxVisibleItems").toInt(), 5);
    ui.combo->resetMaxVisibleItems();
    EXPECT_EQ(ui.combo->get_combo()->maxVisibleItems(), 9);

    connectForm();
    ASSERT_EQ(ui.combo->get_combo()->count(), 3);
    disconnectForm();
    // Disconnecting removes the entries and disables the box.
    EXPECT_EQ(ui.combo->get_combo()->count(), 0);
    EXPECT_FALSE(ui.combo->get_combo()->isEnabled());
}

// A reconnection to a node that does not exist leaves the three entries and the enabled state as
// they were, whereas a node of the wrong type leaves the box empty and disabled.
TEST_F(ComboBoxTest, MissingNodeKeepsEarlierEntriesAndStaysEnabled)
{
    connectForm();
    ASSERT_EQ(ui.combo->get_combo()->count(), 3);
    ui.combo->set_qor_node_name("usr.var.nothere");
    ui.combo->re_connect_controller();
    EXPECT_EQ(ui.combo->get_combo()->count(), 3);
    EXPECT_TRUE(ui.combo->get_combo()->isEnabled());
}

} // namespace
