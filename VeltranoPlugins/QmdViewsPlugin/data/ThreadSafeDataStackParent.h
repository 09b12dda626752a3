#pragma once

#include <QObject>

// The signal part of the data stacks: a template cannot declare signals.
class CThreadSafeDataStackParent : public QObject
{
    Q_OBJECT
public:
    explicit CThreadSafeDataStackParent(QObject* parent = nullptr) : QObject(parent) {}

signals:
    void dataChanged();
};
