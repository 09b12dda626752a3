#include "QorWidgets/images/CvMatGLViewWidget.h"

#include "QorWidgets/images/CvMatGLPainter.h"

CCvMatGLViewWidget::CCvMatGLViewWidget(QWidget* parent)
    : QScrollArea(parent)
    , m_painter(new CCvMatGLPainter(this))
{
    setFitToWindow(m_painter->fitToWindow());
    setWidget(m_painter);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAutoFillBackground(false);
}

CCvMatGLViewWidget::~CCvMatGLViewWidget() = default;

void CCvMatGLViewWidget::setFrame(const cv::Mat& frame)
{
    if (m_painter)
        m_painter->setFrame(frame);
}

bool CCvMatGLViewWidget::fitToWindow() const { return m_painter && m_painter->fitToWindow(); }

void CCvMatGLViewWidget::setFitToWindow(bool fit)
{
    if (m_painter) {
        m_painter->setFitToWindow(fit);
        setWidgetResizable(fit);
        if (fit) {
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_painter->setFixedSize(maximumViewportSize());
        } else {
            setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            m_painter->setFixedSize(m_painter->frameSize());
        }
        m_painter->adjustSize();
    }
    emit fitToWindowChanged(fit);
}

void CCvMatGLViewWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_painter && m_painter->fitToWindow())
        m_painter->setFixedSize(size());
}
