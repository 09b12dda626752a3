// The device, node and pen-section dialogs against a simulated controller.
#include "Veltrano3/navigator/NewDeviceDialog.h"
#include "Veltrano3/navigator/NewNodeDialog.h"
#include "Veltrano3/navigator/NewPenSectionDialog.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Returns the entries in the order shown, so the comparisons below check the sorting too.
QStringList items(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QPushButton* okButton(const QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

// Prepares one driver with two devices and one without any, the two situations that matter when a
// device name is proposed.
class NodeCreationDialogsTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        CControllerTest::SetUp();
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.add("drv", "Welder", "VAR:SET");
        for (const char* device : {"a", "b"})
            tree.add("drv.Welder", device, "VAR:SET");
        // A string and not a set, so it must not be counted as a device of the driver.
        tree.add("drv.Welder", "Version", "VAR:STRING");
        tree.add("drv", "Engraver", "VAR:SET");
        // Comes last, so that the tree loaded on connecting already holds the nodes added above.
        controller = connectedWithTree();
    }

    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

TEST_F(NodeCreationDialogsTest, DeviceNameIsProposedFromTheDriversDevices)
{
    CNewDeviceDialog dialog;
    auto* category = dialog.findChild<QComboBox*>(QStringLiteral("cbo_category"));
    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("cbo_type"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edt_name"));
    ASSERT_TRUE(category && type && name);

    // Without a controller nothing is proposed.
    dialog.setDeviceCategories({{"laser", {"Laser"}}});
    // The types are listed even without a controller; only the name proposal depends on one.
    EXPECT_EQ(items(type), QStringList{"Laser"});
    EXPECT_EQ(name->text(), QString());

    dialog.setController(controller);
    dialog.setDeviceCategories({{"laser", {"Welder", "Engraver"}}, {"io", {}}});
    // The categories appear sorted, not in the order given. "io" comes first and has no types, so
    // "laser" has to be chosen before the types can be tested.
    EXPECT_EQ(items(category), (QStringList{"io", "laser"}));
    category->setCurrentText(QStringLiteral("laser"));
    // The proposal is the type in lower case. "Engraver" has no devices and gets no number;
    // "Welder" has the sets a and b, so the next one is number 3.
    const struct {
        const char* type;
        const char* proposed;
    } cases[] = {{"Engraver", "engraver"}, {"Welder", "welder 3"}};
    for (const auto& c : cases) {
        type->setCurrentText(QLatin1String(c.type));
        EXPECT_EQ(name->text(), QLatin1String(c.proposed)) << c.type;
        EXPECT_EQ(dialog.getDeviceType(), QLatin1String(c.type));
    }
    // A category the map lacks: no types, an empty proposal.
    dialog.on_cbo_category_currentIndexChanged(QStringLiteral("unknown"));
    // The old entries must be gone too, otherwise types of the previous category could still be
    // picked.
    EXPECT_TRUE(items(type).isEmpty());
    EXPECT_EQ(name->text(), QString());
}

TEST_F(NodeCreationDialogsTest, NodeDialogOffersTheControllersSubTypesOrRefusesWithoutAParent)
{
    {
        CNewNodeDialog dialog;
        dialog.setParentNode(nullptr);
        EXPECT_FALSE(okButton(dialog)->isEnabled());
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("edt_Name"))->isEnabled());
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lab_ParentName"))->text(),
                  QStringLiteral("<div style = \" color:#DE0000; \">&nbsp;&nbsp;&nbsp;"
                                 "Error - no valid parent node specified.</div>"));
    }
    CNewNodeDialog dialog;
    TLV_CAL::CAbstractNode* parent = controller->getNode(QStringLiteral("drv.Welder"));
    ASSERT_TRUE(parent);
    dialog.setParentNode(parent);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lab_ParentName"))->text(),
              QStringLiteral("<div>&nbsp;&nbsp;&nbsp;drv.Welder</div>"));
    auto* top = dialog.findChild<QComboBox*>(QStringLiteral("cbo_TopType"));
    auto* sub = dialog.findChild<QComboBox*>(QStringLiteral("cbo_SubType"));
    EXPECT_EQ(items(top), (QStringList{"VAR", "JOB"}));
    EXPECT_EQ(items(sub), controller->getVariableSubTypes());
    top->setCurrentText(QStringLiteral("JOB"));
    // If this list were empty, the comparison below could succeed with an empty combo box and
    // prove nothing.
    ASSERT_FALSE(controller->getJobnodeSubTypes().isEmpty());
    EXPECT_EQ(items(sub), controller->getJobnodeSubTypes());
    EXPECT_EQ(dialog.getTopType(), QStringLiteral("JOB"));
    EXPECT_EQ(dialog.getIndex(), 0);
}

// A suite name of its own, because this test uses plain TEST and needs no controller.
TEST(NodeCreationDialogs, PenSectionsAreOfferedInCaseSensitiveOrder)
{
    CNewPenSectionDialog dialog;
    dialog.setPenSections({"b", "a", "B"});
    // Upper case sorts before lower case by character code, B being 66 and a 97. The first entry
    // is also the one selected, which the next check relies on.
    EXPECT_EQ(items(dialog.findChild<QComboBox*>(QStringLiteral("cbo_DeviceType"))), (QStringList{"B", "a", "b"}));
    EXPECT_EQ(dialog.getPenSection(), QStringLiteral("B"));
    // Without a pen the dialog stays usable only for cancelling: OK is disabled and the label
    // explains why.
    dialog.setPen(nullptr);
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("lab_PenName"))->text().contains("Error - no valid pen specified."));
}

} // namespace
