/*
 * Keeps a table of pen names in step with the job's variables. Connecting looks up each pen's
 * variable, subscribes to it and reads its value once; after that each value change passes through
 * penNameVariableChanged, which finds the pen from the variable's name, updates the table and
 * announces a real change. mappedPenName answers from the table alone.
 */
#include "Veltrano3/scene/PenMapSceneNode.h"

#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

namespace {

QString penVariableName(int penNumber)
{
    return QStringLiteral("Pen%1").arg(penNumber);
}

} // namespace

CPenMapSceneNode::CPenMapSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CJobSceneNode(parent, owner)
{
}

CPenMapSceneNode::~CPenMapSceneNode() = default;

void CPenMapSceneNode::createVariableConnections()
{
    TLV_Common::CSmartCounter counting(updateCounter());
    {
        // The blocker ends with this inner scope, before the loop below, whose penNameChanged
        // signals have to get out.
        CSignalBlocker blocking(this);
        CJobSceneNode::createVariableConnections();
    }
    // The pen names found are announced.
    for (int penNumber = 1; penNumber <= PenCount; ++penNumber) {
        TLV_CAL::CVariableNode* variable = findJobVariable(penVariableName(penNumber));
        if (!variable)
            continue;
        connect(variable, &TLV_CAL::CVariableNode::nodeValueChanged, this, &CPenMapSceneNode::penNameVariableChanged,
                Qt::UniqueConnection);
        penNameVariableChanged(variable);
    }
}

// The names stay in the table after disconnecting, and mappedPenName goes on returning them.
void CPenMapSceneNode::destroyVariableConnections()
{
    CJobSceneNode::destroyVariableConnections();
    for (int penNumber = 1; penNumber <= PenCount; ++penNumber) {
        if (TLV_CAL::CVariableNode* variable = findJobVariable(penVariableName(penNumber)))
            disconnect(variable, &TLV_CAL::CVariableNode::nodeValueChanged, this,
                       &CPenMapSceneNode::penNameVariableChanged);
    }
}

void CPenMapSceneNode::applyExecState(ExecType newState, ExecType oldState)
{
    CJobSceneNode::applyExecState(newState, oldState);
    emit execStateChanged(newState, oldState);
}

QString CPenMapSceneNode::mappedPenName(int penNumber) const
{
    return penNumber >= 1 && penNumber <= PenCount ? m_penNames.at(penNumber) : QString();
}

void CPenMapSceneNode::penNameVariableChanged(QObject* sender)
{
    // Qt does not support exceptions that leave a slot, so they are caught here and handed to the
    // message handler.
    try {
        auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(sender);
        if (!variable)
            return;
        bool isNumber = false;
        // "Pen7" leaves "7" and so 7; "Pen" leaves an empty text, which is no number, and "Pen33"
        // fails the range test.
        const int penNumber = variable->getName().remove(QStringLiteral("Pen")).toInt(&isNumber, 10);
        if (!isNumber || penNumber < 1 || penNumber > PenCount)
            return;
        const QString newName = variable->getValueAsString();
        if (newName == m_penNames.at(penNumber))
            return;
        const QString oldName = m_penNames.at(penNumber);
        // Stored before the signal, so that a receiver calling mappedPenName gets the new name.
        m_penNames[penNumber] = newName;
        emit penNameChanged(this, newName, oldName);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CPenMapSceneNode::penNameVariableChanged()"));
    }
}
