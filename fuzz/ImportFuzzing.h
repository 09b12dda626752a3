#pragma once

// Runs a vector importer on a fuzz input the way a user's file reaches it:
// the bytes as a file of the format's extension, read by the importer with
// the program's default flatness.
#include "FuzzCheck.h"

#include "Vectane/document/RawLines.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace ImportFuzzing {

// The importers report through qDebug line by line: kept quiet, so that the
// fuzzer measures the parsing rather than the output.
inline void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

inline QString fileName(const char* suffix)
{
    return QDir::tempPath() + QStringLiteral("/veltrano-fuzz-%1.%2").arg(::getpid()).arg(QLatin1String(suffix));
}

inline void removeFiles()
{
    for (const char* suffix : {"svg", "dxf", "plt", "igs", "csv", "pyl"})
        QFile::remove(fileName(suffix));
}

inline void prepare()
{
    static const bool prepared = [] {
        qInstallMessageHandler(quiet);
        std::atexit(removeFiles);
        return true;
    }();
    (void)prepared;
}

// One file per process and format, written anew for each input.
inline QString inputFile(const char* suffix, const uint8_t* data, size_t size)
{
    prepare();
    const QString name = fileName(suffix);
    QFile file(name);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    file.close();
    return name;
}

// What an importer hands over is a whole number of words that the raw-lines
// model reads.
inline void checkWords(const QByteArray& bytes)
{
    FUZZ_CHECK(bytes.size() % 2 == 0);
    std::vector<unsigned short> words(size_t(bytes.size() / 2));
    if (!words.empty())
        std::memcpy(words.data(), bytes.constData(), size_t(bytes.size()));
    Vectane::CRawLines lines;
    lines.setBinaryRawLinesData(words);
}

} // namespace ImportFuzzing
