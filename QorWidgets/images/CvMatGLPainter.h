#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions_3_2_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QVector2D>
#include <QVector3D>
#include <QVector>

#include <opencv2/core/mat.hpp>

#include <memory>
#include <mutex>

class QOpenGLTexture;

// Draws the last frame as a textured rectangle, fitted into the widget or
// at its own size.
class QORWIDGETS_EXPORT CCvMatGLPainter : public QOpenGLWidget, protected QOpenGLFunctions_3_2_Core
{
    Q_OBJECT

public:
    explicit CCvMatGLPainter(QWidget* parent = nullptr);
    ~CCvMatGLPainter() override;

    // Any thread may hand frames over; the size change and the repaint
    // happen on the GUI thread.
    void setFrame(const cv::Mat& frame);
    void setFitToWindow(bool fit);
    bool fitToWindow() const { return m_fitToWindow; }
    QSize frameSize() const;
    QSize minimumSizeHint() const override { return {200, 150}; }

protected:
    void createGeometry();
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void applyFrameSize(QSize previous);
    void releaseGLResources();

    // The last frame handed over; replaced whole, never written into.
    cv::Mat m_frame;
    // Not yet uploaded into the texture.
    bool m_frameChanged = false;
    // Recursive, as the frame's users may nest; a standard mutex so that the
    // thread sanitizer sees the ordering (Qt's own is not instrumented).
    mutable std::recursive_mutex m_frameLock;
    // GUI thread only: the texture of the last frame uploaded and its size.
    QSize m_textureSize;
    bool m_fitToWindow = false;
    QColor m_clearColor;
    QMatrix4x4 m_projection;
    // GUI thread only, and each of the current context: a new context (the
    // widget moved into another window) builds them anew.
    QOpenGLTexture* m_texture = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    QOpenGLBuffer m_vertexBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLVertexArrayObject m_vertexArray;
    QVector<QVector3D> m_vertices;
    QVector<QVector3D> m_normals;
    QVector<QVector2D> m_textureCoordinates;
    int m_vertexBlockSize = 0;
    int m_normalBlockSize = 0;
    int m_textureCoordinateBlockSize = 0;
};
