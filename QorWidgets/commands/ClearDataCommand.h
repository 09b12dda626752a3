#pragma once

#include "QorWidgets/commands/RawLinesTriggerCommand.h"

namespace QorWidgets {

// Sets the raw-lines job node's "clear" trigger.
class QORWIDGETS_EXPORT CClearDataCommand : public CRawLinesTriggerCommand
{
public:
    CClearDataCommand(HController hc, HNodeObject rawLinesNode, const QString& text = QString(),
                      QUndoCommand* parent = nullptr);
};

} // namespace QorWidgets
