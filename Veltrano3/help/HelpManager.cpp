/*
 * Opens Qt help engines on one collection file, registers the folder's compressed help there once
 * per run, and stores bookmarks and the last page in it as custom values. The constructor makes
 * the manager's own engine, through which the query and bookmark methods work; createHelpEngine()
 * also serves callers that want a separate engine on the same file. A process-wide flag lets the
 * first engine alone register the folder again. Bookmarks are a counter plus one title key and one
 * URL key per index, numbered from 0 without gaps, so removing one moves the later ones down.
 */
#include "Veltrano3/help/HelpManager.h"

#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpSearchEngine>

#include <atomic>

namespace {

const QString CollectionFileName = QStringLiteral("Veltrano.qhc");
const QString ProgramHelpFileName = QStringLiteral("Veltrano.qch");
const QString BookmarkCountKey = QStringLiteral("__BOOKMARKS_COUNT__");
// This and the URL key are prefixes: the index is appended, so the third bookmark lies under
// __BOOKMARKS__TITLE__2 and __BOOKMARKS__URL__2.
const QString BookmarkTitleKey = QStringLiteral("__BOOKMARKS__TITLE__");
const QString BookmarkUrlKey = QStringLiteral("__BOOKMARKS__URL__");
const QString LastShownPagesKey = QStringLiteral("LastShownPages");
const QString CreateEnginePlace = QStringLiteral("CHelpManager::createHelpEngine()");

// Set at program start, cleared by the first engine of the run.
std::atomic_bool g_firstSetUp{true};

QString defaultDocumentationFolder()
{
    CVeltranoEnvironment* environment = CVeltranoLifetimeManager::getEnvironment();
    return environment ? environment->getDocumentationPath() : QString();
}

QString urlText(const QUrl& url)
{
    return url.toString();
}

} // namespace

CHelpManager::CHelpManager(QObject* parent)
    : CHelpManager(defaultDocumentationFolder(), parent)
{
}

CHelpManager::CHelpManager(const QString& documentationFolder, QObject* parent)
    : QObject(parent),
      m_documentationFolder(documentationFolder)
{
    // The bookmark slots take this pair as a parameter, and a queued connection can carry it only
    // once its type is registered.
    registerTitleUrlPairType();
    m_helpEngine = createHelpEngine();
}

CHelpManager::~CHelpManager()
{
    // At once, not later: the manager goes as the program ends, when no event
    // loop deletes anything any more, and an engine left behind would go on
    // indexing on its own thread while the application is torn down.
    delete m_helpEngine;
    m_helpEngine = nullptr;
}

QString CHelpManager::getHelpCollectionFile() const
{
    // Plain concatenation, so the folder has to bring its separator: "/docs/" gives
    // "/docs/Veltrano.qhc".
    return m_documentationFolder + CollectionFileName;
}

// Failures are reported as messages, not returned: with a missing collection or a failed set-up
// the caller still gets a non-null engine, whose error() tells why. The first-run flag is read and
// cleared in one atomic step, so two engines can't both count as the first.
QHelpEngine* CHelpManager::createHelpEngine()
{
    const QString collection = getHelpCollectionFile();
    if (!QFileInfo::exists(collection))
        CVeltranoMessageHandler::instance()->appendMessage(VT_HelpFileNotFound, CVeltranoLifetimeManager::getHelpManager(),
                                                           CreateEnginePlace, QStringLiteral("FILE"), collection);

    auto* engine = new QHelpEngine(collection);
    // Connected before the first registration, so that warnings raised during it and the set-up
    // are reported too.
    connect(engine, &QHelpEngineCore::warning, this, &CHelpManager::process_helpEngineWarning);

    // The first engine's registrations come before the index follows the
    // engine's set-ups: an index rebuilt on its own thread while they change
    // the collection could make them fail (the program's own help among them).
    if (g_firstSetUp.exchange(false))
        registerFolderDocumentation(engine);
    QHelpSearchEngine* search = engine->searchEngine();
    // From here on each finished set-up of this engine starts a rebuild of its search index.
    connect(engine, &QHelpEngineCore::setupFinished, search, &QHelpSearchEngine::reindexDocumentation);

    if (!engine->setupData())
        CVeltranoMessageHandler::instance()->appendMessage(VT_HelpNotSetup, CVeltranoLifetimeManager::getHelpManager(),
                                                           CreateEnginePlace, QStringLiteral("MSG"), engine->error());
    return engine;
}

// Makes the registrations match the folder's present content. The old ones all go first, so a help
// file deleted since the last run does not stay listed; then come the program's own help and the
// folder's other qch files.
void CHelpManager::registerFolderDocumentation(QHelpEngine* engine)
{
    // The list of names is a copy, so unregistering does not disturb the loop.
    for (const QString& name : engine->registeredDocumentations())
        engine->unregisterDocumentation(name);

    if (!engine->registerDocumentation(m_documentationFolder + ProgramHelpFileName))
        qDebug() << "Register documentation failed";

    // Compared in lower case, so that a file named "VELTRANO.QCH" is not registered a second time.
    const QString ownName = ProgramHelpFileName.toLower();
    const QStringList names = QDir(m_documentationFolder).entryList(QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        const QString lower = name.toLower();
        if (lower == ownName)
            continue;
        // The PDF manuals of the folder are offered by the manuals menu.
        if (lower.endsWith(QLatin1String("qhc")) || lower.endsWith(QLatin1String("pdf"))
            || !lower.endsWith(QLatin1String("qch")))
            continue;
        const QString path = m_documentationFolder + name;
        if (!engine->registerDocumentation(path))
            CVeltranoMessageHandler::instance()->appendMessage(VT_HelpFileNotFound,
                                                               CVeltranoLifetimeManager::getHelpManager(),
                                                               CreateEnginePlace, QStringLiteral("FILE"), path);
    }
    // Asked for explicitly, because createHelpEngine() connects setupFinished to the index only
    // after this method returns.
    engine->searchEngine()->reindexDocumentation();
}

// Adds one file to the manager's own engine. An empty path or a missing file is turned down before
// the engine is asked, so lastError() explains only a false that comes from the registration
// itself.
bool CHelpManager::registerDocumentation(const QString& compressedHelpFile)
{
    if (!m_helpEngine || compressedHelpFile.isEmpty() || !QFileInfo::exists(compressedHelpFile))
        return false;
    if (!m_helpEngine->registerDocumentation(compressedHelpFile))
        return false;
    // Starts the index rebuild now, so the new pages become searchable without another set-up.
    m_helpEngine->searchEngine()->reindexDocumentation();
    return true;
}

QString CHelpManager::lastError() const
{
    return m_helpEngine ? m_helpEngine->error() : QString();
}

bool CHelpManager::isDocumentationRegistered(const QString& compressedHelpFile) const
{
    if (!m_helpEngine || compressedHelpFile.isEmpty())
        return false;
    // The namespace is read from the file itself; an empty one means it could not be read as help
    // and counts as not registered.
    const QString name = QHelpEngineCore::namespaceName(compressedHelpFile);
    return !name.isEmpty() && m_helpEngine->registeredDocumentations().contains(name);
}

int CHelpManager::getBookmarkCount() const
{
    return m_helpEngine ? m_helpEngine->customValue(BookmarkCountKey, 0).toInt() : 0;
}

QList<tTitleUrlPair> CHelpManager::getBookmarks() const
{
    QList<tTitleUrlPair> bookmarks;
    // The count is 0 without an engine, so the loop never touches a null m_helpEngine.
    const int count = getBookmarkCount();
    for (int i = 0; i < count; ++i) {
        const QString index = QString::number(i);
        const QString title = m_helpEngine->customValue(BookmarkTitleKey + index, QString()).toString();
        const QString url = m_helpEngine->customValue(BookmarkUrlKey + index, QString()).toString();
        // toString() may have written an encoded space as a plain one; tolerant parsing encodes it
        // again.
        bookmarks.append({title, QUrl(url, QUrl::TolerantMode)});
    }
    return bookmarks;
}

QString CHelpManager::getLastShownPages() const
{
    return m_helpEngine ? m_helpEngine->customValue(LastShownPagesKey, QString()).toString() : QString();
}

QUrl CHelpManager::getStartUrl() const
{
    return QUrl(QStringLiteral("qthelp://quorvale/Veltrano/index.html"));
}

void CHelpManager::process_helpEngineWarning(const QString& msg)
{
    CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("process_helpEngineWarning"), msg);
}

void CHelpManager::setLastShownPage(const QUrl& url)
{
    setLastShownPage(urlText(url));
}

void CHelpManager::setLastShownPage(const QString& url)
{
    if (m_helpEngine)
        m_helpEngine->setCustomValue(LastShownPagesKey, url);
}

// Appends under the index that equals the old count: with two bookmarks stored, the new one gets
// the keys ending in 2 and the count becomes 3. Duplicates are not looked for. The count is
// written last, so it does not cover an entry whose keys are still to come.
void CHelpManager::addBookmark(const tTitleUrlPair& entry)
{
    if (!m_helpEngine)
        return;
    const int count = getBookmarkCount();
    const QString index = QString::number(count);
    m_helpEngine->setCustomValue(BookmarkTitleKey + index, entry.first);
    m_helpEngine->setCustomValue(BookmarkUrlKey + index, urlText(entry.second));
    m_helpEngine->setCustomValue(BookmarkCountKey, count + 1);
}

void CHelpManager::addBookmark(const QUrl& url, const QString& title)
{
    addBookmark(tTitleUrlPair(title, url));
}

void CHelpManager::removeBookmark(const QUrl& url, const QString& title)
{
    removeBookmark(tTitleUrlPair(title, url));
}

// Removes the first bookmark whose title and URL both match; later duplicates stay. From the match
// on, each entry is overwritten by its successor and the last index loses its keys. With A, B, C,
// D and B removed, C moves to index 1, D to index 2, the keys of index 3 go and the count becomes
// 3.
void CHelpManager::removeBookmark(const tTitleUrlPair& entry)
{
    if (!m_helpEngine)
        return;
    const int count = getBookmarkCount();
    // Compared as text, in the same form in which addBookmark() stored it.
    const QString entryUrl = urlText(entry.second);
    // Both lambdas read the collection at the moment of the call. The shift therefore has to run
    // upwards, where entry i + 1 is still unchanged when it is copied to i.
    const auto title = [this](int i) {
        return m_helpEngine->customValue(BookmarkTitleKey + QString::number(i), QString()).toString();
    };
    const auto url = [this](int i) {
        return m_helpEngine->customValue(BookmarkUrlKey + QString::number(i), QString()).toString();
    };
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (!found)
            found = title(i) == entry.first && url(i) == entryUrl;
        if (!found)
            continue;
        const QString index = QString::number(i);
        if (i < count - 1) {
            m_helpEngine->setCustomValue(BookmarkTitleKey + index, title(i + 1));
            m_helpEngine->setCustomValue(BookmarkUrlKey + index, url(i + 1));
        } else {
            m_helpEngine->removeCustomValue(BookmarkTitleKey + index);
            m_helpEngine->removeCustomValue(BookmarkUrlKey + index);
        }
    }
    // Without a match nothing has been written, and the count stays too.
    if (found)
        m_helpEngine->setCustomValue(BookmarkCountKey, count - 1);
}

bool CHelpManager::installBundledHelp(const QString& bundleFolder, const QString& documentationFolder)
{
    const QDir bundle(bundleFolder);
    const QDir target(documentationFolder);
    // An existing collection is left alone, since it may hold the user's bookmarks, and half a
    // bundle is not installed. False thus also means that there was nothing to do.
    if (documentationFolder.isEmpty() || target.exists(CollectionFileName)
        || !bundle.exists(CollectionFileName) || !bundle.exists(ProgramHelpFileName))
        return false;
    if (!QDir().mkpath(target.path()))
        return false;
    bool copied = true;
    // The collection goes last: its presence makes later calls return early, so a run cut off
    // before that copy is repeated from the start next time.
    for (const QString& name : {ProgramHelpFileName, CollectionFileName}) {
        const QString path = target.filePath(name);
        // QFile::copy() does not overwrite, so a leftover file has to go first.
        QFile::remove(path);
        // The copy stands left of &&, so the second file is tried even when the first one failed.
        copied = QFile::copy(bundle.filePath(name), path) && copied;
        // The collection keeps the bookmarks: it must be writable.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return copied;
}

QString CHelpManager::bundledHelpFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Documentation");
}

void CHelpManager::resetFirstSetUp()
{
    g_firstSetUp = true;
}
