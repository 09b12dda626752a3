/*
 * Compiles the table of third-party libraries for the about box. Versions come from the loaded
 * library where it has a call for that, otherwise from constants in its headers. FreeType,
 * ImageMagick and OpenSSL have helpers of their own, because their versions take more than one
 * plain call. The table is built anew on each call and its order is the order of display.
 */
#include "Veltrano3/dialogs/LinkedLibraries.h"

#include <Eigen/Core>
#include <dl_dxf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <libssh2.h>
#include <magick/magick-baseconfig.h>
#include <magick/method-attribute.h>
#include <magick/version.h>
#include <opencv2/core/utility.hpp>
#include <openssl/crypto.h>
#include <tinyxml.h>
#include <zlib.h>

#include <QtGlobal>

#include <dlfcn.h>

namespace {

QString numbers(int major, int minor, int patch)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

// FreeType reports its version only through an initialised library, so one is created and freed
// again just for the question. The header's numbers, which may differ from those of the shared
// library loaded, serve only when that fails.
QString freetypeVersion()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return numbers(FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH);
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return numbers(major, minor, patch);
}

QString imageMagickVersion()
{
    // The program itself does not link ImageMagick (Kovlink opens it with its
    // picture decoder at the first picture): the library is asked here, by
    // the name the build found, and stays open for a second asking.
    using VersionFunction = const char* (*)(size_t*);
    // Opened at the first call and never closed. A failed attempt is remembered too, so later
    // calls do not try again. RTLD_LOCAL keeps the library's symbols from resolving references
    // elsewhere in the program.
    static void* const library = dlopen(VELTRANO_MAGICKCORE_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
    // A null handle must not reach dlsym(): glibc takes it for RTLD_DEFAULT and would search the
    // program's global symbols.
    const auto reported = library ? reinterpret_cast<VersionFunction>(dlsym(library, "GetMagickVersion")) : nullptr;
    if (!reported)
        return QStringLiteral(MagickLibVersionText);
    // "ImageMagick 6.9.11-60 Q16 x86_64 ...": the second word.
    const QString text = QString::fromLatin1(reported(nullptr));
    // A text without a space gives an empty section, and the header's version then stands in.
    const QString version = text.section(QLatin1Char(' '), 1, 1);
    return version.isEmpty() ? QStringLiteral(MagickLibVersionText) : version;
}

QString openSslVersion()
{
#ifdef OPENSSL_VERSION_STRING
    return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION_STRING));
#else
    // This text begins with the library's name, so the version is its second word. The other
    // branch gets the bare number.
    return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)).section(QLatin1Char(' '), 1, 1);
#endif
}

} // namespace

QVector<LinkedLibrary> linkedLibraries()
{
    const QString zlibLicence = QStringLiteral("zlib/libpng License");
    const QString apache = QStringLiteral("Apache 2.0 License");
    // Used for OpenCV only; the ImageMagick and OpenSSL entries share the licence's name but link
    // to their own pages.
    const QString apacheText = QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0");
    // OpenCV moved from the BSD licence to Apache 2.0 with 4.5.
    const bool openCvApache = CV_VERSION_MAJOR > 4 || (CV_VERSION_MAJOR == 4 && CV_VERSION_MINOR >= 5);
    // The entries are filled by position: name, version, home, licence, licence text. All five are
    // strings, so the compiler would not notice two of them swapped. The 0 given to
    // libssh2_version() is the lowest version asked for and accepts whatever is loaded.
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("https://www.qt.io/"),
         QStringLiteral("LGPL v3"), QStringLiteral("https://www.gnu.org/licenses/lgpl-3.0.html")},
        {QStringLiteral("Freetype"), freetypeVersion(), QStringLiteral("https://freetype.org/"),
         QStringLiteral("FreeType License"), QStringLiteral("https://freetype.org/license.html")},
        {QStringLiteral("ImageMagick"), imageMagickVersion(), QStringLiteral("https://imagemagick.org/"), apache,
         QStringLiteral("https://imagemagick.org/script/license.php")},
        {QStringLiteral("TinyXML"), numbers(TIXML_MAJOR_VERSION, TIXML_MINOR_VERSION, TIXML_PATCH_VERSION),
         QStringLiteral("https://sourceforge.net/projects/tinyxml/"), zlibLicence,
         QStringLiteral("https://opensource.org/licenses/Zlib")},
        {QStringLiteral("LibSSH2"), QString::fromLatin1(libssh2_version(0)), QStringLiteral("https://libssh2.org/"),
         QStringLiteral("libssh2 License"), QStringLiteral("https://libssh2.org/license.html")},
        {QStringLiteral("OpenSSL"), openSslVersion(), QStringLiteral("https://www.openssl.org/"), apache,
         QStringLiteral("https://www.openssl.org/source/license.html")},
        {QStringLiteral("OpenCV"), QString::fromStdString(cv::getVersionString()), QStringLiteral("https://opencv.org/"),
         openCvApache ? apache : QStringLiteral("3-clause-BSD-License"),
         openCvApache ? apacheText : QStringLiteral("https://opensource.org/licenses/BSD-3-Clause")},
        {QStringLiteral("ZLib"), QString::fromLatin1(zlibVersion()), QStringLiteral("https://zlib.net/"), zlibLicence,
         QStringLiteral("https://zlib.net/zlib_license.html")},
        {QStringLiteral("dxflib"), QStringLiteral(DL_VERSION), QStringLiteral("https://qcad.org/en/90-dxflib"),
         QStringLiteral("GPL v2"), QStringLiteral("https://www.gnu.org/licenses/old-licenses/gpl-2.0.html")},
        {QStringLiteral("Eigen"), numbers(EIGEN_WORLD_VERSION, EIGEN_MAJOR_VERSION, EIGEN_MINOR_VERSION),
         QStringLiteral("https://eigen.tuxfamily.org/"), QStringLiteral("MPL 2.0"),
         QStringLiteral("https://www.mozilla.org/MPL/2.0/")},
    };
}
