/*
 * Extends node creation by a second step, the write of the pen name, which may have to wait for
 * the controller. redo() marks the creation as pending; onOperationFinished() then resolves the
 * handle and tries the write. If "p_name" is not known yet, a nodeCreated connection and a timer
 * wait for it: either the parameter turns up and is written, or the timer reports a failure. A new
 * redo(), an undo() or the destructor ends the wait.
 */
#include "Veltrano3/navigator/commands/CreatePenNodeCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QTimer>

#include <limits>

namespace {

// The protocol's wait for an answer: units of 10 s, 120 unless the
// environment sets another number.
int requestTimeoutMilliseconds()
{
    bool ok = false;
    const qint64 units = qEnvironmentVariable("LV_REQUESTTIMEOU").toLongLong(&ok);
    // An unset, unreadable, zero or negative value gives 120 units, that is 1,200,000 ms or 20
    // minutes; "3" gives 30,000 ms.
    const qint64 limit = ok && units > 0 ? units : 120;
    // 300,000 units would be 3,000,000,000 ms, more than a 32-bit int holds, and are cut to
    // 2,147,483,647.
    return int(qMin<qint64>(limit * 10000, std::numeric_limits<int>::max()));
}

} // namespace

CCreatePenNodeCommand::CCreatePenNodeCommand(TLV_CAL::CAbstractNode* parentNode, const QString& name,
                                             const QString& penName, int index, QUndoCommand* parent)
    : CCreateNodeCommand(parentNode, name, QStringLiteral("JOB:UsePen"), index, parent)
    , m_penName(penName)
    , m_penNameTimeout(requestTimeoutMilliseconds())
{
    // The base set the type only with a parent node.
    m_nodeType = QStringLiteral("JOB:UsePen");
    // Built again, as the base's constructor made the text before the type was set here.
    updateText();
}

CCreatePenNodeCommand::~CCreatePenNodeCommand()
{
    stopWaiting();
}

QString CCreatePenNodeCommand::penNamePath() const
{
    return m_nodePath + QStringLiteral("..p_name");
}

void CCreatePenNodeCommand::redo()
{
    stopWaiting();
    // Lets onOperationFinished() tell the answer to a creation from the answer to an undo's
    // delete.
    m_creating = true;
    CCreateNodeCommand::redo();
}

void CCreatePenNodeCommand::undo()
{
    // An undo's delete writes nothing, also while the link still waits.
    stopWaiting();
    m_creating = false;
    CCreateNodeCommand::undo();
}

void CCreatePenNodeCommand::onOperationFinished(quint32 operationId, bool success)
{
    if (operationId != m_operationId || !success)
        return;
    if (m_nodeHandle == TLV_INVALID_HANDLE_VALUE)
        resolveNodeHandle();
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller || !m_creating)
        return;
    // Cleared before the write, so that a repeated call starts no second write or wait.
    m_creating = false;
    // The parameter may be reported after the answer: wait for it, without
    // running the event loop here.
    if (!writePenName(controller))
        waitForPenName(controller);
}

bool CCreatePenNodeCommand::writePenName(TLV_CAL::CAbstractSystemController* controller)
{
    const HNodeObject handle = controller->getNodeHandle(penNamePath());
    if (handle == TLV_INVALID_HANDLE_VALUE)
        return false;
    // The write's own id is not kept: the command stays the creation.
    controller->setNodeValueAsString(handle, m_penName);
    // True means the write was requested, not that the controller accepted it.
    return true;
}

void CCreatePenNodeCommand::waitForPenName(TLV_CAL::CAbstractSystemController* controller)
{
    m_nodeCreatedConnection = connect(
        controller, &TLV_CAL::CAbstractSystemController::nodeCreated, this,
        [this](TLV_CAL::CAbstractSystemController* sender, const QString& nodeName) {
            guarded("CCreatePenNodeCommand::onNodeCreated()", [&] {
                // The path is built anew for each signal, so a corrected m_nodePath counts; if the
                // write cannot be made yet, the wait goes on.
                if (nodeName == penNamePath() && isOwnController(sender) && writePenName(sender))
                    stopWaiting();
            });
        });
    if (!m_penNameTimer) {
        m_penNameTimer = new QTimer(this);
        m_penNameTimer->setSingleShot(true);
        connect(m_penNameTimer, &QTimer::timeout, this, [this] { onPenNameTimeout(); });
    }
    m_penNameTimer->start(m_penNameTimeout);
}

void CCreatePenNodeCommand::stopWaiting()
{
    // May run with nothing pending: disconnecting an empty connection has no effect.
    disconnect(m_nodeCreatedConnection);
    if (m_penNameTimer)
        m_penNameTimer->stop();
}

// The created node stays; the message asks the user to set the pen name by hand.
void CCreatePenNodeCommand::onPenNameTimeout()
{
    stopWaiting();
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, this, QStringLiteral("CCreatePenNodeCommand::onOperationFinished()"),
        QStringLiteral("OPERATION"), QStringLiteral("Link the pen %1 to the node %2").arg(m_penName, m_nodePath),
        QStringLiteral("CAUSE"),
        QStringLiteral("The controller did not report the node's parameter \"p_name\" in time."),
        QStringLiteral("REMEDY"), QStringLiteral("Set the pen name of the node in the inspector."));
}
