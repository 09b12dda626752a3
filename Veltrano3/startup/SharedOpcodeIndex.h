#pragma once

#include <QSharedMemory>
#include <QString>

// The 4-byte block through which running instances share the index of the
// raw-lines opcode selected in the editors. The first instance creates it
// with 0; later ones (and a block left by a crashed instance) are attached.
class CSharedOpcodeIndex
{
public:
    static QString key() { return QStringLiteral("VeltranoSelectedOpcodeIndexVariable"); }

    CSharedOpcodeIndex();

    // Creates or attaches; false (with a debug message) when neither works.
    bool open();
    bool isAttached() const { return m_Block.isAttached(); }
    bool wasCreated() const { return m_Created; }
    QString errorString() const { return m_Block.errorString(); }

    // Read and written under the block's lock; 0 when not attached.
    qint32 value();
    void setValue(qint32 value);

private:
    QSharedMemory m_Block;
    bool m_Created = false;
};
