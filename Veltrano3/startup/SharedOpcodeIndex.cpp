/*
 * Keeps one 32-bit number in a named shared memory block. open() makes or joins the block, and
 * value() and setValue() copy the number out and in under its lock; while detached they give 0 and
 * do nothing.
 */
#include "Veltrano3/startup/SharedOpcodeIndex.h"

#include <QtDebug>

#include <cstring>

CSharedOpcodeIndex::CSharedOpcodeIndex()
    : m_Block(key())
{
}

bool CSharedOpcodeIndex::open()
{
    if (m_Block.isAttached())
        return true;
    if (m_Block.create(int(sizeof(qint32)), QSharedMemory::ReadWrite)) {
        m_Created = true;
        // Written by the creator only: an instance that attaches must not reset the index the
        // others already use.
        setValue(0);
        return true;
    }
    if (m_Block.attach(QSharedMemory::ReadWrite))
        return true;
    qDebug() << m_Block.errorString();
    return false;
}

qint32 CSharedOpcodeIndex::value()
{
    qint32 result = 0;
    if (m_Block.isAttached() && m_Block.size() >= int(sizeof result) && m_Block.lock()) {
        std::memcpy(&result, m_Block.constData(), sizeof result);
        m_Block.unlock();
    }
    return result;
}

void CSharedOpcodeIndex::setValue(qint32 value)
{
    if (m_Block.isAttached() && m_Block.size() >= int(sizeof value) && m_Block.lock()) {
        std::memcpy(m_Block.data(), &value, sizeof value);
        m_Block.unlock();
    }
}
