#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QMetaObject>

namespace TLV_CAL {

// A device: the set "drv.<driver>.<device>". Holds Kovlink's device handle,
// the driver name and the last known states of the device's four state
// machines (the controller updates them from the device callbacks), and
// passes changes of the device's "managed" variable on to the controller.
class TLV_CAL_EXPORT CDeviceNode : public CAbstractNode
{
    Q_OBJECT
    friend class CNodeFactoryWorker;
    friend class CAbstractSystemController;

public:
    enum EClassification {
        System = 0,
        Scanhead = 1,
        Laser = 2,
        IOControl = 3,
        MotionControl = 4,
        Sensor = 5,
        Simulator = 6,
        Miscellaneous = 7,
        Unclassified = 8
    };

    ~CDeviceNode() override;

    HDevice getDeviceHandle() const { return m_deviceHandle; }
    QString driverName() const { return m_driverName; }
    CAbstractNode* getDrvNodeRef() const { return m_drvNode; }
    // The device's node below "dev".
    CAbstractNode* getDevNodeRef();

    TLV_DEVICE_ACTIVATION_STATE getActivationState() const { return m_activationState; }
    TLV_DEVICE_ERROR_STATE getErrorState() const { return m_errorState; }
    TLV_DEVICE_PARAM_STATE getParamState() const { return m_paramState; }
    TLV_DEVICE_POWER_STATE getPowerState() const { return m_powerState; }
    QString getActivationStateAsString() const;
    QString getErrorStateAsString() const;
    QString getParamStateAsString() const;
    QString getPowerStateAsString() const;
    static QString activationStateText(int state);
    static QString errorStateText(int state);
    static QString paramStateText(int state);
    static QString powerStateText(int state);

    // A failed deactivation still counts as active, a failed activation as inactive.
    bool isActive() const;
    bool isInactive() const;
    bool isActivating() const;
    bool isDeactivating() const;

    EClassification getClassification();
    bool isManaged();
    bool canBeModified();
    bool canBeResetted();
    bool canBeDeleted() override;

public slots:
    void process_managedVariableChanged(QObject* sender);

protected:
    CDeviceNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);

    void setActivationState(TLV_DEVICE_ACTIVATION_STATE state);
    void setErrorState(TLV_DEVICE_ERROR_STATE state);
    void setParamState(TLV_DEVICE_PARAM_STATE state);
    void setPowerState(TLV_DEVICE_POWER_STATE state);

    void processNodeEntered() override;
    void createConnections();
    void destroyConnections();

private:
    HDevice m_deviceHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_driverName;
    CAbstractNode* m_drvNode = nullptr;
    TLV_DEVICE_ACTIVATION_STATE m_activationState = TLV_DEVICE_ACTIVATION_STATE(0);
    TLV_DEVICE_ERROR_STATE m_errorState = TLV_DEVICE_ERROR_STATE(0);
    TLV_DEVICE_PARAM_STATE m_paramState = TLV_DEVICE_PARAM_STATE(0);
    TLV_DEVICE_POWER_STATE m_powerState = TLV_DEVICE_POWER_STATE(0);
    QMetaObject::Connection m_managedConnection;
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::CDeviceNode*)
