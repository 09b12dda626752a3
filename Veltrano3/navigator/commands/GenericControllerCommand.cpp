#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CGenericControllerCommand::CGenericControllerCommand(TLV_CAL::CAbstractSystemController* controller,
                                                     QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_Controller(controller)
{
}

void CGenericControllerCommand::setCommandText(const QString& text)
{
    if (text == QUndoCommand::text())
        return;
    setText(text);
    emit textChanged(this);
}
