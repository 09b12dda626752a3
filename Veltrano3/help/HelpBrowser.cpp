#include "Veltrano3/help/HelpBrowser.h"

#include <QHelpEngine>
#include <QHelpSearchEngine>

CHelpBrowser::CHelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
}

QVariant CHelpBrowser::loadResource(int type, const QUrl& name)
{
    if (m_helpEngine && name.scheme() == QLatin1String("qthelp"))
        return m_helpEngine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

void CHelpBrowser::setSourceFromSearch(const QUrl& url)
{
    setSource(url);
    setFocus(Qt::OtherFocusReason);
    highlightSearchTerms();
}

void CHelpBrowser::setSourceWithKeyword(const QUrl& url, const QString&)
{
    setSourceFromSearch(url);
}

QStringList CHelpBrowser::searchTerms(const QList<QHelpSearchQuery>& query)
{
    QStringList terms;
    for (const QHelpSearchQuery& part : query) {
        switch (part.fieldName) {
        case QHelpSearchQuery::DEFAULT:
        case QHelpSearchQuery::PHRASE:
        case QHelpSearchQuery::ALL:
        case QHelpSearchQuery::ATLEAST:
            for (QString word : part.wordList)
                terms.append(word.remove(QLatin1Char('"')));
            break;
        case QHelpSearchQuery::FUZZY:
        case QHelpSearchQuery::WITHOUT:
            break;
        }
    }
    return terms;
}

void CHelpBrowser::highlightTerms(const QStringList& terms)
{
    for (const QString& term : terms)
        find(term);
}

void CHelpBrowser::highlightSearchTerms()
{
    if (!m_helpEngine)
        return;
    // Qt's search engine still keeps its last query in this form only.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QList<QHelpSearchQuery> query = m_helpEngine->searchEngine()->query();
    QT_WARNING_POP
    highlightTerms(searchTerms(query));
}
