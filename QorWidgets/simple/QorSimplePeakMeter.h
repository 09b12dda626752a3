/*
 * Declares a meter widget whose range, direction, colours and break points are Qt properties.
 * Every setter here goes through store, which assigns and repaints immediately. Node access runs
 * through the indicator member, its binding and its consumer, and slots bring in node and
 * connection events. The range properties are overwritten whenever updateMinMaxFromController
 * runs, so values set by hand last only until then.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleIndicatorBinding.h"

#include <QColor>
#include <QFrame>

#include <limits>

// An integer node as a bar over a three-zone gradient. Display only.
class QORWIDGETS_EXPORT QorSimplePeakMeter : public QFrame, public INodeConsumer, public IConnectionStateChange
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
    Q_PROPERTY(Direction direction READ getDirection WRITE setDirection RESET resetDirection)
    Q_PROPERTY(QColor color1 READ getColor1 WRITE setColor1 RESET resetColor1)
    Q_PROPERTY(QColor color2 READ getColor2 WRITE setColor2 RESET resetColor2)
    Q_PROPERTY(QColor color3 READ getColor3 WRITE setColor3 RESET resetColor3)
    Q_PROPERTY(double break1 READ getBreak1 WRITE setBreak1 RESET resetBreak1)
    Q_PROPERTY(double break2 READ getBreak2 WRITE setBreak2 RESET resetBreak2)

public:
    // Picks the axis along which the bar grows. Q_ENUM makes the names usable through the property
    // system.
    enum Direction { Horizontal = 0, Vertical = 1 };
    Q_ENUM(Direction)

    explicit QorSimplePeakMeter(QWidget* parent = nullptr);
    ~QorSimplePeakMeter() override;

    // The argument is an expression, not a member name: the binding sits inside the indicator and
    // is fetched through it.
    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_indicator.binding())
    CSimpleNodeConsumer* consumer() const { return m_indicator.consumer(); }

    int getMinValue() const { return m_minValue; }
    void setMinValue(int value) { store(m_minValue, value); }
    // Back to the widest range. With both limits reset, a node value of 0 on a height of 200 gives
    // 2147483648 * 200 / 4294967295 = 100, half the bar.
    void resetMinValue() { setMinValue(std::numeric_limits<int>::min()); }
    int getMaxValue() const { return m_maxValue; }
    void setMaxValue(int value) { store(m_maxValue, value); }
    void resetMaxValue() { setMaxValue(std::numeric_limits<int>::max()); }
    int getValue() const { return m_value; }
    void setValue(int value) { store(m_value, value); }
    // Uses the current minimum, so the result depends on when the range was last set.
    void resetValue() { setValue(m_minValue); }
    // The smaller of the two becomes minValue.
    void setRange(int a, int b);
    Direction getDirection() const { return m_direction; }
    void setDirection(Direction direction) { store(m_direction, direction); }
    void resetDirection() { setDirection(Horizontal); }
    QColor getColor1() const { return m_color1; }
    void setColor1(const QColor& color) { store(m_color1, color); }
    // Each reset repeats the default written at the field below; change the two together.
    void resetColor1() { setColor1(Qt::blue); }
    QColor getColor2() const { return m_color2; }
    void setColor2(const QColor& color) { store(m_color2, color); }
    void resetColor2() { setColor2(Qt::green); }
    QColor getColor3() const { return m_color3; }
    void setColor3(const QColor& color) { store(m_color3, color); }
    void resetColor3() { setColor3(Qt::red); }
    double getBreak1() const { return m_break1; }
    // The value is stored as given, with no check of its range or of its order relative to break2.
    // paintEvent limits the resulting gradient positions to 0 to 1.
    void setBreak1(double value) { store(m_break1, value); }
    void resetBreak1() { setBreak1(0.5); }
    double getBreak2() const { return m_break2; }
    void setBreak2(double value) { store(m_break2, value); }
    void resetBreak2() { setBreak2(0.9); }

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

private:
    // Every property change repaints at once.
    template <class T>
    void store(T& member, const T& value)
    {
        // repaint() paints synchronously and not on the next pass of the event loop, so the member
        // must be assigned first. For the same reason no setter may be called from paintEvent, as
        // that would paint recursively.
        member = value;
        repaint();
    }

    // Initialised before the fields below, so the callbacks it receives must not run during its
    // construction.
    CSimpleIndicatorBinding m_indicator;
    int m_minValue = std::numeric_limits<int>::min();
    int m_maxValue = std::numeric_limits<int>::max();
    // Holds what getValue reports. The painted level comes from the indicator, so setting this
    // field alone does not move the bar.
    int m_value = std::numeric_limits<int>::min();
    Direction m_direction = Horizontal;
    QColor m_color1 = Qt::blue;
    QColor m_color2 = Qt::green;
    QColor m_color3 = Qt::red;
    // Positions along the gradient as fractions of its length, 0 at the start and 1 at the end.
    double m_break1 = 0.5;
    double m_break2 = 0.9;
};
