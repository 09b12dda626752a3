/*
 * Writes formatted records to the end of a text file, with one open and close per record. The
 * mutex covers the file name, the written flag and the whole write, so a name change can't fall
 * into the middle of one.
 */
#include "TLV_Common/log/FileAppender.h"

#include "TLV_Common/log/AbstractLogFormatter.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

namespace TLV_Common {

CFileAppender::CFileAppender(const QString& fileName, CAbstractLogFormatter* formatter)
    : CAbstractLogAppender(formatter)
    , m_fileName(fileName)
{
}

void CFileAppender::doWrite(const CLogMessage* logMessage)
{
    if (!logMessage || !formatter())
        return;

    QMutexLocker locker(&m_mutex);
    // Set before the file is opened, so even a failed write fixes the name; a call without a
    // record or formatter has returned earlier and leaves it changeable.
    m_written = true;

    QFile file(m_fileName);
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            file.flush();
            file.close();
        }
    }
    // If the file can't be opened, the record is dropped without a message.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream << formatter()->format(logMessage) << '\n';
    stream.flush();
    file.flush();
    file.close();
}

void CFileAppender::setFileName(const QString& fileName)
{
    QMutexLocker locker(&m_mutex);
    if (m_written) {
        QMessageLogger().debug(
            "%s", QStringLiteral("CFileAppender::setFileName error - setFileName has to be called "
                                 "before any data was written respectively any doWrite calls.")
                      .toLocal8Bit()
                      .constData());
        return;
    }
    m_fileName = fileName;
}

QString CFileAppender::fileName() const
{
    QMutexLocker locker(&m_mutex);
    return m_fileName;
}

} // namespace TLV_Common
