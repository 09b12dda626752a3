// The inspector view and its model inside the program: edits become commands
// on the application's undo stack, keys step values, drops lock the view.
// Runs in a child process.
#include "navigator/ModelRows.h"
#include "navigator/commands/support/CommandFixture.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/WaitBounds.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/views/InspectorViewModel.h"
#include "Veltrano3/views/InspectorViewWidget.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

using CommandTests::CCommandFixture;
using TLV_CAL_Tests::waitUntil;

namespace {

void prepareTree(QorSim::CNodeTree& tree)
{
    tree.add("usr", "insp", "VAR:SET");
    tree.add("usr.insp", "R32", "VAR:REAL32", QorSim::CSimValue::real32(0.25f));
    tree.add("usr.insp", "R64", "VAR:REAL64", QorSim::CSimValue::real64(1.5));
    tree.add("usr.insp", "Max", "VAR:INT32", QorSim::CSimValue::int32(100));
    tree.setRange("usr.insp.Max", 0.0f, 100.0f);
    tree.add("usr.insp", "Sel", "VAR:SELECT", QorSim::CSimValue::string("a"));
    tree.setSelectEntries("usr.insp.Sel", "a\rb");
    tree.add("usr.insp", "ReadOnly", "VAR:INT32", QorSim::CSimValue::int32(1));
    tree.setFlags("usr.insp.ReadOnly", QorSim::CNodeTree::kNoModify | QorSim::CNodeTree::kNoDelete);
    tree.add("usr.insp", "Sub", "VAR:SET");
}

QModelIndex cellOf(CInspectorViewModel& model, const char* name, int column)
{
    const QModelIndex first = childNamed(model, QModelIndex(), QString::fromLatin1(name));
    return model.index(first.row(), column, first.parent());
}

} // namespace

STARTUP_SCENARIO(InspectorViewInTheProgram)
{
    CCommandFixture fixture(prepareTree);
    ASSERT_TRUE(fixture.ready());
    // The session tells the library what the permission flags forbid.
    fixture.sim().commands.session->setOperationPermissions(QorSim::CNodeTree::controllerPermissions());
    ASSERT_TRUE(fixture.disconnectAndReconnect());
    QUndoStack* stack = fixture.stack();
    ASSERT_TRUE(stack);
    TLV_CAL::CAbstractNode* inspected = fixture.node(QStringLiteral("usr.insp"));
    ASSERT_TRUE(inspected);

    auto view = std::make_unique<CInspectorViewWidget>();
    view->setViewedNode(inspected);
    CInspectorViewModel& model = *view->getModel();
    ASSERT_EQ(model.getInspectedNode(), inspected);

    // An edit pushes one command; the model itself announces nothing for the
    // cell, which changes when the controller's abstraction reports the node.
    // (The value text is the library's, which shows a client's new value as soon
    // as the write starts on its worker thread.) The rows follow the controller's
    // tree, which may still be arriving after the reconnect: the cell is taken
    // once it shows the controller's value, and kept through later row changes.
    ASSERT_TRUE(waitUntil([&] { return cellOf(model, "R32", 1).data().toString().toDouble() == 0.25; }));
    const QPersistentModelIndex r32 = cellOf(model, "R32", 1);
    QSignalSpy announced(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(r32, QStringLiteral("1.5")));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_TRUE(announced.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return r32.data().toString().toDouble() == 1.5; }));
    // Unchanged values and names write nothing, whatever their spelling.
    for (const char* same : {"1.5", "1.500000", "1.50"})
        EXPECT_FALSE(model.setData(r32, QString::fromLatin1(same))) << same;
    EXPECT_FALSE(model.setData(cellOf(model, "R32", 0), QStringLiteral("R32")));
    EXPECT_FALSE(model.setData(cellOf(model, "ReadOnly", 1), QStringLiteral("5")));
    EXPECT_EQ(stack->count(), 1);

    // Ctrl+Up/Down step values.
    view->show();
    QApplication::setActiveWindow(view.get());
    CExtendedTreeView* tree = view->getTree();
    tree->setFocus();
    auto keyOn = [&](const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        tree->setCurrentIndex(cellOf(model, name, 0));
        QTest::keyClick(tree, key, modifiers);
    };
    keyOn("Max", Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(stack->count(), 2) << "the maximum is pushed again";
    keyOn("R64", Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(stack->count(), 3);
    ASSERT_TRUE(waitUntil([&] { return cellOf(model, "R64", 1).data().toString().toDouble() == 0.5; }));
    keyOn("Sel", Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(stack->count(), 3) << "no item before the first";
    keyOn("ReadOnly", Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(stack->count(), 3);

    // Return explains what cannot be edited.
    if (tree->hasFocus()) {
        keyOn("ReadOnly", Qt::Key_Return, Qt::NoModifier);
        ASSERT_TRUE(CToast::sharedToast());
        EXPECT_EQ(CToast::sharedToast()->message(), QStringLiteral("The value of 'ReadOnly' is not changeable."));
        keyOn("Sub", Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(CToast::sharedToast()->message(), QStringLiteral("'usr.insp.Sub' does not have a value to change."));
    } else {
        ADD_FAILURE() << "the tree has no focus";
    }

    // The flags menu: five toggles on a set, six elsewhere; one choice writes the flags once.
    auto menuOn = [&](const char* name, int& actions, const QString& choose) {
        const QPoint point = tree->visualRect(cellOf(model, name, 4)).center();
        TestSupport::ModalAnswer answer([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            if (!menu)
                return false;
            actions = menu->actions().size();
            for (QAction* action : menu->actions()) {
                if (action->text() == choose) {
                    action->trigger();
                    menu->close();
                    return true;
                }
            }
            menu->close();
            return true;
        });
        view->process_customContextMenuRequested(point);
    };
    int actions = 0;
    menuOn("Sub", actions, QString());
    EXPECT_EQ(actions, 5);
    auto* r64 = fixture.node(QStringLiteral("usr.insp.R64"));
    const quint32 flags = r64->getFlags();
    fixture.mark();
    menuOn("R64", actions, QStringLiteral("F - force"));
    EXPECT_EQ(actions, 6);
    ASSERT_TRUE(waitUntil([&] { return r64->getFlags() == (flags ^ 0x100u); }));
    EXPECT_EQ(fixture.framesSinceMark("ND_Set").size(), 1u);

    // A drop locks the view with one message; a second drop only shows the node.
    view->setViewedNode(nullptr);
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    std::unique_ptr<QMimeData> first(inspected->getNodeInfoMimeData());
    EXPECT_TRUE(view->viewDroppedNode(first.get()));
    EXPECT_TRUE(view->isViewLocked());
    EXPECT_EQ(view->getViewedNode(), inspected);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.first().at(4).toString(), QStringLiteral("VT_Information"));
    EXPECT_EQ(CToast::sharedToast()->message(),
              QStringLiteral("The view was locked for the Inspector view automatically.\nYou may switch it back by "
                             "the help of the context menu or the caption buttons of the view."));
    TLV_CAL::CAbstractNode* sub = fixture.node(QStringLiteral("usr.insp.Sub"));
    std::unique_ptr<QMimeData> second(sub->getNodeInfoMimeData());
    EXPECT_TRUE(view->viewDroppedNode(second.get()));
    EXPECT_EQ(view->getViewedNode(), sub);
    EXPECT_EQ(messages.count(), 1);
    QMimeData foreign;
    foreign.setText(QStringLiteral("usr.insp"));
    EXPECT_FALSE(view->viewDroppedNode(&foreign));

    // A layout restored locked on a disconnected controller shows the node once it connects.
    const QByteArray layout = view->getWidgetData();
    view.reset();
    TLV_CAL::CAbstractSystemController* controller = fixture.controller();
    controller->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; },
        TestSupport::WaitBoundMs));
    auto restored = std::make_unique<CInspectorViewWidget>();
    EXPECT_TRUE(restored->setWidgetData(layout, 1));
    EXPECT_TRUE(restored->isViewLocked());
    EXPECT_EQ(restored->getViewedNode(), nullptr);
    EXPECT_EQ(restored->getDesiredNodeName(), QStringLiteral("usr.insp.Sub"));
    controller->connectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return restored->getViewedNode() != nullptr; }, TestSupport::WaitBoundMs));
    EXPECT_EQ(restored->getViewedNode()->getFullName(), QStringLiteral("usr.insp.Sub"));
    restored.reset();
}

TEST(InspectorViewShellTest, EditsKeysDropsAndLayout)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("InspectorViewInTheProgram", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
