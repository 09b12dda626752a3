/*
 * Asks the widget host for the controller object and builds from its name a new sender that the
 * caller owns; a null host, or one without the interface, fails the cast and gives null.
 */
#include "QorWidgets/helpers/ControllerSender.h"

#include "QorWidgets/interfaces/ControllerObjectReader.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TLV_Common/messages/ReportedSender.h"

std::unique_ptr<QObject> controllerSender(QObject* widgetHost, HController controllerHandle)
{
    auto* reader = qobject_cast<IControllerObjectReader*>(widgetHost);
    QObject* controller = reader ? reader->getControllerObject(controllerHandle) : nullptr;
    if (!controller)
        return nullptr;
    return std::make_unique<TLV_Common::CReportedSender>(TLV_Common::CGenericMessageHandler::nameOfSender(controller));
}
