#pragma once

#include "TLV_Common/activities/BackgroundActivity.h"

#include <QCoreApplication>
#include <QString>

// Pieces shared by the source files of CRawLinesSceneNode.

// The activity the node's edits count in while they run.
inline TLV_Common::CActivity* backgroundActivity()
{
    return TLV_Common::CBackgroundActivity::instance();
}

// A text of the node, translated in its class's context.
inline QString translated(const char* text)
{
    return QCoreApplication::translate("CRawLinesSceneNode", text);
}
