#pragma once

#include "support/ControllerFixture.h"

#include "QorSim/FrameLog.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <QLatin1Char>
#include <QString>
#include <QStringList>

// The requests of one command the simulator received, oldest first, each as
// its name and integer arguments joined by blanks.
inline QStringList simulatorRequests(TLV_CAL_Tests::CSimulatedController& sim, const char* command)
{
    namespace K = TLV_Kovlink;
    QStringList found;
    for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames()) {
        if (!frame.isRequest() || frame.command != command)
            continue;
        QStringList arguments;
        for (const K::TAGOBJECT* tag = frame.child(1); tag; tag = tag->nextSibling()) {
            if (const auto* name = K::tagCast<K::TOBJ_NAME>(tag))
                arguments << QString::fromStdString(name->text());
            else if (const auto* number = K::tagCast<K::TOBJ_INT32>(tag))
                arguments << QString::number(number->value);
        }
        found << arguments.join(QLatin1Char(' '));
    }
    return found;
}
