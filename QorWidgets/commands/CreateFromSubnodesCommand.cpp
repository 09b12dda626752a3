/*
 * Supplies the trigger name "create_from_subnodes" and a default undo text to the shared trigger
 * command, which does the posting and the undo.
 */
#include "QorWidgets/commands/CreateFromSubnodesCommand.h"

#include <QCoreApplication>

namespace QorWidgets {

// The default text keeps its %1 for the base constructor to fill.
CCreateFromSubnodesCommand::CCreateFromSubnodesCommand(HController hc, HNodeObject rawLinesNode, const QString& text,
                                                       QUndoCommand* parent)
    : CRawLinesTriggerCommand(hc, rawLinesNode, "create_from_subnodes", text,
                              QCoreApplication::translate(
                                  "Commands", "create new line data for the node %1 from its subnodes."),
                              parent)
{
}

} // namespace QorWidgets
