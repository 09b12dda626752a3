#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageDatabaseEntry.h"

#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

#include <memory>
#include <vector>

namespace TLV_Common {

// Caption, cause, remedy, facility and severity per message identifier, read
// from Qt Linguist files. The first definition loaded wins. Readers may use it
// from any thread; changes take the (recursive) write lock.
class TLV_COMMON_EXPORT CMessageDatabase : public QObject
{
    Q_OBJECT

public:
    explicit CMessageDatabase(QObject* parent = nullptr);
    ~CMessageDatabase() override;

    bool appendFile(const QString& fileName);
    bool loadFile(const QString& fileName);
    void clear();

    int count() const;
    bool hasEntry(const QString& symbolicName) const;
    // Entries stay valid for the life of the database, even after clear().
    const CMessageDatabaseEntry* getEntry(const QString& symbolicName) const;

    QString getCaption(const QString& symbolicName) const;
    QString getCause(const QString& symbolicName) const;
    QString getRemedy(const QString& symbolicName) const;
    QString getFacility(const QString& symbolicName) const;
    QString getSeverity(const QString& symbolicName) const;

    void setLanguage(const QString& language);
    QString getLanguage() const;

    QReadWriteLock* entriesLock() const;

private slots:
    void onContextNodeProcessed(QObject* sender);

private:
    bool addEntry(CMessageDatabaseEntry* entry);

    std::unique_ptr<QReadWriteLock> m_EntriesLock;
    QMap<QString, const CMessageDatabaseEntry*> m_Entries;
    // Owns every entry ever made, so that an entry handed out stays valid
    // while another thread empties or reloads the database.
    std::vector<std::unique_ptr<CMessageDatabaseEntry>> m_AllEntries;
    QString m_Language;
};

} // namespace TLV_Common
