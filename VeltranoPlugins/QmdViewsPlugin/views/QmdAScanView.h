#pragma once

#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class CChartWidget;
class CQmdImageData;
namespace Ui {
class FQmdAScanView;
}

// Plots the newest one-row image of its stack (an A-scan) as a line chart,
// polled while the view is visible.
class CQmdAScanView : public QWidget
{
    Q_OBJECT
public:
    explicit CQmdAScanView(CThreadSafeDataStack<CQmdImageData*>* stack, QWidget* parent = nullptr);
    ~CQmdAScanView() override;

    CChartWidget* chartWidget() const;
    bool isPolling() const { return m_Timer.isActive(); }

signals:
    void visibilityChanged(bool visible);

public slots:
    void setVisible(bool visible) override;
    void onTimer();

protected:
    void initializeChartWidget();
    void updateChartData(const QByteArray* row);

private:
    std::unique_ptr<Ui::FQmdAScanView> m_Ui;
    CThreadSafeDataStack<CQmdImageData*>* m_Stack;
    QTimer m_Timer;
};
