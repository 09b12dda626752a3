// The controller's lists of pens, pen sections, fonts and variable sub-types.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

class PensFontsAndSubTypesTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        sim.nodes->tree().addSpecialPens();
        sim.nodes->tree().addControllerFonts({"Stencil", "Mono"});
        CControllerTest::SetUp();
    }
};

const QStringList kSubTypes{"BIN",    "BOOLEAN", "INT32", "INT64",  "REAL32",
                            "REAL64", "SELECT",  "SET",   "STRING", "TEXT"};

} // namespace

TEST_F(PensFontsAndSubTypesTest, SpecialPensAreLeftOutOnRequestAndSectionsAreThePensChildren)
{
    CAbstractSystemController* controller = connectedWithTree();
    ASSERT_TRUE(controller);
    const QStringList all = controller->getAllPenNames(false);
    ASSERT_EQ(all.size(), 22);
    EXPECT_EQ(all.mid(20), (QStringList{"default", "bitmap"}));
    const QStringList plain = controller->getAllPenNames(true);
    EXPECT_EQ(plain, all.mid(0, 20));

    EXPECT_EQ(controller->getAllPenSections(QStringLiteral("default")), (QStringList{"Laser0", "Scanner0"}));
    EXPECT_EQ(controller->getAllPenSections(QStringLiteral("NoSuchPen")), QStringList());
    EXPECT_EQ(controller->getAllPenSections(QStringLiteral("Pen0")),
              (QStringList{"Power", "Speed", "Frequency", "Wobble", "Comment"}));
}

TEST_F(PensFontsAndSubTypesTest, OnlySpecialPensGiveAnEmptyList)
{
    for (int p = 0; p < 20; ++p)
        ASSERT_TRUE(sim.nodes->tree().remove("usr.pens.Pen" + std::to_string(p)));
    CAbstractSystemController* controller = connectedWithTree();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->getAllPenNames(false), (QStringList{"default", "bitmap"}));
    EXPECT_EQ(controller->getAllPenNames(true), QStringList());
}

TEST_F(PensFontsAndSubTypesTest, FontsAndSubTypesAreOfferedOnlyWhileConnected)
{
    CAbstractSystemController* controller = addController();
    ASSERT_TRUE(controller);
    QStringList whileConnecting{"not asked"};
    QObject::connect(controller, &CAbstractSystemController::connectionStateChanged, controller,
                     [&](CAbstractSystemController*, SystemControllerConnectionState state,
                         SystemControllerConnectionState) {
                         if (state == Connecting)
                             whileConnecting = controller->getVariableSubTypes() + controller->getAllAvailableFonts();
                     });
    EXPECT_EQ(controller->getVariableSubTypes(), QStringList());
    ASSERT_TRUE(connectThreaded(controller));
    EXPECT_EQ(whileConnecting, QStringList());

    EXPECT_EQ(controller->getVariableSubTypes(), kSubTypes);
    const QStringList fonts = controller->getAllAvailableFonts();
    EXPECT_TRUE(fonts.contains("Stencil") && fonts.contains("Mono")) << fonts.join(',').toStdString();

    controller->disconnectDevice();
    EXPECT_EQ(controller->getAllAvailableFonts(), QStringList());
    EXPECT_EQ(controller->getVariableSubTypes(), QStringList());
}
