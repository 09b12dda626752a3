#pragma once

#include <QByteArray>
#include <QString>

class QObject;

// Reads a file a user chose whole, within the bound of its kind: checked
// before it is read, never read past it. A file beyond the bound is reported
// (VT_FileTooLarge, with the file, its size and the bound) and gives nothing.
class CUserFileReader
{
public:
    // False when the file is too large (reported) or cannot be read (with
    // the cause in `error`, not reported: the caller tells its own story).
    static bool read(const QString& path, qint64 limit, QByteArray& bytes, QObject* sender, const QString& place,
                     QString* error = nullptr);
};
