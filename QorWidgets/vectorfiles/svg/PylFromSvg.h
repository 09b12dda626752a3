#pragma once

#include "QorWidgets/vectorfiles/RawLinesWordWriter.h"
#include "QorWidgets/vectorfiles/svg/SvgConverterBase.h"
#include "QorWidgets/vectorfiles/svg/SvgElementTree.h"

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QString>
#include <QVector>

#include <exception>
#include <memory>

class CSvgPathProcessor;

// Reads the drawing elements of an SVG file (polyline, polygon, rect, line,
// circle, ellipse, path) into raw-lines dots and lines, with group transforms
// applied and the y axis turned up.
class CPylFromSvg : public CSvgConverterBase
{
    Q_OBJECT

public:
    CPylFromSvg(int byteOrder, QObject* parent);
    ~CPylFromSvg() override;

    // On success 'data' holds the drawing's words in host order; on failure
    // (also when a path cannot be flattened within the bounds of
    // CSvgPathProcessor) it is left as it was.
    bool convertFile(const QString& fileName, QByteArray& data);
    void processSvgFile(QDomDocument& document);

    // Millimetres; unitCode 0 when the text has no unit (the caller divides
    // by dotsPerMm then).
    float lengthToMm(QString text, int& unitCode);

    // The most raw-lines words the drawing may take; a drawing that needs
    // more fails the import. Lowered by tests.
    void setWordLimit(int words) { pylData.setWordLimit(words); }

public slots:
    void processNewPolylineCoordinate(float xPos, float yPos);
    void processNewCoordinateList(QVector<QPointF> coordinateList);

private:
    struct SUnit
    {
        const char* text;
        float factor;
        const char* message;
    };
    // A length read without adding a message; unit is null when the text
    // has none of the units (percent marks a "%" that was dropped).
    struct SLength
    {
        float mm;
        const SUnit* unit;
        bool percent;
    };
    static const SUnit units[];
    static SLength readLength(QString text);
    using SNode = CSvgElementTree::SNode;

    void processTree(const CSvgElementTree& tree);

    void processChildNodes(const SNode& node, const QMatrix4x4& parentMatrix, int depth);
    void parseTransform(const SNode& element, QMatrix4x4& matrix);
    void processElement(const SNode& element, const QMatrix4x4& matrix);
    void processPolyline(const SNode& element, const QMatrix4x4& matrix);
    void processPolygon(const SNode& element, const QMatrix4x4& matrix);
    void processRect(const SNode& element, const QMatrix4x4& matrix);
    QList<QVector3D> roundedRectPoints(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2,
                                       const QVector3D& p3, float rx, float ry) const;
    void processLine(const SNode& element, const QMatrix4x4& matrix);
    void processCircle(const SNode& element, const QMatrix4x4& matrix);
    void processEllipse(const SNode& element, const QMatrix4x4& matrix);
    void processPath(const SNode& element, const QMatrix4x4& matrix);

    bool parsePoints(const SNode& element);
    float length(const SNode& element, const QString& name);
    float scalingFactor(const SNode& root);
    // Draws the points as one figure: a line from the first to the second,
    // then lines to the rest.
    void drawOutline(const QList<QVector3D>& points, const QMatrix4x4& matrix, bool close);
    // Fails the import for an exception from drawing: reported once, with its
    // cause, and nothing more is drawn.
    void refuseAfterException(const char* place, std::exception_ptr exception);

    // The drawing as words: an SVG drawing only appends, and a model of one
    // heap element per point cost most of the import time of large files.
    CRawLinesWordWriter pylData;
    QMatrix4x4 pathMatrix;
    QVector<QPointF> polylinePoints;
    bool m_nestingReported = false;
    // Curve points the rest of the file may add, and why a path was refused:
    // one refused path fails the whole import.
    qint64 m_curvePointsLeft = 0;
    QString m_pathRefusal;
    const CSvgElementTree* m_tree = nullptr; // while a tree is walked
    // One for all paths: made and connected on the first.
    std::unique_ptr<CSvgPathProcessor> m_pathProcessor;
};
