#pragma once

#include "QorWidgets/commands/RawLinesTriggerCommand.h"

namespace QorWidgets {

// Sets the raw-lines job node's "create_from_subnodes" trigger.
class QORWIDGETS_EXPORT CCreateFromSubnodesCommand : public CRawLinesTriggerCommand
{
public:
    CCreateFromSubnodesCommand(HController hc, HNodeObject rawLinesNode, const QString& text = QString(),
                               QUndoCommand* parent = nullptr);
};

} // namespace QorWidgets
