#include "TLV_CAL/nodes/DeviceNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"

#include <QCoreApplication>

namespace TLV_CAL {

namespace {

const char* const kContext = "TLV_CAL::CDeviceNode";

QString translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// The texts of one state machine, by state number from 0.
QString stateText(int state, std::initializer_list<const char*> texts)
{
    if (state < 0 || size_t(state) >= texts.size())
        return translated(QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "unknown"));
    return translated(*(texts.begin() + state));
}

} // namespace

CDeviceNode::CDeviceNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CAbstractNode(nodeHandle, controller, parent)
{
    if (!controller)
        return;
    const HController handle = controller->getControllerHandle();
    if (handle != TLV_INVALID_HANDLE_VALUE) {
        m_deviceHandle = GetDevice(handle, getName().toUtf8().constData());
        if (m_deviceHandle != TLV_INVALID_HANDLE_VALUE) {
            if (TLV_DEVICEINFO* info = GetDeviceInfo(handle, m_deviceHandle)) {
                m_driverName = QString::fromUtf8(info->driver);
                m_activationState = TLV_DEVICE_ACTIVATION_STATE(info->activationState);
                m_errorState = TLV_DEVICE_ERROR_STATE(info->errorState);
                m_paramState = TLV_DEVICE_PARAM_STATE(info->paramState);
                m_powerState = TLV_DEVICE_POWER_STATE(info->powerState);
                DestroySingleDeviceInfo(info);
            }
        }
    }
    m_drvNode = this;
}

CDeviceNode::~CDeviceNode()
{
    destroyConnections();
}

void CDeviceNode::processNodeEntered()
{
    createConnections();
}

void CDeviceNode::createConnections()
{
    if (!m_drvNode)
        return;
    if (auto* managed = qobject_cast<CBoolVariableNode*>(m_drvNode->getChildByName(QStringLiteral("managed"))))
        m_managedConnection = connect(managed, &CVariableNode::nodeValueChanged, this,
                                      &CDeviceNode::process_managedVariableChanged);
}

// Cut as made: a lookup here could mirror the variable again while the tree
// is being torn down.
void CDeviceNode::destroyConnections()
{
    disconnect(m_managedConnection);
}

void CDeviceNode::process_managedVariableChanged(QObject*)
{
    if (CAbstractSystemController* controller = getOwner())
        controller->processDeviceManagedStateChanged(this);
}

CAbstractNode* CDeviceNode::getDevNodeRef()
{
    CAbstractSystemController* controller = getOwner();
    return controller ? controller->getNode(QStringLiteral("dev.") + getName()) : nullptr;
}

void CDeviceNode::setActivationState(TLV_DEVICE_ACTIVATION_STATE state)
{
    if (m_activationState != state)
        m_activationState = state;
}

void CDeviceNode::setErrorState(TLV_DEVICE_ERROR_STATE state)
{
    if (m_errorState != state)
        m_errorState = state;
}

void CDeviceNode::setParamState(TLV_DEVICE_PARAM_STATE state)
{
    if (m_paramState != state)
        m_paramState = state;
}

void CDeviceNode::setPowerState(TLV_DEVICE_POWER_STATE state)
{
    if (m_powerState != state)
        m_powerState = state;
}

QString CDeviceNode::activationStateText(int state)
{
    return stateText(state, {QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "unitialized"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "inactive"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "active"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "activating"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "deactivating"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "activation error"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "deactivation error"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "undefined")});
}

QString CDeviceNode::errorStateText(int state)
{
    // 4 and 5 have no texts of their own.
    return stateText(state, {QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "unitialized"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "ok"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "recover"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "recover error"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "unknown"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "unknown"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "failure"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "not ready"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "undefined")});
}

QString CDeviceNode::paramStateText(int state)
{
    return stateText(state, {QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "unitialized"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "idle"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "eval"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "reeval"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "presuspend"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "suspended"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "undefined")});
}

QString CDeviceNode::powerStateText(int state)
{
    return stateText(state, {QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "unitialized"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "check ready to standby"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "emergency off"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "down"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "going down to standby"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "going down to off"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "going off to down"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "going ready to standby"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "going standby to down"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "going standby to ready"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "off"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "ready"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "standby"),
                             QT_TRANSLATE_NOOP("TLV_CAL::CDeviceNode", "undefined")});
}

QString CDeviceNode::getActivationStateAsString() const
{
    return activationStateText(m_activationState);
}

QString CDeviceNode::getErrorStateAsString() const
{
    return errorStateText(m_errorState);
}

QString CDeviceNode::getParamStateAsString() const
{
    return paramStateText(m_paramState);
}

QString CDeviceNode::getPowerStateAsString() const
{
    return powerStateText(m_powerState);
}

bool CDeviceNode::isActive() const
{
    return m_activationState == TLV_DEVICE_ACTIVATION_ACTIVE
           || m_activationState == TLV_DEVICE_ACTIVATION_DEACTIVATION_ERROR;
}

bool CDeviceNode::isInactive() const
{
    return m_activationState == TLV_DEVICE_ACTIVATION_INACTIVE
           || m_activationState == TLV_DEVICE_ACTIVATION_ACTIVATION_ERROR;
}

bool CDeviceNode::isActivating() const
{
    return m_activationState == TLV_DEVICE_ACTIVATION_ACTIVATING;
}

bool CDeviceNode::isDeactivating() const
{
    return m_activationState == TLV_DEVICE_ACTIVATION_DEACTIVATING;
}

CDeviceNode::EClassification CDeviceNode::getClassification()
{
    if (!m_drvNode)
        return Unclassified;
    auto* variable = qobject_cast<CStringVariableNode*>(m_drvNode->getChildByName(QStringLiteral("Classification")));
    if (!variable)
        return Unclassified;
    static const char* const texts[] = {"System", "Scanhead", "Laser", "IOControl",
                                        "MotionControl", "Sensor", "Simulator", "Miscellaneous"};
    const QString value = variable->getValue();
    for (int i = 0; i < int(sizeof texts / sizeof texts[0]); ++i)
        if (value == QLatin1String(texts[i]))
            return EClassification(i);
    return Unclassified;
}

bool CDeviceNode::isManaged()
{
    CAbstractSystemController* controller = getOwner();
    const HController handle = controller ? controller->getControllerHandle() : TLV_INVALID_HANDLE_VALUE;
    if (handle == TLV_INVALID_HANDLE_VALUE || m_deviceHandle == TLV_INVALID_HANDLE_VALUE)
        return false;
    char managed = 0;
    const int rc = IsManaged(handle, m_deviceHandle, &managed);
    if (rc != 0) {
        CCALMessageHandler::instance()->appendKovlinkError(rc, controller, QStringLiteral("CDeviceNode::isManaged()"),
                                                           QStringLiteral("IsManaged"));
        return false;
    }
    return managed != 0;
}

bool CDeviceNode::canBeModified()
{
    auto* active = m_drvNode ? qobject_cast<CBoolVariableNode*>(m_drvNode->findVariable(QStringLiteral("active")))
                             : nullptr;
    return active && active->canBeModified();
}

bool CDeviceNode::canBeResetted()
{
    CAbstractNode* dev = m_drvNode ? getDevNodeRef() : nullptr;
    auto* reset = dev ? qobject_cast<CBoolVariableNode*>(dev->findVariable(QStringLiteral("reset"))) : nullptr;
    return reset && reset->canBeModified();
}

bool CDeviceNode::canBeDeleted()
{
    return canBeModified() && !isActive();
}

} // namespace TLV_CAL
