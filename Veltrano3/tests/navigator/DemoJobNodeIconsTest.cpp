// The demo controller's job-node types are its own ("Circle" is in no table of
// the program): its GUI resource file brings their icons, so that the
// navigator shows each of the demo's elements with an icon, not the one of an
// unknown type.
#include "Veltrano3/navigator/ControllerNavNode.h"
#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/JobsNavNode.h"

#include "QorSim/DefaultCommands.h"
#include "QorSim/DemoController.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "TestSupport/WaitBounds.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(DemoJobNodeIcons, EveryElementOfTheDemoShowsAnIconOfItsOwnType)
{
    if (QorSim::CDemoController::guiResourcePath().empty())
        GTEST_SKIP() << "built without Qt's resource compiler";
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    const QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    QorSim::CDemoController demo(simulator, commands);
    ASSERT_TRUE(simulator.start()) << simulator.errorText();

    auto list = std::make_unique<TLV_CAL::CSystemControllerList>();
    list->add(QStringLiteral("QOR#%1:%2")
                  .arg(QString::fromStdString(simulator.address()))
                  .arg(simulator.discoveryPort()));
    ASSERT_EQ(list->size(), 1);
    TLV_CAL::CAbstractSystemController* controller = list->last();
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    EXPECT_TRUE(controller->hasFeatureVersion(QStringLiteral("ProvidesGuiResource"), 3));

    const QImage unknown = imageOf(QIcon(QStringLiteral(":/Resources/Icons/JobNodes/XOther/Unknown")));
    ASSERT_FALSE(unknown.isNull());
    for (const char* type : {"Job", "Group", "Rectangle", "Circle", "Line", "Text", "RawLines", "Transform2D"}) {
        const QImage icon =
            imageOf(TLV_CAL::CControllerResourcesManager::getIconForJobnode(controller, QString::fromLatin1(type)));
        EXPECT_FALSE(icon.isNull()) << type;
        EXPECT_NE(icon, unknown) << type;
    }
    // The row of the logo's ring, as the navigator shows it.
    TLV_CAL::CAbstractNode* ring = controller->getNode(QStringLiteral("usr.job.Logo.Ring"));
    ASSERT_TRUE(ring);
    CJobsNavNode row(nullptr, controller);
    row.setNode(ring);
    EXPECT_EQ(row.getSubType(), QStringLiteral("Circle"));
    EXPECT_NE(imageOf(row.getIcon()), unknown);

    controller->disconnectDevice();
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil(
        [controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; },
        TestSupport::WaitBoundMs));
    list.reset();
    simulator.stop();
}

// Every row asks for its icon at every paint (and the end-to-end probe ten
// times a second): the same icon each time, drawn once for a size, instead of
// an icon made anew whose every rendering stays in the pixmap cache.
TEST(NavigatorRowIcons, ARowGivesTheSameIconAndRenderingAtEveryRequest)
{
    CControllerNavNode controllerRow(nullptr, nullptr);
    CDeviceContainerNavNode devicesRow(nullptr, nullptr);
    for (CAbstractNavNode* row : std::initializer_list<CAbstractNavNode*>{&controllerRow, &devicesRow}) {
        const QIcon first = row->getIcon();
        const QIcon second = row->getIcon();
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.cacheKey(), second.cacheKey());
        EXPECT_EQ(first.pixmap(QSize(16, 16)).cacheKey(), second.pixmap(QSize(16, 16)).cacheKey());
    }
}

} // namespace
