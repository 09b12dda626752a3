/*
 * Supplies the trigger name "clear" and a default undo text to the shared trigger command.
 */
#include "QorWidgets/commands/ClearDataCommand.h"

#include <QCoreApplication>

namespace QorWidgets {

// %1 is left in the translated text because the base constructor fills in the node name.
CClearDataCommand::CClearDataCommand(HController hc, HNodeObject rawLinesNode, const QString& text,
                                     QUndoCommand* parent)
    : CRawLinesTriggerCommand(hc, rawLinesNode, "clear", text,
                              QCoreApplication::translate("Commands", "clear line data for the node %1."), parent)
{
}

} // namespace QorWidgets
