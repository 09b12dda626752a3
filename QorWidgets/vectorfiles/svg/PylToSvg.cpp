/*
 * Turns a stream of raw-lines words into SVG text by walking it command by command and writing its
 * points as polylines. convertData builds the body before the header, because the walk collects
 * the drawing's bounds in the m_drawing members and createHeader derives the page size and viewBox
 * from them. Both steps scale by dotsPerMm, so it must keep its value during a conversion. Notes
 * about ignored or damaged data go to m_messages and do not keep the document from being finished.
 */
#include "QorWidgets/vectorfiles/svg/PylToSvg.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"


#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

CPylToSvg::CPylToSvg(int byteOrder, QObject* parent)
    : CSvgConverterBase(byteOrder, parent)
{
}

CPylToSvg::~CPylToSvg() = default;

// In viewBox units, not millimetres: 1 is 0.01 mm at 100 dots per millimetre. Set it before
// convertData, which uses it for the stroke-width attribute and the margin around the drawing.
void CPylToSvg::setStrokeWidth(float width)
{
    strokeWidth = width;
}

// The result tells only whether saving worked. Empty data, or data that breaks off part-way, still
// yields a closed document and shows only in m_messages.
bool CPylToSvg::writeFile(QByteArray pylData, const QString& fileName)
{
    QByteArray svg;
    convertData(pylData, svg);
    return saveFile(fileName, svg);
}

void CPylToSvg::convertData(QByteArray pylData, QByteArray& svg)
{
    m_messages.clear();
    svg.clear();
    // An inverted range means no point yet: the first finite point replaces all four bounds, and
    // if none comes, createHeader finds left > right and keeps the plain field.
    m_drawingLeft = m_drawingTop = std::numeric_limits<double>::infinity();
    m_drawingRight = m_drawingBottom = -std::numeric_limits<double>::infinity();
    createBody(pylData, svg, QString());
    // Closes the group and the svg element that createHeader opens, also when createBody wrote
    // nothing.
    svg += (indent(1) + QStringLiteral("</g> \n")).toUtf8();
    svg += QByteArrayLiteral("</svg> \n");
    svg.prepend(createHeader());
}

QByteArray CPylToSvg::createHeader()
{
    const auto attribute = [](const QString& text) { return indent(2) + text + QStringLiteral(" \n"); };
    QString header;
    header += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n");
    header += QStringLiteral("<!-- Generator: TELVOR Veltrano3 -->  \n");
    header += QStringLiteral("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                             "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"> \n");
    header += QStringLiteral("\n");
    header += QStringLiteral("<svg \n");
    header += attribute(QStringLiteral("xmlns=\"http://www.w3.org/2000/svg\""));
    header += attribute(QStringLiteral("xmlns:xlink=\"http://www.w3.org/1999/xlink\""));
    header += attribute(QStringLiteral("xml:space=\"preserve\""));
    header += attribute(QStringLiteral("version=\"1.1\""));
    header += attribute(QStringLiteral("id=\"Ebene_1\""));
    // The 100 mm field centred on 0, widened to whatever the drawing reaches
    // beyond it (with half a stroke), in viewBox units with y downwards.
    double left = -50.0 * double(dotsPerMm);
    double top = left;
    double right = -left;
    double bottom = -left;
    // At 100 dots per millimetre the field starts as -5000 to 5000. A point at x = 60 mm with a
    // stroke of 1 moves right to 6000.5, so the width becomes 11000.5 units or 110.005 mm.
    if (m_drawingLeft <= m_drawingRight) {
        const double half = double(strokeWidth) / 2.0;
        left = std::min(left, m_drawingLeft - half);
        top = std::min(top, m_drawingTop - half);
        right = std::max(right, m_drawingRight + half);
        bottom = std::max(bottom, m_drawingBottom + half);
    }
    const QRectF field(QPointF(left, top), QPointF(right, bottom));
    const auto millimetres = [this](double units) { return number(units / double(dotsPerMm)); };
    header += attribute(QStringLiteral("x=\"%1mm\"").arg(millimetres(field.left())));
    header += attribute(QStringLiteral("y=\"%1mm\"").arg(millimetres(field.top())));
    header += attribute(QStringLiteral("width=\"%1mm\"").arg(millimetres(field.width())));
    header += attribute(QStringLiteral("height=\"%1mm\"").arg(millimetres(field.height())));
    header += attribute(QStringLiteral("viewBox=\"%1 %2 %3 %4\"")
                            .arg(number(field.left()), number(field.top()), number(field.width()),
                                 number(field.height())));
    header += attribute(QStringLiteral("fill=\"none\""));
    header += attribute(QStringLiteral("stroke=\"black\""));
    header += attribute(QStringLiteral("stroke-width=\"%1\"").arg(number(strokeWidth)));
    header += indent(1) + QStringLiteral("> \n");
    header += indent(1) + QStringLiteral("<desc> \n");
    header += indent(2) + QStringLiteral("  %1 \n").arg(QorWidgets::svgGeneratorText());
    header += indent(1) + QStringLiteral("</desc> \n");
    header += indent(1) + QStringLiteral("<g id=\"%1\" transform=\"%2\"> \n")
                              .arg(QorWidgets::svgCoordinateTransformId(), QStringLiteral("scale(1,-1)"));
    return header.toUtf8();
}

void CPylToSvg::createBody(QByteArray pylData, QByteArray& svg, QString groupName)
{
    m_messages << QStringLiteral("Using %1 dots per MM\n").arg(double(dotsPerMm));
    // pylData is a by-value copy, so bringing it to host order leaves the caller's array as it
    // was.
    CRawLinesHelper::convertFromControllerEndianess(CRawLinesHelper::controllerByteOrder(), pylData);
    if (pylData.isEmpty()) {
        m_messages << QStringLiteral("No PYL data found - no SVG data created.\n");
        return;
    }
    const size_t wordCount = size_t(pylData.size() / 2);
    std::vector<unsigned short> words(wordCount);
    if (wordCount > 0)
        std::memcpy(words.data(), pylData.constData(), wordCount * 2);
    if (groupName.isEmpty())
        groupName = QStringLiteral("RawlinesSVGExport");

    QString text;
    text += indent(3) + QStringLiteral("<g id=\"%1\"> \n").arg(groupName);
    // A float takes two words, high half first: 0x3F80, 0x0000 gives 0x3F800000, which is 1.0. The
    // length check in the loop must come before any call, as nothing is checked here.
    const auto coordinate = [&words](size_t at) {
        const quint32 bits = (quint32(words[at]) << 16) | words[at + 1];
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    const auto closePolyline = [&text]() {
        text += QStringLiteral("\"\n");
        text += indent(4) + QStringLiteral("/> \n");
    };

    bool polylineOpen = false;
    bool firstPoint = true;
    bool seen3D = false;
    size_t position = 0;
    while (position < wordCount) {
        const unsigned short command = words[position];
        size_t header = 1;
        // The top four bits hold the command's length in words, its own word included: 0x5416 has
        // 5, one for the command and two each for x and y. Zero marks the long form, whose length
        // fills the next two words; if those are cut off, length stays 0 and the check below ends
        // the walk.
        size_t length = command >> 12;
        if (length == 0) {
            header = 3;
            length = position + 2 < wordCount ? (size_t(words[position + 1]) << 16) | words[position + 2] : 0;
        }
        const bool is3D = command == 0x7426 || command == 0x7427 || command == 0x742A;
        const bool is2D = command == 0x5416 || command == 0x5417 || command == 0x541A;
        const size_t step = is3D ? header + 6 : is2D ? header + 4 : length;
        // A length below the header would stall the walk; one past the end
        // would read beyond the data.
        if (length < header || step > wordCount - position) {
            // Points before the damage are kept, and an open polyline is still closed after the
            // loop.
            m_messages << QStringLiteral("Damaged PYL data at word %1 - SVG export stopped.\n").arg(position);
            break;
        }
        if (is2D || is3D) {
            const size_t data = position + header;
            const double x = double(coordinate(data)) * double(dotsPerMm);
            const double y = double(coordinate(data + 2)) * double(dotsPerMm);
            // The group turns y up: on the page the point lies at (x, -y).
            if (std::isfinite(x) && std::isfinite(y)) {
                // Points are written with y up, but the bounds are kept as they lie on the page: a
                // point at (10, 20) mm is written as 1000,2000 and counts as x 1000, y -2000.
                m_drawingLeft = std::min(m_drawingLeft, x);
                m_drawingRight = std::max(m_drawingRight, x);
                m_drawingTop = std::min(m_drawingTop, -y);
                m_drawingBottom = std::max(m_drawingBottom, -y);
            }
            if (is3D)
                seen3D = true;
            // A dot is a polyline with the same point twice; the round cap is what makes a segment
            // of zero length visible.
            if (command == 0x541A || command == 0x742A) {
                if (polylineOpen)
                    closePolyline();
                text += indent(4) + QStringLiteral("<polyline \n");
                text += indent(5) + QStringLiteral("stroke-linecap=\"round\"\n");
                text += indent(5) + QStringLiteral("points=\"");
                text += QStringLiteral("%1,%2 ").arg(number(x), number(y));
                text += QStringLiteral("%1,%2").arg(number(x), number(y));
                polylineOpen = true;
            } else {
                // These two commands begin a new subpath, while 0x5417 and 0x7427 add to the open
                // one: a start and two lines give one list such as 0,0 100,0 100,50.
                if (command == 0x5416 || command == 0x7426) {
                    if (polylineOpen)
                        closePolyline();
                    text += indent(4) + QStringLiteral("<polyline \n");
                    text += indent(5) + QStringLiteral("points=\"");
                    firstPoint = true;
                }
                text += QString::fromLatin1(firstPoint ? "%1,%2" : " %1,%2").arg(number(x), number(y));
                firstPoint = false;
                polylineOpen = true;
            }
        } else if (command == 0x240A) {
            m_messages << QStringLiteral("Ignored opcode: %1 == TCT_SLCT_PEN \n").arg(command, 0, 16);
        } else {
            m_messages << QStringLiteral("Ignored opcode: %1 \n").arg(command, 0, 16);
        }
        // Ignored commands are passed over by their own length, 2 words for 0x240A.
        position += step;
    }
    if (seen3D)
        m_messages << QStringLiteral("Warning: 3D coordinates found and ignored!");
    if (polylineOpen)
        closePolyline();
    text += indent(3) + QStringLiteral("</g> \n");
    svg += text.toUtf8();
}
