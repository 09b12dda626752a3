// The caption of a dock that shows a node names that node: a rename on the
// controller (from the navigator, an undo or another client) shows in the
// caption at once, not only once another node is shown.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/docks/UiFileContainerDockWidget.h"
#include "Veltrano3/views/InspectorViewWidget.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QList>

#include <gtest/gtest.h>

namespace DockCaptionRenameTesting {

using TLV_CAL_Tests::waitUntil;

class DockCaptionRename : public TLV_CAL_Tests::CControllerTest
{
};

TEST_F(DockCaptionRename, NodeDocksNameTheViewedNodeAfterItIsRenamed)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    TLV_CAL::CAbstractNode* pen = controller->getNode(QStringLiteral("usr.pens.Pen1"));
    ASSERT_NE(pen, nullptr);

    CNodePropertiesDockWidget properties;
    CInspectorDockWidget inspector;
    CUiFileContainerDockWidget forms;
    properties.getNodePropertiesViewWidget()->setViewedNode(pen, false);
    inspector.getInspectorViewWidget()->setViewedNode(pen);
    forms.getUiFileContainerViewWidget()->setViewedNode(pen);
    const QList<QDockWidget*> docks{&properties, &inspector, &forms};
    for (QDockWidget* dock : docks)
        ASSERT_TRUE(dock->windowTitle().startsWith(QStringLiteral("Pen1 - "))) << dock->windowTitle().toStdString();

    sim.nodes->notifyRenamed(sim.nodes->tree().idOf("usr.pens.Pen1"), "Marker");
    ASSERT_TRUE(waitUntil([&] { return pen->getName() == QLatin1String("Marker"); }));
    for (QDockWidget* dock : docks)
        EXPECT_TRUE(dock->windowTitle().startsWith(QStringLiteral("Marker - "))) << dock->windowTitle().toStdString();
}

} // namespace DockCaptionRenameTesting
