#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QFrame>
#include <QPainter>

// A plain frame whose contents are drawn by whoever listens to `paint`: the
// painter is open on the widget for the duration of the signal.
class QORWIDGETS_EXPORT CCustomPaintWidget : public QFrame
{
    Q_OBJECT

public:
    explicit CCustomPaintWidget(QWidget* parent = nullptr);
    ~CCustomPaintWidget() override;

signals:
    void paint(QWidget* pSender, QPainter* pPainter);

protected:
    void paintEvent(QPaintEvent* event) override;
};
