/*
 * Keeps the program's data folders: a default and a last used one for each data kind, plus one
 * last used folder shared by the kinds. initDataPaths fills the tables and has to run before paths
 * are requested. The named getters and setters all go through getDataPath and setDataPath, where
 * the mode decides which folder is returned.
 */
#include "Veltrano3/shell/VeltranoEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

// Folder names below the documents folder, by data kind; kinds 7 and 8 share
// the job folder.
const std::array<QString, CVeltranoEnvironment::DataKindCount> DataFolderNames = {
    QStringLiteral("Distortions"),    QStringLiteral("Fonts"),          QStringLiteral("Jobs"),
    QStringLiteral("Layouts"),        QStringLiteral("Pens"),           QStringLiteral("RasterGraphics"),
    QStringLiteral("VectorGraphics"), QStringLiteral("Jobs"),           QStringLiteral("Jobs")};

} // namespace

CVeltranoEnvironment::CVeltranoEnvironment(QObject* parent)
    : CApplicationEnvironment(parent)
{
}

void CVeltranoEnvironment::initDataPaths()
{
    const QString documents = documentsPath();
    // The index serves as the DataKind and as the position in DataFolderNames, so the names must
    // stay in the order of the kinds.
    for (int kind = 0; kind < DataKindCount; ++kind) {
        // The name is appended directly, so documentsPath() has to end with a separator.
        m_DefaultPaths[kind] = documents + DataFolderNames[kind] + QDir::separator();
        makePath(m_DefaultPaths[kind]);
        keepProgramFolderToUser(m_DefaultPaths[kind]);
        // Starting from the default gives the last used mode a valid answer before any folder was
        // set.
        m_LastUsedPaths[kind] = m_DefaultPaths[kind];
    }
}

QString CVeltranoEnvironment::makeDocumentsSubfolder(const QString& name)
{
    // Runs on each request, so the getters built on it also call for the folder to be created;
    // they are not plain lookups.
    const QString path = documentsPath() + name + QDir::separator();
    makePath(path);
    keepProgramFolderToUser(path);
    return path;
}

QString CVeltranoEnvironment::getAutoSavePath()
{
    return makeDocumentsSubfolder(QStringLiteral("AutoSave"));
}

QString CVeltranoEnvironment::getDocumentationPath()
{
    return makeDocumentsSubfolder(QStringLiteral("Documentation"));
}

QString CVeltranoEnvironment::getPluginsPath()
{
    return makeDocumentsSubfolder(QStringLiteral("Plugins"));
}

QString CVeltranoEnvironment::getDefaultDataPath(DataKind kind) const
{
    // A kind out of range gives an empty path here. getDataPath and setDataPath index their tables
    // directly and rely on a valid kind.
    if (kind < 0 || kind >= DataKindCount)
        return QString();
    return m_DefaultPaths[kind];
}

void CVeltranoEnvironment::setDataPathMode(int mode)
{
    // Any number is accepted; with one that is not a known mode, getDataPath returns an empty
    // path.
    if (mode != m_DataPathMode)
        m_DataPathMode = mode;
}

QString CVeltranoEnvironment::getDataPath(DataKind kind)
{
    switch (m_DataPathMode) {
    case DefaultPathPerKind:
        return m_DefaultPaths[kind];
    case LastUsedPathPerKind:
        return m_LastUsedPaths[kind];
    case LastUsedPathForAllKinds:
        // Until a folder is used, each kind starts in its own: asking for the
        // job folder must not send the first correction dialog there.
        return m_LastUsedPathForAllKinds.isEmpty() ? m_DefaultPaths[kind] : m_LastUsedPathForAllKinds;
    default:
        return QString();
    }
}

void CVeltranoEnvironment::setDataPath(DataKind kind, const QString& path)
{
    // A path that does not exist is ignored, and the folders remembered so far stay.
    if (!QFile::exists(path))
        return;
    // Stored folders end with a separator, so the new one gets its own before the comparison.
    const QString folder = includeTrailingPathSeparator(path);
    if (folder == m_LastUsedPaths[kind])
        return;
    // Both are written whatever the mode is, so folders used earlier are known after a mode
    // switch.
    m_LastUsedPaths[kind] = folder;
    m_LastUsedPathForAllKinds = folder;
}

QString CVeltranoEnvironment::getDistortionsPath() { return getDataPath(Distortions); }
QString CVeltranoEnvironment::getFontsPath() { return getDataPath(Fonts); }
QString CVeltranoEnvironment::getJobsPath() { return getDataPath(Jobs); }
QString CVeltranoEnvironment::getLayoutsPath() { return getDataPath(Layouts); }
QString CVeltranoEnvironment::getPensPath() { return getDataPath(Pens); }
QString CVeltranoEnvironment::getRasterGraphicsPath() { return getDataPath(RasterGraphics); }
QString CVeltranoEnvironment::getVectorGraphicsPath() { return getDataPath(VectorGraphics); }
// Kinds 7 and 8 start in the job folder but remember their last used folders separately from Jobs.
QString CVeltranoEnvironment::getDataPath7() { return getDataPath(DataKind7); }
QString CVeltranoEnvironment::getDataPath8() { return getDataPath(DataKind8); }

// In the mode shared by the kinds, a new folder set through one of these is returned by the
// getters of the other kinds too.
void CVeltranoEnvironment::setDistortionsPath(const QString& path) { setDataPath(Distortions, path); }
void CVeltranoEnvironment::setFontsPath(const QString& path) { setDataPath(Fonts, path); }
void CVeltranoEnvironment::setJobsPath(const QString& path) { setDataPath(Jobs, path); }
void CVeltranoEnvironment::setLayoutsPath(const QString& path) { setDataPath(Layouts, path); }
void CVeltranoEnvironment::setPensPath(const QString& path) { setDataPath(Pens, path); }
void CVeltranoEnvironment::setRasterGraphicsPath(const QString& path) { setDataPath(RasterGraphics, path); }
void CVeltranoEnvironment::setVectorGraphicsPath(const QString& path) { setDataPath(VectorGraphics, path); }
void CVeltranoEnvironment::setDataPath7(const QString& path) { setDataPath(DataKind7, path); }
void CVeltranoEnvironment::setDataPath8(const QString& path) { setDataPath(DataKind8, path); }
