// The controller's Qt resource file, fetched through Kovlink's C interface from
// an in-process simulator, must be one that Qt accepts.

#include "support/BridgeFixture.h"

#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TLV_CAL_Tests::writeText;

// Follows one file all the way: rcc compiles it, the simulator serves it, Kovlink fetches it and
// Qt opens the panel text inside it.
TEST(ControllerResource, ServedRccFileIsRegisteredByQt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeText(folder.filePath("panel.txt"), "controller panel\n"));
    ASSERT_TRUE(writeText(folder.filePath("gui.qrc"),
                          "<RCC><qresource prefix=\"/controller\"><file>panel.txt</file></qresource></RCC>\n"));
    QProcess rcc;
    // Taken from the binaries folder of the Qt in use, so the file's format fits the Qt that
    // registers it below.
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/rcc",
              {"-binary", folder.filePath("gui.qrc"), "-o", folder.filePath("gui.rcc")});
    // Also false when rcc could not be started at all.
    ASSERT_TRUE(rcc.waitForFinished(30000));
    ASSERT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().constData();

    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    const QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    commands.session->setFeatures({{"ProvidesGuiResource", 1, 0}});
    ASSERT_TRUE(QorSim::serveGuiResourceFile(*commands.session, "", "gui.rcc",
                                             folder.filePath("gui.rcc").toStdString()));
    // The feature and the file are set up before the start, so the first client already finds
    // them.
    ASSERT_TRUE(simulator.start());

    InitKovlink();
    // The port is asked from the simulator once it runs, since the options gave it only as 0.
    const HController ctrl = DetectRemoteController(simulator.address().c_str(), simulator.discoveryPort());
    ASSERT_GT(ctrl, 0);
    void* data = nullptr;
    int length = 0;
    ASSERT_EQ(GetControllerRCCFile(ctrl, &data, &length), 0);
    ASSERT_NE(data, nullptr);
    QFile served(folder.filePath("gui.rcc"));
    ASSERT_TRUE(served.open(QIODevice::ReadOnly));
    // Compares the bytes with the file rcc wrote, so a fault in the transfer shows up before Qt is
    // involved.
    EXPECT_EQ(QByteArray(static_cast<const char*>(data), length), served.readAll());

    const auto* bytes = static_cast<const uchar*>(data);
    // Qt does not copy the data but reads it in place, so the buffer must stay alive until it is
    // unregistered.
    ASSERT_TRUE(QResource::registerResource(bytes));
    {
        // Qt lets the data go only when no file of it is open any more.
        QFile panel(":/controller/panel.txt");
        ASSERT_TRUE(panel.open(QIODevice::ReadOnly));
        EXPECT_EQ(panel.readAll(), QByteArray("controller panel\n"));
    }
    EXPECT_TRUE(QResource::unregisterResource(bytes));
    // The buffer goes back to Kovlink, which handed it out, and only after Qt has let go of it.
    FreeRCCFile(data);

    DisconnectController(ctrl);
    DeinitKovlink();
}
