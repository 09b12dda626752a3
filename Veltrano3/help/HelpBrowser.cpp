#include "Veltrano3/help/HelpBrowser.h"

#include <QDir>
#include <QFile>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QImage>

CHelpBrowser::CHelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
}

// Help pages come from the help collection and controllers: what they name
// is read from the collection or from Qt's resources, never from the disk
// nor the network.
QVariant CHelpBrowser::loadResource(int type, const QUrl& name)
{
    QByteArray data;
    const QString spelled = name.toString();
    const bool resource = spelled.startsWith(QLatin1String(":/"));
    if (resource || name.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0) {
        const QString path = resource ? spelled.mid(1) : name.path();
        QFile file(QLatin1Char(':') + QDir::cleanPath(QLatin1Char('/') + path));
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    } else if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        // Decoded by the document; it reads no file.
        return QVariant();
    } else {
        // Relative to the page shown, as Qt takes it.
        QUrl page(document()->metaInformation(QTextDocument::DocumentUrl));
        if (page.isEmpty())
            page = source();
        const QUrl url = name.isRelative() && page.isValid() ? page.resolved(name) : name;
        if (m_helpEngine && url.scheme() == QLatin1String("qthelp"))
            data = m_helpEngine->fileData(url);
    }
    if (!data.isEmpty())
        return data;
    // Given nothing, Qt would read the name from the disk itself: a stand-in.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QByteArray("");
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
