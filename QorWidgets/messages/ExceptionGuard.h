#pragma once

#include "QorWidgets/messages/WidgetsMessageHandler.h"

#include <QString>

#include <utility>

namespace QorWidgets {

// Runs an operation at a slot or callback boundary: any exception becomes one
// QWL_Exception report with the caller text ("Class::method()") and empty
// details, and goes no further.
template <class Operation>
void runGuarded(QObject* sender, const char* caller, Operation&& operation)
{
    try {
        std::forward<Operation>(operation)();
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(sender, QString::fromLatin1(caller));
    }
}

} // namespace QorWidgets
