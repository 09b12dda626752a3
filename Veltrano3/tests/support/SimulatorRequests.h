#pragma once

#include "support/ControllerFixture.h"

#include "QorSim/FrameLog.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <QFile>
#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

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

// The command of every request the simulator received, oldest first.
inline std::vector<std::string> requestCommands(QorSim::CSimulator& simulator)
{
    std::vector<std::string> commands;
    for (const QorSim::CRecordedFrame& frame : simulator.frames().frames())
        if (frame.isRequest())
            commands.push_back(frame.command);
    return commands;
}

// Gives the simulated controller the raw-lines job "usr.job.Lines" with the
// shipped line data, and the job-node types that can be created.
inline void serveRawLinesJob(TLV_CAL_Tests::CSimulatedController& sim)
{
    QFile fixture(QString::fromStdString(QorSim::jobLinesFixturePath()));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray lines = fixture.readAll();
    sim.nodes->tree().loadRawLinesJobFixture(std::vector<uint8_t>(lines.begin(), lines.end()));
    sim.commands.jobs->setJobNodeTypes(0, {"Job", "RawLines", "Rectangle", "Text"});
}
