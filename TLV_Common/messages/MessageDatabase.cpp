#include "TLV_Common/messages/MessageDatabase.h"

#include "TLV_Common/messages/TsFileProcessor.h"

namespace TLV_Common {

namespace {

// Read access that also works for the thread holding the write lock: Qt's
// recursive QReadWriteLock lets the writer lock again for writing but would
// block it forever on a read lock. Messages reported while a file is being
// loaded are looked up on that thread.
class CEntriesReadGuard
{
public:
    explicit CEntriesReadGuard(QReadWriteLock* lock)
        : m_Lock(lock)
    {
        if (!m_Lock->tryLockForRead() && !m_Lock->tryLockForWrite())
            m_Lock->lockForRead();
    }
    ~CEntriesReadGuard() { m_Lock->unlock(); }
    CEntriesReadGuard(const CEntriesReadGuard&) = delete;
    CEntriesReadGuard& operator=(const CEntriesReadGuard&) = delete;

private:
    QReadWriteLock* m_Lock;
};

} // namespace

CMessageDatabase::CMessageDatabase(QObject* parent)
    : QObject(parent)
    , m_EntriesLock(std::make_unique<QReadWriteLock>(QReadWriteLock::Recursive))
{
}

CMessageDatabase::~CMessageDatabase() = default;

bool CMessageDatabase::appendFile(const QString& fileName)
{
    CTsFileProcessor processor(fileName);
    connect(&processor, &CTsFileProcessor::contextNodeProcessed, this, &CMessageDatabase::onContextNodeProcessed,
            Qt::DirectConnection);
    QWriteLocker locker(m_EntriesLock.get());
    return processor.execute();
}

bool CMessageDatabase::loadFile(const QString& fileName)
{
    QWriteLocker locker(m_EntriesLock.get());
    clear();
    return appendFile(fileName);
}

void CMessageDatabase::clear()
{
    QWriteLocker locker(m_EntriesLock.get());
    m_Entries.clear();
}

int CMessageDatabase::count() const
{
    CEntriesReadGuard guard(m_EntriesLock.get());
    return m_Entries.count();
}

bool CMessageDatabase::hasEntry(const QString& symbolicName) const
{
    CEntriesReadGuard guard(m_EntriesLock.get());
    return m_Entries.contains(symbolicName);
}

const CMessageDatabaseEntry* CMessageDatabase::getEntry(const QString& symbolicName) const
{
    CEntriesReadGuard guard(m_EntriesLock.get());
    return m_Entries.value(symbolicName, nullptr);
}

QString CMessageDatabase::getCaption(const QString& symbolicName) const
{
    const CMessageDatabaseEntry* entry = getEntry(symbolicName);
    return entry ? entry->getCaption() : QString();
}

QString CMessageDatabase::getCause(const QString& symbolicName) const
{
    const CMessageDatabaseEntry* entry = getEntry(symbolicName);
    return entry ? entry->getCause() : QString();
}

QString CMessageDatabase::getRemedy(const QString& symbolicName) const
{
    const CMessageDatabaseEntry* entry = getEntry(symbolicName);
    return entry ? entry->getRemedy() : QString();
}

QString CMessageDatabase::getFacility(const QString& symbolicName) const
{
    const CMessageDatabaseEntry* entry = getEntry(symbolicName);
    return entry ? entry->getFacility() : QString();
}

QString CMessageDatabase::getSeverity(const QString& symbolicName) const
{
    const CMessageDatabaseEntry* entry = getEntry(symbolicName);
    return entry ? entry->getSeverity() : QString();
}

void CMessageDatabase::setLanguage(const QString& language)
{
    m_Language = language;
}

QString CMessageDatabase::getLanguage() const
{
    return m_Language;
}

QReadWriteLock* CMessageDatabase::entriesLock() const
{
    return m_EntriesLock.get();
}

bool CMessageDatabase::addEntry(CMessageDatabaseEntry* entry)
{
    if (!entry)
        return false;
    std::unique_ptr<CMessageDatabaseEntry> owned(entry);
    QWriteLocker locker(m_EntriesLock.get());
    if (m_Entries.contains(entry->getSymbolicName()))
        return false;
    m_Entries.insert(entry->getSymbolicName(), entry);
    m_AllEntries.push_back(std::move(owned));
    return true;
}

void CMessageDatabase::onContextNodeProcessed(QObject* sender)
{
    auto* processor = qobject_cast<CTsFileProcessor*>(sender);
    if (!processor)
        return;
    const QString name = processor->getContextName();
    if (name.isEmpty() || m_Entries.contains(name))
        return;
    addEntry(new CMessageDatabaseEntry(name, processor->getSeverity(), processor->getFacility(),
                                       processor->getCaption(), processor->getCause(), processor->getRemedy()));
}

} // namespace TLV_Common
