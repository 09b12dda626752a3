// Following the controller in context, its Qmd device and, while the device
// is active, the watched controller's CCD scaling and PLC state.
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdCallbacks.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/PositionDataHandler.h"

#include <QDebug>

#include <memory>

namespace {

constexpr HController NoController = TLV_INVALID_HANDLE_VALUE;
constexpr int OffsetNodeCount = 16;
// Bit 5 of the PLC state. process_plcStateChanged() reacts when it goes from 0 to 1, not while it
// stays set.
constexpr unsigned int JobActiveBit = 0x20;

QByteArray calibrationPath(const QString& deviceName)
{
    return QStringLiteral("dev.%1.measurement.CCDScaling.Calibration").arg(deviceName).toUtf8();
}

QByteArray offsetPath(const QString& deviceName, int index)
{
    return QStringLiteral("dev.%1.measurement.CCDScaling.Offset%2").arg(deviceName).arg(index).toUtf8();
}

// Gives 17 paths: the calibration first, then Offset0 to Offset15. Registering and unregistering
// both walk this list, so they address the same nodes as long as the device name is the same.
QList<QByteArray> scalingPaths(const QString& deviceName)
{
    QList<QByteArray> paths{calibrationPath(deviceName)};
    for (int i = 0; i < OffsetNodeCount; ++i)
        paths.append(offsetPath(deviceName, i));
    return paths;
}

// Holds copies of the record's fields, so it stays valid after the library's record is freed.
struct DeviceInfo
{
    QString name;
    QString driver;
    int activationState = 0;
};

// The three fields read, the library's record freed at once; false without a record.
bool readDeviceInfo(HController controllerHandle, HDevice deviceHandle, DeviceInfo& info)
{
    // The deleter hands the record back to the library on every way out, also when a string
    // conversion throws; for a null record it is not called.
    std::unique_ptr<TLV_DEVICEINFO, void (*)(TLV_DEVICEINFO*)> record(GetDeviceInfo(controllerHandle, deviceHandle),
                                                                      &DestroySingleDeviceInfo);
    if (!record)
        return false;
    info.name = QString::fromUtf8(record->name ? record->name : "");
    info.driver = QString::fromUtf8(record->driver ? record->driver : "");
    info.activationState = record->activationState;
    return true;
}

} // namespace

// ---------------------------------------------------------------- readers

QString CQmdViewsPlugin::findDeviceSetName(HController controllerHandle)
{
    if (controllerHandle == NoController)
        return QString();
    const QByteArray driverPath = (QStringLiteral("drv.") + m_DeviceTypeName).toUtf8();
    const HNodeObject driver = GetNodeFromCache(controllerHandle, driverPath.constData());
    if (driver == TLV_INVALID_HANDLE_VALUE)
        return QString();
    // The first child of type VAR:SET gives the device name; later ones are not looked at. Without
    // such a child the name stays empty.
    for (HNodeObject child : CKovlinkQUtils::getSubnodeHandles(controllerHandle, driver)) {
        if (CKovlinkQUtils::getNodeTypeString(controllerHandle, child) == QLatin1String("VAR:SET"))
            return CKovlinkQUtils::getNodeLastName(controllerHandle, child);
    }
    return QString();
}

bool CQmdViewsPlugin::isDeviceAvailable()
{
    if (getContextControllerHandle() == NoController)
        return false;
    // A handle found earlier is reused without asking the library again, so whoever learns that
    // the device is gone has to invalidate m_DeviceHandle, as process_deviceDeleted() does.
    if (m_DeviceHandle == TLV_INVALID_HANDLE_VALUE)
        findQmdDevice();
    return m_DeviceHandle != TLV_INVALID_HANDLE_VALUE;
}

void CQmdViewsPlugin::findQmdDevice()
{
    // The result is collected in locals and stored at the end, so a lookup that fails at any step
    // also clears the name and handle of the device found before.
    QString name;
    HDevice handle = TLV_INVALID_HANDLE_VALUE;
    const HController context = getContextControllerHandle();
    if (context != NoController) {
        const HNodeObject address = GetNodeFromCache(context, "sys.IpEth1");
        if (address != TLV_INVALID_HANDLE_VALUE) {
            QString text = CKovlinkQUtils::getValueAsString(context, address).trimmed();
            // Only the part before the first colon is compared, so a value of the form
            // address:port matches on its address alone.
            const int colon = text.indexOf(QLatin1Char(':'));
            if (colon >= 0)
                text = text.left(colon);
            if (text == m_QmdDataIpAddress) {
                name = findDeviceSetName(context);
                handle = GetDevice(context, name.toUtf8().constData());
            }
        }
    }
    m_DeviceName = name;
    m_DeviceHandle = handle;
}

// ---------------------------------------------------------------- tracking

void CQmdViewsPlugin::setActiveController(quint32 controllerHandle)
{
    try {
        const HController handle = HController(controllerHandle);
        const HController previous = getContextControllerHandle();
        if (handle != previous) {
            // The callbacks belong to the controller they were registered with, so they are
            // removed from the previous one before the new one gets them.
            if (previous != NoController) {
                UnregisterOnDeviceCreated(previous, &QmdDeviceCreatedCallback);
                UnregisterOnDeviceDeleted(previous, &QmdDeviceDeletedCallback);
                UnregisterOnDeviceStateChanged(previous, &QmdDeviceStateChangedCallback);
            }
            // The base class takes over the new controller first, because findQmdDevice() below
            // looks up the device of whatever getContextControllerHandle() returns.
            CVeltranoPluginBase::setActiveController(controllerHandle);
            if (handle != NoController) {
                RegisterOnDeviceCreated(handle, &QmdDeviceCreatedCallback, this);
                RegisterOnDeviceDeleted(handle, &QmdDeviceDeletedCallback, this);
                RegisterOnDeviceStateChanged(handle, &QmdDeviceStateChangedCallback, this);
                // A device handle belongs to one controller: look it up again.
                findQmdDevice();
            }
        }
        // The watched controller may lag behind the context. If the context moves from A to B
        // while the device of B is inactive, A stays watched until process_deviceStateChanged()
        // sees the device of B become active. Having no controller at all is taken over at once.
        if (getWatchedControllerHandle() != handle) {
            bool watch = handle == NoController;
            if (handle != NoController) {
                if (m_DeviceHandle == TLV_INVALID_HANDLE_VALUE)
                    findQmdDevice();
                DeviceInfo info;
                watch = m_DeviceHandle != TLV_INVALID_HANDLE_VALUE && readDeviceInfo(handle, m_DeviceHandle, info)
                        && info.activationState == TLV_DEVICE_ACTIVATION_ACTIVE;
            }
            if (watch) {
                setWatchedControllerHandle(handle);
                if (handle == NoController) {
                    m_DeviceName.clear();
                    m_DeviceHandle = TLV_INVALID_HANDLE_VALUE;
                }
            }
        }
        updateActions();
    } catch (...) {
        reportException("setActiveController");
    }
}

void CQmdViewsPlugin::setWatchedControllerHandle(HController controllerHandle)
{
    try {
        const HController previous = m_WatchedController.load();
        if (previous == controllerHandle)
            return;
        // Processing is halted before the watched controller changes and resumed at the end, so it
        // does not run across the switch.
        const bool wasProcessing = m_Processing;
        if (wasProcessing)
            stopProcessing();
        // Has to come before m_WatchedDeviceName is overwritten below: the old name is needed to
        // build the node paths that were registered.
        if (previous != NoController)
            startRegistrationTask(previous, m_WatchedDeviceName, false);
        m_WatchedController.store(controllerHandle);
        // A copy kept apart from m_DeviceName, which is cleared or replaced when the device is
        // deleted or the context changes; the later unregistering still needs the name used for
        // registering.
        m_WatchedDeviceName = controllerHandle != NoController ? m_DeviceName : QString();
        if (controllerHandle != NoController) {
            startRegistrationTask(controllerHandle, m_WatchedDeviceName, true);
            updateCcdScaling();
        }
        // Visible views start processing even if it was not running before the switch.
        if (wasProcessing || !m_VisibleViews.isEmpty())
            startProcessing();
    } catch (...) {
        reportException("setWatchedControllerHandle");
    }
}

void CQmdViewsPlugin::startRegistrationTask(HController controllerHandle, const QString& deviceName, bool registering)
{
    // Each task works with the handle and name it was started with; the
    // library calls the node callback once during the registration, which
    // arrives queued.
    const QList<QByteArray> paths = scalingPaths(deviceName);
    // The library gets this object as a raw pointer, so the object has to outlive the running
    // tasks and the registrations; unregisterAllCallbacks() sees to both.
    void* user = this;
    m_RegistrationPool.start([controllerHandle, paths, user, registering] {
        for (const QByteArray& path : paths) {
            // A node the controller does not have is skipped, so a device with fewer than 16
            // offsets is registered for those it has.
            if (GetNodeFromCache(controllerHandle, path.constData()) == TLV_INVALID_HANDLE_VALUE)
                continue;
            if (registering)
                RegisterOnNodeModified(controllerHandle, path.constData(), &QmdNodeModifiedCallback, user);
            else
                UnregisterOnNodeModifiedSingle(controllerHandle, path.constData(), &QmdNodeModifiedCallback);
        }
        if (registering)
            RegisterOnPLCChangedExt(controllerHandle, &QmdPlcStateChangedCallback, user);
        else
            UnregisterOnPLCChangedSingleExt(controllerHandle, &QmdPlcStateChangedCallback);
    });
}

void CQmdViewsPlugin::waitForRegistrations()
{
    m_RegistrationPool.waitForDone();
}

void CQmdViewsPlugin::unregisterAllCallbacks()
{
    // Registrations still under way are finished first; otherwise one could complete after the
    // callbacks were removed and leave a callback behind.
    m_RegistrationPool.waitForDone();
    const HController context = getContextControllerHandle();
    if (context != NoController) {
        UnregisterOnDeviceCreated(context, &QmdDeviceCreatedCallback);
        UnregisterOnDeviceDeleted(context, &QmdDeviceDeletedCallback);
        UnregisterOnDeviceStateChanged(context, &QmdDeviceStateChangedCallback);
    }
    const HController watched = m_WatchedController.load();
    if (watched != NoController) {
        startRegistrationTask(watched, m_WatchedDeviceName, false);
        // The unregistering runs in the pool too, so it is waited for before the handle is
        // forgotten and the caller goes on.
        m_RegistrationPool.waitForDone();
    }
    m_WatchedController.store(NoController);
}

// ---------------------------------------------------------------- scaling

void CQmdViewsPlugin::updateCcdScaling()
{
    const HController watched = m_WatchedController.load();
    // Uses the name stored when watching began, not m_DeviceName, which follows the context and
    // may name a device of another controller.
    if (watched == NoController || m_WatchedDeviceName.isEmpty())
        return;
    // The factor stays 1 if the device has no calibration node.
    float calibration = 1.0f;
    const HNodeObject calibrationNode = GetNodeFromCache(watched, calibrationPath(m_WatchedDeviceName).constData());
    if (calibrationNode != TLV_INVALID_HANDLE_VALUE)
        calibration = CKovlinkQUtils::getValueAsFloat(watched, calibrationNode);

    // Indexed by node number, so that a wedge always meets its own offset
    // and a change of an offset node updates that wedge: missing nodes give
    // 0 up to the highest one present.
    QList<float> offsets;
    for (int i = 0; i < OffsetNodeCount; ++i) {
        const HNodeObject node = GetNodeFromCache(watched, offsetPath(m_WatchedDeviceName, i).constData());
        if (node == TLV_INVALID_HANDLE_VALUE)
            continue;
        // With only Offset0 = 0.5 and Offset3 = 0.2 present, the list starts as 0.5, is filled
        // with two zeros when i is 3, and ends as 0.5, 0, 0, 0.2. Nothing is appended after the
        // highest node present, so the list may be shorter than 16 or empty.
        while (offsets.size() < i)
            offsets.append(0.0f);
        offsets.append(CKovlinkQUtils::getValueAsFloat(watched, node));
    }

    // Both values are compared with the ones last stored, so the handler is called on a real
    // change only. They are stored even without a handler.
    if (calibration != m_CcdCalibration) {
        m_CcdCalibration = calibration;
        if (m_PositionDataHandler)
            m_PositionDataHandler->setCalibration(calibration);
    }
    if (offsets != m_CcdOffsets) {
        m_CcdOffsets = offsets;
        if (m_PositionDataHandler)
            m_PositionDataHandler->setWedgeOffsets(m_CcdOffsets);
    }
}

void CQmdViewsPlugin::setCcdCalibration(float value)
{
    if (value == m_CcdCalibration)
        return;
    m_CcdCalibration = value;
    if (m_PositionDataHandler)
        m_PositionDataHandler->setCalibration(value);
}

void CQmdViewsPlugin::setCcdOffset(int index, float value)
{
    // The list does not grow here: with four offsets stored, a change of Offset5 is dropped.
    // updateCcdScaling() is what rebuilds the list in its full length.
    if (index < 0 || index >= m_CcdOffsets.size() || m_CcdOffsets.at(index) == value)
        return;
    m_CcdOffsets[index] = value;
    if (m_PositionDataHandler)
        m_PositionDataHandler->setWedgeOffsets(m_CcdOffsets);
}

// ---------------------------------------------------------------- events

void CQmdViewsPlugin::process_nodeModified(HController controllerHandle, HNodeObject nodeHandle, int)
{
    try {
        if (controllerHandle == NoController || nodeHandle == TLV_INVALID_HANDLE_VALUE)
            return;
        // Only the last part of the node path decides, which is enough because the registered
        // paths end in Calibration or Offset with a number.
        const QString name = CKovlinkQUtils::getNodeLastName(controllerHandle, nodeHandle);
        if (name == QLatin1String("Calibration")) {
            setCcdCalibration(CKovlinkQUtils::getValueAsFloat(controllerHandle, nodeHandle));
        } else if (name.startsWith(QLatin1String("Offset"))) {
            bool isNumber = false;
            // Skips the six letters of Offset, so Offset12 gives 12. If the rest is not a decimal
            // number, the value goes to index 0.
            int index = name.mid(6).toInt(&isNumber, 10);
            if (!isNumber)
                index = 0;
            setCcdOffset(index, CKovlinkQUtils::getValueAsFloat(controllerHandle, nodeHandle));
        }
    } catch (...) {
        reportException("process_nodeModified");
    }
}

void CQmdViewsPlugin::process_plcStateChanged(unsigned int value)
{
    try {
        if (value == m_PlcState)
            return;
        const unsigned int previous = m_PlcState;
        m_PlcState = value;
        // Going from 0x00 to 0x20 passes; from 0x20 to 0x60 does not, as the bit was already set,
        // nor does 0x60 to 0x40, which clears it.
        if (!(previous & JobActiveBit) && (value & JobActiveBit)) {
            // The scaling is read afresh before the handler is reset, so the new job begins with
            // the current calibration and offsets.
            updateCcdScaling();
            if (m_PositionDataHandler)
                m_PositionDataHandler->reset();
        }
    } catch (...) {
        reportException("process_plcStateChanged");
    }
}

void CQmdViewsPlugin::process_deviceCreated(HController controllerHandle, HDevice deviceHandle)
{
    try {
        if (controllerHandle != getContextControllerHandle() || controllerHandle == NoController
            || deviceHandle == TLV_INVALID_HANDLE_VALUE)
            return;
        DeviceInfo info;
        if (!readDeviceInfo(controllerHandle, deviceHandle, info))
            return;
        qDebug() << "CQmdViewsPlugin::processDeviceCreated" << info.driver << info.name;
        // Only the name is noted, and only if none is known. The handle stays as it is until
        // isDeviceAvailable() or another caller runs findQmdDevice().
        if (info.driver == m_DeviceTypeName && m_DeviceName.isEmpty())
            m_DeviceName = info.name;
    } catch (...) {
        reportException("process_deviceCreated");
    }
}

void CQmdViewsPlugin::process_deviceDeleted(HController controllerHandle, HDevice deviceHandle)
{
    try {
        // Deletions of other devices, or on other controllers than the context, leave the tracking
        // alone.
        if (controllerHandle != getContextControllerHandle() || controllerHandle == NoController
            || deviceHandle == TLV_INVALID_HANDLE_VALUE || deviceHandle != m_DeviceHandle)
            return;
        // If another controller is still being watched, its processing goes on; only the name and
        // handle of the context's device are dropped.
        if (getWatchedControllerHandle() == getContextControllerHandle())
            setWatchedControllerHandle(NoController);
        m_DeviceName.clear();
        m_DeviceHandle = TLV_INVALID_HANDLE_VALUE;
    } catch (...) {
        reportException("process_deviceDeleted");
    }
}

void CQmdViewsPlugin::process_deviceStateChanged(HController controllerHandle, HDevice deviceHandle,
                                                 TLV_DEVICE_ACTIVATION_STATE oldState,
                                                 TLV_DEVICE_ACTIVATION_STATE newState)
{
    try {
        const HController context = getContextControllerHandle();
        if (controllerHandle != context || controllerHandle == NoController
            || deviceHandle == TLV_INVALID_HANDLE_VALUE)
            return;
        DeviceInfo info;
        if (!readDeviceInfo(controllerHandle, deviceHandle, info))
            return;
        qDebug() << "CQmdViewsPlugin::processDeviceStateChanged" << info.driver << info.name << int(oldState)
                 << "-->" << int(newState);
        if (info.driver != m_DeviceTypeName)
            return;
        if (newState == TLV_DEVICE_ACTIVATION_ACTIVE) {
            qDebug() << m_DeviceName.isEmpty() << m_DeviceName.isNull();
            if (m_DeviceName.isEmpty() || m_DeviceName == info.name) {
                // Looks the device up again, which also repeats the address check; if that fails,
                // the handle becomes invalid and isDeviceAvailable() keeps the controller from
                // being watched.
                findQmdDevice();
                if (getWatchedControllerHandle() != context && (isDeviceAvailable() || context == NoController))
                    setWatchedControllerHandle(context);
            }
        }
        // Leaving the active state ends the watching, but the name and handle are kept, so the
        // device is recognised when it becomes active again.
        if (oldState == TLV_DEVICE_ACTIVATION_ACTIVE && m_DeviceName == info.name
            && getWatchedControllerHandle() == context)
            setWatchedControllerHandle(NoController);
    } catch (...) {
        reportException("process_deviceStateChanged");
    }
}
