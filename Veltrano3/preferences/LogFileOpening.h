#pragma once

#include <QString>

class QObject;

// What the log pages open with the desktop's default application: a file of
// the log folder, or the folder itself.
namespace LogFileOpening {

// Does nothing when the file does not exist; a refused open is reported with
// `page` as sender and `context` as the place.
void openLogFile(QObject* page, const QString& fileName, const QString& context);
// The result is not checked: the desktop tells the user itself.
void openLogFolder();

} // namespace LogFileOpening
