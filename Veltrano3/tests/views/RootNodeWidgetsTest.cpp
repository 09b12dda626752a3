// The device and pen overviews of the node-properties view against simulated
// controllers. Runs in a child process.
#include "PropertiesFixture.h"
#include "support/StartupScenario.h"

#include "TLV_CAL/nodes/DeviceNode.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/views/DeviceRootNodeWidget.h"
#include "Veltrano3/views/PensRootNodeWidget.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using PropertiesTesting::CPropertiesSetup;
using TLV_CAL_Tests::waitUntil;

namespace {

// Gives the row whose first column reads `device`, or -1. Rows without an item there are skipped.
// A row number holds only until the table is rebuilt, so the scenario asks again after a change.
int rowOf(const QTableWidget* table, const QString& device)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->text() == device)
            return row;
    return -1;
}

// The box is a QLabel set as cell widget, not an item icon. It comes back as an image because
// QPixmap has no comparison of its own; a cell without a label gives a null image.
QImage boxOf(const QTableWidget* table, int row)
{
    auto* label = qobject_cast<QLabel*>(table->cellWidget(row, 2));
    return label ? label->pixmap(Qt::ReturnByValue).toImage() : QImage();
}

// Renders the expected icon at 16 by 16, the size the table's label must have too, as images of
// different sizes never compare equal.
QImage stateBox(int errorState)
{
    return QIcon(CResourceManager::getDeviceStateIconPath(errorState)).pixmap(QSize(16, 16)).toImage();
}

// A missing item becomes an empty text, so the list has one entry per row and positions stay
// comparable.
QStringList column(const QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

QStringList pens(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The pointer dies with its item when the list is refilled, so callers look the pen up afresh at
// each use instead of keeping it.
QListWidgetItem* pen(const QListWidget* list, const char* name)
{
    const QList<QListWidgetItem*> found = list->findItems(QLatin1String(name), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// Works with two simulated controllers: one with the fixture's devices and one whose devices are
// removed. Both trees are edited before their simulators start, so the program meets them in that
// state on connecting.
STARTUP_SCENARIO(DeviceOverview)
{
    CPropertiesSetup setup(false);
    // A device whose power state the controller never reports.
    setup.sim.nodes->tree().remove("dev.L2.states.power.currentState");
    TLV_CAL_Tests::CSimulatedController empty;
    for (const std::string& device : empty.nodes->tree().childNames("dev"))
        empty.nodes->tree().remove("dev." + device);
    ASSERT_TRUE(empty.simulator.start());
    ASSERT_TRUE(setup.start());
    auto* l1 = qobject_cast<TLV_CAL::CDeviceNode*>(setup.node("drv.Laser1.L1"));
    auto* l2 = qobject_cast<TLV_CAL::CDeviceNode*>(setup.node("drv.Laser1.L2"));
    ASSERT_TRUE(l1 && l2);

    CDeviceRootNodeWidget widget;
    widget.setNode(setup.node("dev"));
    QTableWidget* table = widget.getTable();
    EXPECT_EQ(table->rowCount(), setup.controller->getAllDeviceNames().size());
    const int first = rowOf(table, QStringLiteral("L1"));
    const int second = rowOf(table, QStringLiteral("L2"));
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(table->item(first, 1)->text(), QStringLiteral("Laser1"));
    // 75 is QFont::Bold on Qt 5's weight scale; the fixture sets L1 active.
    EXPECT_EQ(table->item(first, 0)->font().weight(), 75);
    EXPECT_EQ((QStringList{table->item(first, 4)->text(), table->item(first, 5)->text(), table->item(first, 6)->text()}),
              (QStringList{QStringLiteral("ready"), QStringLiteral("ok"), QStringLiteral("idle")}));
    EXPECT_EQ(table->item(second, 4)->text(), QStringLiteral("---"));
    // Devices without state variables on the controller at all.
    EXPECT_EQ(table->item(rowOf(table, QStringLiteral("Scanner0")), 5)->text(), QStringLiteral("---"));
    // "Active" shows the error state's box, whatever the activation.
    ASSERT_TRUE(l1->isActive());
    // Needed before the comparison: two null images are equal, so a missing box could otherwise
    // pass.
    EXPECT_FALSE(boxOf(table, first).isNull());
    EXPECT_EQ(boxOf(table, first), stateBox(int(l1->getErrorState())));
    EXPECT_EQ(boxOf(table, second), stateBox(int(l2->getErrorState())));

    // An activation leaves the table as it is; an error-state change rebuilds it.
    table->item(first, 0)->setData(Qt::UserRole, QStringLiteral("before"));
    // The controller's activation signal alone (a real activation also
    // changes the error and parameter states the controller reports).
    emit setup.controller->deviceActivationStateChanged(setup.controller, l2, TLV_DEVICE_ACTIVATION_STATE(0),
                                                        TLV_DEVICE_ACTIVATION_STATE(1));
    // Lets queued slots run before the mark is read. Rebuilding would replace the items, and a
    // fresh item carries no UserRole data, so the surviving mark shows that the table was left
    // alone.
    QCoreApplication::processEvents();
    EXPECT_EQ(table->item(first, 0)->data(Qt::UserRole).toString(), QStringLiteral("before"));
    // The new value travels through the simulator to the program, so the result is awaited, not
    // read at once.
    setup.changeText("dev.L1.states.error.currentState", "failure");
    EXPECT_TRUE(waitUntil([&] {
        // Looked up on each poll, as the row may move or be absent while the table is rebuilt.
        const int row = rowOf(table, QStringLiteral("L1"));
        return row >= 0 && table->item(row, 5)->text() == QStringLiteral("failure");
    }));
    const int rebuilt = rowOf(table, QStringLiteral("L1"));
    EXPECT_FALSE(table->item(rebuilt, 0)->data(Qt::UserRole).isValid());
    EXPECT_EQ(boxOf(table, rebuilt), stateBox(int(l1->getErrorState())));
    // Shows that the icon follows the state: the comparison before it would also hold if all
    // states shared one icon.
    EXPECT_NE(boxOf(table, rebuilt), stateBox(1));

    // A controller without devices: the header alone.
    TLV_CAL::CAbstractSystemController* other = connectedController(empty);
    ASSERT_NE(other, nullptr);
    widget.setController(other);
    EXPECT_EQ(table->rowCount(), 0);
    // Checked before use, because the header items must exist even when there are no rows.
    ASSERT_NE(table->horizontalHeaderItem(6), nullptr);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Device"));
    EXPECT_EQ(table->horizontalHeaderItem(6)->text(), QStringLiteral("Parameterstate"));
    widget.setController(nullptr);
    EXPECT_EQ(table->rowCount(), 0);
}

// Follows one pen list through selection, removal of a single pen and a full refill. The steps
// build on each other: the selection made first is what the later row counts depend on.
STARTUP_SCENARIO(PenOverview)
{
    CPropertiesSetup setup(false);
    ASSERT_TRUE(setup.start());
    CPensRootNodeWidget widget;
    widget.setNode(setup.node("usr.pens"));
    QListWidget* list = widget.getPenList();
    QTableWidget* table = widget.getVariableTable();
    // The list shows the controller's pens in the controller's order, except "bitmap", which is
    // left out; comparing lists checks the order too.
    QStringList expected = setup.controller->getAllPenNames(false);
    expected.removeAll(QStringLiteral("bitmap"));
    EXPECT_EQ(pens(list), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("default")));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Pensection"));

    // Two pens: every section of the first, then of the second, in the controller's order.
    ASSERT_TRUE(pen(list, "zeta") && pen(list, "Alpha"));
    pen(list, "zeta")->setSelected(true);
    pen(list, "Alpha")->setSelected(true);
    // Two pens with two sections of two variables make 8 rows. The fixture creates s2 before s1
    // and zeta before Alpha, so any alphabetical sorting would show here. A variable inside a
    // nested set carries its path below the section, as in "laser.power".
    EXPECT_EQ(column(table, 0), QString("s2 s2 s1 s1 s2 s2 s1 s1").split(QLatin1Char(' ')));
    EXPECT_EQ(column(table, 1), QString("speed laser.power speed laser.power speed laser.power speed laser.power")
                                    .split(QLatin1Char(' ')));
    // Row 0 is zeta's s2.speed, which the fixture gives the unit; row 1 is s2.laser.power with its
    // value 7.
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("mm/s"));
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("7"));
    EXPECT_EQ(table->rowHeight(0), 20);

    // Deleting a pen takes its item out; deleting below a pen refills the list.
    pen(list, "Alpha")->setData(Qt::UserRole, QStringLiteral("before"));
    setup.sim.nodes->notifyDeleted({"usr.pens.beta"});
    ASSERT_TRUE(waitUntil([&] { return !pen(list, "beta"); }));
    // The mark on Alpha proves that beta's item alone was removed. The selection of the other two
    // pens survives, which keeps rows in the table.
    EXPECT_EQ(pen(list, "Alpha")->data(Qt::UserRole).toString(), QStringLiteral("before"));
    EXPECT_GT(table->rowCount(), 0);
    // The path lies below a pen, so the list is filled anew: Alpha's fresh item has lost the mark,
    // the selection is gone with the old items, and the variable table empties with it.
    setup.sim.nodes->notifyDeleted({"usr.pens.zeta.s1.speed"});
    ASSERT_TRUE(waitUntil([&] { return !pen(list, "Alpha")->data(Qt::UserRole).isValid(); }));
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

// Runs the scenario by name in a child process with its own temporary home. The folder lives until
// run() has returned, and the child's output is printed if it fails.
TEST(RootNodeWidgetsTest, DeviceTableShowsStatesAndFollowsErrorStatesOnly)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("DeviceOverview", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RootNodeWidgetsTest, PenListAndVariablesOfTheSelectedPens)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("PenOverview", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
