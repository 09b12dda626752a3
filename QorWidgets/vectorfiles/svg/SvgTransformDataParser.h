#pragma once

#include "QorWidgets/vectorfiles/svg/SvgTextInput.h"

#include <QList>
#include <QMatrix4x4>
#include <QObject>
#include <QString>

#include <functional>

class CSvgTransformDataParser;
int svgtransformdataparse(CSvgTransformDataParser& owner);

// Reads an SVG "transform" attribute and composes its transforms into one
// matrix, the first transform of the list outermost. Translations and
// rotation centres are divided by the dots per mm; factors and angles are not.
class CSvgTransformDataParser : public QObject
{
    Q_OBJECT

public:
    CSvgTransformDataParser();

    // Stores the text without one blank at its start and one at its end.
    void setData(const QString& text);
    void setDotsPerMm(float dotsPerMm);
    // True when the whole text is a transform list; a rejected list leaves the
    // matrix as it was.
    bool parse();
    QMatrix4x4 getMatrix() const;

private:
    friend int svgtransformdataparse(CSvgTransformDataParser& owner);

    // Called by the grammar.
    int readToken();
    void processBracketOpen();
    void processNumber();
    void processMatrix();
    void processTranslate();
    void processScale();
    void processRotate();
    void processSkewX();
    void processSkewY();

    // Applies the transform made from the queued numbers when their count lies
    // in [least, most], else writes the error line; the queue is emptied.
    void processTransform(int least, int most, const char* errorLine,
                          const std::function<QMatrix4x4(const QList<float>&)>& make);
    void apply(const QMatrix4x4& transform);

    QString m_data;
    CSvgTextInput m_input;
    QString m_textBuffer;
    QList<float> m_storedPositions;
    float m_dotsPerMm = 100.0f;
    QMatrix4x4 m_matrix;
};
