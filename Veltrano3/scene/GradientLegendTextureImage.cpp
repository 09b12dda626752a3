/*
 * Paints a palette bar with a frame, a tick axis and value labels into a texture image. Nearly all
 * lengths are fractions of the screen's shorter side, which is read once at construction. The
 * setters only store; updateSize then brings about the repaint, either through a new size or by an
 * explicit update. Painting reads the stored values at that moment, and the layout is mirrored so
 * that the labels face away from the nearer side of the window.
 */
#include "Veltrano3/scene/GradientLegendTextureImage.h"

#include "TLV_Common/util/MathUtil.h"
#include "TLV_Common/util/PaletteData.h"
#include "TLV_Common/util/PaletteManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

// Without a screen (a headless start) the legend is drawn for a 1080-pixel one.
int screenReferenceLength()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1080;
    const QSize size = screen->size();
    // The shorter side gives the same legend in both orientations: 1920 x 1080 and 1080 x 1920
    // both yield 1080.
    return qMin(size.width(), size.height());
}

bool sidesLeft(int position)
{
    return position == 2 || position == 3;
}

} // namespace

CGradientLegendTextureImage::CGradientLegendTextureImage(Qt3DCore::QNode* parent)
    : Qt3DRender::QPaintedTextureImage(parent)
    , m_referenceLength(screenReferenceLength())
{
    // Relies on m_referenceLength, which the initializer list has already set.
    updateSize();
}

CGradientLegendTextureImage::~CGradientLegendTextureImage() = default;

int CGradientLegendTextureImage::scaled(float factor) const
{
    // Truncates to whole pixels: a factor of 0.015 on 1080 is 16.2 and gives 16.
    return int(factor * float(m_referenceLength));
}

QSize CGradientLegendTextureImage::legendSize() const
{
    const float reference = float(m_referenceLength);
    // The 100 pixels are room for the label text and do not scale with the screen; the margin
    // counts once for each side.
    const int width = int((m_tickOffsetFactor + m_barWidthFactor + m_majorTickFactor + m_labelGapFactor +
                           2.0f * m_marginFactor) * reference + 100.0f);
    const int height = int((m_barHeightFactor + 2.0f * m_marginFactor) * reference);
    return QSize(width, height);
}

void CGradientLegendTextureImage::updateSize()
{
    const QSize size = legendSize();
    // Setting an equal size would not cause a repaint, yet the palette, limits or corner may have
    // changed, so one is requested directly.
    if (size == this->size())
        update(QRect());
    else
        setSize(size);
}

void CGradientLegendTextureImage::setPaletteName(const QString& name)
{
    // If this yields null, paintLegend stops after clearing and the legend is fully transparent.
    TLV_Common::CPaletteData* palette = TLV_Common::CPaletteManager::instance()->palette(name);
    if (palette != m_palette)
        m_palette = palette;
}

void CGradientLegendTextureImage::setMinimum(float minimum)
{
    if (minimum != m_minimum)
        m_minimum = minimum;
}

void CGradientLegendTextureImage::setMaximum(float maximum)
{
    if (maximum != m_maximum)
        m_maximum = maximum;
}

void CGradientLegendTextureImage::setDecimals(unsigned decimals)
{
    if (decimals != m_decimals)
        m_decimals = decimals;
}

void CGradientLegendTextureImage::setLegendPosition(unsigned position)
{
    if (int(position) != m_legendPosition)
        m_legendPosition = int(position);
}

void CGradientLegendTextureImage::paint(QPainter* painter)
{
    if (!painter)
        return;
    // Refuses a nested call, which would draw into a picture still being painted.
    if (m_painting) {
        qDebug() << "";
        return;
    }
    m_painting = true;
    try {
        paintLegend(painter);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CGradientLegendTextureImage::paint()"));
    }
    m_painting = false;
}

void CGradientLegendTextureImage::paintLegend(QPainter* painter)
{
    const int width = painter->device()->width();
    const int height = painter->device()->height();
    const int barWidth = scaled(m_barWidthFactor);
    const int barHeight = scaled(m_barHeightFactor);
    const int margin = scaled(m_marginFactor);
    const int tickOffset = scaled(m_tickOffsetFactor);
    const int labelGap = scaled(m_labelGapFactor);
    const int majorTick = scaled(m_majorTickFactor);
    const int minorTick = scaled(m_minorTickFactor);
    const bool left = sidesLeft(m_legendPosition);

    painter->setRenderHint(QPainter::Antialiasing, false);
    // Source mode overwrites the pixels; with SourceOver a transparent fill would change nothing
    // and the former picture would remain.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(QRect(0, 0, width, height), Qt::transparent);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_palette)
        return;

    // On the right the bar is measured from the far edge: width 300, margin 20 and bar width 30
    // give x0 = 250 and x1 = 280.
    const int x0 = left ? margin : width - margin - barWidth;
    const int x1 = x0 + barWidth;
    for (int row = 0; row < barHeight; ++row) {
        const int y = margin + row;
        // The top row is 1 and the bottom row 0, so the maximum is on top: with 101 rows, row 25
        // gives 0.75. A single row takes 1, which avoids dividing by zero.
        const float position = barHeight > 1 ? 1.0f - float(row) / float(barHeight - 1) : 1.0f;
        painter->setPen(QPen(m_palette->lookupF(position), 1));
        painter->drawLine(x0, y, x1, y);
    }

    painter->setPen(QPen(Qt::black, 1));
    // The frame's horizontal edges lie one pixel above the first and one below the last colour
    // row, so they cover none of them.
    painter->drawRect(x0, margin - 1, barWidth, barHeight + 1);

    const int xt = left ? x1 + tickOffset : x0 - tickOffset;
    const int xa = left ? xt + majorTick : xt - majorTick;
    const int xb = left ? xt + minorTick : xt - minorTick;
    painter->drawLine(xt, margin, xt, barHeight + margin);

    struct Anchor
    {
        float fraction;
        QPoint point;
    };
    QList<Anchor> anchors;
    // Ten steps span the frame from edge to edge. Each tick is rounded from i * step, so rounding
    // errors do not add up: 299 rows give step 30 and the middle tick 150 below the top edge.
    const float step = float(barHeight + 1) / 10.0f;
    for (int i = 0; i <= 10; ++i) {
        const int y = (margin - 1) + int(std::round(float(i) * step));
        // Ticks 0, 5 and 10 are long and are kept as label anchors with the fractions 1, 0.5 and
        // 0.
        if (i % 5 == 0) {
            painter->drawLine(xt, y, xa, y);
            anchors.append({1.0f - float(i) / 10.0f, QPoint(xa, y)});
        } else {
            painter->drawLine(xt, y, xb, y);
        }
    }

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(QGuiApplication::font().pointSizeF());
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();

    auto drawLabel = [&](float value, const QPoint& anchor) {
        // The C locale keeps the decimal point the same whatever the system's language.
        const QString text = TLV_Common::CMathUtil::floatToString(value, int(m_decimals), QLocale::c());
        const int textWidth = metrics.horizontalAdvance(text);
        // Left of the axis the text must end at the gap, so its width is subtracted as well.
        const int x = left ? anchor.x() + labelGap : (anchor.x() - labelGap) - textWidth;
        const int y = int(float(anchor.y()) - float(lineHeight) / 2.0f);
        painter->drawText(QRect(x, y, textWidth, lineHeight), Qt::AlignCenter, text);
    };

    const float range = m_maximum - m_minimum;
    // A range from 10 to 30 is labelled 30, 20 and 10 from the top. With nearly equal limits the
    // three labels would coincide in value, so a single one is drawn at the middle tick.
    if (std::fabs(range) > std::numeric_limits<float>::epsilon()) {
        for (const Anchor& anchor : anchors)
            drawLabel(anchor.fraction * range + m_minimum, anchor.point);
    } else {
        drawLabel(m_minimum, QPoint(xa, (margin - 1) + int(std::round(float(barHeight + 1) / 2.0f))));
    }
}
