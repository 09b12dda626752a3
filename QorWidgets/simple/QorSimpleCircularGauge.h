#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleIndicatorBinding.h"

#include <QColor>
#include <QConicalGradient>
#include <QFont>
#include <QFrame>

#include <limits>

class QPainter;

// An integer node on a dial: a coloured arc, a scale, value labels and a
// needle. Display only.
class QORWIDGETS_EXPORT QorSimpleCircularGauge : public QFrame, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)
    Q_PROPERTY(int minValue READ getMinValue WRITE setMinValue RESET resetMinValue)
    Q_PROPERTY(int maxValue READ getMaxValue WRITE setMaxValue RESET resetMaxValue)
    Q_PROPERTY(int value READ getValue WRITE setValue RESET resetValue)
    Q_PROPERTY(int centerRadius READ getCenterRadius WRITE setCenterRadius RESET resetCenterRadius)
    Q_PROPERTY(int colorArcWidth READ getColorArcWidth WRITE setColorArcWidth RESET resetColorArcWidth)
    Q_PROPERTY(int colorArcOffset READ getColorArcOffset WRITE setColorArcOffset RESET resetColorArcOffset)
    Q_PROPERTY(int okayPercentage READ getOkayColorPercentage WRITE setOkayColorPercentage
                   RESET resetOkayColorPercentage)
    Q_PROPERTY(int warningPercentage READ getWarningColorPercentage WRITE setWarningColorPercentage
                   RESET resetWarningColorPercentage)
    Q_PROPERTY(QColor color1 READ getOkayColor WRITE setOkayColor RESET resetOkayColor)
    Q_PROPERTY(QColor color2 READ getWarningColor WRITE setWarningColor RESET resetWarningColor)
    Q_PROPERTY(QColor color3 READ getErrorColor WRITE setErrorColor RESET resetErrorColor)
    Q_PROPERTY(QColor indicatorColor READ getIndicatorColor WRITE setIndicatorColor RESET resetIndicatorColor)
    Q_PROPERTY(QColor currentValueColor READ getCurrentValueColor WRITE setCurrentValueColor
                   RESET resetCurrentValueColor)
    Q_PROPERTY(QColor valuesColor READ getValuesColor WRITE setValuesColor RESET resetValuesColor)
    Q_PROPERTY(int showCurrentValue READ getShowCurrentValue WRITE setShowCurrentValue RESET resetShowCurrentValue)
    Q_PROPERTY(QFont currentValueFont READ getCurrentValueFont WRITE setCurrentValueFont
                   RESET resetCurrentValueFont)
    Q_PROPERTY(int showValues READ getShowValues WRITE setShowValues RESET resetShowValues)
    Q_PROPERTY(QFont valuesFont READ getValuesFont WRITE setValuesFont RESET resetValuesFont)

public:
    explicit QorSimpleCircularGauge(QWidget* parent = nullptr);
    ~QorSimpleCircularGauge() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_indicator.binding())
    CSimpleNodeConsumer* consumer() const { return m_indicator.consumer(); }

    int getMinValue() const { return m_minValue; }
    void setMinValue(int value);
    void resetMinValue() { setMinValue(std::numeric_limits<int>::min()); }
    int getMaxValue() const { return m_maxValue; }
    void setMaxValue(int value);
    void resetMaxValue() { setMaxValue(std::numeric_limits<int>::max()); }
    int getValue() const { return m_value; }
    void setValue(int value);
    void resetValue() { setValue(m_minValue); }
    // The smaller of the two becomes minValue.
    void setRange(int a, int b);
    int getCenterRadius() const { return m_centerRadius; }
    void setCenterRadius(int radius);
    void resetCenterRadius() { setCenterRadius(10); }
    int getColorArcWidth() const { return m_colorArcWidth; }
    void setColorArcWidth(int width);
    void resetColorArcWidth() { setColorArcWidth(20); }
    int getColorArcOffset() const { return m_colorArcOffset; }
    void setColorArcOffset(int offset);
    void resetColorArcOffset() { setColorArcOffset(20); }
    int getOkayColorPercentage() const { return m_okayPercentage; }
    void setOkayColorPercentage(int percentage);
    void resetOkayColorPercentage() { setOkayColorPercentage(60); }
    int getWarningColorPercentage() const { return m_warningPercentage; }
    void setWarningColorPercentage(int percentage);
    void resetWarningColorPercentage() { setWarningColorPercentage(85); }
    QColor getOkayColor() const { return m_color1; }
    void setOkayColor(const QColor& color);
    void resetOkayColor() { setOkayColor(Qt::green); }
    QColor getWarningColor() const { return m_color2; }
    void setWarningColor(const QColor& color);
    void resetWarningColor() { setWarningColor(Qt::yellow); }
    QColor getErrorColor() const { return m_color3; }
    // Stored only: shows at the next repaint.
    void setErrorColor(const QColor& color) { m_color3 = color; }
    void resetErrorColor() { setErrorColor(Qt::red); }
    QColor getIndicatorColor() const { return m_indicatorColor; }
    void setIndicatorColor(const QColor& color);
    void resetIndicatorColor() { setIndicatorColor(Qt::darkBlue); }
    QColor getCurrentValueColor() const { return m_currentValueColor; }
    void setCurrentValueColor(const QColor& color) { m_currentValueColor = color; }
    void resetCurrentValueColor();
    QColor getValuesColor() const { return m_valuesColor; }
    void setValuesColor(const QColor& color);
    void resetValuesColor() { setValuesColor(Qt::black); }
    int getShowCurrentValue() const { return m_showCurrentValue; }
    void setShowCurrentValue(int show);
    void resetShowCurrentValue() { setShowCurrentValue(1); }
    QFont getCurrentValueFont() const { return m_currentValueFont; }
    void setCurrentValueFont(const QFont& font) { m_currentValueFont = font; }
    void resetCurrentValueFont();
    int getShowValues() const { return m_showValues; }
    void setShowValues(int show);
    void resetShowValues() { setShowValues(1); }
    QFont getValuesFont() const { return m_valuesFont; }
    void setValuesFont(const QFont& font);
    void resetValuesFont() { setValuesFont(font()); }

    // The point at that angle (degrees, clockwise from the x axis) and radius.
    static QPoint getCirclePointFor(float angle, int radius);

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const { return m_indicator.binding().isValidNodeType(); }
    void updateValueFromControllerValue();
    void updateMinMaxFromController();
    void paintEvent(QPaintEvent* event) override;

    // The arc's brush for the arc drawn in that square.
    QConicalGradient colorArcGradient(const QRect& arcSquare) const;
    void drawColorArc(QPainter* painter, const QRect& dial);
    void drawScale(QPen pen, QPainter* painter, const QRect& dial);
    void drawCurrentValue(QPainter* painter, QBrush brush, const QRect& dial);
    void drawValues(QPen pen, QPainter* painter, const QRect& dial);
    void drawIndicator(QBrush brush, QPen pen, QPainter* painter, const QRect& dial);

private:
    static const int STARTANGLE = 130;
    static const int ENDANGLE = 410;
    static const int SHOWNVALUES = 7;
    static const int SHOWNVALUESDIST = 40;

    CSimpleIndicatorBinding m_indicator;
    int m_minValue = std::numeric_limits<int>::min();
    int m_maxValue = std::numeric_limits<int>::max();
    int m_value = std::numeric_limits<int>::min();
    int m_centerRadius = 10;
    int m_colorArcWidth = 20;
    int m_colorArcOffset = 20;
    int m_okayPercentage = 60;
    int m_warningPercentage = 85;
    QColor m_color1 = Qt::green;
    QColor m_color2 = Qt::yellow;
    QColor m_color3 = Qt::red;
    QColor m_indicatorColor = Qt::darkBlue;
    QColor m_currentValueColor = Qt::black;
    QColor m_valuesColor = Qt::black;
    int m_showCurrentValue = 1;
    QFont m_currentValueFont;
    int m_showValues = 1;
    QFont m_valuesFont;
};
