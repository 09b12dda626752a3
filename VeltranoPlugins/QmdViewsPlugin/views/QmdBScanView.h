#pragma once

#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class CCvMatViewWidget;
class CQmdImageData;
class QLabel;
namespace Ui {
class FQmdBScanView;
}

// Shows the newest B-scan image of its stack, polled while the view is
// visible, with an optional status text floating over the image.
class CQmdBScanView : public QWidget
{
    Q_OBJECT
public:
    explicit CQmdBScanView(CThreadSafeDataStack<CQmdImageData*>* stack, QWidget* parent = nullptr);
    ~CQmdBScanView() override;

    CCvMatViewWidget* cvMatViewWidget() const;
    QLabel* statusLabel() const { return m_StatusLabel; }
    bool isPolling() const { return m_Timer.isActive(); }
    void retranslateUi();

signals:
    void visibilityChanged(bool visible);

public slots:
    void setVisible(bool visible) override;
    void onTimer();
    void setStatusStringText(const QString& text);
    void setStatusStringVisible(bool visible);

private:
    std::unique_ptr<Ui::FQmdBScanView> m_Ui;
    CThreadSafeDataStack<CQmdImageData*>* m_Stack;
    QTimer m_Timer;
    QLabel* m_StatusLabel = nullptr;
};
