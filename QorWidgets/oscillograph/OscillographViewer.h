/*
 * Holds the drawing settings, node names and two mutex-guarded sample vectors of one widget, and
 * declares the steps that turn them into painter paths. From referenceNodeName on, each property
 * pairs an inline getter for its m_ field with an out-of-line setter and an inline reset that
 * calls that setter with the default, so reset and set take the same way. Samples become a curve
 * in two static steps, convertData and then generatePath, while the ellipse style works from
 * single node values. Node creation, node deletion and pen requests pass straight to m_consumer,
 * which must therefore exist before any of those slots runs.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QColor>
#include <QMutex>
#include <QPainterPath>
#include <QPoint>
#include <QVector>
#include <QWidget>

#include <vector>

// The class body uses QPainter only by reference, so a forward declaration is enough and the
// header stays lighter.
class QPainter;

// Shows the sample records of two BIN nodes (data and reference) as
// oscillograph curves, or in the ellipse style the polarisation ellipses of
// eight amplitude and phase nodes. Display only: it never writes.
class QORWIDGETS_EXPORT QorOscillographViewer : public QWidget, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)

public:
    // Oscillograph is the default although Ellipse has the value 0: both the initialiser of
    // m_drawingStyle and resetDrawingStyle() name it. A zeroed or cast value would therefore
    // select the other style.
    enum DrawingStyle { Ellipse = 0, Oscillograph = 1 };
    // Has to follow the enum it registers. With the registration the meta-object system can
    // convert the drawingStyle property to and from the enumerator names.
    Q_ENUM(DrawingStyle)

private:
    // Forms and setProperty() find a property by its exact string, so the names are part of the
    // interface even where they differ from the accessors: antialising belongs to
    // getAntialiasing(), legendDataName to getLegendData(), scaleLinesColor to
    // getOtherScaleLinesColor(). A renamed property no longer matches forms that were saved with
    // the old name. The accessors of the first three properties are not spelled out one by one in
    // the class body.
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(QString referenceNodeName READ getReferenceNodeName WRITE setReferenceNodeName RESET resetReferenceNodeName)
    Q_PROPERTY(QString amplitudeF2NodeName READ getAmplitudeF2NodeName WRITE setAmplitudeF2NodeName RESET resetAmplitudeF2NodeName)
    Q_PROPERTY(QString phaseF2NodeName READ getPhaseF2NodeName WRITE setPhaseF2NodeName RESET resetPhaseF2NodeName)
    Q_PROPERTY(QString amplitudeF4NodeName READ getAmplitudeF4NodeName WRITE setAmplitudeF4NodeName RESET resetAmplitudeF4NodeName)
    Q_PROPERTY(QString phaseF4NodeName READ getPhaseF4NodeName WRITE setPhaseF4NodeName RESET resetPhaseF4NodeName)
    Q_PROPERTY(QString referenceAmplitudeF2NodeName READ getReferenceAmplitudeF2NodeName WRITE setReferenceAmplitudeF2NodeName RESET resetReferenceAmplitudeF2NodeName)
    Q_PROPERTY(QString referencePhaseF2NodeName READ getReferencePhaseF2NodeName WRITE setReferencePhaseF2NodeName RESET resetReferencePhaseF2NodeName)
    Q_PROPERTY(QString referenceAmplitudeF4NodeName READ getReferenceAmplitudeF4NodeName WRITE setReferenceAmplitudeF4NodeName RESET resetReferenceAmplitudeF4NodeName)
    Q_PROPERTY(QString referencePhaseF4NodeName READ getReferencePhaseF4NodeName WRITE setReferencePhaseF4NodeName RESET resetReferencePhaseF4NodeName)
    Q_PROPERTY(QString legendDataName READ getLegendData WRITE setLegendData RESET resetLegendData)
    Q_PROPERTY(QString legendReferenceName READ getLegendReference WRITE setLegendReference RESET resetLegendReference)
    Q_PROPERTY(bool antialising READ getAntialiasing WRITE setAntialiasing RESET resetAntialiasing)
    Q_PROPERTY(bool drawCoordinateSystem READ getDrawCoordinateSystem WRITE setDrawCoordinateSystem RESET resetDrawCoordinateSystem)
    Q_PROPERTY(QColor coordinateSystemColor READ getCoordinateSystemColor WRITE setCoordinateSystemColor RESET resetCoordinateSystemColor)
    Q_PROPERTY(QString xLabel READ getXLabel WRITE setXLabel RESET resetXLabel)
    Q_PROPERTY(QString yLabel READ getYLabel WRITE setYLabel RESET resetYLabel)
    Q_PROPERTY(bool drawLegend READ getDrawLegend WRITE setDrawLegend RESET resetDrawLegend)
    Q_PROPERTY(DrawingStyle drawingStyle READ getDrawingStyle WRITE setDrawingStyle RESET resetDrawingStyle)
    Q_PROPERTY(bool drawScaleLines READ getDrawScaleLines WRITE setDrawScaleLines RESET resetDrawScaleLines)
    Q_PROPERTY(QColor scaleLinesColor READ getOtherScaleLinesColor WRITE setOtherScaleLinesColor RESET resetOtherScaleLinesColor)
    Q_PROPERTY(QColor middleScaleLineColor READ getMiddleScaleLineColor WRITE setMiddleScaleLineColor RESET resetMiddleScaleLineColor)
    Q_PROPERTY(QColor backgroundColor READ getBackgroundColor WRITE setBackgroundColor RESET resetBackgroundColor)
    Q_PROPERTY(bool drawReferenceData READ getDrawReferenceData WRITE setDrawReferenceData RESET resetDrawReferenceData)
    Q_PROPERTY(QColor referenceColor READ getReferenceColor WRITE setReferenceColor RESET resetReferenceColor)
    Q_PROPERTY(QColor dataColor READ getDataColor WRITE setDataColor RESET resetDataColor)
    Q_PROPERTY(int lineWidthData READ getLineWidthData WRITE setLineWidthData RESET resetLineWidthData)
    Q_PROPERTY(int lineWidthReferenceData READ getLineWidthReferenceData WRITE setLineWidthReferenceData RESET resetLineWidthReferenceData)
    Q_PROPERTY(Qt::PenStyle penStyleData READ getPenStyleData WRITE setPenStyleData RESET resetPenStyleData)
    Q_PROPERTY(Qt::PenStyle penStyleReferenceData READ getPenStyleReferenceData WRITE setPenStyleReferenceData RESET resetPenStyleReferenceData)
    Q_PROPERTY(float gainReferenceData READ getGainReferenceData WRITE setGainReferenceData RESET resetGainReferenceData)
    Q_PROPERTY(float gainData READ getGainData WRITE setGainData RESET resetGainData)
    Q_PROPERTY(int xOffsetData READ getXOffsetData WRITE setXOffsetData RESET resetXOffsetData)
    Q_PROPERTY(int yOffsetData READ getYOffsetData WRITE setYOffsetData RESET resetYOffsetData)
    Q_PROPERTY(int xOffsetReferenceData READ getXOffsetReferenceData WRITE setXOffsetReferenceData RESET resetXOffsetReferenceData)
    Q_PROPERTY(int yOffsetReferenceData READ getYOffsetReferenceData WRITE setYOffsetReferenceData RESET resetYOffsetReferenceData)

public:
    // One mapped sample: its place in the widget, or outside the plot area.
    struct CurvePoint
    {
        // A default QPoint is (0, 0), which is also a real place in a widget. The position alone
        // can therefore not mark a missing point, and is to be used only when valid is true.
        QPoint position;
        // Starts as false, so an entry counts only after it has been given a place. Points with
        // the flags true, true, false, true, true make two polylines in generatePath(), with no
        // line drawn across the gap.
        bool valid = false;
    };

    explicit QorOscillographViewer(QWidget* parent = nullptr);
    ~QorOscillographViewer() override;

    // Layouts start from 400 by 200 and, as long as no explicit minimum size is set, do not shrink
    // the widget below the 100 by 100 of minimumSizeHint().
    QSize sizeHint() const override { return {400, 200}; }
    QSize minimumSizeHint() const override { return {100, 100}; }

    // The viewer is its own binding: the macro reaches the consumer through consumer().
    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(*this)
    CSimpleNodeConsumer* consumer() const { return m_consumer; }

    // The node name getters return the configured names only. The values behind them are fetched
    // by the protected getAmplitude and getPhase methods further down.
    QString getReferenceNodeName() const { return m_referenceNodeName; }
    QString getAmplitudeF2NodeName() const { return m_amplitudeF2NodeName; }
    QString getPhaseF2NodeName() const { return m_phaseF2NodeName; }
    QString getAmplitudeF4NodeName() const { return m_amplitudeF4NodeName; }
    QString getPhaseF4NodeName() const { return m_phaseF4NodeName; }
    QString getReferenceAmplitudeF2NodeName() const { return m_referenceAmplitudeF2NodeName; }
    QString getReferencePhaseF2NodeName() const { return m_referencePhaseF2NodeName; }
    QString getReferenceAmplitudeF4NodeName() const { return m_referenceAmplitudeF4NodeName; }
    QString getReferencePhaseF4NodeName() const { return m_referencePhaseF4NodeName; }
    QString getLegendData() const { return m_legendData; }
    QString getLegendReference() const { return m_legendReference; }
    bool getAntialiasing() const { return m_antialiasing; }
    bool getDrawCoordinateSystem() const { return m_drawCoordinateSystem; }
    QColor getCoordinateSystemColor() const { return m_coordinateSystemColor; }
    QString getXLabel() const { return m_xLabel; }
    QString getYLabel() const { return m_yLabel; }
    bool getDrawLegend() const { return m_drawLegend; }
    DrawingStyle getDrawingStyle() const { return m_drawingStyle; }
    bool getDrawScaleLines() const { return m_drawScaleLines; }
    // "Other" sets these lines apart from the middle scale line, which has a colour of its own.
    // The matching property is called scaleLinesColor.
    QColor getOtherScaleLinesColor() const { return m_scaleLinesColor; }
    QColor getMiddleScaleLineColor() const { return m_middleScaleLineColor; }
    QColor getBackgroundColor() const { return m_backgroundColor; }
    bool getDrawReferenceData() const { return m_drawReferenceData; }
    QColor getReferenceColor() const { return m_referenceColor; }
    QColor getDataColor() const { return m_dataColor; }
    int getLineWidthData() const { return m_lineWidthData; }
    int getLineWidthReferenceData() const { return m_lineWidthReferenceData; }
    Qt::PenStyle getPenStyleData() const { return m_penStyleData; }
    Qt::PenStyle getPenStyleReferenceData() const { return m_penStyleReferenceData; }
    float getGainReferenceData() const { return m_gainReferenceData; }
    float getGainData() const { return m_gainData; }
    int getXOffsetData() const { return m_xOffsetData; }
    int getYOffsetData() const { return m_yOffsetData; }
    int getXOffsetReferenceData() const { return m_xOffsetReferenceData; }
    int getYOffsetReferenceData() const { return m_yOffsetReferenceData; }

    // Not a Q_PROPERTY, so forms cannot store it and only code can switch it. The setter stores
    // the flag and does nothing else: a caller who wants an effect at once has to trigger the
    // update.
    bool getUseTestData() const { return m_useTestData; }
    void setUseTestData(bool use) { m_useTestData = use; }

    void valueChangeCallback(HController hc, HNodeObject hno);
    // `count` samples of (sin(start + i degrees) + 1) / 2.
    static std::vector<float> generateTestData(int count, int start);

    // The curve mapping, pure so that it can be checked without painting:
    // samples to points of a plot area W by H with gain and offsets.
    static QVector<CurvePoint> convertData(const std::vector<float>& samples, int W, int H, float gain, int xOffset,
                                           int yOffset);
    // One polyline per run of valid points.
    static QPainterPath generatePath(const QVector<CurvePoint>& points);
    // The ellipse style's turn, in whole degrees, for an F4 phase in degrees.
    static int ellipseRotation(float phase);
    // Static like convertData(), so the result depends on the arguments alone and can be checked
    // without a widget. The line needs just the F4 amplitude and phase; getEllipsePath() takes the
    // F2 amplitude as well. Neither is given an F2 phase.
    static QPainterPath getLinePath(QPoint centre, int W, int H, float gain, float amplitudeF4, float phaseF4);
    static QPainterPath getEllipsePath(QPoint centre, int W, int H, float gain, float amplitudeF2, float amplitudeF4,
                                       float phaseF4);

signals:
    // Has the same argument types and order as QorControllerProxy::register_node_name_slot(), the
    // new name before the old one. That slot takes pSender off oldName before it binds newName,
    // and with an empty newName it only releases the old path. Swapped names would still compile,
    // as both are strings, but would release the wrong path.
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    // The proxy announces -1 while it has no controller and the real handle once it is attached,
    // so this slot has to cope with both, and with repeated calls.
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    // The proxy connects its relays to the registered sender through the string
    // value_changed(QString). Another name or parameter type here would still compile, but a
    // connection to this widget would fail at run time.
    void value_changed(QString newval);
    // Deliberately empty: connections that look for this slot by name find it, and flag changes
    // leave the display as it is.
    void flags_changed(uint) {}
    // This slot and the five after it only hand the call on to m_consumer. They exist because a
    // connection to this widget needs slots of the widget itself, and none of them checks the
    // pointer first.
    void process_node_created_slot(QString varname) { m_consumer->process_node_created_slot(varname); }
    void process_node_deleted_slot(HNodeObject HNO) { m_consumer->process_node_deleted_slot(HNO); }
    // Comes in two forms, so that signals with and without a checked argument both fit. A
    // connection by member pointer has to pick one with qOverload, since the bare name is
    // ambiguous.
    void onAddPen() { m_consumer->onAddPen(); }
    void onAddPen(bool checked) { m_consumer->onAddPen(checked); }
    void onRemovePen() { m_consumer->onRemovePen(); }
    void onRemovePen(bool checked) { m_consumer->onRemovePen(checked); }

    // The setters are public slots, so other widgets can drive them by signals as well as forms by
    // properties. For the node names a reset passes a null QString, which means that no node is
    // configured; the readers of these names have to accept that.
    void setReferenceNodeName(const QString& name);
    void resetReferenceNodeName() { setReferenceNodeName(QString()); }
    void setAmplitudeF2NodeName(const QString& name);
    void resetAmplitudeF2NodeName() { setAmplitudeF2NodeName(QString()); }
    void setPhaseF2NodeName(const QString& name);
    void resetPhaseF2NodeName() { setPhaseF2NodeName(QString()); }
    void setAmplitudeF4NodeName(const QString& name);
    void resetAmplitudeF4NodeName() { setAmplitudeF4NodeName(QString()); }
    void setPhaseF4NodeName(const QString& name);
    void resetPhaseF4NodeName() { setPhaseF4NodeName(QString()); }
    void setReferenceAmplitudeF2NodeName(const QString& name);
    void resetReferenceAmplitudeF2NodeName() { setReferenceAmplitudeF2NodeName(QString()); }
    void setReferencePhaseF2NodeName(const QString& name);
    void resetReferencePhaseF2NodeName() { setReferencePhaseF2NodeName(QString()); }
    void setReferenceAmplitudeF4NodeName(const QString& name);
    void resetReferenceAmplitudeF4NodeName() { setReferenceAmplitudeF4NodeName(QString()); }
    void setReferencePhaseF4NodeName(const QString& name);
    void resetReferencePhaseF4NodeName() { setReferencePhaseF4NodeName(QString()); }
    void setLegendData(const QString& text);
    // The default texts of the legend and the axis labels appear in these reset slots and not at
    // the member declarations, where the strings start empty.
    void resetLegendData() { setLegendData(QStringLiteral("Data")); }
    void setLegendReference(const QString& text);
    void resetLegendReference() { setLegendReference(QStringLiteral("Reference")); }
    void setAntialiasing(bool on);
    void resetAntialiasing() { setAntialiasing(true); }
    void setDrawCoordinateSystem(bool on);
    void resetDrawCoordinateSystem() { setDrawCoordinateSystem(true); }
    void setCoordinateSystemColor(const QColor& color);
    // The coordinate system, the scale lines and the middle scale line share this default colour,
    // so they look alike until one of them is changed. The value is written out in three reset
    // slots; a new common default has to go into all three.
    void resetCoordinateSystemColor() { setCoordinateSystemColor(QColor(157, 184, 221)); }
    void setXLabel(const QString& text);
    void resetXLabel() { setXLabel(QStringLiteral("X")); }
    void setYLabel(const QString& text);
    void resetYLabel() { setYLabel(QStringLiteral("Y")); }
    void setDrawLegend(bool on);
    void resetDrawLegend() { setDrawLegend(true); }
    void setDrawingStyle(DrawingStyle style);
    // Must name the same style as the initialiser of m_drawingStyle, or a reset would give another
    // style than the one a member starts with.
    void resetDrawingStyle() { setDrawingStyle(Oscillograph); }
    void setDrawScaleLines(bool on);
    void resetDrawScaleLines() { setDrawScaleLines(true); }
    void setOtherScaleLinesColor(const QColor& color);
    void resetOtherScaleLinesColor() { setOtherScaleLinesColor(QColor(157, 184, 221)); }
    void setMiddleScaleLineColor(const QColor& color);
    void resetMiddleScaleLineColor() { setMiddleScaleLineColor(QColor(157, 184, 221)); }
    void setBackgroundColor(const QColor& color);
    void resetBackgroundColor() { setBackgroundColor(Qt::white); }
    void setDrawReferenceData(bool on);
    void resetDrawReferenceData() { setDrawReferenceData(true); }
    void setReferenceColor(const QColor& color);
    void resetReferenceColor() { setReferenceColor(QColor(203, 250, 198)); }
    void setDataColor(const QColor& color);
    void resetDataColor() { setDataColor(QColor(236, 114, 56)); }
    void setLineWidthData(int width);
    void resetLineWidthData() { setLineWidthData(1); }
    void setLineWidthReferenceData(int width);
    void resetLineWidthReferenceData() { setLineWidthReferenceData(1); }
    void setPenStyleData(Qt::PenStyle style);
    void resetPenStyleData() { setPenStyleData(Qt::SolidLine); }
    void setPenStyleReferenceData(Qt::PenStyle style);
    void resetPenStyleReferenceData() { setPenStyleReferenceData(Qt::SolidLine); }
    void setGainReferenceData(float gain);
    void resetGainReferenceData() { setGainReferenceData(1.0f); }
    void setGainData(float gain);
    void resetGainData() { setGainData(1.0f); }
    void setXOffsetData(int offset);
    void resetXOffsetData() { setXOffsetData(0); }
    void setYOffsetData(int offset);
    void resetYOffsetData() { setYOffsetData(0); }
    void setXOffsetReferenceData(int offset);
    void resetXOffsetReferenceData() { setXOffsetReferenceData(0); }
    void setYOffsetReferenceData(int offset);
    void resetYOffsetReferenceData() { setYOffsetReferenceData(0); }

    void resetDataModifiers();
    void resetReferenceModifiers();
    // The step slots take no argument, so a key or a button can be connected directly. Small is 1
    // and big is 10, counted from the current offset: starting at 5, one big increase gives 15 and
    // one small decrease then gives 14. They go through the setter rather than write the field, so
    // whatever the setter does happens here too. No limit is applied at this point, and offsets
    // may become negative: a big decrease from 0 passes -10.
    void increaseXOffsetDataSmall() { setXOffsetData(m_xOffsetData + 1); }
    void increaseXOffsetDataBig() { setXOffsetData(m_xOffsetData + 10); }
    void decreaseXOffsetDataSmall() { setXOffsetData(m_xOffsetData - 1); }
    void decreaseXOffsetDataBig() { setXOffsetData(m_xOffsetData - 10); }
    void increaseYOffsetDataSmall() { setYOffsetData(m_yOffsetData + 1); }
    void increaseYOffsetDataBig() { setYOffsetData(m_yOffsetData + 10); }
    void decreaseYOffsetDataSmall() { setYOffsetData(m_yOffsetData - 1); }
    void decreaseYOffsetDataBig() { setYOffsetData(m_yOffsetData - 10); }
    // The reference curve has its own offsets, so moving it leaves the data curve in place and the
    // two can be laid over each other or apart.
    void increaseXOffsetReferenceDataSmall() { setXOffsetReferenceData(m_xOffsetReferenceData + 1); }
    void increaseXOffsetReferenceDataBig() { setXOffsetReferenceData(m_xOffsetReferenceData + 10); }
    void decreaseXOffsetReferenceDataSmall() { setXOffsetReferenceData(m_xOffsetReferenceData - 1); }
    void decreaseXOffsetReferenceDataBig() { setXOffsetReferenceData(m_xOffsetReferenceData - 10); }
    void increaseYOffsetReferenceDataSmall() { setYOffsetReferenceData(m_yOffsetReferenceData + 1); }
    void increaseYOffsetReferenceDataBig() { setYOffsetReferenceData(m_yOffsetReferenceData + 10); }
    void decreaseYOffsetReferenceDataSmall() { setYOffsetReferenceData(m_yOffsetReferenceData - 1); }
    void decreaseYOffsetReferenceDataBig() { setYOffsetReferenceData(m_yOffsetReferenceData - 10); }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The empty body replaces the default of QWidget, which ignores the event. Here the event
    // stays accepted, so a right click opens nothing and is not passed on to the parent widget
    // either.
    void contextMenuEvent(QContextMenuEvent*) override {}

    bool isValidNodeType() const;
    void updateValueFromControllerValue();
    void updateReferenceData();
    QByteArray getReferenceDataBytes() const;
    QPainterPath getDataPath(int W, int H);
    QPainterPath getReferenceDataPath(int W, int H);
    // The eight value getters keep no copy: each call asks realNodeValue() again with the name
    // configured at that moment. A changed node name therefore takes effect with the next call,
    // and two calls in one drawing pass may see different values.
    float getAmplitudeF2() const { return realNodeValue(m_amplitudeF2NodeName); }
    float getAmplitudeF4() const { return realNodeValue(m_amplitudeF4NodeName); }
    float getPhaseF2() const { return realNodeValue(m_phaseF2NodeName); }
    float getPhaseF4() const { return realNodeValue(m_phaseF4NodeName); }
    float getReferenceAmplitudeF2() const { return realNodeValue(m_referenceAmplitudeF2NodeName); }
    float getReferenceAmplitudeF4() const { return realNodeValue(m_referenceAmplitudeF4NodeName); }
    float getReferencePhaseF2() const { return realNodeValue(m_referencePhaseF2NodeName); }
    float getReferencePhaseF4() const { return realNodeValue(m_referencePhaseF4NodeName); }
    void drawLegend(QPainter& painter, int W);
    QString getToolTipText() const;
    void generateKeyBindings();
    void setDefaultFont();
    void resetAllProperties();

    // Copies of the sample vectors, taken under their locks.
    std::vector<float> dataSamples() const;
    // Returned by value, so the caller works on a copy of its own and need not hold the lock while
    // it draws. The price is one full copy of the vector for each call.
    std::vector<float> referenceSamples() const;

private:
    float realNodeValue(const QString& name) const;
    // Serves both curves. The samples and the lock come as separate arguments, so the caller has
    // to pair them correctly: m_data with m_dataLock, m_referenceData with m_referenceLock. A
    // mixed pair would compile and lock the wrong mutex.
    QPainterPath curvePath(const std::vector<float>& samples, QMutex& lock, int W, int H, float gain, int xOffset,
                           int yOffset);
    // Takes gain and node values as arguments instead of reading members, so the same code can
    // draw the data and the reference ellipse. The parameters after the painter cover those of
    // both getLinePath() and getEllipsePath().
    void drawEllipseCurve(QPainter& painter, QPoint centre, int W, int H, float gain, float amplitudeF2,
                          float amplitudeF4, float phaseF4);
    // The property is given as a string, so the compiler does not catch a wrong name. It has to be
    // spelled as in the Q_PROPERTY list, and the target must hold a value that converts to the
    // type of that property.
    void animate(const char* property, const QVariant& target);

    // Has no initialiser, so the constructor must set it before anything can reach the forwarding
    // slots or consumer().
    CSimpleNodeConsumer* m_consumer;
    // Nine names for the reference record and the ellipse values. The name of the main data node
    // is not among them: it is the separate property qorNodeName.
    QString m_referenceNodeName;
    QString m_amplitudeF2NodeName;
    QString m_phaseF2NodeName;
    QString m_amplitudeF4NodeName;
    QString m_phaseF4NodeName;
    QString m_referenceAmplitudeF2NodeName;
    QString m_referencePhaseF2NodeName;
    QString m_referenceAmplitudeF4NodeName;
    QString m_referencePhaseF4NodeName;
    QString m_legendData;
    QString m_legendReference;
    // The initialisers of the flags, widths, pen styles, gains and offsets repeat the values that
    // the reset slots pass. Change both together, otherwise a member starts with one value and a
    // reset gives another.
    bool m_antialiasing = true;
    bool m_drawCoordinateSystem = true;
    // The colour members have no initialiser, and a default QColor is invalid. Their defaults are
    // found in the reset slots only.
    QColor m_coordinateSystemColor;
    QString m_xLabel;
    QString m_yLabel;
    bool m_drawLegend = true;
    DrawingStyle m_drawingStyle = Oscillograph;
    bool m_drawScaleLines = true;
    QColor m_scaleLinesColor;
    QColor m_middleScaleLineColor;
    QColor m_backgroundColor;
    bool m_drawReferenceData = true;
    QColor m_referenceColor;
    QColor m_dataColor;
    int m_lineWidthData = 1;
    int m_lineWidthReferenceData = 1;
    Qt::PenStyle m_penStyleData = Qt::SolidLine;
    Qt::PenStyle m_penStyleReferenceData = Qt::SolidLine;
    float m_gainReferenceData = 1.0f;
    float m_gainData = 1.0f;
    int m_xOffsetData = 0;
    int m_yOffsetData = 0;
    int m_xOffsetReferenceData = 0;
    int m_yOffsetReferenceData = 0;

    std::vector<float> m_data;
    // Mutable so that the const method dataSamples() can lock it. Every access to m_data needs
    // this lock, and a reference into the vector must not outlive it, since a replacement may free
    // the memory.
    mutable QMutex m_dataLock;
    std::vector<float> m_referenceData;
    // A separate mutex for the reference samples, so work on one curve does not block the other.
    // Code that ever needs both at once must take them in one fixed order.
    mutable QMutex m_referenceLock;
    bool m_useTestData = false;
    bool m_keyBindingsMade = false;
};
