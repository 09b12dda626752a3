// The inspector's name column shows whole names: at the header's default
// width the names of unfolded rows were cut off ("fir...", "clie...").
// Runs in a child process.
#include "navigator/ModelRows.h"
#include "navigator/commands/support/CommandFixture.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/views/InspectorViewModel.h"
#include "Veltrano3/views/InspectorViewWidget.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include <QApplication>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>

using CommandTests::CCommandFixture;
using TLV_CAL_Tests::waitUntil;

namespace {

// One long name sits directly below the inspected node and a longer one a level deeper, so the
// second needs width only once its parent is unfolded.
void prepareNames(QorSim::CNodeTree& tree)
{
    tree.add("usr", "names", "VAR:SET");
    tree.add("usr.names", "firmware_information", "VAR:SET");
    tree.add("usr.names.firmware_information", "bootloader_build_identifier", "VAR:INT32",
             QorSim::CSimValue::int32(7));
    tree.add("usr.names", "short", "VAR:INT32", QorSim::CSimValue::int32(1));
}

// The shown name's text fits beside its indentation and decoration.
bool nameFits(CExtendedTreeView* tree, const QModelIndex& index)
{
    // The rectangle starts after the row's indentation, so its left edge plus the text width is
    // the column width needed. It is invalid while the row is not laid out, which lets callers
    // poll this function.
    const QRect cell = tree->visualRect(index);
    const int text = tree->fontMetrics().horizontalAdvance(index.data().toString());
    return cell.isValid() && cell.left() + text <= tree->columnWidth(0);
}

} // namespace

STARTUP_SCENARIO(InspectorNameColumn)
{
    CCommandFixture fixture(prepareNames);
    ASSERT_TRUE(fixture.ready());
    TLV_CAL::CAbstractNode* inspected = fixture.node(QStringLiteral("usr.names"));
    ASSERT_TRUE(inspected);

    auto view = std::make_unique<CInspectorViewWidget>();
    view->resize(400, 300);
    view->show();
    view->setViewedNode(inspected);
    CInspectorViewModel& model = *view->getModel();
    CExtendedTreeView* tree = view->getTree();
    const int chosen = tree->columnWidth(0);

    QModelIndex set;
    // Rows arrive after the node is set, so the index is looked up again on each poll.
    ASSERT_TRUE(waitUntil([&] {
        set = childNamed(model, QModelIndex(), QStringLiteral("firmware_information"));
        return set.isValid();
    }));
    // The cast is needed because QTreeView makes sizeHintForColumn protected, while it is public
    // in QAbstractItemView.
    EXPECT_TRUE(waitUntil([&] { return nameFits(tree, set); }))
        << "column " << tree->columnWidth(0) << ", needed " << static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0);

    tree->expand(set);
    QModelIndex deep;
    ASSERT_TRUE(waitUntil([&] {
        deep = childNamed(model, set, QStringLiteral("bootloader_build_identifier"));
        // The child must exist and its parent be unfolded, or the child has no rectangle to
        // measure.
        return deep.isValid() && tree->isExpanded(set);
    }));
    EXPECT_TRUE(waitUntil([&] { return nameFits(tree, deep); }))
        << "column " << tree->columnWidth(0) << ", needed " << static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0);

    // A column the user widened stays as wide on the next unfolding.
    tree->collapse(set);
    // Both names already fit the current width, so with 150 pixels more, fitting the column to its
    // contents again would show up as a smaller width.
    const int wide = tree->columnWidth(0) + 150;
    tree->setColumnWidth(0, wide);
    tree->expand(set);
    // Lets resizing queued by the unfolding run first; an unchanged width gives no condition to
    // wait for.
    QApplication::processEvents();
    EXPECT_EQ(tree->columnWidth(0), wide);
    EXPECT_GE(wide, chosen);
}

TEST(InspectorNameColumnTest, WidensToTheNamesOfUnfoldedRowsAndKeepsAWiderChoice)
{
    // The text must match the name given to STARTUP_SCENARIO above.
    StartupScenario::runInFreshHome("InspectorNameColumn");
}
