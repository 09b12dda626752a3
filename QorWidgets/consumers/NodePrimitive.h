#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QObject>
#include <QString>

#include <atomic>

// The relay of one bound node path: a proxy owns one per path and re-emits the
// node's changes to every widget bound to it. The forward operations run on
// Kovlink's callback threads; receivers get the signals queued.
class QORWIDGETS_EXPORT QorNodePrimitive : public QObject
{
    Q_OBJECT

public:
    explicit QorNodePrimitive(const QString& nodePath);

    QString nodePath() const { return m_nodePath; }

    void forward_value(const QString& value);
    void forward_priv(const QString& priv);
    // Emits only when the word differs from the one forwarded last.
    void forward_flags(uint flags);

signals:
    void value_changed(QString value);
    void priv_changed(QString priv);
    void flags_changed(uint flags);

private:
    const QString m_nodePath;
    std::atomic<uint> m_lastFlags{0};
};
