#pragma once

#include <QHelpSearchQuery>
#include <QList>
#include <QStringList>
#include <QTextBrowser>

class QHelpEngine;

// The page view of the help: loads "qthelp" pages from its help engine.
class CHelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit CHelpBrowser(QWidget* parent = nullptr);

    void setHelpEngine(QHelpEngine* helpEngine) { m_helpEngine = helpEngine; }
    QVariant loadResource(int type, const QUrl& name) override;

    // The words of a search query worth highlighting, in order: those of the
    // default, phrase, all-words and at-least fields, without double quotes.
    static QStringList searchTerms(const QList<QHelpSearchQuery>& query);
    // Finds each term forward from the cursor; the last one found stays selected.
    void highlightTerms(const QStringList& terms);

public slots:
    virtual void setSourceFromSearch(const QUrl& url);
    virtual void setSourceWithKeyword(const QUrl& url, const QString& keyword);
    virtual void highlightSearchTerms();

private:
    QHelpEngine* m_helpEngine = nullptr;
};
