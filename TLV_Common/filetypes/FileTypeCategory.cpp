/*
 * Answers questions about the file groups of one category by searching its group list in the order
 * of insertion. Lookups by group identifier end at the first match, while the extension checks go
 * on through the list. The filter text is joined once from the groups' own filters and then kept,
 * so the groups have to be added before it is first asked for. A lookup that finds nothing gives
 * null, false or an empty string.
 */
#include "TLV_Common/filetypes/FileTypeCategory.h"

#include "TLV_Common/filetypes/FileTypeGroup.h"

namespace TLV_Common {

CFileTypeCategory::CFileTypeCategory(int categoryId, const QString& description, QObject* parent)
    : QObject(parent)
    , m_categoryId(categoryId)
    , m_description(description)
{
}

CFileTypeCategory::~CFileTypeCategory()
{
    qDeleteAll(m_groups);
    m_groups.clear();
}

void CFileTypeCategory::addGroup(CFileTypeGroup* group)
{
    // A null group is dropped here, so the loops below can use the list entries unchecked.
    if (!group)
        return;
    // Owned through the list; a Qt parent would delete it a second time.
    group->setParent(nullptr);
    m_groups.append(group);
}

CFileTypeGroup* CFileTypeCategory::firstGroup(int groupId) const
{
    for (CFileTypeGroup* group : m_groups) {
        if (group->getGroupId() == groupId)
            return group;
    }
    return nullptr;
}

bool CFileTypeCategory::containsGroup(int groupId) const
{
    return firstGroup(groupId) != nullptr;
}

const QString& CFileTypeCategory::getDefaultExtension() const
{
    // An extension set by hand goes before that of the first group; without one, the order of the
    // addGroup calls decides.
    if (!m_defaultExtension.isEmpty())
        return m_defaultExtension;
    if (!m_groups.isEmpty())
        return m_groups.first()->getDefaultExtension();
    return m_emptyString;
}

void CFileTypeCategory::setDefaultExtension(const QString& extension)
{
    if (m_defaultExtension != extension)
        m_defaultExtension = extension;
}

const QString& CFileTypeCategory::getDefaultExtensionForGroup(int groupId) const
{
    if (CFileTypeGroup* group = firstGroup(groupId))
        return group->getDefaultExtension();
    // A member is returned because a reference to a local string would dangle.
    return m_emptyString;
}

const QString& CFileTypeCategory::getFilterString()
{
    if (m_filterString.isEmpty()) {
        QStringList filters;
        for (CFileTypeGroup* group : m_groups)
            filters << group->getFilterString();
        m_filterString = filters.join(QStringLiteral(";;"));
    }
    return m_filterString;
}

const QString& CFileTypeCategory::getFilterStringForGroup(int groupId)
{
    if (CFileTypeGroup* group = firstGroup(groupId))
        return group->getFilterString();
    return m_emptyString;
}

bool CFileTypeCategory::hasFileExtension(const QString& extension) const
{
    for (CFileTypeGroup* group : m_groups) {
        if (group->hasFileExtension(extension))
            return true;
    }
    return false;
}

bool CFileTypeCategory::hasFileExtensionOfGroup(const QString& extension, int groupId) const
{
    // Groups may share an identifier, as the two of the manager's Font category do, so the search
    // does not stop at the first one: ".sfh" is found in the second.
    for (CFileTypeGroup* group : m_groups) {
        if (group->getGroupId() == groupId && group->hasFileExtension(extension))
            return true;
    }
    return false;
}

} // namespace TLV_Common
