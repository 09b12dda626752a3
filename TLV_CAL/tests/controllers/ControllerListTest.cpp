// The controller factory and list: identifiers, settings and list changes.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/PvxSystemController.h"
#include "TLV_CAL/controllers/PvxSystemControllerManager.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

// Runs one table through the factory. A row whose report is null must give a disconnected
// controller and no report. Any other row must give a null pointer and exactly one report.
TEST(SystemControllerFactory, MakesTheFamilyAnIdentifierNamesOrReportsWhyNot)
{
    struct Case
    {
        const char* identifier;
        SystemControllerType type;
        const char* name;
        quint16 port;
        // Null marks a row that must succeed, so this field also chooses which half of the loop
        // body runs.
        const char* report;
        // Read for refused rows alone, and compared by key, so further parameters in a report do
        // not matter.
        QList<std::pair<QString, QString>> parameters;
    };
    // The family before the '#' is matched without regard to case. A port too large for 16 bits
    // wraps: 67147 - 65536 = 1611. A missing port reads as 0. The Pvx number 12 is shown in
    // hexadecimal, a "c" padded to eight columns after the "$". QORX and ABC are both refused, but
    // with different reports.
    const Case cases[] = {
        {"qor#127.0.0.5:1611", SystemControllerTypeQor, "127.0.0.5", 1611, nullptr, {}},
        {"QOR#127.0.0.5", SystemControllerTypeQor, "127.0.0.5", 0, nullptr, {}},
        {"QoR#127.0.0.6:67147", SystemControllerTypeQor, "127.0.0.6", 67147 & 0xFFFF, nullptr, {}},
        {"pvx#12", SystemControllerTypePvx, "$       c", 0, nullptr, {}},
        {"QORX#1", SystemControllerTypeUnknown, nullptr, 0, "CAL_InvalidControllerType", {{"TYPE", "QORX"}}},
        {"ABC#1", SystemControllerTypeUnknown, nullptr, 0, "CAL_UnexpectedControllerType",
         {{"EXPECTED_TYPE", "PVX or QOR"}, {"CURRENT_TYPE", "ABC"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.identifier);
        // A new recorder for each row, made before the factory call, keeps one row's reports out
        // of the next row's count.
        CReportRecorder recorder;
        // The factory hands back a raw pointer, which the test takes over and deletes at the end
        // of the pass.
        std::unique_ptr<CAbstractSystemController> controller(
            CSystemControllerFactory::createControllerByFriendlyHardwareId(test.identifier));
        if (!test.report) {
            ASSERT_TRUE(controller);
            EXPECT_TRUE(recorder.reports().isEmpty());
            EXPECT_EQ(controller->getControllerType(), test.type);
            EXPECT_EQ(controller->getName(), QString(test.name));
            // The identifier comes back exactly as it was given: "QoR" keeps its mixed case and
            // ":67147" its five digits, although the port in use is 1611.
            EXPECT_EQ(controller->getFriendlyHardwareId(), QString(test.identifier));
            EXPECT_EQ(controller->getConnectionState(), Disconnected);
            // The cast yields null for the Pvx row, so address and port are compared for the Qor
            // rows alone.
            if (auto* qor = qobject_cast<CQorSystemController*>(controller.get())) {
                EXPECT_EQ(qor->getIpAddressString(), QString(test.name));
                EXPECT_EQ(qor->getDiscoveryPort(), test.port);
                EXPECT_EQ(qor->getName(QorNameDisplayMode(7)), QString(test.name));
            }
            continue;
        }
        EXPECT_FALSE(controller);
        const QList<CReport> reports = recorder.reports();
        // Has to stop the test on a mismatch, since reports[0] is read next.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].identifier, QString(test.report));
        for (const auto& parameter : test.parameters)
            EXPECT_EQ(reports[0].parameters.value(parameter.first).toString(), parameter.second);
    }
}

TEST(SystemControllerFactory, QorNameModesAndThePvxManager)
{
    std::unique_ptr<CAbstractSystemController> controller(
        CSystemControllerFactory::createControllerByFriendlyHardwareId("QOR#127.0.0.9:1611"));
    auto* qor = qobject_cast<CQorSystemController*>(controller.get());
    ASSERT_TRUE(qor);
    // Counts the renames. Choosing NameDisplayIp changes nothing, because the plain address is
    // already the name, so no signal is due. NameDisplayHostAtIp then gives a different name and
    // one signal.
    QSignalSpy renamed(qor, &CAbstractSystemController::controllerNameChanged);
    qor->setNameDisplayMode(NameDisplayIp);
    EXPECT_EQ(renamed.count(), 0);
    qor->setNameDisplayMode(NameDisplayHostAtIp);
    EXPECT_EQ(renamed.count(), 1);
    const QString host = CQorSystemController::placeholderHostName();
    EXPECT_EQ(qor->getName(), host + "@127.0.0.9");
    // Passing a mode to getName() formats the name for that call and leaves the mode set above as
    // it is.
    EXPECT_EQ(qor->getName(NameDisplayIpHost), "127.0.0.9 (" + host + ")");
    EXPECT_EQ(qor->getName(NameDisplayHostIp), host + " (127.0.0.9)");
    // This controller has not been connected, so its type is still 0 and reads as "UNKNOWN".
    EXPECT_EQ(qor->getQorType(), 0);
    EXPECT_EQ(qor->getQorTypeString(), QString("UNKNOWN"));

    // The number after '#' is read as decimal and the family in either case. An identifier of the
    // other family gives -1 and a report, and handle 0 gives an identifier carrying that same -1.
    EXPECT_EQ(CPvxSystemControllerManager::getPvxController_BusDeviceFunction(QString("pvx#12")), 12);
    CReportRecorder recorder;
    EXPECT_EQ(CPvxSystemControllerManager::getPvxController_BusDeviceFunction(QString("QOR#1.2.3.4")), -1);
    EXPECT_EQ(recorder.reportsOf(CAL_UnexpectedControllerType).size(), 1);
    EXPECT_EQ(CPvxSystemControllerManager::getPvxController_FriendlyHardwareId(0), QString("PVX#-1"));
}

TEST(SystemControllerFactory, AControllerByUniqueHardwareIdIsRefusedWithAReport)
{
    CReportRecorder recorder;
    // No number is looked up here: the call returns null and leaves one CAL_OperationUnsupported
    // report.
    EXPECT_EQ(CSystemControllerFactory::createControllerByUniqueHardwareId(7), nullptr);
    EXPECT_EQ(recorder.reportsOf(CAL_OperationUnsupported).size(), 1);
}

// Adds nothing to its base. It gives these tests a suite name of their own, while the list, the
// simulator and the connect helpers are inherited.
class ControllerListTest : public CControllerTest
{
};

// The board's name while connected, whether it has one or not; the
// placeholder only while there is no tree.
TEST_F(ControllerListTest, TheHostNameIsTheBoardNameAndThePlaceholderOnlyWithoutATree)
{
    auto* qor = qobject_cast<CQorSystemController*>(addController());
    ASSERT_TRUE(qor);
    // Puts the host into the default name, so that getName() without an argument follows the host
    // through connecting and disconnecting.
    qor->setNameDisplayMode(NameDisplayHostAtIp);
    const QString ip = qor->getIpAddressString();
    const QString placeholder = CQorSystemController::placeholderHostName();
    struct Case
    {
        bool boardNamed;
        QString host;
    };
    // The order of the cases matters: the second removes the board name from the simulated tree
    // and nothing puts it back.
    for (const Case& test : {Case{true, "QorSim"}, Case{false, ""}}) {
        SCOPED_TRACE(test.boardNamed ? "named" : "unnamed");
        // The tree is edited while the controller is disconnected, so the next connect already
        // finds it without the node.
        if (!test.boardNamed) {
            ASSERT_TRUE(sim.nodes->tree().remove("sys.BoardName"));
        }
        EXPECT_EQ(qor->getHostName(), placeholder);
        ASSERT_TRUE(connectWithTree(qor));
        EXPECT_EQ(qor->getHostName(), test.host);
        // With an empty host the separators stay: the name becomes "@" plus the address, and the
        // other form ends in " ()".
        EXPECT_EQ(qor->getName(), test.host + "@" + ip);
        EXPECT_EQ(qor->getName(NameDisplayIpHost), ip + " (" + test.host + ")");
        qor->disconnectDevice();
        EXPECT_EQ(qor->getName(), placeholder + "@" + ip);
    }
}

TEST_F(ControllerListTest, LoadsAndSavesTheConfiguredControllers)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("Veltrano.ini");
    {
        // The inner block destroys this object, whose destructor writes pending changes to the
        // file, before the file is opened again below.
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup("systemControllerList");
        // Three entries that make one controller: entry 1 is empty and entry 2 repeats entry 0.
        settings.setValue("size", 3);
        settings.setValue("0", "QOR#127.0.0.7:1611");
        settings.setValue("1", "");
        settings.setValue("2", "QOR#127.0.0.7:1611");
        settings.endGroup();
        // The same key in a neighbouring group, there to show that saving the list leaves it
        // alone.
        settings.beginGroup("other");
        settings.setValue("size", 9);
        settings.endGroup();
    }
    QSettings settings(file, QSettings::IniFormat);
    // Loading appends to what the list holds: PVX#4 stays at index 0 and the single usable entry
    // lands at 1, which makes two.
    list->add("PVX#4");
    list->loadSettings(&settings);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->indexOf(QString("QOR#127.0.0.7:1611")), 1);

    // Two saved over three leave exactly "size", "0" and "1".
    settings.beginGroup("systemControllerList");
    settings.setValue("size", 3);
    settings.setValue("2", "QOR#127.0.0.8:1611");
    settings.endGroup();
    list->saveSettings(&settings);
    settings.beginGroup("systemControllerList");
    QStringList keys = settings.childKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"0", "1", "size"}));
    EXPECT_EQ(settings.value("0").toString(), QString("PVX#4"));
    EXPECT_EQ(settings.value("1").toString(), QString("QOR#127.0.0.7:1611"));
    settings.endGroup();
    EXPECT_EQ(settings.value("other/size").toInt(), 9);
}

TEST_F(ControllerListTest, MovesRemovesAndFindsControllersAnnouncingEachChange)
{
    CAbstractSystemController* a = addController("PVX#1");
    CAbstractSystemController* b = addController("PVX#2");
    ASSERT_TRUE(a && b);
    // Attached after both controllers were added, so the counts cover just the moves and the
    // removal below.
    QSignalSpy moving(list.get(), &CSystemControllerList::systemControllerMoving);
    QSignalSpy moved(list.get(), &CSystemControllerList::systemControllerMoved);
    QSignalSpy removing(list.get(), &CSystemControllerList::systemControllerRemoving);
    // A move onto itself does nothing, nor does one to index 2, as two controllers leave 0 and 1
    // as valid targets.
    list->move(0, 0);
    list->move(0, 2);
    EXPECT_EQ(moving.count(), 0);
    list->move(0, 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(list->at(0), b);
    // An index outside the list, on either side, gives null.
    EXPECT_EQ(list->at(-1), nullptr);
    EXPECT_EQ(list->at(2), nullptr);
    EXPECT_EQ(list->indexOf(HController(-1)), -1);
    EXPECT_EQ(list->indexOf(a->getWholeLifeHandle()), 1);
    CReportRecorder recorder;
    // The cast picks the overload that takes a controller rather than an identifier. The null is
    // reported and the list stays as it was.
    list->add(static_cast<CAbstractSystemController*>(nullptr));
    EXPECT_EQ(recorder.reportsOf(CAL_ParameterValidationFailed).size(), 1);
    // A controller deleted elsewhere leaves the list.
    delete a;
    EXPECT_EQ(list->size(), 1);
    EXPECT_EQ(removing.count(), 1);
}
