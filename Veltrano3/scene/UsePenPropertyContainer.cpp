/*
 * Finds a pen's node in the controller and mirrors three of its variables into plain fields.
 * Setting a name resolves the node, drops the old pen's connections and makes new ones; each new
 * connection is followed by a direct call of its slot, so the fields are filled at once. The slots
 * compare before storing and signal real changes only, with the current pen name. The same suffix
 * table serves connecting and disconnecting.
 */
#include "Veltrano3/scene/UsePenPropertyContainer.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

namespace {

using PenSlot = void (CUsePenPropertyContainer::*)(QObject*);

struct PenVariable
{
    const char* suffix;
    PenSlot slot;
};

const PenVariable PenVariables[] = {
    {".linepar.raster.fg_color", &CUsePenPropertyContainer::foregroundColorVariableChanged},
    {".linepar.raster.width", &CUsePenPropertyContainer::widthValueVariableChanged},
    {".linepar.raster.width_unit", &CUsePenPropertyContainer::widthUnitVariableChanged},
};

} // namespace

CUsePenPropertyContainer::CUsePenPropertyContainer(QObject* parent, TLV_CAL::CAbstractSystemController* controller)
    : QObject(parent), m_controller(controller)
{
}

CUsePenPropertyContainer::~CUsePenPropertyContainer() = default;

void CUsePenPropertyContainer::setPenName(const QString& name)
{
    if (name == m_penName || !m_controller)
        return;
    // Stored before connecting, because the change signals sent from there carry it.
    m_penName = name;
    TLV_CAL::CAbstractNode* node = nullptr;
    if (!name.isEmpty())
        node = m_controller->getNode(QStringLiteral("usr.pens.") + name);
    // An empty name and one the controller does not know both end at the default pen. Two unknown
    // names in a row thus give the same node, and the connections stay as they are.
    if (!node)
        node = m_controller->getNode(QStringLiteral("usr.pens.default"));
    if (node == m_penNode)
        return;
    // Must run while m_penNode is still the old node: the variable paths are built from it.
    if (m_penNode)
        disconnectPenVariables();
    m_penNode = node;
    if (m_penNode)
        connectPenVariables();
}

void CUsePenPropertyContainer::connectPenVariables()
{
    TLV_CAL::CAbstractSystemController* controller = m_penNode ? m_penNode->getOwner() : nullptr;
    if (!controller)
        return;
    const QString penPath = m_penNode->getFullName();
    for (const PenVariable& variable : PenVariables) {
        auto* node =
            qobject_cast<TLV_CAL::CVariableNode*>(controller->getNode(penPath + QLatin1String(variable.suffix)));
        if (!node)
            continue;
        // The unique connection keeps a repeated call from making the slot run twice per change.
        connect(node, &TLV_CAL::CVariableNode::nodeValueChanged, this, variable.slot, Qt::UniqueConnection);
        (this->*variable.slot)(node);
    }
}

void CUsePenPropertyContainer::disconnectPenVariables()
{
    TLV_CAL::CAbstractSystemController* controller = m_penNode ? m_penNode->getOwner() : nullptr;
    if (!controller)
        return;
    const QString penPath = m_penNode->getFullName();
    for (const PenVariable& variable : PenVariables) {
        if (TLV_CAL::CAbstractNode* node = controller->getNode(penPath + QLatin1String(variable.suffix)))
            disconnect(node, nullptr, this, nullptr);
    }
}

void CUsePenPropertyContainer::foregroundColorVariableChanged(QObject* sender)
{
    try {
        auto* reader = qobject_cast<TLV_CAL::IIntValueReader*>(sender);
        if (!reader)
            return;
        // Packed RGBA, red in the top byte.
        const quint32 rgba = quint32(reader->getValue());
        // 0xFF8000FF gives red 255, green 128, blue 0 and alpha 255. The value is unsigned here,
        // so a red of 128 or more shifts down without a sign.
        const QColor color(int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF), int(rgba & 0xFF));
        // A pen switch that brings the same colour sends no signal.
        if (color == m_foregroundColor)
            return;
        m_foregroundColor = color;
        emit foregroundColorChanged(m_penName);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CUsePenPropertyContainer::foregroundColorVariableChanged()"));
    }
}

void CUsePenPropertyContainer::widthValueVariableChanged(QObject* sender)
{
    try {
        auto* reader = qobject_cast<TLV_CAL::IFloatValueReader*>(sender);
        if (!reader)
            return;
        const float width = reader->getValue();
        // Compared exactly, so even the smallest change of the variable is announced.
        if (width == m_widthValue)
            return;
        m_widthValue = width;
        emit widthValueChanged(m_penName);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CUsePenPropertyContainer::widthValueVariableChanged()"));
    }
}

void CUsePenPropertyContainer::widthUnitVariableChanged(QObject* sender)
{
    try {
        auto* reader = qobject_cast<TLV_CAL::IStringValueReader*>(sender);
        if (!reader)
            return;
        const QString unit = reader->getValue();
        if (unit == m_widthUnit)
            return;
        m_widthUnit = unit;
        emit widthUnitChanged(m_penName);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CUsePenPropertyContainer::widthUnitVariableChanged()"));
    }
}
