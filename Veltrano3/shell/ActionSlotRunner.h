#pragma once

#include "TLV_Common/helpers/SmartReference.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>

namespace LifetimeManagerSlots {

inline QString slotPlace(const char* slot)
{
    return QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(slot));
}

// Runs a slot's or a step's body; what it throws is reported under `place`
// instead of ending the program inside Qt's signal delivery.
template <typename Body>
void reported(QObject* manager, const QString& place, Body body)
{
    try {
        body();
    } catch (const std::exception& exception) {
        CVeltranoMessageHandler::instance()->appendException(manager, place, QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(manager, place);
    }
}

template <typename Body>
void reported(QObject* manager, const char* slot, Body body)
{
    reported(manager, slotPlace(slot), body);
}

// Runs an action slot's body as `reported` does; the action object serves
// this one action and is forgotten on every way out.
template <typename Body>
void runAction(QObject* manager, QPointer<QObject>* actionObject, const char* slot, Body body)
{
    TLV_Common::CSmartReference guard(actionObject);
    reported(manager, slot, body);
}

} // namespace LifetimeManagerSlots
