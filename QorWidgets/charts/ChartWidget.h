/*
 * Declares the chart frame, its designer properties and the state behind them. That state lives in
 * three places: texts and fonts in the child widgets, sizes, flags and tick colours in members
 * here, and the look of plot and channels in the plot or layer 0's material. The grid links the
 * two halves of the work: slots called by the camera write it, and slots called by the axis areas
 * paint from it.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/charts/ChartAxisPainter.h"
#include "QorWidgets/charts/ChartPlotMaterial.h"

#include <QColor>
#include <QFont>
#include <QFrame>

class CChartPlotWidget;
class CCustomPaintWidget;
class CVerticalLabel;
class IChartMaterialProperties;
class IExtendedChartMaterialProperties;
class QGridLayout;
class QLabel;
#include <QPainter>

// A chart as users see it: the plot window framed by a chart title, axis
// titles and painted axes whose ticks and labels follow the plot's camera.
// Sizes are fractions of the primary screen's shorter side, so a chart looks
// alike on every screen.
class QORWIDGETS_EXPORT CChartWidget : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool chartTitleShow READ chartTitleShow WRITE setChartTitleShow)
    Q_PROPERTY(double chartTitleHeight READ chartTitleHeight WRITE setChartTitleHeight)
    Q_PROPERTY(QString chartTitleString READ chartTitleString WRITE setChartTitleString)
    Q_PROPERTY(QFont chartTitleFont READ chartTitleFont WRITE setChartTitleFont)
    Q_PROPERTY(bool xAxisTitleShow READ xAxisTitleShow WRITE setXAxisTitleShow)
    Q_PROPERTY(double xAxisTitleHeight READ xAxisTitleHeight WRITE setXAxisTitleHeight)
    Q_PROPERTY(QString xAxisTitleString READ xAxisTitleString WRITE setXAxisTitleString)
    Q_PROPERTY(QFont xAxisTitleFont READ xAxisTitleFont WRITE setXAxisTitleFont)
    Q_PROPERTY(bool xAxisShow READ xAxisShow WRITE setXAxisShow)
    Q_PROPERTY(double xAxisHeight READ xAxisHeight WRITE setXAxisHeight)
    Q_PROPERTY(QFont xAxisFont READ xAxisFont WRITE setXAxisFont)
    Q_PROPERTY(QColor xAxisTicColor READ xAxisTicColor WRITE setXAxisTicColor)
    Q_PROPERTY(bool yAxisTitleShow READ yAxisTitleShow WRITE setYAxisTitleShow)
    Q_PROPERTY(double yAxisTitleWidth READ yAxisTitleWidth WRITE setYAxisTitleWidth)
    Q_PROPERTY(QString yAxisTitleString READ yAxisTitleString WRITE setYAxisTitleString)
    Q_PROPERTY(QFont yAxisTitleFont READ yAxisTitleFont WRITE setYAxisTitleFont)
    Q_PROPERTY(bool yAxisShow READ yAxisShow WRITE setYAxisShow)
    Q_PROPERTY(double yAxisWidth READ yAxisWidth WRITE setYAxisWidth)
    Q_PROPERTY(QFont yAxisFont READ yAxisFont WRITE setYAxisFont)
    Q_PROPERTY(QColor yAxisTicColor READ yAxisTicColor WRITE setYAxisTicColor)
    Q_PROPERTY(double borderSize READ borderSize WRITE setBorderSize)
    Q_PROPERTY(bool subareasShow READ subareasShow WRITE setSubareasShow)
    Q_PROPERTY(QColor plotAreaBackgroundColor READ plotAreaBackgroundColor WRITE setPlotAreaBackgroundColor)
    Q_PROPERTY(QColor plotAreaBorderColor READ plotAreaBorderColor WRITE setPlotAreaBorderColor)
    Q_PROPERTY(bool plotAreaBorderShow READ plotAreaBorderShow WRITE setPlotAreaBorderShow)
    Q_PROPERTY(double symbolRadius READ symbolRadius WRITE setSymbolRadius)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QColor channel1Color READ channel1Color WRITE setChannel1Color)
    Q_PROPERTY(CChartPlotMaterial::ESampleStyle channel1Style READ channel1Style WRITE setChannel1Style)
    Q_PROPERTY(QColor channel2Color READ channel2Color WRITE setChannel2Color)
    Q_PROPERTY(CChartPlotMaterial::ESampleStyle channel2Style READ channel2Style WRITE setChannel2Style)
    Q_PROPERTY(QColor channel3Color READ channel3Color WRITE setChannel3Color)
    Q_PROPERTY(CChartPlotMaterial::ESampleStyle channel3Style READ channel3Style WRITE setChannel3Style)

    friend class CChartWidgetPlugin;

public:
    explicit CChartWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CChartWidget() override;

    // The chart keeps ownership and deletes the plot in its destructor; callers must not delete it
    // or use it after the chart is gone.
    CChartPlotWidget* plotWidget() const { return m_plot; }
    bool isRunningInDesigner() const { return m_runningInDesigner; }
    // Replaces the samples in layer 0 and changes the zoom, so it is not for a chart that already
    // shows real data.
    void createTestData();
    // The reference size R in pixels and the grid the axes show.
    int referenceSize() const { return m_referenceSize; }
    // A reference to the member, which the next camera change overwrites; copy it to keep the
    // values.
    const CChartAxisGrid& grid() const { return m_grid; }

    bool chartTitleShow() const { return m_chartTitleShow; }
    void setChartTitleShow(const bool& show);
    // The size getters return the fraction that was set, not pixels.
    double chartTitleHeight() const { return m_chartTitleHeight; }
    void setChartTitleHeight(const double& height);
    QString chartTitleString() const;
    void setChartTitleString(const QString& text);
    QFont chartTitleFont() const;
    void setChartTitleFont(const QFont& font);
    bool xAxisTitleShow() const { return m_xAxisTitleShow; }
    void setXAxisTitleShow(const bool& show);
    double xAxisTitleHeight() const { return m_xAxisTitleHeight; }
    void setXAxisTitleHeight(const double& height);
    QString xAxisTitleString() const;
    void setXAxisTitleString(const QString& text);
    QFont xAxisTitleFont() const;
    void setXAxisTitleFont(const QFont& font);
    bool xAxisShow() const { return m_xAxisShow; }
    void setXAxisShow(const bool& show);
    double xAxisHeight() const { return m_xAxisHeight; }
    void setXAxisHeight(const double& height);
    QFont xAxisFont() const;
    void setXAxisFont(const QFont& font);
    QColor xAxisTicColor() const { return m_xTickColor; }
    void setXAxisTicColor(const QColor& color);
    bool yAxisTitleShow() const { return m_yAxisTitleShow; }
    void setYAxisTitleShow(const bool& show);
    double yAxisTitleWidth() const { return m_yAxisTitleWidth; }
    void setYAxisTitleWidth(const double& width);
    QString yAxisTitleString() const;
    void setYAxisTitleString(const QString& text);
    QFont yAxisTitleFont() const;
    void setYAxisTitleFont(const QFont& font);
    bool yAxisShow() const { return m_yAxisShow; }
    void setYAxisShow(const bool& show);
    // The configured fraction only; the area may be wider than this when its labels need more
    // room.
    double yAxisWidth() const { return m_yAxisWidth; }
    void setYAxisWidth(const double& width);
    QFont yAxisFont() const;
    void setYAxisFont(const QFont& font);
    QColor yAxisTicColor() const { return m_yTickColor; }
    void setYAxisTicColor(const QColor& color);
    double borderSize() const { return m_borderSize; }
    void setBorderSize(const double& size);
    bool subareasShow() const { return m_subareasShow; }
    void setSubareasShow(const bool& show);
    QColor plotAreaBackgroundColor() const;
    void setPlotAreaBackgroundColor(const QColor& color);
    QColor plotAreaBorderColor() const;
    void setPlotAreaBorderColor(const QColor& color);
    bool plotAreaBorderShow() const;
    void setPlotAreaBorderShow(const bool& show);
    double symbolRadius() const;
    void setSymbolRadius(const double& radius);
    double lineWidth() const;
    void setLineWidth(const double& width);
    QColor channel1Color() const;
    void setChannel1Color(const QColor& color);
    CChartPlotMaterial::ESampleStyle channel1Style() const;
    void setChannel1Style(const CChartPlotMaterial::ESampleStyle& style);
    QColor channel2Color() const;
    void setChannel2Color(const QColor& color);
    CChartPlotMaterial::ESampleStyle channel2Style() const;
    void setChannel2Style(const CChartPlotMaterial::ESampleStyle& style);
    QColor channel3Color() const;
    void setChannel3Color(const QColor& color);
    CChartPlotMaterial::ESampleStyle channel3Style() const;
    void setChannel3Style(const CChartPlotMaterial::ESampleStyle& style);

signals:
    // Sent after each recalculation, also when the new grid equals the old one. The argument is
    // the chart itself.
    void gridDimensionsChanged(QObject* sender);

public slots:
    // Both camera slots lead to updateGridDimensions, so a change that moves both matrices
    // computes the grid twice.
    void onViewMatrixChanged();
    void onProjectionMatrixChanged();
    void onPaintXAxis(QWidget* pSender, QPainter* pPainter);
    void onPaintYAxis(QWidget* pSender, QPainter* pPainter);
    void onPlotWidgetFocusPreviousRequested();
    void onPlotWidgetFocusNextRequested();

protected:
    // To be called once per chart: a second call would add second connections, and each axis would
    // be painted twice per paint signal.
    void createConnections();
    void destroyConnections();
    void updateGridDimensions();
    static QString floatToString(double value, int decimals);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Cuts off the fraction of a pixel instead of rounding: 0.015 of 1080 is 16.2 and gives 16.
    int pixels(double fraction) const { return int(m_referenceSize * fraction); }
    void updateBottomStrip();
    void updateLeftStrip();
    IChartMaterialProperties* materialProperties() const;
    IExtendedChartMaterialProperties* extendedMaterialProperties() const;
    // The precondition of updateGridDimensions and createTestData, which both return early without
    // it.
    bool hasLayerZeroAndCamera() const;
    void updateYAxisAreaWidth();
    // True when the plot's width changed.
    bool fitYAxisToLabels();

    // The widgets below are children of the chart, and setLayout hands it the layout, so Qt frees
    // them. The exception is m_plot, which the destructor deletes by hand before the rest.
    QGridLayout* m_layout = nullptr;
    QFrame* m_topStrip = nullptr;
    QFrame* m_leftStrip = nullptr;
    QFrame* m_rightStrip = nullptr;
    QFrame* m_bottomStrip = nullptr;
    QLabel* m_chartTitle = nullptr;
    CVerticalLabel* m_yAxisTitle = nullptr;
    CCustomPaintWidget* m_yAxisArea = nullptr;
    // The widget that stands for m_plot in the layout and in the tab order.
    QWidget* m_plotContainer = nullptr;
    CChartPlotWidget* m_plot = nullptr;
    CCustomPaintWidget* m_xAxisArea = nullptr;
    QLabel* m_xAxisTitle = nullptr;
    // Has no setter here; the friend class CChartWidgetPlugin can reach it. It opens the way for
    // the sample data and the outlines of the sub-areas.
    bool m_runningInDesigner = false;
    // The constructor derives the strips from these flags but hides no title or axis itself, so a
    // default of false would also need a setVisible call there.
    bool m_chartTitleShow = true;
    bool m_yAxisTitleShow = true;
    bool m_xAxisTitleShow = true;
    bool m_yAxisShow = true;
    bool m_xAxisShow = true;
    // Written as floats widened to double, which matters because pixels() truncates: at a
    // reference size of 600, double(0.03f) gives 17.9999996 and so 17 pixels, while a plain 0.03
    // gives 18. The setters compare exactly, so setting 0.03 counts as a change.
    double m_chartTitleHeight = double(0.05f);
    double m_xAxisHeight = double(0.05f);
    double m_xAxisTitleHeight = double(0.03f);
    double m_yAxisWidth = double(0.08f);
    double m_yAxisTitleWidth = double(0.03f);
    QColor m_xTickColor = Qt::black;
    QColor m_yTickColor = Qt::black;
    double m_borderSize = double(0.015f);
    bool m_subareasShow = false;
    // A placeholder until the constructor reads the screen, which it does before any size is
    // derived from it.
    int m_referenceSize = 600;
    // Used for the width reserved beside the y labels. The axis painter is not given this value,
    // only the reference size, so a change here does not lengthen the ticks.
    double m_majorTickLength = double(0.01f);
    double m_minorTickLength = double(0.0066f);
    // Set once in the constructor to 0.065 of the reference size. Grid, measuring and painting all
    // receive this same value, which keeps steps and labels in agreement.
    double m_labelSpacing = 0.0;
    // What the y axis's labels need, 0 before the first grid.
    int m_yAxisLabelsWidth = 0;
    // Written by updateGridDimensions alone. Until its first run the axes paint from a
    // default-constructed grid.
    CChartAxisGrid m_grid;
};
