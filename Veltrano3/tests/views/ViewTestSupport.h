#pragma once

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace ViewTesting {

// The colour name of the lamp image a label shows, or "?".
inline QString lampColour(const QLabel* label)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    if (shown.isNull())
        return QStringLiteral("none");
    for (const char* colour : {"grey", "green", "yellow", "red"}) {
        if (QPixmap(QStringLiteral(":/Resources/Icons/LED_%1.png").arg(QLatin1String(colour))).toImage()
            == shown.toImage())
            return QLatin1String(colour);
    }
    return QStringLiteral("?");
}

inline QStringList repeated(int count, const QString& text)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << text;
    return texts;
}

// The simulator announces the PLC word; true once the controller has it.
inline bool sendPlcWord(TLV_CAL_Tests::CSimulatedController& sim, TLV_CAL::CAbstractSystemController* controller,
                        uint32_t word)
{
    // The session keeps the word for later "PLC_GetState" questions.
    sim.commands.session->setPlcState(word, word);
    sim.nodes->sendPlcState(word, word);
    return TLV_CAL_Tests::waitUntil([controller, word] {
        return controller->getPLCState() && controller->getPLCState()->getState() == word;
    });
}

} // namespace ViewTesting
