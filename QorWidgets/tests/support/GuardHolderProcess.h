#pragma once

#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSharedMemory>
#include <QString>

#include <cstring>
#include <memory>

namespace GuardTesting {

// The environment variable that turns the holder test below into a holder.
inline const char* holderKeyVariable() { return "QORWIDGETS_GUARD_HOLDER_KEY"; }

// This test program again, running only the holder test: it takes the
// selection-node creation guard of `key`, prints "held" and waits to be killed.
// Null when it did not report in time.
inline std::unique_ptr<QProcess> startGuardHolder(const QString& key)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(holderKeyVariable()), key);
    process->setProcessEnvironment(environment);
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=SelectionNodeCreationGuardHolder.*")});
    QByteArray output;
    while (!output.contains("held") && process->waitForReadyRead(TestSupport::WaitBoundMs))
        output += process->readAllStandardOutput();
    if (!output.contains("held"))
        return nullptr;
    return process;
}

// The block the program creates at start-up, with the flag 0.
class SharedFlagBlock
{
public:
    explicit SharedFlagBlock(const QString& key) : m_block(key)
    {
        if (m_block.create(int(sizeof(qint32)))) {
            setValue(0);
        } else {
            m_block.attach();
        }
    }
    qint32 value()
    {
        qint32 result = -1;
        if (m_block.lock()) {
            std::memcpy(&result, m_block.constData(), sizeof result);
            m_block.unlock();
        }
        return result;
    }
    void setValue(qint32 value)
    {
        if (m_block.lock()) {
            std::memcpy(m_block.data(), &value, sizeof value);
            m_block.unlock();
        }
    }
    bool isAttached() const { return m_block.isAttached(); }

private:
    QSharedMemory m_block;
};

// A key of its own for each test run.
inline QString uniqueGuardKey(const char* name)
{
    return QStringLiteral("QorWidgetsTest-%1-%2").arg(QString::fromLatin1(name)).arg(QCoreApplication::applicationPid());
}

} // namespace GuardTesting
