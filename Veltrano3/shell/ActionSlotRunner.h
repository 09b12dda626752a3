#pragma once

#include "TLV_Common/helpers/SmartReference.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>

namespace LifetimeManagerSlots {

// Runs an action slot's body: the action object serves this one action and is
// forgotten on every way out, and what the body throws is reported with the
// slot's place instead of ending the program inside Qt's signal delivery.
template <typename Body>
void runAction(QObject* manager, QPointer<QObject>* actionObject, const char* slot, Body body)
{
    TLV_Common::CSmartReference guard(actionObject);
    const QString place = QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(slot));
    try {
        body();
    } catch (const std::exception& exception) {
        CVeltranoMessageHandler::instance()->appendException(manager, place, QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(manager, place);
    }
}

} // namespace LifetimeManagerSlots
