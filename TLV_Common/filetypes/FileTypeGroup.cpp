/*
 * Builds a group's dialog filter on first request, keeps it, and checks extensions against the
 * group's list.
 */
#include "TLV_Common/filetypes/FileTypeGroup.h"

namespace TLV_Common {

CFileTypeGroup::CFileTypeGroup(int groupId, const QString& description,
                               const QString& defaultExtension, const QStringList& extensions,
                               QObject* parent)
    : QObject(parent)
    , m_groupId(groupId)
    , m_description(description)
    , m_defaultExtension(defaultExtension)
    , m_extensions(extensions)
{
}

const QString& CFileTypeGroup::getFilterString()
{
    if (m_filterString.isEmpty()) {
        QString filter = m_description + QStringLiteral(" (");
        for (int i = 0; i < m_extensions.size(); ++i) {
            if (i > 0)
                filter += QLatin1Char(' ');
            // The extensions bring their own point: ".jpg" and ".jpe" end up as "(*.jpg *.jpe)".
            filter += QLatin1Char('*') + m_extensions.at(i);
        }
        filter += QLatin1Char(')');
        m_filterString = filter;
    }
    return m_filterString;
}

bool CFileTypeGroup::hasFileExtension(const QString& extension) const
{
    // The whole text and its case count: neither "jpg" nor ".JPG" matches an entry ".jpg".
    return m_extensions.contains(extension, Qt::CaseSensitive);
}

} // namespace TLV_Common
