#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace TLV_Common {

// A most-recently-used list of names, the most recent first. A maximum length
// below 1 means no limit.
class TLV_COMMON_EXPORT CMRUNameStack : public QObject
{
    Q_OBJECT

public:
    explicit CMRUNameStack(int maxLength = 0, QObject* parent = nullptr);
    ~CMRUNameStack() override;

    CMRUNameStack& operator<<(const QString& name);
    CMRUNameStack& operator<<(const QStringList& names);
    CMRUNameStack& operator<<(const CMRUNameStack& other);

    QString at(int index) const;
    int count() const;
    void clear();

signals:
    void hasChanged();

protected:
    void applyMaxLength();

private:
    void appendNames(const QVector<QString>& names);

    int m_maxLength = 0;
    QVector<QString> m_names;
};

} // namespace TLV_Common
