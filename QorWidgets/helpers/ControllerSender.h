#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>

#include <memory>

// The sender that names a controller in the messages of an operation on its
// nodes, as the host names it (IControllerObjectReader of the widget host).
// The name is taken at once: the operation may open a dialog, while which the
// host's controller object can go. Null without such a host or controller.
std::unique_ptr<QObject> controllerSender(QObject* widgetHost, HController controllerHandle);
