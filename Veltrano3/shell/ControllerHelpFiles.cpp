#include "Veltrano3/shell/ControllerHelpFiles.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtConcurrent>

#include <optional>

namespace {

using FetchFunction = int (*)(HController, void**, int*);
using FreeFunction = void (*)(void*);

// What a transfer brought: nothing when it failed.
struct CFetched
{
    std::optional<QByteArray> helpFile;
    std::optional<QByteArray> collection;
};

std::optional<QByteArray> fetch(HController handle, FetchFunction get, FreeFunction release)
{
    void* data = nullptr;
    int length = 0;
    const int result = get(handle, &data, &length);
    std::optional<QByteArray> bytes;
    if (result == 0 && length >= 0)
        bytes = QByteArray(static_cast<const char*>(data), data ? length : 0);
    if (data)
        release(data);
    return bytes;
}

// QSaveFile writes through a symbolic link to its target; a link under a help
// file's name is never the program's own file, so it goes.
void removeLink(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
}

bool isFetchedFile(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && !file.isSymLink();
}

// Only a complete write leaves a file behind, so that a broken transfer or a
// full disk is never reused as a fetched file.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    removeLink(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

CControllerHelpFiles::CControllerHelpFiles(QObject* parent)
    : QObject(parent)
{
}

QString CControllerHelpFiles::safeNamePart(const QString& text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString part = text;
    part.replace(unsafe, QStringLiteral("_"));
    if (part.startsWith(QLatin1Char('.')))
        part[0] = QLatin1Char('_');
    return part.isEmpty() ? QStringLiteral("_") : part;
}

QString CControllerHelpFiles::helpFilePath(const QString& tempFolder, const QString& build, const QString& type,
                                           const QString& extension)
{
    if (tempFolder.isEmpty() || QDir::isRelativePath(tempFolder))
        return QString();
    QString name = safeNamePart(build) + QLatin1Char('-') + safeNamePart(type);
    // A name too long for the file system is shortened, a digest of the
    // whole keeping it apart from other builds'.
    constexpr int MaxNameLength = 120;
    if (name.size() > MaxNameLength)
        name = name.left(MaxNameLength) + QLatin1Char('-')
            + QString::fromLatin1(
                   QCryptographicHash::hash((build + QChar(0) + type).toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString path = tempFolder + name + QLatin1Char('.') + extension;
    const QString folder = QDir(tempFolder).canonicalPath();
    // Nothing outside the temporary folder, whatever the controller says.
    if (folder.isEmpty() || QFileInfo(path).absoluteDir().canonicalPath() != folder)
        return QString();
    return path;
}

void CControllerHelpFiles::update(TLV_CAL::CAbstractSystemController* controller, const QString& tempFolder,
                                  CHelpManager* helpManager)
{
    if (!controller || controller->getConnectionState() != TLV_CAL::Connected)
        return;
    const QString build = controller->getFirmwareBuildName();
    const QString type = controller->getQorTypeString();
    const QString helpFile = helpFilePath(tempFolder, build, type, QStringLiteral("qch"));
    const QString collection = helpFilePath(tempFolder, build, type, QStringLiteral("qhc"));
    qDebug().noquote() << QStringLiteral("QCH-Filename: ") + helpFile;
    qDebug().noquote() << QStringLiteral("QHC-Filename: ") + collection;
    if (helpFile.isEmpty() || collection.isEmpty())
        return;

    QPointer<CHelpManager> manager(helpManager);
    const auto registerHelpFile = [this, manager, helpFile, collection] {
        const bool registered = manager && manager->registerDocumentation(helpFile);
        // A file the help engine refuses (no SQLite, damaged, empty) would be
        // reused at every connection and a sound one never fetched: it goes,
        // with its collection, and the user is told.
        if (!registered && manager && isFetchedFile(helpFile) && !manager->isDocumentationRegistered(helpFile)) {
            const QString error = manager->lastError();
            QFile::remove(helpFile);
            QFile::remove(collection);
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_OperationFailed, this, QStringLiteral("CControllerHelpFiles::update()"), QStringLiteral("OPERATION"),
                tr("Registering the controller's help file %1").arg(helpFile), QStringLiteral("CAUSE"),
                tr("%1; the file was deleted and is fetched again at the next connection")
                    .arg(error.isEmpty() ? tr("it is no readable help file") : error));
        }
        emit registrationAttempted(helpFile, registered);
    };
    removeLink(helpFile);
    removeLink(collection);
    const bool needHelpFile = !isFetchedFile(helpFile);
    const bool needCollection = !isFetchedFile(collection);
    if (!needHelpFile && !needCollection) {
        registerHelpFile();
        return;
    }
    // The same files are fetched by one connection at a time.
    if (m_fetching.contains(helpFile))
        return;
    m_fetching.insert(helpFile);

    const HController handle = controller->getControllerHandle();
    auto* watcher = new QFutureWatcher<CFetched>(this);
    connect(watcher, &QFutureWatcher<CFetched>::finished, this,
            [this, watcher, helpFile, collection, registerHelpFile] {
                const CFetched fetched = watcher->result();
                watcher->deleteLater();
                m_fetching.remove(helpFile);
                if (fetched.helpFile)
                    writeWhole(helpFile, *fetched.helpFile);
                if (fetched.collection)
                    writeWhole(collection, *fetched.collection);
                registerHelpFile();
            });
    watcher->setFuture(QtConcurrent::run([handle, needHelpFile, needCollection] {
        CFetched fetched;
        if (needHelpFile)
            fetched.helpFile = fetch(handle, &GetControllerQCHFile, &FreeQCHFile);
        if (needCollection)
            fetched.collection = fetch(handle, &GetControllerQHCFile, &FreeQHCFile);
        return fetched;
    }));
}
