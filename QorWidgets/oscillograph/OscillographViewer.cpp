#include "QorWidgets/oscillograph/OscillographViewer.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/oscillograph/PolaarData.h"

#include <QFontMetrics>
#include <QMutexLocker>
#include <QPainter>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QWheelEvent>
#include <QtMath>

#include <cmath>

namespace {

constexpr float g_MinimumGain = 0.01f;
constexpr float g_MaximumGain = 100.0f;
constexpr float g_RadiansPerDegree = 0.017453292f;

bool gainInRange(float gain) { return gain >= g_MinimumGain && gain <= g_MaximumGain; }

float fastSinDegrees(float degrees) { return float(qFastSin(qreal(degrees * g_RadiansPerDegree))); }
float fastCosDegrees(float degrees) { return float(qFastCos(qreal(degrees * g_RadiansPerDegree))); }

QPen curvePen(const QColor& color, int width, Qt::PenStyle style)
{
    return QPen(QBrush(color), width, style, Qt::FlatCap, Qt::MiterJoin);
}

} // namespace

QorOscillographViewer::QorOscillographViewer(QWidget* parent)
    : QWidget(parent)
    , m_consumer(new CSimpleNodeConsumer())
{
    m_consumer->setOwner(this);
    resetAllProperties();
    setAutoFillBackground(true);
    setDefaultFont();
}

QorOscillographViewer::~QorOscillographViewer() { delete m_consumer; }

void QorOscillographViewer::resetAllProperties()
{
    resetAntialiasing();
    resetDrawCoordinateSystem();
    resetDrawLegend();
    resetDrawScaleLines();
    resetDrawReferenceData();
    resetDrawingStyle();
    resetOtherScaleLinesColor();
    resetMiddleScaleLineColor();
    resetCoordinateSystemColor();
    resetBackgroundColor();
    resetReferenceColor();
    resetDataColor();
    resetXLabel();
    resetYLabel();
    resetLegendData();
    resetLegendReference();
    resetReferenceNodeName();
    resetAmplitudeF2NodeName();
    resetPhaseF2NodeName();
    resetAmplitudeF4NodeName();
    resetPhaseF4NodeName();
    resetReferenceAmplitudeF2NodeName();
    resetReferencePhaseF2NodeName();
    resetReferenceAmplitudeF4NodeName();
    resetReferencePhaseF4NodeName();
    resetGainData();
    resetGainReferenceData();
    resetXOffsetData();
    resetYOffsetData();
    resetXOffsetReferenceData();
    resetYOffsetReferenceData();
    resetLineWidthData();
    resetLineWidthReferenceData();
    resetPenStyleData();
    resetPenStyleReferenceData();
}

void QorOscillographViewer::setDefaultFont()
{
    const QFont current = font();
    setFont(QFont(current.family(), current.pointSize(), 75, current.italic()));
}

// --- binding ---------------------------------------------------------------

bool QorOscillographViewer::isValidNodeType() const
{
    const HController hc = m_consumer->getControllerHandle();
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (hc == -1 || hno == -1)
        return false;
    return QorWidgets::acceptsNodeType(QStringLiteral("QorOscillographViewer"), GetNodeType(hc, hno));
}

void QorOscillographViewer::process_connectionStateChanged(HController hc)
{
    m_consumer->process_connectionStateChanged(hc);
    if (hc == -1)
        return;
    m_consumer->updateNodeObject();
    emit register_node_name(this, m_consumer->full_node_name(), QString());
    const QString basePath = m_consumer->getBasePath();
    for (const QString* name :
         {&m_referenceNodeName, &m_amplitudeF2NodeName, &m_phaseF2NodeName, &m_amplitudeF4NodeName, &m_phaseF4NodeName,
          &m_referenceAmplitudeF2NodeName, &m_referencePhaseF2NodeName, &m_referenceAmplitudeF4NodeName,
          &m_referencePhaseF4NodeName})
        emit register_node_name(this, basePath + *name, QString());
    if (m_drawingStyle == Oscillograph)
        generateKeyBindings();
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (hno != -1 && ReadNode(hc, hno) == 0 && isValidNodeType()) {
        // The reference is read from the cache; its first report may come
        // before this widget's registration is in place, so read it here too.
        const QByteArray reference = (basePath + m_referenceNodeName).toUtf8();
        const HNodeObject referenceNode = GetNodeFromCache(hc, reference.constData());
        if (referenceNode != -1)
            ReadNode(hc, referenceNode);
        updateValueFromControllerValue();
    }
}

void QorOscillographViewer::process_basePathChanged(QString newBasePath)
{
    const QString oldBasePath = m_consumer->getBasePath();
    if (newBasePath == oldBasePath)
        return;
    const QString oldName = m_consumer->full_node_name();
    m_consumer->setBasePath(newBasePath);
    const QString newName = m_consumer->full_node_name();
    updateValueFromControllerValue();
    emit register_node_name(this, newName, oldName);
    emit register_node_name(this, newBasePath + m_referenceNodeName, oldBasePath + m_referenceNodeName);
}

void QorOscillographViewer::value_changed(QString) { updateValueFromControllerValue(); }

void QorOscillographViewer::valueChangeCallback(HController hc, HNodeObject hno)
{
    if (hc != m_consumer->getControllerHandle())
        return;
    TLV_NODEINFO* info = GetNodeInfoExt(hc, hno, TLV_NODEINFO_FULLNAME);
    if (!info)
        return;
    const bool isReference
        = QString::fromUtf8(info->fullName) == m_consumer->getBasePath() + m_referenceNodeName;
    DestroyNodeInfo(info);
    if (isReference)
        updateReferenceData();
}

void QorOscillographViewer::updateValueFromControllerValue()
{
    std::vector<float> samples = CPolaarData(m_consumer->getNodeValueBin()).takeSamples();
    {
        QMutexLocker guard(&m_dataLock);
        m_data.swap(samples);
    }
    update();
    updateReferenceData();
}

QByteArray QorOscillographViewer::getReferenceDataBytes() const
{
    const HController hc = m_consumer->getControllerHandle();
    if (hc == -1)
        return QByteArray();
    const QByteArray name = (m_consumer->getBasePath() + m_referenceNodeName).toUtf8();
    const HNodeObject hno = GetNodeFromCache(hc, name.constData());
    if (hno == -1)
        return QByteArray();
    QByteArray bytes;
    CKovlinkQUtils::copyBinaryValue(hc, hno, bytes);
    return bytes;
}

void QorOscillographViewer::updateReferenceData()
{
    std::vector<float> samples = CPolaarData(getReferenceDataBytes()).takeSamples();
    {
        QMutexLocker guard(&m_referenceLock);
        m_referenceData.swap(samples);
    }
    update();
}

float QorOscillographViewer::realNodeValue(const QString& name) const
{
    const HController hc = m_consumer->getControllerHandle();
    if (hc == -1)
        return 0.0f;
    const QByteArray path = (m_consumer->getBasePath() + name).toLocal8Bit();
    const HNodeObject hno = GetNodeFromCache(hc, path.constData());
    float value = 0.0f;
    if (hno == -1 || GetNodeValueReal32(hc, hno, &value) != 0)
        return 0.0f;
    return value;
}

std::vector<float> QorOscillographViewer::dataSamples() const
{
    QMutexLocker guard(&m_dataLock);
    return m_data;
}

std::vector<float> QorOscillographViewer::referenceSamples() const
{
    QMutexLocker guard(&m_referenceLock);
    return m_referenceData;
}

// --- curves ----------------------------------------------------------------

std::vector<float> QorOscillographViewer::generateTestData(int count, int start)
{
    std::vector<float> samples;
    samples.reserve(size_t(qMax(count, 0)));
    for (int i = 0; i < count; ++i)
        samples.push_back((fastSinDegrees(float((start + i) % 360)) + 1.0f) / 2.0f);
    return samples;
}

QVector<QorOscillographViewer::CurvePoint> QorOscillographViewer::convertData(const std::vector<float>& samples,
                                                                             int W, int H, float gain, int xOffset,
                                                                             int yOffset)
{
    QVector<CurvePoint> points;
    const qint64 n = qint64(samples.size());
    if (n == 0)
        return points;
    points.reserve(int(qMin<qint64>(n, INT_MAX)));
    const float half = float(H / 2);
    for (qint64 i = 0; i < n && i < INT_MAX; ++i) {
        CurvePoint point;
        const qint64 x = qint64(xOffset) + (i * W) / n;
        const float scaled = half * (1.0f - 2.0f * gain * samples[size_t(i)]) + half;
        // A sample far outside (or not a number) is simply outside the area.
        if (std::isfinite(scaled) && std::fabs(scaled) < 1.0e9f) {
            const qint64 y = qint64(yOffset) + qint64(scaled);
            point.valid = x >= 0 && y >= 0 && x <= W && y <= H;
            if (point.valid)
                point.position = QPoint(int(x) + 5, int(y) + 5);
        }
        points.append(point);
    }
    return points;
}

QPainterPath QorOscillographViewer::generatePath(const QVector<CurvePoint>& points)
{
    QPainterPath path;
    bool inRun = false;
    for (const CurvePoint& point : points) {
        if (!point.valid) {
            inRun = false;
            continue;
        }
        if (inRun)
            path.lineTo(point.position);
        else
            path.moveTo(point.position);
        inRun = true;
    }
    return path;
}

QPainterPath QorOscillographViewer::getDataPath(int W, int H)
{
    if (m_useTestData)
        return generatePath(convertData(generateTestData(720, 90), W, H, m_gainData, m_xOffsetData, m_yOffsetData));
    QMutexLocker guard(&m_dataLock);
    return generatePath(convertData(m_data, W, H, m_gainData, m_xOffsetData, m_yOffsetData));
}

QPainterPath QorOscillographViewer::getReferenceDataPath(int W, int H)
{
    if (m_useTestData)
        return generatePath(convertData(generateTestData(720, 0), W, H, m_gainReferenceData, m_xOffsetReferenceData,
                                        m_yOffsetReferenceData));
    QMutexLocker guard(&m_referenceLock);
    return generatePath(
        convertData(m_referenceData, W, H, m_gainReferenceData, m_xOffsetReferenceData, m_yOffsetReferenceData));
}

int QorOscillographViewer::ellipseRotation(float phase)
{
    if (!std::isfinite(phase) || std::fabs(phase) > 1.0e9f)
        return 0;
    return (int(phase) % 180) / 2;
}

QPainterPath QorOscillographViewer::getLinePath(QPoint centre, int W, int H, float gain, float amplitudeF4,
                                                float phaseF4)
{
    QPainterPath path;
    const float cosPhi = fastCosDegrees(phaseF4);
    const float sinPhi = fastSinDegrees(phaseF4);
    for (int t = 0; t <= 360; ++t) {
        const float cosT = fastCosDegrees(float(t));
        const QPointF point(float(centre.x()) + 2.0f * gain * float(W) * amplitudeF4 * cosPhi * cosT,
                            float(centre.y()) - 2.0f * gain * float(H) * amplitudeF4 * sinPhi * cosT);
        if (t == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

QPainterPath QorOscillographViewer::getEllipsePath(QPoint centre, int W, int H, float gain, float amplitudeF2,
                                                   float amplitudeF4, float phaseF4)
{
    QPainterPath path;
    const float cosPhi = fastCosDegrees(phaseF4);
    const float sinPhi = fastSinDegrees(phaseF4);
    for (int t = 0; t <= 360; ++t) {
        const float cosT = fastCosDegrees(float(t));
        const float x = amplitudeF4 * cosPhi * cosT + amplitudeF2 * fastCosDegrees(phaseF4 + float(t));
        const float y = amplitudeF4 * sinPhi * cosT + amplitudeF2 * fastSinDegrees(phaseF4 + float(t));
        const QPointF point(float(centre.x()) + 1.5f * gain * float(W) * x,
                            float(centre.y()) - 1.5f * gain * float(H) * y);
        if (t == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

void QorOscillographViewer::drawEllipseCurve(QPainter& painter, QPoint centre, int W, int H, float gain,
                                             float amplitudeF2, float amplitudeF4, float phaseF4)
{
    const int angle = ellipseRotation(phaseF4);
    painter.translate(centre);
    painter.rotate(angle);
    painter.translate(-centre);
    painter.drawPath(getLinePath(centre, W, H, gain, amplitudeF4, phaseF4));
    painter.drawPath(getEllipsePath(centre, W, H, gain, amplitudeF2, amplitudeF4, phaseF4));
    painter.translate(centre);
    painter.rotate(-angle);
    painter.translate(-centre);
}

// --- painting --------------------------------------------------------------

void QorOscillographViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_antialiasing);
    painter.setBrush(Qt::NoBrush);
    const int left = 5;
    const int top = 5;
    const int right = width() - 6;
    const int bottom = height() - 6;
    const int W = right - left + 1;
    const int H = bottom - top + 1;
    const QPoint centre((left + right) / 2, (top + bottom) / 2);

    if (m_drawScaleLines) {
        painter.setPen(curvePen(m_middleScaleLineColor, 1, Qt::DashLine));
        painter.drawLine(left, centre.y(), right, centre.y());
        painter.setPen(curvePen(m_scaleLinesColor, 1, Qt::DotLine));
        painter.drawLine(left, centre.y() - H / 3, right, centre.y() - H / 3);
        painter.drawLine(left, centre.y() + H / 3, right, centre.y() + H / 3);
        for (int quarter = 1; quarter <= 3; ++quarter)
            painter.drawLine(quarter * (W / 4), bottom, quarter * (W / 4), top);
    }

    // The width and style properties are crossed: the data ones shape the
    // reference curve and the other way round.
    if (m_drawReferenceData) {
        painter.setPen(curvePen(m_referenceColor, m_lineWidthData, m_penStyleData));
        if (m_drawingStyle == Oscillograph)
            painter.drawPath(getReferenceDataPath(W, H));
        else
            drawEllipseCurve(painter, centre, W, H, m_gainReferenceData, getReferenceAmplitudeF2(),
                             getReferenceAmplitudeF4(), getReferencePhaseF4());
    }
    painter.setPen(curvePen(m_dataColor, m_lineWidthReferenceData, m_penStyleReferenceData));
    if (m_drawingStyle == Oscillograph)
        painter.drawPath(getDataPath(W, H));
    else
        drawEllipseCurve(painter, centre, W, H, m_gainData, getAmplitudeF2(), getAmplitudeF4(), getPhaseF4());

    if (m_drawCoordinateSystem) {
        painter.setPen(curvePen(m_coordinateSystemColor, 2, Qt::SolidLine));
        QPainterPath axes;
        axes.moveTo(left, top);
        axes.lineTo(left, bottom);
        axes.lineTo(right, bottom);
        axes.moveTo(left - 3, top + 5);
        axes.lineTo(left, top);
        axes.lineTo(left + 3, top + 5);
        axes.moveTo(right - 5, bottom - 3);
        axes.lineTo(right, bottom);
        axes.lineTo(right - 5, bottom + 3);
        painter.drawPath(axes);
        if (!m_xLabel.isEmpty())
            painter.drawText(QRect(QPoint(left + 10, bottom - 20), QPoint(right - 5, bottom + 79)),
                             Qt::AlignRight, m_xLabel);
        if (!m_yLabel.isEmpty())
            painter.drawText(QRect(QPoint(left + 10, top + 5), QPoint(right - 5, top + 104)), Qt::AlignLeft,
                             m_yLabel);
    }
    if (m_drawLegend)
        drawLegend(painter, W);
}

void QorOscillographViewer::drawLegend(QPainter& painter, int W)
{
    const int top = 5;
    painter.setFont(font());
    const QFontMetrics metrics(font());
    QRect dataRow = metrics.boundingRect(m_legendData);
    QRect referenceRow = metrics.boundingRect(m_legendReference);
    dataRow.moveRight(W - 21);
    dataRow.moveTop(top);
    referenceRow.moveRight(W - 21);
    referenceRow.moveTop(dataRow.bottom() + 1);
    const int D = qMax(dataRow.right() - dataRow.left(), referenceRow.right() - referenceRow.left());
    painter.fillRect(QRect(QPoint(W - D - 26, top), QPoint(W + 2, referenceRow.bottom())), m_backgroundColor);
    painter.setPen(curvePen(m_coordinateSystemColor, 1, Qt::SolidLine));
    painter.drawText(dataRow, Qt::AlignRight, m_legendData);
    painter.drawText(referenceRow, Qt::AlignRight, m_legendReference);
    const auto mark = [&](const QRect& row, const QColor& color) {
        const int y = row.top() + row.height() / 2 + 1;
        painter.setPen(curvePen(color, 4, Qt::SolidLine));
        painter.drawLine(W - 16, y, W, y);
    };
    mark(dataRow, m_dataColor);
    mark(referenceRow, m_referenceColor);
}

// --- control ---------------------------------------------------------------

void QorOscillographViewer::wheelEvent(QWheelEvent* event)
{
    float factor = 0.0001f;
    if (event->modifiers() == Qt::ShiftModifier)
        factor = 0.0005f;
    else if (event->modifiers() != Qt::NoModifier) {
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y();
    const float step = float(delta) * factor;
    if (event->buttons() == Qt::NoButton)
        setGainData(m_gainData + step);
    else if (event->buttons() == Qt::LeftButton)
        setGainReferenceData(m_gainReferenceData + step);
    event->accept();
}

void QorOscillographViewer::generateKeyBindings()
{
    // Made once: a second shortcut for the same key would make the key
    // ambiguous, and Qt would then deliver neither.
    if (m_keyBindingsMade)
        return;
    m_keyBindingsMade = true;
    struct Key
    {
        const char* source;
        const char* comment;
    };
    const struct
    {
        Key key;
        const char* slot;
    } bindings[] = {
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Home", "Keysequence"), SLOT(resetDataModifiers())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Up", "Keysequence"), SLOT(decreaseYOffsetDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Shift+Up", "Keysequence"), SLOT(decreaseYOffsetDataBig())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Down", "Keysequence"), SLOT(increaseYOffsetDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Shift+Down", "Keysequence"), SLOT(increaseYOffsetDataBig())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Left", "Keysequence"), SLOT(decreaseXOffsetDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Shift+Left", "Keysequence"), SLOT(decreaseXOffsetDataBig())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Right", "Keysequence"), SLOT(increaseXOffsetDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Shift+Right", "Keysequence"), SLOT(increaseXOffsetDataBig())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Home", "Keysequence"), SLOT(resetReferenceModifiers())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Up", "Keysequence"),
         SLOT(decreaseYOffsetReferenceDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Shift+Up", "Keysequence"),
         SLOT(decreaseYOffsetReferenceDataBig())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Down", "Keysequence"),
         SLOT(increaseYOffsetReferenceDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Shift+Down", "Keysequence"),
         SLOT(increaseYOffsetReferenceDataBig())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Left", "Keysequence"),
         SLOT(decreaseXOffsetReferenceDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Shift+Left", "Keysequence"),
         SLOT(decreaseXOffsetReferenceDataBig())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Right", "Keysequence"),
         SLOT(increaseXOffsetReferenceDataSmall())},
        {QT_TRANSLATE_NOOP3("QorOscillographViewer", "Ctrl+Shift+Right", "Keysequence"),
         SLOT(increaseXOffsetReferenceDataBig())},
    };
    for (const auto& binding : bindings) {
        const QKeySequence keys(tr(binding.key.source, binding.key.comment), QKeySequence::NativeText);
        new QShortcut(keys, this, binding.slot, nullptr, Qt::WindowShortcut);
    }
}

void QorOscillographViewer::animate(const char* property, const QVariant& target)
{
    auto* animation = new QPropertyAnimation(this, property, this);
    animation->setDuration(500);
    animation->setEasingCurve(QEasingCurve::OutSine);
    animation->setStartValue(this->property(property));
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QorOscillographViewer::resetDataModifiers()
{
    animate("gainData", 1.0f);
    animate("yOffsetData", 0);
    animate("xOffsetData", 0);
}

void QorOscillographViewer::resetReferenceModifiers()
{
    animate("gainReferenceData", 1.0f);
    animate("yOffsetReferenceData", 0);
    animate("xOffsetReferenceData", 0);
}

QString QorOscillographViewer::getToolTipText() const
{
    QString text = QStringLiteral("<HTML><TABLE width='300'>");
    if (m_drawingStyle == Ellipse)
        text += QStringLiteral("<TR><TD COLSPAN='2'>The length of the line represents the linear polarization.</TD>"
                               "<TR><TD COLSPAN='2'></TD></TR>");
    text += QStringLiteral("<TR><TD>Mousewheel&nbsp;up</TD><TD>Increase gain</TD></TR>"
                           "<TR><TD>Mousewheel&nbsp;down</TD><TD>Decrease gain</TD></TR>");
    if (m_drawingStyle == Oscillograph)
        text += QStringLiteral(
            "<TR><TD>Cursor&nbsp;up</TD><TD>Move up</TD></TR>"
            "<TR><TD>Cursor&nbsp;down</TD><TD>Move down</TD></TR>"
            "<TR><TD>Cursor&nbsp;right</TD><TD>Move right</TD></TR>"
            "<TR><TD>Cursor&nbsp;left</TD><TD>Move left</TD></TR>"
            "<TR><TD></TD><TD></TD></TR>"
            "<TR><TD>CTRL&nbsp;Mousewheel&nbsp;up</TD><TD>Inscrease gain (Referencedata)</TD></TR>"
            "<TR><TD>CTRL&nbsp;Mousewheel&nbsp;down</TD><TD>Decrease gain (Referencedata)</TD></TR>"
            "<TR><TD>CTRL&nbsp;Cursor&nbsp;up</TD><TD>Move up (Referencedata)</TD></TR>"
            "<TR><TD>CTRL&nbsp;Cursor&nbsp;down</TD><TD>Move down (Referencedata)</TD></TR>"
            "<TR><TD>CTRL&nbsp;Cursor&nbsp;right</TD><TD>Move right (Referencedata)</TD></TR>"
            "<TR><TD>CTRL&nbsp;Cursor&nbsp;left</TD><TD>Move left (Referencedata)</TD></TR>");
    text += QStringLiteral("</TABLE></HTML>");
    return text;
}

// --- properties ------------------------------------------------------------

#define QOR_OSCILLOGRAPH_SETTER(Setter, Type, member)                                                  \
    void QorOscillographViewer::Setter(Type value)                                                     \
    {                                                                                                  \
        member = value;                                                                                \
        update();                                                                                      \
    }

QOR_OSCILLOGRAPH_SETTER(setReferenceNodeName, const QString&, m_referenceNodeName)
QOR_OSCILLOGRAPH_SETTER(setAmplitudeF2NodeName, const QString&, m_amplitudeF2NodeName)
QOR_OSCILLOGRAPH_SETTER(setPhaseF2NodeName, const QString&, m_phaseF2NodeName)
QOR_OSCILLOGRAPH_SETTER(setAmplitudeF4NodeName, const QString&, m_amplitudeF4NodeName)
QOR_OSCILLOGRAPH_SETTER(setPhaseF4NodeName, const QString&, m_phaseF4NodeName)
QOR_OSCILLOGRAPH_SETTER(setReferenceAmplitudeF2NodeName, const QString&, m_referenceAmplitudeF2NodeName)
QOR_OSCILLOGRAPH_SETTER(setReferencePhaseF2NodeName, const QString&, m_referencePhaseF2NodeName)
QOR_OSCILLOGRAPH_SETTER(setReferenceAmplitudeF4NodeName, const QString&, m_referenceAmplitudeF4NodeName)
QOR_OSCILLOGRAPH_SETTER(setReferencePhaseF4NodeName, const QString&, m_referencePhaseF4NodeName)
QOR_OSCILLOGRAPH_SETTER(setLegendData, const QString&, m_legendData)
QOR_OSCILLOGRAPH_SETTER(setLegendReference, const QString&, m_legendReference)
QOR_OSCILLOGRAPH_SETTER(setAntialiasing, bool, m_antialiasing)
QOR_OSCILLOGRAPH_SETTER(setDrawCoordinateSystem, bool, m_drawCoordinateSystem)
QOR_OSCILLOGRAPH_SETTER(setCoordinateSystemColor, const QColor&, m_coordinateSystemColor)
QOR_OSCILLOGRAPH_SETTER(setXLabel, const QString&, m_xLabel)
QOR_OSCILLOGRAPH_SETTER(setYLabel, const QString&, m_yLabel)
QOR_OSCILLOGRAPH_SETTER(setDrawLegend, bool, m_drawLegend)
QOR_OSCILLOGRAPH_SETTER(setDrawingStyle, DrawingStyle, m_drawingStyle)
QOR_OSCILLOGRAPH_SETTER(setDrawScaleLines, bool, m_drawScaleLines)
QOR_OSCILLOGRAPH_SETTER(setOtherScaleLinesColor, const QColor&, m_scaleLinesColor)
QOR_OSCILLOGRAPH_SETTER(setMiddleScaleLineColor, const QColor&, m_middleScaleLineColor)
QOR_OSCILLOGRAPH_SETTER(setDrawReferenceData, bool, m_drawReferenceData)
QOR_OSCILLOGRAPH_SETTER(setLineWidthData, int, m_lineWidthData)
QOR_OSCILLOGRAPH_SETTER(setLineWidthReferenceData, int, m_lineWidthReferenceData)
QOR_OSCILLOGRAPH_SETTER(setPenStyleData, Qt::PenStyle, m_penStyleData)
QOR_OSCILLOGRAPH_SETTER(setPenStyleReferenceData, Qt::PenStyle, m_penStyleReferenceData)
QOR_OSCILLOGRAPH_SETTER(setXOffsetData, int, m_xOffsetData)
QOR_OSCILLOGRAPH_SETTER(setYOffsetData, int, m_yOffsetData)
QOR_OSCILLOGRAPH_SETTER(setXOffsetReferenceData, int, m_xOffsetReferenceData)
QOR_OSCILLOGRAPH_SETTER(setYOffsetReferenceData, int, m_yOffsetReferenceData)

#undef QOR_OSCILLOGRAPH_SETTER

void QorOscillographViewer::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    QPalette colors = palette();
    colors.setBrush(QPalette::All, QPalette::Window, QBrush(color));
    setPalette(colors);
}

void QorOscillographViewer::setReferenceColor(const QColor& color)
{
    m_referenceColor = color;
    setToolTip(getToolTipText());
    update();
}

void QorOscillographViewer::setDataColor(const QColor& color)
{
    m_dataColor = color;
    setToolTip(getToolTipText());
    update();
}

void QorOscillographViewer::setGainReferenceData(float gain)
{
    if (!gainInRange(gain))
        return;
    m_gainReferenceData = gain;
    update();
}

void QorOscillographViewer::setGainData(float gain)
{
    if (!gainInRange(gain))
        return;
    m_gainData = gain;
    update();
}
