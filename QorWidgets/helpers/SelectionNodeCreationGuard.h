#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QLockFile>
#include <QSharedMemory>
#include <QString>

#include <memory>

// Keeps running program instances from creating the same raw-lines selection
// node at once. The 4-byte block of the key (made by the program at start-up)
// holds 1 while an instance creates; a lock file beside it tells a live
// creator from one that died holding the flag, whose 1 is then ignored.
class QORWIDGETS_EXPORT CSelectionNodeCreationGuard
{
public:
    static QString defaultKey() { return QStringLiteral("VeltranoSelectedOpcodeIndexVariable"); }
    // The key used by the widgets of this process; tests choose their own.
    static QString key();
    static void setKey(const QString& key);

    explicit CSelectionNodeCreationGuard(const QString& key = CSelectionNodeCreationGuard::key());
    ~CSelectionNodeCreationGuard();
    CSelectionNodeCreationGuard(const CSelectionNodeCreationGuard&) = delete;
    CSelectionNodeCreationGuard& operator=(const CSelectionNodeCreationGuard&) = delete;

    // True when no live instance is creating; this instance is then the
    // creator until release(). False while another one is.
    bool acquire();
    void release();
    bool isHeld() const { return m_held; }

private:
    QSharedMemory m_block;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
    bool m_flagStored = false;
};
