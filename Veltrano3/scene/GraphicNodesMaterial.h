/*
 * Holds the look of the job lines as a set of Qt3D parameter objects and exposes them as Qt
 * properties. The class has no plain value fields beside those objects, so they are the state that
 * getters and setters share. Values arrive by two routes: direct setter calls, and slots without
 * arguments that answer changes in the options. Construction and technique setup are separate
 * steps, with virtual methods supplying the shader programs and the filter key. Two programs are
 * kept side by side, and a private method picks between them.
 */
#pragma once

#include "QorWidgets/charts/MaterialInfo.h"

#include <Qt3DRender/QMaterial>

#include <QColor>
#include <QList>
#include <QMatrix4x4>
#include <QMetaObject>
#include <QVariant>
#include <QVariantList>

namespace Qt3DRender {
// Forward declarations are enough here because these types appear only as pointers. Code that
// calls into them needs the full Qt3DRender headers, whereas QMaterial is included above because a
// base class must be complete.
class QBlendEquationArguments;
class QEffect;
class QFilterKey;
class QLineWidth;
class QParameter;
class QPointSize;
class QRenderPass;
class QShaderProgram;
class QTechnique;
} // namespace Qt3DRender

// The material of every job line: pens, hidden pens, the line-order
// animation, selection and highlight colours, the preview of a manipulation
// and the pixel-sized markers are all decided per vertex on the GPU from
// these parameters, so no preference change rebuilds geometry. The owner
// calls initTechnique once, then adds the material to its entity.
class CGraphicNodesMaterial : public Qt3DRender::QMaterial, public IMaterialInfo
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo)
    Q_PROPERTY(QMatrix4x4 joblinesModelViewProjection READ joblinesModelViewProjection WRITE setJoblinesModelViewProjection)
    Q_PROPERTY(QMatrix4x4 joblinesModelView READ joblinesModelView WRITE setJoblinesModelView)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor inactiveColor READ inactiveColor WRITE setInactiveColor)
    Q_PROPERTY(QColor highlightedColor READ highlightedColor WRITE setHighlightedColor)
    Q_PROPERTY(bool useHighlightedColor READ useHighlightedColor WRITE setUseHighlightedColor)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor)
    Q_PROPERTY(bool useSelectedColor READ useSelectedColor WRITE setUseSelectedColor)
    Q_PROPERTY(QMatrix4x4 extraTransformation READ extraTransformation WRITE setExtraTransformation)
    Q_PROPERTY(bool useExtraTransformation READ useExtraTransformation WRITE setUseExtraTransformation)
    Q_PROPERTY(QColor superiorPenColor READ superiorPenColor WRITE setSuperiorPenColor)
    Q_PROPERTY(bool useSuperiorPenColor READ useSuperiorPenColor WRITE setUseSuperiorPenColor)
    Q_PROPERTY(int lastVisibleVertex READ lastVisibleVertex WRITE setLastVisibleVertex)
    Q_PROPERTY(bool showGripHandles READ showGripHandles WRITE setShowGripHandles)
    Q_PROPERTY(QColor lineStartPointsColor READ lineStartPointsColor WRITE setLineStartPointsColor)
    Q_PROPERTY(bool lineStartPointsShow READ lineStartPointsShow WRITE setLineStartPointsShow)
    Q_PROPERTY(int lineStartPointsSize READ lineStartPointsSize WRITE setLineStartPointsSize)
    Q_PROPERTY(QColor lineEndPointArrowsColor READ lineEndPointArrowsColor WRITE setLineEndPointArrowsColor)
    Q_PROPERTY(bool lineEndPointArrowsShow READ lineEndPointArrowsShow WRITE setLineEndPointArrowsShow)
    Q_PROPERTY(int lineEndPointArrowsLength READ lineEndPointArrowsLength WRITE setLineEndPointArrowsLength)
    Q_PROPERTY(int lineEndPointArrowsWidth READ lineEndPointArrowsWidth WRITE setLineEndPointArrowsWidth)
    Q_PROPERTY(QVariantList standardPenColors READ standardPenColors WRITE setStandardPenColors)
    Q_PROPERTY(QVariantList standardPenSizes READ standardPenSizes WRITE setStandardPenSizes)
    Q_PROPERTY(QVariantList standardPenUnits READ standardPenUnits WRITE setStandardPenUnits)
    Q_PROPERTY(QVariantList standardPenShow READ standardPenShow WRITE setStandardPenShow)
    Q_PROPERTY(QVariantList superiorPenMapColors READ superiorPenMapColors WRITE setSuperiorPenMapColors)
    Q_PROPERTY(QVariantList superiorPenMapSizes READ superiorPenMapSizes WRITE setSuperiorPenMapSizes)
    Q_PROPERTY(QVariantList superiorPenMapUnits READ superiorPenMapUnits WRITE setSuperiorPenMapUnits)
    Q_PROPERTY(QVariantList superiorPenMapUse READ superiorPenMapUse WRITE setSuperiorPenMapUse)

public:
    // A parent node deletes this material along with its other children, so a parented material
    // must not also be deleted by a second owner.
    explicit CGraphicNodesMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CGraphicNodesMaterial() override;

    // Needed as a step of its own because a virtual call made during construction does not reach
    // an override in a derived class. Called on the finished object, the three virtual methods
    // below resolve to the most derived version.
    void initTechnique();

    // The program with every marker, and the one drawn with while none shows.
    virtual Qt3DRender::QShaderProgram* createShaderProgram();
    // Both programs are fed by the same parameters, so an override that renames or retypes a
    // uniform in one has to keep the other in step, or the picture changes when the programs are
    // swapped.
    virtual Qt3DRender::QShaderProgram* createLinesAndDotsShaderProgram();
    // Qt3D matches filter keys against the technique filter of the frame graph. A technique whose
    // key does not match is not drawn, so an override has to agree with the frame graph in use.
    virtual void initFilterKey();

    // Reachable without knowing this class: Q_INTERFACES lets qobject_cast turn a plain QObject
    // pointer into an IMaterialInfo pointer.
    void showMaterialInfo() override;

    // None of the properties has a NOTIFY signal, so a binding or observer is not told when a
    // value changes and has to call the getter again.
    QMatrix4x4 joblinesModelViewProjection() const;
    QMatrix4x4 joblinesModelView() const;
    QColor color() const;
    QColor inactiveColor() const;
    QColor highlightedColor() const;
    bool useHighlightedColor() const;
    QColor selectedColor() const;
    bool useSelectedColor() const;
    QMatrix4x4 extraTransformation() const;
    bool useExtraTransformation() const;
    QColor superiorPenColor() const;
    bool useSuperiorPenColor() const;
    int lastVisibleVertex() const;
    bool showGripHandles() const;
    QColor lineStartPointsColor() const;
    bool lineStartPointsShow() const;
    int lineStartPointsSize() const;
    QColor lineEndPointArrowsColor() const;
    bool lineEndPointArrowsShow() const;
    int lineEndPointArrowsLength() const;
    int lineEndPointArrowsWidth() const;
    QVariantList standardPenColors() const;
    QVariantList standardPenSizes() const;
    QVariantList standardPenUnits() const;
    QVariantList standardPenShow() const;
    QVariantList superiorPenMapColors() const;
    QVariantList superiorPenMapSizes() const;
    QVariantList superiorPenMapUnits() const;
    QVariantList superiorPenMapUse() const;

public slots:
    // Both matrices include the view, so both go stale when the camera moves and should be set
    // together. Qt3D fills in by itself only the uniforms that bear its own standard names.
    void setJoblinesModelViewProjection(QMatrix4x4 transformation);
    void setJoblinesModelView(QMatrix4x4 transformation);
    void setColor(QColor colorValue);
    void setInactiveColor(QColor colorValue);
    void setHighlightedColor(QColor colorValue);
    // The switch is separate from the colour, so a colour can be prepared beforehand and the
    // effect turned on or off without losing it. The selection, superior pen and extra
    // transformation pairs are split in the same way.
    void setUseHighlightedColor(bool useValue);
    void setSelectedColor(QColor colorValue);
    void setUseSelectedColor(bool useValue);
    void setExtraTransformation(QMatrix4x4 transformation);
    void setUseExtraTransformation(bool useValue);
    void setSuperiorPenColor(QColor colorValue);
    void setUseSuperiorPenColor(bool useValue);
    // Counts in vertices, not in lines or jobs, so a caller stepping through jobs must first
    // convert its position to a vertex index.
    void setLastVisibleVertex(int lastVisibleVertex);
    void setShowGripHandles(bool showValue);
    void setLineStartPointsColor(QColor colorValue);
    void setLineStartPointsShow(bool showValue);
    // A whole number of pixels on screen, not a length in the scene: a size of 8 stays 8 pixels
    // when the view is zoomed by 2.
    void setLineStartPointsSize(int sizeValue);
    void setLineEndPointArrowsColor(QColor colorValue);
    void setLineEndPointArrowsShow(bool showValue);
    void setLineEndPointArrowsLength(int lengthValue);
    void setLineEndPointArrowsWidth(int widthValue);
    // Colours, sizes, units and visibility of the standard pens arrive in four separate calls.
    // Between two of them the material can hold new values of one list beside old values of
    // another, so update all affected lists before the next frame.
    void setStandardPenColors(QVariantList colorValues);
    void setStandardPenSizes(QVariantList sizeValues);
    void setStandardPenUnits(QVariantList unitValues);
    void setStandardPenShow(QVariantList showValues);
    // No option slot below covers the superior pen map, so its four lists change only through
    // these setters.
    void setSuperiorPenMapColors(QVariantList colorValues);
    void setSuperiorPenMapSizes(QVariantList sizeValues);
    void setSuperiorPenMapUnits(QVariantList unitValues);
    void setSuperiorPenMapUse(QVariantList useValues);
    // Point size and line width belong to render states rather than shader parameters, which is
    // why they have no property or getter here. Many OpenGL core profile drivers support no line
    // width above 1.
    void setPointSize(float value);
    void setLineWidth(float value);

    // These slots receive no value, so the current one has to be fetched from the options when the
    // slot runs. The matrices, the animation position and the grip handle switch have no such slot
    // and depend on their setters.
    void process_veltranoOptionsVeInactiveObjectsColorChanged();
    void process_veltranoOptionsVeHighlightedObjectsColorChanged();
    void process_veltranoOptionsVeSelectedObjectsColorChanged();
    void process_veltranoOptionsVeLineStartPointsColorChanged();
    void process_veltranoOptionsVeLineStartPointsShowChanged();
    void process_veltranoOptionsVeLineStartPointsSizeChanged();
    void process_veltranoOptionsVeLineEndPointArrowsColorChanged();
    void process_veltranoOptionsVeLineEndPointArrowsShowChanged();
    void process_veltranoOptionsVeLineEndPointArrowsLengthChanged();
    void process_veltranoOptionsVeLineEndPointArrowsWidthChanged();
    void process_veltranoOptionsStandardPenColorsChanged();
    void process_veltranoOptionsStandardPenSizesChanged();
    void process_veltranoOptionsStandardPenUnitsChanged();
    void process_veltranoOptionsStandardPenShowChanged();

private:
    // Qt3D binds a parameter to a uniform by name, so the text must match the shader's spelling
    // exactly. A parameter that matches no uniform simply has no effect on the drawing.
    Qt3DRender::QParameter* newParameter(const char* name, const QVariant& value);
    // A render pass uses one shader program at a time, so the choice has to be made again whenever
    // a marker is switched on or off.
    void chooseShaderProgram();

    // The Qt3D chain runs from effect to technique to render pass to shader program. Every pointer
    // from here on starts as null, so nothing may be dereferenced before it has been created.
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    // Keeping both programs lets a switch reuse an existing object instead of building and
    // compiling a shader again.
    Qt3DRender::QShaderProgram* m_markersProgram = nullptr;
    Qt3DRender::QShaderProgram* m_linesAndDotsProgram = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    // The fixed size counts only while this state is in Fixed mode. In Programmable mode the
    // shader's gl_PointSize decides.
    Qt3DRender::QPointSize* m_pointSize = nullptr;
    Qt3DRender::QLineWidth* m_lineWidth = nullptr;
    // Blend factors settle how a colour's alpha mixes with what is already in the frame, so the
    // result can depend on drawing order.
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;

    // Holds the same kind of pointer as the named fields below, allowing all parameters to be
    // handled in one loop, while the named fields give each setter direct access to its own.
    QList<Qt3DRender::QParameter*> m_parameters;
    Qt3DRender::QParameter* m_joblinesModelViewProjection = nullptr;
    Qt3DRender::QParameter* m_joblinesModelView = nullptr;
    Qt3DRender::QParameter* m_color = nullptr;
    Qt3DRender::QParameter* m_inactiveColor = nullptr;
    Qt3DRender::QParameter* m_highlightedColor = nullptr;
    Qt3DRender::QParameter* m_useHighlightedColor = nullptr;
    Qt3DRender::QParameter* m_selectedColor = nullptr;
    Qt3DRender::QParameter* m_useSelectedColor = nullptr;
    Qt3DRender::QParameter* m_extraTransformation = nullptr;
    Qt3DRender::QParameter* m_useExtraTransformation = nullptr;
    Qt3DRender::QParameter* m_superiorPenColor = nullptr;
    Qt3DRender::QParameter* m_useSuperiorPenColor = nullptr;
    Qt3DRender::QParameter* m_lastVisibleVertex = nullptr;
    Qt3DRender::QParameter* m_showGripHandles = nullptr;
    Qt3DRender::QParameter* m_lineStartPointsColor = nullptr;
    Qt3DRender::QParameter* m_lineStartPointsShow = nullptr;
    Qt3DRender::QParameter* m_lineStartPointsSize = nullptr;
    Qt3DRender::QParameter* m_lineEndPointArrowsColor = nullptr;
    Qt3DRender::QParameter* m_lineEndPointArrowsShow = nullptr;
    Qt3DRender::QParameter* m_lineEndPointArrowsLength = nullptr;
    Qt3DRender::QParameter* m_lineEndPointArrowsWidth = nullptr;
    Qt3DRender::QParameter* m_standardPenColors = nullptr;
    Qt3DRender::QParameter* m_standardPenSizes = nullptr;
    Qt3DRender::QParameter* m_standardPenUnits = nullptr;
    Qt3DRender::QParameter* m_standardPenShow = nullptr;
    Qt3DRender::QParameter* m_superiorPenMapColors = nullptr;
    Qt3DRender::QParameter* m_superiorPenMapSizes = nullptr;
    Qt3DRender::QParameter* m_superiorPenMapUnits = nullptr;
    Qt3DRender::QParameter* m_superiorPenMapUse = nullptr;

    // Handles for undoing the option connections. Destroying a handle or clearing this list does
    // not disconnect anything; that takes an explicit disconnect or the end of the sender or
    // receiver.
    QList<QMetaObject::Connection> m_optionConnections;
};
