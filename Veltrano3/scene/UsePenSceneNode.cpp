/*
 * Follows the job variable that names the pen and passes pen and exec state changes on as signals.
 * Connecting ends with a direct call of the slot, so listeners hear of the initial name in the
 * same way as of later ones.
 */
#include "Veltrano3/scene/UsePenSceneNode.h"

#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

CUsePenSceneNode::CUsePenSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CJobSceneNode(parent, owner)
{
}

CUsePenSceneNode::~CUsePenSceneNode() = default;

void CUsePenSceneNode::createVariableConnections()
{
    TLV_Common::CSmartCounter counting(updateCounter());
    {
        CSignalBlocker blocking(this);
        CJobSceneNode::createVariableConnections();
    }
    // The pen name found is announced.
    TLV_CAL::CVariableNode* variable = findJobVariable(QStringLiteral("p_name"));
    if (!variable)
        return;
    connect(variable, &TLV_CAL::CVariableNode::nodeValueChanged, this, &CUsePenSceneNode::penNameVariableChanged,
            Qt::UniqueConnection);
    // Runs after the blocker's scope has closed, or penNameChanged would be held back.
    penNameVariableChanged(variable);
}

void CUsePenSceneNode::destroyVariableConnections()
{
    CJobSceneNode::destroyVariableConnections();
    if (TLV_CAL::CVariableNode* variable = findJobVariable(QStringLiteral("p_name")))
        disconnect(variable, nullptr, this, nullptr);
}

void CUsePenSceneNode::applyExecState(ExecType newState, ExecType oldState)
{
    CJobSceneNode::applyExecState(newState, oldState);
    // Sent after the base class has handled the new state, so listeners react to a change already
    // made.
    emit execStateChanged(newState, oldState);
}

void CUsePenSceneNode::penNameVariableChanged(QObject* sender)
{
    try {
        auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(sender);
        if (!variable)
            return;
        const QString newName = variable->getValueAsString();
        if (newName == m_penName)
            return;
        const QString oldName = m_penName;
        // Stored before the signal, so penName() already gives the new name in a handler; the old
        // one travels as an argument.
        m_penName = newName;
        emit penNameChanged(this, newName, oldName);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CUsePenSceneNode::penNameVariableChanged()"));
    }
}
