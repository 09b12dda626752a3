/*
 * Lets qobject_cast find IUndoStack on the host by handing out its m_Answer member.
 */
#include "Veltrano3/shell/UndoStackHost.h"

#include <cstring>

void* CUndoStackHost::qt_metacast(const char* name)
{
    if (name && (!std::strcmp(name, "IUndoStack") || !std::strcmp(name, IUndoStack_iid)))
        return static_cast<IUndoStack*>(&m_Answer);
    return QObject::qt_metacast(name);
}
