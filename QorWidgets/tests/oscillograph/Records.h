#pragma once

#include <QByteArray>
#include <QFile>
#include <QLatin1String>
#include <QString>

#include <gtest/gtest.h>

namespace OscillographTesting {

// A record written by records/make_records.py, an encoder of its own.
inline QByteArray record(const char* name)
{
    QFile file(QStringLiteral(QORWIDGETS_TESTS_DIR "/oscillograph/records/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing record " << name;
    return file.readAll();
}

} // namespace OscillographTesting
