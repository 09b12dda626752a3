/*
 * Turns two text properties into calls of the inherited load overloads, each setter clearing the
 * other property before it loads.
 */
#include "QorWidgets/generic/SvgViewer.h"

#include <QDebug>
#include <QUrl>

CSvgViewer::CSvgViewer(QWidget* parent)
    : CGenericSvgViewer(parent)
{
}

CSvgViewer::~CSvgViewer() = default;

void CSvgViewer::setSvgFileName(const QString& name)
{
    // An unchanged name is not read again, even if the file has changed since, and resetting a
    // name that is already empty leaves shown contents alone.
    if (name == m_svgFileName)
        return;
    m_svgFileName = name;
    m_svgContents.clear();
    const QUrl url(name, QUrl::TolerantMode);
    if (url.isLocalFile()) {
        load(url.toLocalFile());
    } else if (url.scheme() == QLatin1String("qrc")) {
        // "qrc:/pic.svg" is the resource ":/pic.svg".
        load(name.mid(3));
    } else {
        // A plain path such as "pic.svg" has no scheme, so it is logged here and still loaded.
        qDebug().noquote() << QStringLiteral("CSvgViewer error - Don't know how to handle the URL ") + name;
        load(name);
    }
}

void CSvgViewer::setContents(const QString& text)
{
    if (text == m_svgContents)
        return;
    m_svgContents = text;
    m_svgFileName.clear();
    load(text.toUtf8());
}
