/*
 * Looks for the shared library with the image encoding function and resolves that function at run
 * time. candidates() lists the places in order of preference, open() tries them until one yields
 * the function, and instance() does this once and keeps the outcome. The result holds either the
 * function or the text that says why there is none, so a caller has to test encode before using
 * it.
 */
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageEncoderModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace {

const QString LibraryName = QStringLiteral(QMD_IMAGE_ENCODER_LIBRARY);

// The folder of the shared object that holds this code; empty in a program
// that links it, whose folder the program's own comes in for.
QString folderOfThisCode()
{
    Dl_info info;
    link_map* object = nullptr;
    // The link map is asked for because its name is empty for the main program, which tells a
    // program apart from a shared library.
    if (!dladdr1(reinterpret_cast<void*>(&folderOfThisCode), &info, reinterpret_cast<void**>(&object),
                 RTLD_DL_LINKMAP)
        || !object || !object->l_name || object->l_name[0] == '\0')
        return QString();
    return QFileInfo(QFile::decodeName(object->l_name)).absolutePath();
}

} // namespace

QStringList CQmdImageEncoderModule::candidates()
{
    QStringList result;
    const QString folder = folderOfThisCode();
    if (!folder.isEmpty()) {
        QDir here(folder);
        result << here.absoluteFilePath(LibraryName);
        // With this code in /p/plugins, the list starts with the library in /p/plugins and then in
        // /p.
        if (here.cdUp())
            result << here.absoluteFilePath(LibraryName);
    }
    if (QCoreApplication::instance())
        result << QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(LibraryName);
    // The program's folder is often one of the two above. Dropping the repeat keeps open() from
    // trying the same file twice.
    result.removeDuplicates();
    result << LibraryName;
    return result;
}

CQmdImageEncoderModule CQmdImageEncoderModule::open(const QStringList& candidates)
{
    CQmdImageEncoderModule result;
    QString notLoadable;
    QString notFound;
    for (const QString& candidate : candidates) {
        // The linker searches its own folders for a name without a slash, so whether the file
        // exists can be tested only for the others.
        const bool bare = !candidate.contains(QLatin1Char('/'));
        if (!bare && !QFileInfo::exists(candidate))
            continue;
        // Never closed: the encoder's code serves until the process ends.
        void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            result.encode = reinterpret_cast<QmdEncodeImageFunction>(dlsym(handle, QMD_IMAGE_ENCODER_FUNCTION));
        if (result.encode)
            return result;
        const char* reason = dlerror();
        // A library that opens but lacks the function counts as not loadable, even under its bare
        // name. Only the first reason of each kind is kept.
        QString& error = bare && !handle ? notFound : notLoadable;
        if (error.isEmpty())
            error = reason ? QString::fromLocal8Bit(reason) : candidate;
    }
    if (!notLoadable.isEmpty())
        result.loadError = notLoadable;
    else if (!notFound.isEmpty())
        result.loadError = notFound;
    else
        result.loadError = QCoreApplication::translate("CQmdImageSaver", "%1 was found in none of %2.")
                               .arg(LibraryName, candidates.join(QLatin1String(", ")));
    return result;
}

const CQmdImageEncoderModule& CQmdImageEncoderModule::instance()
{
    // Initialised once, even if several threads come here together. A failed search is kept as
    // well, so a library added later is found only after a restart.
    static const CQmdImageEncoderModule module = open(candidates());
    return module;
}
