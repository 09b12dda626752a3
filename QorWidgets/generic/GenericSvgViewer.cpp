/*
 * Shows one SVG at a time as a single item in a scene the view creates for itself. Both loaders
 * end in the file-name overload, which empties the scene first, so a missing or empty file leaves
 * m_item null and nothing drawn. Resizing fits the loaded item again.
 */
#include "QorWidgets/generic/GenericSvgViewer.h"

#include <QDebug>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QTemporaryFile>

CGenericSvgViewer::CGenericSvgViewer(QWidget* parent)
    : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
}

CGenericSvgViewer::~CGenericSvgViewer() = default;

void CGenericSvgViewer::load(const QByteArray& data)
{
    // The SVG item reads files only; the data passes through a private
    // temporary file that is gone when this returns.
    QTemporaryFile file;
    QString name;
    // If the temporary file cannot be opened, name stays empty and the call below just empties the
    // view.
    if (file.open()) {
        name = file.fileName();
        if (!data.isEmpty())
            file.write(data);
        file.close();
    }
    load(name);
}

void CGenericSvgViewer::load(const QString& fileName)
{
    QGraphicsScene* shown = scene();
    if (!shown)
        return;
    // This deletes the old item, which the scene owns, so m_item must be set to null before any
    // return below.
    shown->clear();
    resetTransform();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    setRenderHint(QPainter::HighQualityAntialiasing, false);
    QT_WARNING_POP
    m_item = nullptr;

    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists()) {
        qDebug().noquote() << "CGenericSvgViewer error - file not found";
        return;
    }
    if (info.size() == 0) {
        qDebug().noquote() << "CGenericSvgViewer error - file is empty";
        return;
    }
    m_item = new QGraphicsSvgItem(fileName);
    m_item->setFlags(QGraphicsItem::ItemClipsToShape);
    m_item->setCacheMode(QGraphicsItem::NoCache);
    m_item->setZValue(0);
    shown->addItem(m_item);
    shown->setSceneRect(m_item->boundingRect());
    fitInView(m_item, Qt::KeepAspectRatio);
}

void CGenericSvgViewer::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (isVisible() && m_item)
        fitInView(m_item, Qt::KeepAspectRatio);
}
