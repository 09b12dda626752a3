#include "TLV_Common/options/PathListOption.h"

#include "TLV_Common/messages/CommonMessageHandler.h"

#include <QDir>

namespace TLV_Common {

CPathListOption::CPathListOption(const QString& group, const QString& key,
                                 const QStringList& defaultValue)
    : CStringListOption(group, key, defaultValue)
{
}

QStringList CPathListOption::normalized(const QStringList& paths)
{
    return QDir::toNativeSeparators(paths.join(QLatin1Char(';')))
        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void CPathListOption::read(QSettings& settings)
{
    CStringListOption::read(settings);
    replaceValue(normalized(getValue()));
}

void CPathListOption::setValue(const QStringList& value)
{
    CStringListOption::setValue(normalized(value));
}

void CPathListOption::addValue(const QStringList& values)
{
    CStringListOption::addValue(normalized(values));
}

void CPathListOption::addValue(const QString& value)
{
    CStringListOption::addValue(QDir::toNativeSeparators(value));
}

void CPathListOption::setOptionalFolders(const QStringList& folders)
{
    m_OptionalFolders.clear();
    for (const QString& folder : folders)
        m_OptionalFolders.append(QDir::cleanPath(QDir::toNativeSeparators(folder)));
}

void CPathListOption::validate()
{
    static const QString caller = QStringLiteral("CStringListOption::validate()");
    CCommonMessageHandler* handler = CCommonMessageHandler::instance();
    const QStringList paths = getValue();
    if (paths.isEmpty()) {
        handler->appendMessage(WCL_OptionsPathListEmpty, this, caller, QStringLiteral("GROUP"),
                               group(), QStringLiteral("KEY"), key());
        return;
    }
    for (const QString& path : paths) {
        if (!path.isEmpty() && m_OptionalFolders.contains(QDir::cleanPath(path)))
            continue;
        if (path.isEmpty() || !QDir(path).exists())
            handler->appendMessage(WCL_OptionsPathNotFound, this, caller, QStringLiteral("GROUP"),
                                   group(), QStringLiteral("KEY"), key(), QStringLiteral("PATH"),
                                   path);
    }
}

} // namespace TLV_Common
