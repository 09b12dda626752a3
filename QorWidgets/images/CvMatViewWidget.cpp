#include "QorWidgets/images/CvMatViewWidget.h"

#include "QorWidgets/images/CvImageLabel.h"
#include "QorWidgets/images/CvUtils.h"

#include <QThread>

#include <opencv2/imgproc.hpp>

CCvMatViewWidget::CCvMatViewWidget(QWidget* parent)
    : QScrollArea(parent)
    , m_label(new CCvImageLabel())
{
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFitToWindow(true);
    setWidget(m_label);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAutoFillBackground(false);
}

CCvMatViewWidget::~CCvMatViewWidget() = default;

void CCvMatViewWidget::setFitToWindow(bool fit)
{
    m_fitToWindow = fit;
    setWidgetResizable(fit);
    m_label->setAlignment(fit ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    updateImage();
    emit fitToWindowChanged(fit);
}

void CCvMatViewWidget::setFrame(const cv::Mat& frame)
{
    if (frame.empty())
        return;
    cv::Mat copy;
    frame.copyTo(copy);
    if (QThread::currentThread() != thread()) {
        // Widgets belong to the GUI thread: the copy travels there whole.
        QMetaObject::invokeMethod(
            this, [this, copy]() { setFrame(copy); }, Qt::QueuedConnection);
        return;
    }
    m_frame = copy;
    updateImage();
}

void CCvMatViewWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updateImage();
}

void CCvMatViewWidget::updateImage()
{
    if (m_frame.empty())
        return;
    QImage image;
    cv::Mat resized;
    if (m_fitToWindow) {
        const QSize target = QSize(m_frame.cols, m_frame.rows).scaled(viewport()->size(), Qt::KeepAspectRatio);
        // A viewport too small for one pixel shows nothing rather than asking OpenCV for an empty size.
        if (target.isEmpty())
            return;
        cv::resize(m_frame, resized, cv::Size(target.width(), target.height()), 0, 0, cv::INTER_LINEAR);
        image = CCvUtils::cvMatToImage(resized);
    } else {
        image = CCvUtils::cvMatToImage(m_frame);
    }
    m_pixmap = QPixmap::fromImage(image);
    m_label->setPixmap(m_pixmap);
    m_label->adjustSize();
}

QPixmap CCvMatViewWidget::scaledPixmap() const
{
    return m_pixmap.scaled(viewport()->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
