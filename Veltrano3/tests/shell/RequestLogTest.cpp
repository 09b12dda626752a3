// The protocol library's request log as the program's options switch it at
// start-up, with traffic from a simulated controller.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;

// Runs inside the start that StartupScenario::run makes for each row of the test below. It asserts
// nothing about the log itself; its part is to cause controller traffic while the options from
// Veltrano.ini are in force.
STARTUP_SCENARIO(RequestLogTraffic)
{
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager::instance()->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    ASSERT_EQ(list->size(), 1);
    TLV_CAL::CAbstractSystemController* controller = list->at(0);
    controller->connectDevice(false);
    // The connection state is polled, since connectDevice() does not promise a finished connection
    // on return. Ending the scenario earlier could leave too little traffic for the size check.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [controller] { return controller->getConnectionState() == TLV_CAL::Connected; }, TestSupport::WaitBoundMs));
}

// Each row gets its own temporary home, so no log or option carries over from one row to the next.
TEST(RequestLog, StartUpOptionsSwitchAndDeleteTheRequestLog)
{
    const QByteArray old = "an old request log\n";
    const struct
    {
        bool enabled;
        bool deleteFirst;
        bool existing;
        bool logged;   // the library wrote the traffic
        bool keepsOld; // the old content is still at the start
    } cases[] = {
        {true, true, true, true, false},
        {false, true, false, false, false},
        {true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", deleteFirst " << c.deleteFirst);
        QTemporaryDir home;
        const QString documents = StartupScenario::documents(home.path());
        QDir().mkpath(documents + QStringLiteral("Config"));
        QDir().mkpath(documents + QStringLiteral("Log"));
        {
            // The inner block destroys the QSettings object, which writes the ini file to disk
            // before the scenario starts and reads it.
            QSettings settings(documents + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("RequestLog/Enabled"), c.enabled);
            settings.setValue(QStringLiteral("RequestLog/DeleteFirst"), c.deleteFirst);
        }
        const QString log = documents + QStringLiteral("Log/request.log");
        if (c.existing) {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        const auto result = StartupScenario::run("RequestLogTraffic", home.path());
        ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();

        QFile file(log);
        // In the second row logging is off and no log existed, so neither the deletion option nor
        // the start itself may create the file.
        EXPECT_EQ(file.exists(), c.logged || c.existing);
        // With no file there is no content to judge, so the second row ends here after its
        // existence check.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        EXPECT_EQ(content.startsWith(old), c.keepsOld);
        if (c.logged) {
            // The old text is 19 bytes long. The third row must therefore exceed 19 bytes to prove
            // that traffic was appended, while the first row, whose old log was deleted, needs
            // just more than 0.
            EXPECT_GT(content.size(), c.keepsOld ? old.size() : 0);
        }
    }
}
