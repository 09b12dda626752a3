#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>

namespace {

QMutex g_keyMutex;
QString g_key = CSelectionNodeCreationGuard::defaultKey();

QString lockFileName(const QString& key)
{
    // The key may hold characters a file name cannot.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir::temp().filePath(QStringLiteral("qorwidgets-selection-%1.lock").arg(QString::fromLatin1(hash)));
}

// Under the block's lock: reads the flag, then stores value unless
// keepWhenOne and the flag is 1.
bool exchangeFlag(QSharedMemory& block, qint32 value, bool keepWhenOne, qint32* before)
{
    if (!block.isAttached() || block.size() < int(sizeof(qint32)) || !block.lock())
        return false;
    std::memcpy(before, block.constData(), sizeof(qint32));
    if (!(keepWhenOne && *before == 1))
        std::memcpy(block.data(), &value, sizeof value);
    block.unlock();
    return true;
}

} // namespace

QString CSelectionNodeCreationGuard::key()
{
    QMutexLocker locker(&g_keyMutex);
    return g_key;
}

void CSelectionNodeCreationGuard::setKey(const QString& key)
{
    QMutexLocker locker(&g_keyMutex);
    g_key = key;
}

CSelectionNodeCreationGuard::CSelectionNodeCreationGuard(const QString& key)
    : m_block(key)
    , m_lock(std::make_unique<QLockFile>(lockFileName(key)))
{
}

CSelectionNodeCreationGuard::~CSelectionNodeCreationGuard()
{
    release();
}

bool CSelectionNodeCreationGuard::acquire()
{
    if (m_held)
        return true;
    // A lock file whose process is gone counts as stale and is taken over.
    m_lock->setStaleLockTime(0);
    const bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() == QLockFile::LockFailedError)
        return false; // a live instance is creating
    const bool attached = m_block.isAttached() || m_block.attach(QSharedMemory::ReadWrite);
    if (attached) {
        qint32 before = 0;
        // Without the lock file only the flag decides; with it, a 1 left by a
        // dead creator is overwritten.
        if (exchangeFlag(m_block, 1, !locked, &before)) {
            if (!locked && before == 1) {
                m_block.detach();
                return false;
            }
            m_flagStored = true;
        }
    }
    m_held = true;
    return true;
}

void CSelectionNodeCreationGuard::release()
{
    if (!m_held)
        return;
    if (m_flagStored) {
        qint32 before = 0;
        exchangeFlag(m_block, 0, false, &before);
        m_flagStored = false;
    }
    if (m_block.isAttached())
        m_block.detach();
    if (m_lock->isLocked())
        m_lock->unlock();
    m_held = false;
}
