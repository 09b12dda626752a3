#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QPointer>
#include <QScrollArea>

#include <opencv2/core/mat.hpp>

#include "QorWidgets/images/CvMatGLPainter.h"

// A scroll area around the OpenGL frame painter.
class QORWIDGETS_EXPORT CCvMatGLViewWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit CCvMatGLViewWidget(QWidget* parent = nullptr);
    ~CCvMatGLViewWidget() override;

    void setFrame(const cv::Mat& frame);
    void setFitToWindow(bool fit);
    bool fitToWindow() const;
    CCvMatGLPainter* painter() const { return m_painter; }
    QSize minimumSizeHint() const override { return {200, 150}; }

signals:
    void fitToWindowChanged(bool newValue);

public slots:
    void showNewFrame(cv::Mat frame) { setFrame(frame); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Null once the painter is gone.
    QPointer<CCvMatGLPainter> m_painter;
};
