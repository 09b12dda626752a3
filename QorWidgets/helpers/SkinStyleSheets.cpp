/*
 * Finds the skins folder through the plug-in path, reads a sheet from its style subfolder and
 * rewrites the relative url(...) targets in it. readSkinSheet() runs these steps in order and
 * gives up with an empty string when the folder or the file cannot be had.
 */
#include "QorWidgets/helpers/SkinStyleSheets.h"

#include "QorWidgets/helpers/EnvironmentVariable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace QorWidgets {

QString skinsFolder()
{
    const QStringList entries =
        getEnvironmentVariable(QStringLiteral("QT_PLUGIN_PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QString skins = QDir::cleanPath(entry + QStringLiteral("/skins"));
        if (QFileInfo(skins + QStringLiteral("/style")).isDir())
            return skins;
    }
    return QString();
}

QString readSkinSheet(const QString& fileName)
{
    const QString skins = skinsFolder();
    if (skins.isEmpty())
        return QString();
    QFile file(skins + QStringLiteral("/style/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Targets are resolved against the skins folder, not the style subfolder the sheet lies in:
    // "style/a.png" becomes "<skins>/style/a.png".
    return withAbsoluteUrls(QString::fromLocal8Bit(file.readAll()), skins);
}

QString withAbsoluteUrls(const QString& sheet, const QString& folder)
{
    // Group 1 is an optional opening quote, which \1 requires again at the end; group 2 is the
    // target.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([\"']?)([^)\"']+)\\1\\s*\\)"));
    QString result;
    int last = 0;
    auto matches = url.globalMatch(sheet);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString target = match.captured(2).trimmed();
        if (!target.startsWith(QLatin1Char(':')) && QDir::isRelativePath(target)
            && !target.contains(QLatin1String("://")))
            target = QDir::cleanPath(folder + QLatin1Char('/') + target);
        // last and the match positions index the original sheet, so a longer replacement does not
        // shift them.
        result += sheet.midRef(last, match.capturedStart() - last);
        result += QStringLiteral("url(\"%1\")").arg(target);
        last = match.capturedEnd();
    }
    result += sheet.midRef(last);
    return result;
}

} // namespace QorWidgets
