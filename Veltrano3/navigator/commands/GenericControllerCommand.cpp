/*
 * Ties an undo command to its controller through a stored handle instead of a pointer.
 * setController() keeps the whole-life handle, and getController() looks it up in the
 * application's list at each call, so a controller that has left the list gives null, not a
 * dangling pointer. resolveHandle() does the like for nodes, with the path as the second way.
 */
#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

// QObject gets no parent: the command belongs to its undo parent or to the stack it is pushed on.
CGenericControllerCommand::CGenericControllerCommand(QUndoCommand* parent)
    : QObject(nullptr)
    , QUndoCommand(parent)
{
}

TLV_CAL::CAbstractSystemController* CGenericControllerCommand::getController() const
{
    if (m_controllerHandle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
    if (!list || list->count() < 1)
        return nullptr;
    const int index = list->indexOf(m_controllerHandle);
    return index < 0 ? nullptr : list->at(index);
}

void CGenericControllerCommand::setController(TLV_CAL::CAbstractSystemController* controller)
{
    m_controllerHandle = controller ? controller->getWholeLifeHandle() : TLV_INVALID_HANDLE_VALUE;
}

// An unset handle matches nothing, not even a controller whose own handle is invalid.
bool CGenericControllerCommand::isOwnController(TLV_CAL::CAbstractSystemController* controller) const
{
    return controller && m_controllerHandle != TLV_INVALID_HANDLE_VALUE
        && (controller->getWholeLifeHandle() == m_controllerHandle
            || controller->getControllerHandle() == m_controllerHandle);
}

void CGenericControllerCommand::reportException(const char* place, const QString& details)
{
    CVeltranoMessageHandler::instance()->appendException(this, QString::fromLatin1(place), details);
}

// The controller must not be null; callers check it first.
HNodeObject CGenericControllerCommand::resolveHandle(TLV_CAL::CAbstractSystemController* controller,
                                                     HNodeObject& handle, const QString& path)
{
    if (!controller->findExistingNode(handle))
        handle = controller->getNodeHandle(path);
    return handle;
}
