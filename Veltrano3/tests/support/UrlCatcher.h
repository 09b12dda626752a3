#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the URLs the program hands to the desktop, in place of the desktop:
// QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};
