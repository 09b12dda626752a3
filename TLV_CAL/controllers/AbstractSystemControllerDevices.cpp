// Devices: the driver and device queries and the device operations.
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"

#include <algorithm>

namespace TLV_CAL {

// --- devices, drivers and categories ----------------------------------------------

namespace {

const char* const kClassificationTexts[] = {"System",        "Scanhead", "Laser",     "IOControl",
                                            "MotionControl", "Sensor",   "Simulator", "Miscellaneous"};

void sortByName(QList<CDeviceNode*>& devices)
{
    std::sort(devices.begin(), devices.end(),
              [](CDeviceNode* a, CDeviceNode* b) { return a->getName() < b->getName(); });
}

} // namespace

QList<CDeviceNode*> CAbstractSystemController::walkDevices(const std::function<bool(CAbstractNode*)>& takeDriver)
{
    QList<CDeviceNode*> devices;
    CAbstractNode* drv = m_drvNode.load();
    const HController handle = getControllerHandle();
    if (!drv)
        return devices;
    for (HNodeObject driverHandle : CAbstractNode::childNodeHandles(handle, drv->getNodeHandle())) {
        CAbstractNode* driver = getNode(driverHandle);
        if (!driver || !takeDriver(driver))
            continue;
        for (HNodeObject child : CAbstractNode::childNodeHandles(handle, driverHandle)) {
            if (CAbstractNode::getType(handle, child) != QLatin1String("VAR:SET"))
                continue;
            if (auto* device = qobject_cast<CDeviceNode*>(getNode(child)))
                devices.append(device);
        }
    }
    return devices;
}

QMap<QString, QStringList> CAbstractSystemController::getDeviceCategories()
{
    QMap<QString, QStringList> categories;
    try {
        CAbstractNode* drv = m_drvNode.load();
        if (!drv)
            return categories;
        QStringList drivers = drv->childNodeNames();
        std::sort(drivers.begin(), drivers.end());
        for (const char* excluded : {"DistXy", "Flash", "Head", "LineParam"})
            drivers.removeAll(QLatin1String(excluded));
        const QString all = QStringLiteral("All Drivers");
        categories.insert(all, drivers);
        // Each category found replaces its entry: "All Drivers" keeps the whole
        // list only when every driver is classified.
        QMap<QString, QStringList> found;
        for (const QString& driver : drivers) {
            CAbstractNode* node = getNode(QStringLiteral("drv.") + driver);
            const QString classification =
                node ? node->valueByNameAsString(QStringLiteral("Classification"), QString()) : QString();
            found[classification.isEmpty() ? all : classification].append(driver);
        }
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            categories.insert(it.key(), it.value());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceCategories()"));
        categories.clear();
    }
    return categories;
}

CDeviceNode* CAbstractSystemController::getDeviceNode(const QString& deviceName)
{
    try {
        if (!connectedWithHandle())
            return nullptr;
        for (CDeviceNode* device : walkDevices([](CAbstractNode*) { return true; }))
            if (device->getName() == deviceName)
                return device;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNode(QString)"));
    }
    return nullptr;
}

CDeviceNode* CAbstractSystemController::getDeviceNode(HDevice deviceHandle)
{
    CDeviceNode* result = nullptr;
    try {
        if (!connectedWithHandle())
            return nullptr;
        TLV_DEVICELIST* list = GetAllDeviceInfo(getControllerHandle());
        if (!list)
            return nullptr;
        for (int i = 0; i < list->count && !result; ++i) {
            const TLV_DEVICEINFO* info = list->devices ? list->devices[i] : nullptr;
            if (!info || info->handle != deviceHandle)
                continue;
            const QString fullName = QStringLiteral("drv.%0.%1")
                                         .arg(QString::fromUtf8(info->driver ? info->driver : ""),
                                              QString::fromUtf8(info->name ? info->name : ""));
            result = qobject_cast<CDeviceNode*>(findExistingNode(fullName));
        }
        DestroyDeviceInfo(list);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNode(HDevice)"));
        return nullptr;
    }
    return result;
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodes()
{
    QList<CDeviceNode*> devices;
    try {
        devices = walkDevices([](CAbstractNode*) { return true; });
        sortByName(devices);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNodes()"));
        devices.clear();
    }
    return devices;
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodes(const QString& classification)
{
    QList<CDeviceNode*> devices;
    try {
        devices = walkDevices([&classification](CAbstractNode* driver) {
            return driver->valueByNameAsString(QStringLiteral("Classification"), QString()) == classification;
        });
        sortByName(devices);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNodes(QString)"));
        devices.clear();
    }
    return devices;
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodes(CDeviceNode::EClassification classification)
{
    if (classification < CDeviceNode::System || classification > CDeviceNode::Miscellaneous)
        return {};
    return getDeviceNodes(QLatin1String(kClassificationTexts[classification]));
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodesByDriver(const QString& driverName)
{
    try {
        return walkDevices([&driverName](CAbstractNode* driver) { return driver->getName() == driverName; });
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNodesByDriver()"));
    }
    return {};
}

QString CAbstractSystemController::getDriverForDevice(const QString& deviceName)
{
    try {
        CAbstractNode* drv = m_drvNode.load();
        if (!drv)
            return QString();
        for (int i = 0; i < drv->childNodesCount(); ++i) {
            CAbstractNode* driver = drv->childNodesAt(i);
            if (!driver)
                continue;
            for (int j = 0; j < driver->childNodesCount(); ++j) {
                CAbstractNode* child = driver->childNodesAt(j);
                if (child && child->getName() == deviceName)
                    return driver->getName();
            }
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDriverForDevice()"));
    }
    return QString();
}

QStringList CAbstractSystemController::getAllDeviceNames()
{
    try {
        if (CAbstractNode* dev = m_devNode.load())
            return dev->childNodeNames();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllDeviceNames()"));
    }
    return {};
}

// --- device operations -------------------------------------------------------------

uint CAbstractSystemController::startDeviceOperation(const QString& description, const char* slot,
                                                     CDeviceNode* device)
{
    // A null device draws no identifier.
    if (!device || !mayStartOperation())
        return 0;
    const HDevice handle = device->getDeviceHandle();
    return startOperation(QStringLiteral("%1, deviceHandle = %2").arg(description).arg(handle), slot,
                          COperationSetup(), Q_ARG(HDevice, handle));
}

uint CAbstractSystemController::activateDevice(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("activateDevice"), "activateDevice", device);
}

uint CAbstractSystemController::deactivateDevice(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("deactivateDevice"), "deactivateDevice", device);
}

uint CAbstractSystemController::resetDevice(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("resetDevice"), "resetDevice", device);
}

uint CAbstractSystemController::setDeviceManaged(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("setDeviceManaged"), "setDeviceManaged", device);
}

uint CAbstractSystemController::setDeviceUnmanaged(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("setDeviceUnmanaged"), "setDeviceUnmanaged", device);
}

uint CAbstractSystemController::deleteDeviceNode(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("deleteDeviceNode"), "deleteDevice", device);
}

uint CAbstractSystemController::createDeviceNode(const QString& driverName, const QString& deviceName)
{
    return startOperation(QStringLiteral("createDeviceNode, driver = %1, device = %2").arg(driverName, deviceName),
                          "createDevice", COperationSetup(), Q_ARG(QString, driverName), Q_ARG(QString, deviceName));
}

} // namespace TLV_CAL
