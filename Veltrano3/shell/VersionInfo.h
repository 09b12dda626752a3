#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// The program's fixed version information as (key, value) pairs in a fixed
// order. The keys are translated, so callers look values up with translated
// keys.
class CVersionInfo : public QObject
{
    Q_OBJECT

public:
    explicit CVersionInfo(QObject* parent = nullptr);

    // The value of the first pair whose key equals 'key'; empty when none does.
    QString getValue(const QString& key) const;
    QString getFileVersion() const;
    // The build identifier ("${env.BUILD_TAG}" when the build did not set it).
    QString getComments() const;
    const QList<QPair<QString, QString>>& getEntries() const;

private:
    QList<QPair<QString, QString>> m_Entries;
};
