/*
 * Keeps one registered Qt resource file per firmware build in use and gives views the names under
 * which its forms and icons are found. A connecting controller goes through cacheFileName, then
 * fetchChecked if no usable copy is on disk, then registration, and the path is counted in
 * m_registrations and noted in m_controllerFiles. Disconnecting takes that note back, and release
 * unregisters the file when the count reaches zero. Translations are loaded out of the registered
 * file, so they need the registration first. m_lock guards these maps, while g_instanceLock guards
 * only the instance pointer. The static path and icon functions touch neither.
 */
#include "TLV_CAL/resources/ControllerResourcesManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/resources/ResourceFileCheck.h"
#include "TLV_Common/log/ApplicationLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTranslator>

namespace TLV_CAL {

namespace {

QMutex g_instanceLock;
CControllerResourcesManager* g_instance = nullptr;

// Controller texts become file-name parts of safe characters only.
QString safePart(const QString& text)
{
    // Each other character becomes one underscore, so "A B" and "A/B" both give "A_B".
    // cacheFileName has to notice the change and tell such names apart.
    QString result = text;
    result.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return result;
}

bool isLiveBuild(const QString& build)
{
    // The mark counts anywhere in the name, not just at its end.
    return build.contains(QLatin1String("-LB"));
}

// With the digest, the fetch number and ".rcc", far below a file name's 255 bytes.
constexpr int MaxCacheNameLength = 120;

const QString kUnknownIcon = QStringLiteral(":/Resources/Icons/JobNodes/XOther/Unknown");

} // namespace

CControllerResourcesManager::CControllerResourcesManager()
    : QObject(nullptr)
{
}

CControllerResourcesManager::~CControllerResourcesManager()
{
    // A path is registered with Qt once, however many controllers share it, so one unregister per
    // key is enough and the counts are ignored here.
    for (auto it = m_registrations.cbegin(); it != m_registrations.cend(); ++it)
        QResource::unregisterResource(it.key());
    qDeleteAll(m_translators);
}

CControllerResourcesManager* CControllerResourcesManager::instance()
{
    // Held over the test and the creation, so two threads calling at once get the same object. The
    // mutex is not recursive: neither the constructor nor the destructor may call instance(), or
    // the thread would wait for itself.
    QMutexLocker locker(&g_instanceLock);
    if (!g_instance) {
        g_instance = new CControllerResourcesManager();
        // The first caller may be a worker thread. An object can only be pushed away from the
        // thread it lives in, which is this one right after creation, so the move has to happen
        // here.
        if (QCoreApplication* application = QCoreApplication::instance())
            if (g_instance->thread() != application->thread())
                g_instance->moveToThread(application->thread());
        // Registered together with each creation, so the instance is deleted when the application
        // object goes down. A later call to instance() would find the pointer null and build a new
        // one.
        qAddPostRoutine(&CControllerResourcesManager::releaseInstance);
    }
    return g_instance;
}

// Deleted at once: deleteLater does not run any more when the application ends.
void CControllerResourcesManager::releaseInstance()
{
    QMutexLocker locker(&g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

QString CControllerResourcesManager::cacheFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/ControllerResources");
    // Repeated on each call: mkpath succeeds when the folder is already there, and the permissions
    // are set again on an existing folder too. The execute right is what lets the owner enter a
    // directory on Unix.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString CControllerResourcesManager::cacheFileName(CAbstractSystemController* controller)
{
    if (!controller)
        return QString();
    // The canonical path has links resolved, and it is empty if the folder does not exist. The
    // comparison at the end then fails and the caller gets an empty name.
    const QString folder = QDir(cacheFolder()).canonicalPath();
    const QString build = controller->getFirmwareBuildName();
    const QString type = controller->getQorTypeString();
    QString name = safePart(build) + QLatin1Char('-') + safePart(type);
    // Builds whose names the safe characters would make alike, or that are
    // too long for a file name, get a shortened name made unique by a digest.
    if (name != build + QLatin1Char('-') + type || name.size() > MaxCacheNameLength) {
        // The zero character keeps the border between the two texts in the digest: "ab" with "c"
        // and "a" with "bc" hash differently. The original texts are hashed, not the replaced
        // ones, which may already be alike.
        const QByteArray digest =
            QCryptographicHash::hash((build + QChar(0) + type).toUtf8(), QCryptographicHash::Sha256).toHex();
        // At most 120 + 1 + 64 = 185 characters, as SHA-256 in hex is 64 long. Build "A B" with
        // type "X" gives "A_B-X-" followed by the digest.
        name = name.left(MaxCacheNameLength) + QLatin1Char('-') + QString::fromLatin1(digest);
    }
    // The "-LB" a live build's name holds is kept: its files are deleted once released.
    if (isLiveBuild(build) && !name.contains(QLatin1String("-LB")))
        name += QStringLiteral("-LB");
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".rcc");
    // Nothing outside the folder, whatever the controller says.
    return QFileInfo(path).absolutePath() == folder ? path : QString();
}

bool CControllerResourcesManager::fetch(CAbstractSystemController* controller, const QString& path)
{
    void* data = nullptr;
    int length = 0;
    // The call hands out a buffer that goes back through FreeRCCFile below once the bytes are
    // written, whether or not writing worked. The code -10 makes the fetch fail without a message;
    // other failures are reported.
    const int rc = GetControllerRCCFile(controller->getControllerHandle(), &data, &length);
    if (rc != 0) {
        if (rc != -10)
            CCALMessageHandler::instance()->appendMessage(
                CAL_GetControllerResourcesFailed, controller,
                QStringLiteral("CControllerResourcesManager::initializeControllerResources()"));
        return false;
    }
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // An empty answer still counts as written and leaves an empty file. The check in fetchChecked
    // turns it down, since it is shorter than a resource header.
    if (written && data && length > 0)
        written = file.write(static_cast<const char*>(data), length) == length;
    // QSaveFile writes to a temporary file, and commit moves it to the final name. Without the
    // commit the temporary file is dropped and whatever stood at the path before remains.
    written = written && file.commit();
    FreeRCCFile(data);
    return written;
}

bool CControllerResourcesManager::fetchChecked(CAbstractSystemController* controller, const QString& path)
{
    if (!fetch(controller, path))
        return false;
    // Qt reads wherever a resource file's offsets point: a file that is not
    // sound is never registered nor kept.
    const QString problem = CResourceFileCheck::problemOfFile(path, controller->getFirmwareBuildName());
    if (problem.isEmpty())
        return true;
    // Must go before returning: initializeControllerResources takes a file that exists at this
    // path for a cached copy.
    QFile::remove(path);
    CCALMessageHandler::instance()->appendMessage(
        CAL_OperationFailed, controller, QStringLiteral("CControllerResourcesManager::initializeControllerResources()"),
        QStringLiteral("OPERATION"),
        QStringLiteral("Registering the GUI resource file of controller %1 (firmware %2)")
            .arg(controller->getName(), controller->getFirmwareBuildName()),
        QStringLiteral("CAUSE"), QStringLiteral("the file was refused: %1").arg(problem), QStringLiteral("REMEDY"),
        QString());
    return false;
}

void CControllerResourcesManager::initializeControllerResources(CAbstractSystemController* controller)
{
    // Accepted only in the Connecting state; deinitializeControllerResources in turn accepts only
    // Disconnecting. A call in another state changes nothing.
    if (!controller || controller->getConnectionState() != Connecting)
        return;
    const QString build = controller->getFirmwareBuildName();
    if (build.isEmpty())
        return;
    QString path = cacheFileName(controller);
    qDebug().noquote() << QStringLiteral("RCC Filename: ") + path;
    if (path.isEmpty())
        return;
    // Held through the fetch, the check and the registration. If two controllers of one build
    // connect together, the second waits here and then finds the file registered instead of
    // writing to it as well.
    QMutexLocker locker(&m_lock);
    // A repeated call must not count the controller twice. It has only one entry to take back on
    // disconnecting, so the count would never return to zero.
    if (m_controllerFiles.contains(controller))
        return;
    if (isLiveBuild(build)) {
        // Fetched anew each time into a file of its own: the one registered
        // for another controller stays untouched while it is mapped.
        path.chop(4);
        // With ".rcc" cut off, the third fetch of "B-LB-X.rcc" goes to "B-LB-X-3.rcc". The number
        // is taken even if the fetch then fails, so it is not given out twice in one run.
        path += QStringLiteral("-%1.rcc").arg(++m_fetches);
        if (!fetchChecked(controller, path))
            return;
    } else if (!m_registrations.contains(path)) {
        // A cached file that fails the check (damaged on disk, or cached by
        // an earlier version that checked less) is fetched again.
        if (QFile::exists(path)) {
            const QString problem = CResourceFileCheck::problemOfFile(path, build);
            if (!problem.isEmpty()) {
                TLV_Common::CApplicationLog::instance()->error(
                    QStringLiteral("The cached resource file %1 is deleted: %2").arg(path, problem),
                    QStringLiteral("CControllerResourcesManager::initializeControllerResources()"));
                QFile::remove(path);
            }
        }
        // True both when there was no cached file and when the one found was just deleted.
        if (!QFile::exists(path) && !fetchChecked(controller, path))
            return;
    }
    // Only the first user of a path registers it; later ones merely raise the count. A live
    // build's path is new each time, so it is registered here on each connection.
    if (!m_registrations.contains(path) && !QResource::registerResource(path)) {
        // Never reused: the next connection fetches it anew.
        QFile::remove(path);
        CCALMessageHandler::instance()->appendMessage(
            CAL_RegisteringControllerResourcesFailed, controller,
            QStringLiteral("CControllerResourcesManager::initializeControllerResources()"));
        return;
    }
    // The map creates a missing entry with 0, so the first user makes it 1 and a second one 2.
    // Both maps change only after registration succeeded, so a key in m_registrations means that
    // Qt holds the file.
    ++m_registrations[path];
    m_controllerFiles.insert(controller, path);
}

void CControllerResourcesManager::release(const QString& path, CAbstractSystemController* controller)
{
    // The caller holds m_lock and passes a path taken from m_controllerFiles, so the entry exists.
    // With two users the count goes from 2 to 1 and the file stays registered; the next release
    // brings it to 0 and goes on.
    if (--m_registrations[path] > 0)
        return;
    m_registrations.remove(path);
    // Qt also answers false while something still refers to the resource data, for example an open
    // QResource. The entry is gone from the map by then in either case.
    if (!QResource::unregisterResource(path))
        CCALMessageHandler::instance()->appendMessage(
            CAL_APIFunctionCallFailed, controller,
            QStringLiteral("CControllerResourcesManager::deinitializeControllerResources()"), QStringLiteral("NAME"),
            QStringLiteral("QResource::unregisterResource"));
    // completeBaseName cuts only the last suffix: "3.4-LB-X-7.rcc" gives "3.4-LB-X-7", while
    // baseName would stop at the first dot and lose the mark. Files of other builds stay for the
    // next connection.
    if (QFileInfo(path).completeBaseName().contains(QLatin1String("-LB")))
        QFile::remove(path);
}

void CControllerResourcesManager::deinitializeControllerResources(CAbstractSystemController* controller)
{
    if (!controller || controller->getConnectionState() != Disconnecting)
        return;
    QMutexLocker locker(&m_lock);
    // Empty for a controller whose initialization failed or never ran; then there is nothing to
    // release. Taking the entry also makes a second call harmless to the count.
    const QString path = m_controllerFiles.take(controller);
    if (!path.isEmpty())
        release(path, controller);
}

void CControllerResourcesManager::updateControllerTranslations(CAbstractSystemController* controller,
                                                               const QString& language)
{
    if (!controller)
        return;
    const SystemControllerConnectionState state = controller->getConnectionState();
    const QString build = controller->getFirmwareBuildName();
    if ((state != Connected && state != Disconnecting) || build.isEmpty())
        return;
    QMutexLocker locker(&m_lock);
    // The list holds a build once per recorded use. One entry is dropped first and one is appended
    // at the end after success, so with a single entry a change from "de" to "fr" empties the
    // list, deletes the old translator and loads the new one.
    m_translationFirmwares.removeOne(build);
    if (!m_translationFirmwares.contains(build) && m_translators.contains(build)) {
        delete m_translators.take(build);
    }
    if (language.isEmpty() || language == QLatin1String("en"))
        return;
    if (!m_translationFirmwares.contains(build)) {
        auto* translator = new QTranslator(nullptr);
        const QString file = QStringLiteral("fw3_") + language;
        const QString folder = editorTranslationsPath(controller);
        // For "de" this looks for "fw3_de" in ":/<build>/translations", which exists only while
        // the build's resource file is registered. QTranslator itself adds the ".qm" suffix. After
        // a failure neither a translator nor a list entry is left for the build.
        if (!translator->load(file, folder)) {
            TLV_Common::CApplicationLog::instance()->error(
                QStringLiteral("Loading translation %1 from %2 failed.").arg(file, folder),
                QStringLiteral("CControllerResourcesManager::updateControllerTranslations()"));
            delete translator;
            return;
        }
        // Kept for the controller's own forms: installed in the application it
        // would be asked first for every text, the program's own included.
        delete m_translators.value(build);
        m_translators.insert(build, translator);
    }
    m_translationFirmwares.append(build);
}

QString CControllerResourcesManager::translateResourceText(const QString& resourceName, const QString& context,
                                                          const QString& source)
{
    // Folds ".." and doubled slashes first, so that the prefix test below sees the folder the name
    // really leads to.
    const QString name = QDir::cleanPath(resourceName);
    // Held until the text is translated, because updateControllerTranslations may delete the
    // chosen translator from another thread.
    QMutexLocker locker(&m_lock);
    const QTranslator* chosen = nullptr;
    int chosenLength = 0;
    for (auto it = m_translators.cbegin(); it != m_translators.cend(); ++it) {
        // The closing slash keeps build "1.2" from matching ":/1.20/...". Among several matching
        // roots the longest wins.
        const QString root = QStringLiteral(":/") + it.key() + QLatin1Char('/');
        if (name.startsWith(root) && root.size() > chosenLength) {
            chosen = it.value();
            chosenLength = root.size();
        }
    }
    if (!chosen || source.isEmpty())
        return source;
    const QByteArray contextBytes = context.toUtf8();
    const QByteArray sourceBytes = source.toUtf8();
    const QString translated = chosen->translate(contextBytes.constData(), sourceBytes.constData());
    // QTranslator returns an empty text when it has no entry, and the form then shows the source
    // text.
    return translated.isEmpty() ? source : translated;
}

namespace {

QString resourceFolder(CAbstractSystemController* controller, const char* pattern)
{
    // Build "X1" with ":/%1/icons/devices" gives ":/X1/icons/devices"; without a controller the
    // result is a null string.
    return controller ? QString::fromLatin1(pattern).arg(controller->getFirmwareBuildName()) : QString();
}

QString classificationOf(CAbstractSystemController* controller, const QString& path)
{
    // A missing node and a node that holds no string both end in a null reader and so in a null
    // text. The icon name functions test for exactly that.
    auto* reader = controller ? dynamic_cast<IStringValueReader*>(controller->findExistingNode(path)) : nullptr;
    return reader ? reader->getValue() : QString();
}

} // namespace

QString CControllerResourcesManager::deviceEditorPath(CAbstractSystemController* controller)
{
    return resourceFolder(controller, ":/%1/dialogs/devices");
}

QString CControllerResourcesManager::deviceIconPath(CAbstractSystemController* controller)
{
    return resourceFolder(controller, ":/%1/icons/devices");
}

QString CControllerResourcesManager::editorTranslationsPath(CAbstractSystemController* controller)
{
    return resourceFolder(controller, ":/%1/translations");
}

QString CControllerResourcesManager::jobnodeEditorPath(CAbstractSystemController* controller)
{
    return resourceFolder(controller, ":/%1/dialogs/jobnodes");
}

QString CControllerResourcesManager::jobnodeIconPath(CAbstractSystemController* controller)
{
    return resourceFolder(controller, ":/%1/icons/jobnodes");
}

QString CControllerResourcesManager::deviceConfigEditorName(CAbstractSystemController* controller,
                                                            const QString& device)
{
    // Both values go into one arg call, which replaces the markers in a single pass, so a "%2"
    // inside the first value is left as it is. Device "Laser" of build "X1" gives
    // ":/X1/dialogs/devices/Laser_cfg.ui".
    return QStringLiteral("%1/%2_cfg.ui").arg(deviceEditorPath(controller), device);
}

QString CControllerResourcesManager::deviceParamEditorName(CAbstractSystemController* controller,
                                                           const QString& device)
{
    return QStringLiteral("%1/%2_vp.ui").arg(deviceEditorPath(controller), device);
}

QString CControllerResourcesManager::devicePenEditorName(CAbstractSystemController* controller, const QString& device)
{
    return QStringLiteral("%1/%2_pen.ui").arg(deviceEditorPath(controller), device);
}

QString CControllerResourcesManager::jobnodeEditorName(CAbstractSystemController* controller, const QString& type)
{
    return QStringLiteral("%1/%2.ui").arg(jobnodeEditorPath(controller), type);
}

QString CControllerResourcesManager::deviceIconName(CAbstractSystemController* controller, const QString& device)
{
    // The picture is chosen by classification, not by device, so devices of one classification
    // share it. If "drv.D1.Classification" holds "Scanner", the name ends in
    // "/icons/devices/Scanner.png".
    const QString classification =
        classificationOf(controller, QStringLiteral("drv.") + device + QStringLiteral(".Classification"));
    return classification.isNull() ? QString()
                                   : QStringLiteral("%1/%2.png").arg(deviceIconPath(controller), classification);
}

QString CControllerResourcesManager::jobIconName(CAbstractSystemController* controller, const QString& type)
{
    // Here the classification is only a folder: type "Line" classified as "Drawing" gives
    // ".../icons/jobnodes/Drawing/Line". The suffix is left off because loadIconFromResource tries
    // the formats itself.
    const QString classification =
        classificationOf(controller, QStringLiteral("sys.jobnodes.") + type + QStringLiteral(".Classification"));
    return classification.isNull()
               ? QString()
               : QStringLiteral("%1/%2/%3").arg(jobnodeIconPath(controller), classification, type);
}

QString CControllerResourcesManager::jobClassificationIconName(CAbstractSystemController*,
                                                               const QString& classification)
{
    // These pictures come from the program's own resources, not from a controller's file, so they
    // can be had without a connection. The comparison is case-sensitive, and a name not in the
    // table gets the unknown icon.
    static const std::pair<const char*, const char*> icons[] = {
        {"Job", ":/Resources/Icons/JobNodes/Organizers/Job"},
        {"Transforming", ":/Resources/Icons/JobNodes/Geometrical/Transform"},
        {"Drawing", ":/Resources/Icons/JobNodes/Graf_Tools/Rectangle"},
        {"Organizing", ":/Resources/Icons/JobNodes/Organizers/CollectFolder"},
        {"Repeating", ":/Resources/Icons/JobNodes/Organizers/Repeat"},
        {"Advanced", ":/Resources/Icons/JobNodes/Organizers/Script"},
        {"IO", ":/Resources/Icons/JobNodes/Dialogs/Memo"}};
    for (const auto& icon : icons)
        if (classification == QLatin1String(icon.first))
            return QString::fromLatin1(icon.second);
    return kUnknownIcon;
}

QIcon CControllerResourcesManager::loadIconFromResource(const QString& name)
{
    // SVG is tried before PNG. For a name without a suffix, Qt's image reader looks for a file
    // with a matching one. If neither loads, the icon is null, which the callers use as the sign
    // to fall back.
    static const char* const formats[] = {"svg", "png"};
    for (const char* format : formats) {
        QPixmap pixmap;
        if (pixmap.load(name, format, Qt::AutoColor) && !pixmap.isNull())
            return QIcon(pixmap);
    }
    return QIcon();
}

QIcon CControllerResourcesManager::getIconForJobClassification(CAbstractSystemController* controller,
                                                               const QString& classification)
{
    QIcon icon;
    if (!classification.isEmpty())
        icon = loadIconFromResource(jobClassificationIconName(controller, classification));
    // Reached with a null icon for an empty classification or a picture that did not load; unknown
    // classifications were already mapped to this icon.
    return icon.isNull() ? loadIconFromResource(kUnknownIcon) : icon;
}

QIcon CControllerResourcesManager::getIconForJobnode(CAbstractSystemController* controller, const QString& type)
{
    QIcon icon;
    if (!type.isEmpty())
        icon = loadIconFromResource(jobIconName(controller, type));
    // The program's memo picture stands in only when the controller's resources gave no icon for
    // this type.
    if (icon.isNull() && type == QLatin1String("Comment"))
        icon = loadIconFromResource(QStringLiteral(":/Resources/Icons/JobNodes/Dialogs/Memo"));
    return icon.isNull() ? loadIconFromResource(kUnknownIcon) : icon;
}

} // namespace TLV_CAL
