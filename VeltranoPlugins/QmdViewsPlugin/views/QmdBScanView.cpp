/*
 * Polls a stack of images on a timer and shows each record that passes its size checks in an
 * OpenCV image view. A tick pops one record, wraps its bytes in a matrix header without copying,
 * hands that to the view and deletes the record. Polling follows setVisible, while the status
 * label is set independently of the images through its own two slots. Exceptions in the slots are
 * caught and reported by method name.
 */
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"

#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "ui_QmdBScanView.h"

#include <QLabel>

#include <climits>

#include <opencv2/core.hpp>

namespace {
void reportBScanException(const char* operation)
{
    CPluginMessageHandler::instance()->appendException(
        QStringLiteral("QmdViewsPlugin::CQmdBScanView::") + QLatin1String(operation));
}
} // namespace

CQmdBScanView::CQmdBScanView(CThreadSafeDataStack<CQmdImageData*>* stack, QWidget* parent)
    : QWidget(parent), m_Ui(std::make_unique<Ui::FQmdBScanView>()), m_Stack(stack)
{
    m_Ui->setupUi(this);
    m_Timer.setInterval(40);
    connect(&m_Timer, &QTimer::timeout, this, &CQmdBScanView::onTimer);

    // A child of the image view, so it floats over the image's corner.
    m_StatusLabel = new QLabel(m_Ui->CvMatViewWidget);
    m_StatusLabel->setObjectName(QStringLiteral("lab_status"));
    m_StatusLabel->move(10, 10);
    QFont font = m_StatusLabel->font();
    font.setFamily(QStringLiteral("Courier New"));
    // Without Courier New fontconfig must still pick a fixed-pitch face.
    font.setStyleHint(QFont::Monospace);
    m_StatusLabel->setFont(font);
    m_StatusLabel->setStyleSheet(QStringLiteral("QLabel{color: rgb(30, 144, 244);}"));
}

CQmdBScanView::~CQmdBScanView() = default;

CCvMatViewWidget* CQmdBScanView::cvMatViewWidget() const
{
    return m_Ui->CvMatViewWidget;
}

// Renews only the texts of the generated form; the status label is created in code and keeps its
// text.
void CQmdBScanView::retranslateUi()
{
    m_Ui->retranslateUi(this);
}

void CQmdBScanView::setVisible(bool visible)
{
    try {
        QWidget::setVisible(visible);
        emit visibilityChanged(visible);
        if (visible)
            m_Timer.start();
        else
            m_Timer.stop();
    } catch (...) {
        reportBScanException("setVisible");
    }
}

void CQmdBScanView::onTimer()
{
    try {
        if (!m_Stack)
            return;
        CQmdImageData* record = m_Stack->pop();
        if (!record)
            return;
        // Owned from here on, so a record that fails the checks below is deleted too.
        std::unique_ptr<CQmdImageData> owned(record);
        const QByteArray* bytes = record->m_data;
        // The type sets the bytes per pixel: 512 x 2048 of CV_8UC1 needs 1048576 bytes, CV_8UC3
        // three times that. The product is formed in 64 bits because 65536 x 65536 would wrap to 0
        // in 32. Sizes above INT_MAX are refused since cv::Mat takes int.
        const int type = record->m_type;
        // A record whose bytes are fewer than its size says is never read.
        if (bytes && !bytes->isEmpty() && record->m_rows > 0 && record->m_columns > 0
            && record->m_rows <= quint32(INT_MAX) && record->m_columns <= quint32(INT_MAX)
            && quint64(record->m_rows) * record->m_columns * quint64(CV_ELEM_SIZE(type))
                   <= quint64(bytes->size())) {
            // Wraps the bytes; setFrame makes the only copy.
            const cv::Mat frame(int(record->m_rows), int(record->m_columns), type,
                                const_cast<char*>(bytes->constData()));
            // No step was given, so rows are read as packed without padding. The frame must not be
            // used after this block, where the record is deleted.
            m_Ui->CvMatViewWidget->setFrame(frame);
        }
    } catch (...) {
        reportBScanException("onTimer");
    }
}

void CQmdBScanView::setStatusStringText(const QString& text)
{
    try {
        m_StatusLabel->setText(text);
        // The label is in no layout, so it has to be resized here or a longer text would be cut
        // off.
        m_StatusLabel->adjustSize();
    } catch (...) {
        reportBScanException("setStatusStringText");
    }
}

void CQmdBScanView::setStatusStringVisible(bool visible)
{
    try {
        // Being a child, the label appears only while the image view is visible as well.
        m_StatusLabel->setVisible(visible);
    } catch (...) {
        reportBScanException("setStatusStringVisible");
    }
}
