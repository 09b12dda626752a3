// The navigator's copy and paste through the X clipboard, read and written
// with xclip under Xvfb.
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "../../navigator/ModelRows.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "TestSupport/WaitBounds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

using TLV_CAL_Tests::waitUntil;

// xclip talks to this process through the X server: the event loop must run
// meanwhile. With -i xclip forks to serve the selection (until another owner
// takes it or the X server ends) and its first process ends at once.
QByteArray runXclip(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), arguments);
    if (!xclip.waitForStarted(5000))
        return QByteArray("not started");
    if (!input.isNull()) {
        xclip.write(input);
        xclip.closeWriteChannel();
    }
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return QByteArray("timed out");
    return xclip.readAllStandardOutput();
}

class NavigatorClipboardTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        CControllerTest::SetUp();
        sim.nodes->tree().loadNavigatorFixture();
        view = std::make_unique<CNavigatorViewWidget>(list.get(), false);
        view->setUndoStack(&stack);
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        ASSERT_TRUE(waitUntil([&] { return controller->createNodeTreeIsFinished(); }, TestSupport::WaitBoundMs));
        ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->model()->index(0, 0)) == 4; }));
    }

    void select(const char* name)
    {
        const QModelIndex index = findRow(*view->model(), view->model()->index(0, 0), QString::fromLatin1(name));
        ASSERT_TRUE(index.isValid()) << name;
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows |
                                                  QItemSelectionModel::Current);
    }

    QUndoStack stack;
    std::unique_ptr<CNavigatorViewWidget> view;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

TEST_F(NavigatorClipboardTest, ACopiedNodeIsReadableByXclipAndXclipTextCanBePasted)
{
    const QString type = TLV_CAL::CAbstractNode::getNodeTreeMimeType();
    select("x");
    ASSERT_TRUE(view->canCopy());
    view->copy();
    const QByteArray targets = runXclip({"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(targets.contains(type.toUtf8())) << targets.toStdString();
    const QByteArray tree = runXclip({"-selection", "clipboard", "-t", type, "-o"});
    ASSERT_FALSE(tree.isEmpty());

    // The same text placed by another program: the navigator pastes it into a job.
    QGuiApplication::clipboard()->clear();
    runXclip({"-selection", "clipboard", "-t", type, "-i"}, tree);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasFormat(type);
        },
        TestSupport::WaitBoundMs));
    select("Single");
    view->paste();
    EXPECT_EQ(stack.count(), 1);
}

} // namespace
