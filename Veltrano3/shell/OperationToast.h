#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/mainwindow/Toast.h"

#include <QPointer>

#include <memory>

// Shows the text as a toast once the controller's operation ended well; a
// failure is reported by the operation itself.
inline void toastWhenSucceeded(TLV_CAL::CAbstractSystemController* controller, uint operationId, const QString& text)
{
    if (!controller || operationId == 0)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(controller, &TLV_CAL::CAbstractSystemController::operationFinished, controller,
                                   [connection, operationId, text](uint finished, bool success) {
                                       if (finished != operationId)
                                           return;
                                       QObject::disconnect(*connection);
                                       if (success)
                                           CToast::showToast(text);
                                   });
}
