#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QPixmap>
#include <QScrollArea>

#include <opencv2/core/mat.hpp>

class CCvImageLabel;

// Shows the last frame handed to it as a pixmap: scaled to fit the viewport
// (the default) or at its own size with scroll bars.
class QORWIDGETS_EXPORT CCvMatViewWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit CCvMatViewWidget(QWidget* parent = nullptr);
    ~CCvMatViewWidget() override;

    // Any thread may hand frames over; they are shown on the GUI thread.
    void setFrame(const cv::Mat& frame);
    void setFitToWindow(bool fit);
    bool fitToWindow() const { return m_fitToWindow; }
    QSize minimumSizeHint() const override { return {200, 150}; }

signals:
    void fitToWindowChanged(bool newValue);

public slots:
    void showNewFrame(cv::Mat frame) { setFrame(frame); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateImage();
    QPixmap scaledPixmap() const;

private:
    CCvImageLabel* m_label;
    QPixmap m_pixmap;
    cv::Mat m_frame;
    bool m_fitToWindow = true;
};
