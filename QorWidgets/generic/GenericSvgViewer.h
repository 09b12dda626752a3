#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QByteArray>
#include <QGraphicsView>
#include <QString>

class QGraphicsSvgItem;

// A view of one SVG image, fitted into the view keeping its aspect ratio.
class QORWIDGETS_EXPORT CGenericSvgViewer : public QGraphicsView
{
    Q_OBJECT

public:
    explicit CGenericSvgViewer(QWidget* parent = nullptr);
    ~CGenericSvgViewer() override;

    // Shows SVG data; empty data empties the view.
    void load(const QByteArray& data);
    // Shows an SVG file or resource; a missing or empty file empties the view.
    void load(const QString& fileName);

    QGraphicsSvgItem* item() const { return m_item; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsSvgItem* m_item = nullptr;
};
