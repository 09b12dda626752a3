/*
 * Declares a widget in which two chart plots draw on one stream of four-component samples. New
 * data enters through a slot and waits in m_PendingSamples for the timer's slot. The matrix and
 * slider slots come in pairs, one for each plot, so a change in either can be carried to the
 * other.
 */
#pragma once

#include <QTimer>
#include <QVector3D>
#include <QVector4D>
#include <QVector>
#include <QWidget>

#include <memory>

class CChartPlotWidget;
class QLineEdit;
namespace Ui {
class FMeasuredDataView;
}

// Signal/noise ratio (top) and distance (bottom) of the measured positions
// over the sample number, two threshold sliders mirrored between the plots
// and the values at them. Samples are buffered and appended once a tick.
class CMeasuredDataView : public QWidget
{
    Q_OBJECT
public:
    explicit CMeasuredDataView(QWidget* parent = nullptr);
    // Has to be defined where Ui::FMeasuredDataView is complete, because unique_ptr deletes it
    // there.
    ~CMeasuredDataView() override;

    void setMaximumSampleCount(quint32 count);
    quint32 getMaximumSampleCount() const { return m_MaximumSampleCount; }
    void retranslateUi();

    CChartPlotWidget* snRatioPlot() const;
    CChartPlotWidget* distancePlot() const;
    int pendingSampleCount() const { return m_PendingSamples.size(); }
    bool isPolling() const { return m_Timer.isActive(); }

signals:
    void visibilityChanged(bool visible);

public slots:
    void setVisible(bool visible) override;
    void onTimer();
    void onSnRatioPlotWidgetProjectionMatrixChanged();
    void onDistancePlotWidgetProjectionMatrixChanged();
    void onSnRatioPlotWidgetViewMatrixChanged();
    void onDistancePlotWidgetViewMatrixChanged();
    void resetMeasuredData();
    // By value costs only a reference count, as QVector shares its data until one side modifies
    // it.
    void process_newMeasuredData(QVector<QVector4D> newData);
    void process_snRatioSlidersPositionChanged(unsigned int index, float position);
    void process_distanceSlidersPositionChanged(unsigned int index, float position);

private:
    void initializeChartWidgets();
    // Source and target are parameters, so one function serves both directions.
    static void coupleProjection(CChartPlotWidget* source, CChartPlotWidget* target);
    static void coupleView(CChartPlotWidget* source, CChartPlotWidget* target);
    static void showStoredValue(CChartPlotWidget* plot, float position, int component, QLineEdit* field);

    std::unique_ptr<Ui::FMeasuredDataView> m_Ui;
    QVector<QVector4D> m_PendingSamples;
    // Declared after m_Ui and m_PendingSamples, so it is destroyed before them.
    QTimer m_Timer;
    QVector3D m_LowerBound;
    QVector3D m_UpperBound;
    quint32 m_StartSampleCount = 10000;
    quint32 m_MaximumSampleCount = 100000;
};
