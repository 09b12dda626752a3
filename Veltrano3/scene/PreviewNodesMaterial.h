/*
 * Declares a Qt 3D material that exposes its line colours and arrow settings as Qt properties.
 * Three groups of slots pass a value along: the process_ slots take it from the options, the
 * setters write it into a shader parameter, and the handle slots turn the parameter's change into
 * the property's NOTIFY signal. The parameters are the only store of the values, and the signals
 * start to flow with initTechnique.
 */
#pragma once

#include <Qt3DRender/QMaterial>

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QVariant>

namespace Qt3DRender {
// Names alone are enough here, because the header uses these types through pointers only.
class QEffect;
class QFilterKey;
class QParameter;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// The job preview's lines, coloured by their kind (head, tail, jump, body),
// with an optional arrow head of fixed pixel size at the end of every
// segment. The colours and arrows follow the user's preferences. The owner
// calls initTechnique once right after construction.
class CPreviewNodesMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(QColor headLinesColor READ headLinesColor WRITE setHeadLinesColor NOTIFY headLinesColorChanged)
    Q_PROPERTY(QColor tailLinesColor READ tailLinesColor WRITE setTailLinesColor NOTIFY tailLinesColorChanged)
    Q_PROPERTY(QColor jumpLinesColor READ jumpLinesColor WRITE setJumpLinesColor NOTIFY jumpLinesColorChanged)
    Q_PROPERTY(QColor bodyLinesColor READ bodyLinesColor WRITE setBodyLinesColor NOTIFY bodyLinesColorChanged)
    Q_PROPERTY(bool lineEndPointArrowsShow READ lineEndPointArrowsShow WRITE setLineEndPointArrowsShow NOTIFY
                   lineEndPointArrowsShowChanged)
    Q_PROPERTY(int lineEndPointArrowsLength READ lineEndPointArrowsLength WRITE setLineEndPointArrowsLength NOTIFY
                   lineEndPointArrowsLengthChanged)
    Q_PROPERTY(int lineEndPointArrowsWidth READ lineEndPointArrowsWidth WRITE setLineEndPointArrowsWidth NOTIFY
                   lineEndPointArrowsWidthChanged)

public:
    // Gives the properties usable values, but no effect is set yet.
    explicit CPreviewNodesMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CPreviewNodesMaterial() override;

    // Loads the options and follows them from then on; keeps the constructor's values if there are
    // none.
    void initTechnique();

    // Read from the shader parameters on each call, so they can be used before initTechnique too.
    QColor headLinesColor() const;
    QColor tailLinesColor() const;
    QColor jumpLinesColor() const;
    QColor bodyLinesColor() const;
    bool lineEndPointArrowsShow() const;
    int lineEndPointArrowsLength() const;
    int lineEndPointArrowsWidth() const;

signals:
    // Emitted from the parameters' change signals, not from the setters; setting an equal value
    // emits nothing.
    void headLinesColorChanged(QColor colorValue);
    void tailLinesColorChanged(QColor colorValue);
    void jumpLinesColorChanged(QColor colorValue);
    void bodyLinesColorChanged(QColor colorValue);
    void lineEndPointArrowsShowChanged(bool showValue);
    void lineEndPointArrowsLengthChanged(int arrowLengthValue);
    void lineEndPointArrowsWidthChanged(int arrowWidthValue);

public slots:
    // A value set here lasts until the matching option next changes; it is not written back to the
    // options.
    void setHeadLinesColor(QColor colorValue);
    void setTailLinesColor(QColor colorValue);
    void setJumpLinesColor(QColor colorValue);
    void setBodyLinesColor(QColor colorValue);
    void setLineEndPointArrowsShow(bool showValue);
    void setLineEndPointArrowsLength(int arrowLengthValue);
    void setLineEndPointArrowsWidth(int arrowWidthValue);

    // Connected to the parameters; calling one by hand emits the signal without storing anything.
    void handleHeadLinesColorParameterChanged(QVariant var);
    void handleTailLinesColorParameterChanged(QVariant var);
    void handleJumpLinesColorParameterChanged(QVariant var);
    void handleBodyLinesColorParameterChanged(QVariant var);
    void handleLineEndPointArrowsShowParameterChanged(QVariant var);
    void handleLineEndPointArrowsLengthParameterChanged(QVariant var);
    void handleLineEndPointArrowsWidthParameterChanged(QVariant var);

    // Calling one by hand puts the option's present value back in place of one given to a setter.
    void process_veltranoOptionsVePreviewHeadLinesColorChanged();
    void process_veltranoOptionsVePreviewJumpLinesColorChanged();
    void process_veltranoOptionsVePreviewTailLinesColorChanged();
    void process_veltranoOptionsVePreviewMainLinesColorChanged();
    void process_veltranoOptionsVeLineEndPointArrowsShowChanged();
    void process_veltranoOptionsVeLineEndPointArrowsLengthChanged();
    void process_veltranoOptionsVeLineEndPointArrowsWidthChanged();

private:

    // Joined by initTechnique: the effect holds the technique, which holds the pass and the filter
    // key.
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QParameter* m_headLinesColor = nullptr;
    Qt3DRender::QParameter* m_tailLinesColor = nullptr;
    Qt3DRender::QParameter* m_jumpLinesColor = nullptr;
    Qt3DRender::QParameter* m_bodyLinesColor = nullptr;
    Qt3DRender::QParameter* m_lineEndPointArrowsShow = nullptr;
    Qt3DRender::QParameter* m_lineEndPointArrowsLength = nullptr;
    Qt3DRender::QParameter* m_lineEndPointArrowsWidth = nullptr;
    // Kept so that the destructor can cut exactly these connections.
    QList<QMetaObject::Connection> m_parameterConnections;
    QList<QMetaObject::Connection> m_optionConnections;
};
