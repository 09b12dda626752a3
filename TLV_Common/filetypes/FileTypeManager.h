#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/filetypes/FileTypes.h"

#include <QFileDialog>
#include <QList>
#include <QObject>
#include <QString>

namespace TLV_Common {

class CFileTypeCategory;

// The fixed table of file categories and groups from which every file dialog
// takes its filters, default extensions and extension checks. Filter strings
// are filled in lazily without a lock: one thread at a time.
class TLV_COMMON_EXPORT CFileTypeManager : public QObject
{
    Q_OBJECT

public:
    explicit CFileTypeManager(QObject* parent = nullptr);
    ~CFileTypeManager() override;

    QString getFilterStringForCategory(VeltranoFileCategory category, bool addAllFilesFilter) const;
    const QString& getFilterStringForGroup(VeltranoFileGroup group) const;
    QString getFilterStringForGroupList(const QList<VeltranoFileGroup>& groups) const;

    const QString& getDefaultExtensionForCategory(VeltranoFileCategory category) const;
    const QString& getDefaultExtensionForGroup(VeltranoFileGroup group) const;

    QString getBackupExtensionForCategory(VeltranoFileCategory category) const;
    QString getBackupExtensionForGroup(VeltranoFileGroup group) const;

    bool hasFileExtensionOfCategory(const QString& extension, VeltranoFileCategory category) const;
    bool hasFileExtensionOfGroup(const QString& extension, VeltranoFileGroup group) const;

    // ".jobx" -> ".~jobx"
    static QString toBackupExtension(const QString& extension);
    // "job.jobx" -> "job.~jobx", "job" -> "job~"; folders in the path are left alone.
    static QString toBackupFileName(const QString& fileName);

    static bool dontUseNativeFileDialogs();
    static QFileDialog::Options getDefaultFileDialogOptions();

private:
    void buildTable();
    CFileTypeCategory* addCategory(VeltranoFileCategory category, const QString& description);
    CFileTypeCategory* firstCategory(int categoryId) const;
    CFileTypeCategory* firstCategoryWithGroup(int groupId) const;

    const QString m_emptyString;
    QList<CFileTypeCategory*> m_categories;
    CFileTypeCategory* m_allFilesCategory = nullptr;
};

} // namespace TLV_Common
