#pragma once

#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrl>

// One help bookmark: title first, URL second. Registered under its own name
// so that it travels through signals connected by signature.
using tTitleUrlPair = QPair<QString, QUrl>;

inline void registerTitleUrlPairType()
{
    qRegisterMetaType<tTitleUrlPair>("tTitleUrlPair");
}
