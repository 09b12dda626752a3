#pragma once

#include "TLV_Common/messages/MessageTypes.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace FormLinkTesting {

// Stands for the desktop while it lives: records every address of the
// schemes it is asked to open.
class CDesktopRecorder : public QObject
{
    Q_OBJECT
public:
    explicit CDesktopRecorder(const QStringList& schemes);
    ~CDesktopRecorder() override;
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url);

private:
    const QStringList m_schemes;
};

// The refusals of a controller's form's links logged while it lives.
class CRefusedLinks
{
public:
    CRefusedLinks();
    ~CRefusedLinks();
    CRefusedLinks(const CRefusedLinks&) = delete;
    CRefusedLinks& operator=(const CRefusedLinks&) = delete;
    QList<TLV_Common::TMessageParameters> logged;

private:
    QMetaObject::Connection m_connection;
};

// Clicks the link at the start of the text of a label or text browser that
// is shown; false (with a test failure) when no link is there.
bool clickFirstLink(QWidget* shown, const QString& link);

} // namespace FormLinkTesting
