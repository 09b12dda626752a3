#include "TLV_CAL/nodes/VariableNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

#include <cmath>
#include <limits>
#include <vector>

namespace TLV_CAL {

CVariableNode::CVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CAbstractNode(nodeHandle, controller, parent)
{
}

VAR_TYPE CVariableNode::getVarType(QString typeText)
{
    const QString top = typeText.section(QLatin1Char(':'), 0, 0);
    const QString sub = typeText.section(QLatin1Char(':'), 1, 1);
    if (top != QLatin1String("VAR"))
        return VAR_TYPE_UNKNOWN;
    static const std::pair<const char*, VAR_TYPE> types[] = {
        {"STRING", VAR_TYPE_STRING}, {"TEXT", VAR_TYPE_TEXT},   {"SELECT", VAR_TYPE_SELECT},
        {"SET", VAR_TYPE_SET},       {"BOOLEAN", VAR_TYPE_BOOLEAN}, {"BIN", VAR_TYPE_BIN},
        {"INT32", VAR_TYPE_INT32},   {"INT64", VAR_TYPE_INT64}, {"REAL32", VAR_TYPE_REAL32},
        {"REAL64", VAR_TYPE_REAL64}};
    for (const auto& type : types)
        if (sub == QLatin1String(type.first))
            return type.second;
    return VAR_TYPE_UNKNOWN;
}

bool CVariableNode::bound() const
{
    return handlesValid();
}

HController CVariableNode::controllerHandle() const
{
    CAbstractSystemController* controller = getOwner();
    return controller ? controller->getControllerHandle() : TLV_INVALID_HANDLE_VALUE;
}

void CVariableNode::reportKovlinkError(int result, const QString& place, const QString& function) const
{
    CCALMessageHandler::instance()->appendKovlinkError(result, getOwner(), place, function);
}

QString CVariableNode::getValueAsString()
{
    if (!boundAndInitialised())
        return QString();
    TLV_NODEINFO* record = GetNodeInfoExt(controllerHandle(), getNodeHandle(), TLV_NODEINFO_VALUE);
    if (!record) {
        reportKovlinkError(0, QStringLiteral("CVariableNode::getValueAsString()"), QStringLiteral("GetNodeInfoExt"));
        return QString();
    }
    const QString value = QString::fromUtf8(record->value);
    DestroyNodeInfo(record);
    return value;
}

uint CVariableNode::setValueAsString(const QString& value)
{
    if (!boundAndInitialised())
        return 0;
    // Texts are compared, not values: "1.50" over "1.5" is written.
    if (getValueAsString() == value)
        return 1;
    return getOwner()->setNodeValueAsString(getNodeHandle(), value);
}

float CVariableNode::getMin()
{
    if (!boundAndInitialised())
        return 0.0f;
    float minimum = 0.0f;
    const int rc = GetMin(controllerHandle(), getNodeHandle(), &minimum);
    if (rc != 0) {
        reportKovlinkError(rc, QStringLiteral("CVariableNode::getMin()"), QStringLiteral("GetMin"));
        return 0.0f;
    }
    return minimum;
}

float CVariableNode::getMax()
{
    if (!boundAndInitialised())
        return 0.0f;
    float maximum = 0.0f;
    const int rc = GetMax(controllerHandle(), getNodeHandle(), &maximum);
    if (rc != 0) {
        reportKovlinkError(rc, QStringLiteral("CVariableNode::getMax()"), QStringLiteral("GetMax"));
        return 0.0f;
    }
    return maximum;
}

int CVariableNode::toInt32(float limit)
{
    if (std::isnan(limit))
        return 0;
    if (limit >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (limit <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return int(limit);
}

qint64 CVariableNode::toInt64(float limit)
{
    if (std::isnan(limit))
        return 0;
    if (limit >= 9223372036854775808.0f)
        return std::numeric_limits<qint64>::max();
    if (limit <= -9223372036854775808.0f)
        return std::numeric_limits<qint64>::min();
    return qint64(limit);
}

QString CVariableNode::getMinValueAsString()
{
    return QStringLiteral("%1").arg(double(getMin()), 0, 'g', -1);
}

QString CVariableNode::getMaxValueAsString()
{
    return QStringLiteral("%1").arg(double(getMax()), 0, 'g', -1);
}

QString CVariableNode::getUnit()
{
    if (!boundAndInitialised())
        return QString();
    const QString place = QStringLiteral("CVariableNode::getUnit()");
    int length = 0;
    int rc = GetUnitLen(controllerHandle(), getNodeHandle(), &length);
    if (rc != 0) {
        reportKovlinkError(rc, place, QStringLiteral("GetUnitLen"));
        return QString();
    }
    if (length <= 0)
        return QString();
    std::vector<char> buffer(size_t(length) + 1, '\0');
    rc = GetUnit(controllerHandle(), getNodeHandle(), buffer.data(), length + 1);
    if (rc != 0) {
        reportKovlinkError(rc, place, QStringLiteral("GetUnit"));
        return QString();
    }
    return QString::fromUtf8(buffer.data());
}

uint CVariableNode::setMinMax(float minimum, float maximum)
{
    if (!boundAndInitialised())
        return 0;
    return getOwner()->setNodeMinMaxValue(getNodeHandle(), minimum, maximum);
}

uint CVariableNode::setUnit(const QString& unit)
{
    if (!boundAndInitialised())
        return 0;
    return getOwner()->setNodeUnit(getNodeHandle(), unit);
}

namespace {

bool answersOne(int (*query)(HController, HNodeObject, int*), HController controller, HNodeObject node)
{
    int answer = 0;
    return query(controller, node, &answer) == 0 && answer == 1;
}

} // namespace

bool CVariableNode::canBeModified()
{
    return bound() && answersOne(&ModifyAllowed, controllerHandle(), getNodeHandle());
}

bool CVariableNode::canSetMinMax()
{
    return bound() && answersOne(&ModifyMinMaxAllowed, controllerHandle(), getNodeHandle());
}

bool CVariableNode::canSetUnit()
{
    return bound() && answersOne(&ModifyUnitAllowed, controllerHandle(), getNodeHandle());
}

bool CVariableNode::isWriteable()
{
    return bound() && answersOne(&IsWriteable, controllerHandle(), getNodeHandle());
}

bool CVariableNode::isProtected()
{
    return bound() && answersOne(&IsProtected, controllerHandle(), getNodeHandle());
}

bool CVariableNode::isUserdefined()
{
    return bound() && answersOne(&IsUserdefined, controllerHandle(), getNodeHandle());
}

int CVariableNode::getState()
{
    if (!bound())
        return 0;
    const int state = GetNodeState(controllerHandle(), getNodeHandle());
    return state == -15 ? 0 : state;
}

bool CVariableNode::isValueValid()
{
    return getState() == 3;
}

bool CVariableNode::isLineDataModifying()
{
    return (getFlags() & 0x4000) != 0;
}

QString CVariableNode::getEditorHint()
{
    if (!bound())
        return QString();
    char buffer[128] = {};
    if (GetEditorHint(controllerHandle(), getNodeHandle(), buffer) != 0)
        return QString();
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

bool CVariableNode::isColorVariable()
{
    const QString hint = getEditorHint();
    return !hint.isEmpty() && hint == QLatin1String("RGBA");
}

bool CVariableNode::isScriptVariable()
{
    const QString hint = getEditorHint();
    return !hint.isEmpty() && hint == QLatin1String("Script");
}

bool CVariableNode::isFontVariable()
{
    const QString hint = getEditorHint();
    if (!hint.isEmpty() && hint == QLatin1String("Font"))
        return true;
    if (getSubType() != QLatin1String("STRING") || getName() != QLatin1String("font"))
        return false;
    CAbstractNode* parent = parentNode();
    CAbstractNode* grandparent = parent ? parent->parentNode() : nullptr;
    if (!grandparent || grandparent->getTopType() != QLatin1String("JOB"))
        return false;
    static const QStringList textElements{QStringLiteral("Text"), QStringLiteral("CircularText"),
                                          QStringLiteral("SplitText"), QStringLiteral("Barcode")};
    return textElements.contains(grandparent->getSubType());
}

bool CVariableNode::isJobVariable()
{
    CAbstractNode* parent = parentNode();
    if (!parent || !getFullName().contains(QLatin1String("..")))
        return false;
    if (parent->getTopType() != QLatin1String("VAR") || parent->getSubType() != QLatin1String("SET"))
        return false;
    CAbstractNode* grandparent = parent->parentNode();
    return grandparent && grandparent->getTopType() == QLatin1String("JOB");
}

QString CVariableNode::info(TLV_NODEINFO*)
{
    if (!bound())
        return QString();
    TLV_NODEINFO* record = GetNodeInfo(controllerHandle(), getNodeHandle());
    if (!record)
        return QString();
    QString text = CAbstractNode::info(record);
    text += QStringLiteral("Value = %1 \r\n").arg(QString::fromUtf8(record->value));
    text += QStringLiteral("Unit  = %1 \r\n").arg(QString::fromUtf8(record->unit));
    text += QStringLiteral("Min   = %1 \r\n").arg(double(record->min), 0, 'g', -1);
    text += QStringLiteral("Max   = %1 \r\n").arg(double(record->max), 0, 'g', -1);
    DestroyNodeInfo(record);
    return text;
}

bool CVariableNode::processNodeValueChanged()
{
    try {
        emit nodeValueChanged(this);
        return true;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            getOwner(), QStringLiteral("TLV_CAL::CVariableNode::processNodeValueChanged()"));
    }
    return false;
}

} // namespace TLV_CAL
