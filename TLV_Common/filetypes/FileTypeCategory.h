/*
 * Declares the owner of a list of file groups, which answers for their filters, default extensions
 * and extension checks.
 */
#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

namespace TLV_Common {

class CFileTypeGroup;

// A category of the file-type table: one or more file groups, owned.
class TLV_COMMON_EXPORT CFileTypeCategory : public QObject
{
    Q_OBJECT

public:
    CFileTypeCategory(int categoryId, const QString& description, QObject* parent = nullptr);
    ~CFileTypeCategory() override;

    void addGroup(CFileTypeGroup* group);
    bool containsGroup(int groupId) const;
    int getCategoryId() const { return m_categoryId; }
    const QString& getDescription() const { return m_description; }
    // Points at the live list, so it is valid only while the category exists; the groups stay the
    // category's property.
    const QList<CFileTypeGroup*>* getFileTypeGroups() const { return &m_groups; }

    const QString& getDefaultExtension() const;
    void setDefaultExtension(const QString& extension);
    const QString& getDefaultExtensionForGroup(int groupId) const;

    const QString& getFilterString();
    const QString& getFilterStringForGroup(int groupId);

    bool hasFileExtension(const QString& extension) const;
    bool hasFileExtensionOfGroup(const QString& extension, int groupId) const;

private:
    CFileTypeGroup* firstGroup(int groupId) const;

    // Target of the references returned when a lookup finds nothing.
    const QString m_emptyString;
    int m_categoryId;
    QString m_description;
    QString m_defaultExtension;
    QList<CFileTypeGroup*> m_groups;
    // Empty until getFilterString builds it, which is why that method is not const.
    QString m_filterString;
};

} // namespace TLV_Common
