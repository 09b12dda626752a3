#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace TLV_Common {

// One kind of file: a description, a default extension and every extension
// that belongs to it (all with their leading point).
class TLV_COMMON_EXPORT CFileTypeGroup : public QObject
{
    Q_OBJECT

public:
    CFileTypeGroup(int groupId, const QString& description, const QString& defaultExtension,
                   const QStringList& extensions, QObject* parent = nullptr);

    int getGroupId() const { return m_groupId; }
    const QString& getDescription() const { return m_description; }
    const QString& getDefaultExtension() const { return m_defaultExtension; }
    const QStringList& getFileExtensions() const { return m_extensions; }

    // "Description (*.a *.b)", built on first request.
    const QString& getFilterString();
    bool hasFileExtension(const QString& extension) const;

private:
    int m_groupId;
    QString m_description;
    QString m_defaultExtension;
    QStringList m_extensions;
    QString m_filterString;
};

} // namespace TLV_Common
