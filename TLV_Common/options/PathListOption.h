#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/StringListOption.h"

namespace TLV_Common {

// A list of folders, one folder per entry in the platform's separator form.
// Entries given with ";" inside are split into several entries, and empty
// entries are dropped, so an empty list stays empty. validate() reports an
// empty list and every folder that does not exist through the common
// message handler.
class TLV_COMMON_EXPORT CPathListOption : public CStringListOption
{
    Q_OBJECT

public:
    // The default is stored as given, without normalising it.
    CPathListOption(const QString& group, const QString& key, const QStringList& defaultValue);

    void read(QSettings& settings) override;
    void validate() override;
    void setValue(const QStringList& value) override;
    void addValue(const QStringList& values) override;
    void addValue(const QString& value) override;

    // Joined at ";", slashes made native, split again at ";".
    static QStringList normalized(const QStringList& paths);

    // Folders that are searched when they exist and not reported when they
    // do not: the platform names them whether they exist or not.
    void setOptionalFolders(const QStringList& folders);

private:
    QStringList m_OptionalFolders;
};

} // namespace TLV_Common
