#include "QorWidgets/images/CvMatGLPainter.h"

#include "QorWidgets/images/CvUtils.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLTexture>
#include <QPalette>
#include <QThread>

CCvMatGLPainter::CCvMatGLPainter(QWidget* parent)
    : QOpenGLWidget(parent)
    , m_clearColor(QApplication::palette().color(QPalette::Window))
{
    QSurfaceFormat surface = format();
    surface.setVersion(3, 2);
    surface.setProfile(QSurfaceFormat::CoreProfile);
    setFormat(surface);
}

CCvMatGLPainter::~CCvMatGLPainter()
{
    // The base destroys the context after this part is gone.
    if (QOpenGLContext* own = context())
        disconnect(own, nullptr, this, nullptr);
    releaseGLResources();
}

void CCvMatGLPainter::setFrame(const cv::Mat& frame)
{
    if (frame.empty())
        return;
    // A copy of its own, made before the lock: the caller may reuse its
    // buffer once this returns, and the painter never writes into a frame it
    // handed on. Under the lock the frame is only exchanged.
    cv::Mat copy = frame.clone();
    QSize previous;
    {
        std::lock_guard<std::recursive_mutex> guard(m_frameLock);
        previous = QSize(m_frame.cols, m_frame.rows);
        m_frame = copy;
        m_frameChanged = true;
    }
    if (QThread::currentThread() == thread())
        applyFrameSize(previous);
    else
        QMetaObject::invokeMethod(
            this, [this, previous]() { applyFrameSize(previous); }, Qt::QueuedConnection);
}

void CCvMatGLPainter::applyFrameSize(QSize previous)
{
    if (!m_fitToWindow) {
        const QSize size = frameSize();
        if (size != previous)
            setFixedSize(size);
    }
    update();
}

QSize CCvMatGLPainter::frameSize() const
{
    std::lock_guard<std::recursive_mutex> guard(m_frameLock);
    if (m_frame.empty())
        return minimumSizeHint();
    return {m_frame.cols, m_frame.rows};
}

void CCvMatGLPainter::setFitToWindow(bool fit)
{
    if (fit == m_fitToWindow)
        return;
    m_fitToWindow = fit;
    update();
}

void CCvMatGLPainter::createGeometry()
{
    m_vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    m_normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m_textureCoordinates = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
}

void CCvMatGLPainter::releaseGLResources()
{
    makeCurrent();
    delete m_texture;
    m_texture = nullptr;
    // A shader program stays bound to the context it was first linked in.
    m_program.reset();
    m_vertexBuffer.destroy();
    m_vertexArray.destroy();
    doneCurrent();
}

void CCvMatGLPainter::initializeGL()
{
    initializeOpenGLFunctions();
    // A new context (the widget moved to another window) uploads the frame
    // again; the texture, the program and the buffers go with the context
    // they belong to.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CCvMatGLPainter::releaseGLResources,
            Qt::UniqueConnection);
    {
        std::lock_guard<std::recursive_mutex> guard(m_frameLock);
        m_frameChanged = !m_frame.empty();
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_MULTISAMPLE);
    glClearColor(float(m_clearColor.redF()), float(m_clearColor.greenF()), float(m_clearColor.blueF()),
                 float(m_clearColor.alphaF()));

    m_program = std::make_unique<QOpenGLShaderProgram>();
    if (!m_program->addShaderFromSourceFile(QOpenGLShader::Vertex,
                                            QStringLiteral(":") + QStringLiteral("/shaders/cvMatPainterGL32Shader.vert")))
        qWarning() << m_program->log();
    if (!m_program->addShaderFromSourceFile(QOpenGLShader::Fragment,
                                            QStringLiteral(":") + QStringLiteral("/shaders/cvMatPainterGL32Shader.frag")))
        qWarning() << m_program->log();
    if (!m_program->link())
        qWarning() << "Could not link shader program:" << m_program->log();

    m_vertexArray.create();
    m_vertexArray.bind();
    createGeometry();
    m_vertexBlockSize = m_vertices.size() * int(sizeof(QVector3D));
    m_normalBlockSize = m_normals.size() * int(sizeof(QVector3D));
    m_textureCoordinateBlockSize = m_textureCoordinates.size() * int(sizeof(QVector2D));
    m_vertexBuffer.create();
    m_vertexBuffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
    m_vertexBuffer.bind();
    m_vertexBuffer.allocate(m_vertexBlockSize + m_normalBlockSize + m_textureCoordinateBlockSize);
    m_vertexBuffer.write(0, m_vertices.constData(), m_vertexBlockSize);
    m_vertexBuffer.write(m_vertexBlockSize, m_normals.constData(), m_normalBlockSize);
    m_vertexBuffer.write(m_vertexBlockSize + m_normalBlockSize, m_textureCoordinates.constData(),
                         m_textureCoordinateBlockSize);
    m_vertexBuffer.release();
    m_vertexArray.release();
}

void CCvMatGLPainter::resizeGL(int w, int h)
{
    // Also while hidden: the first call comes before the widget counts as
    // visible, and skipping it would leave the projection at identity, so
    // nothing would show until the next resize.
    glViewport(0, 0, w, h);
    m_projection.setToIdentity();
    m_projection.ortho(0.0f, float(w), float(h), 0.0f, 0.0f, 1.0f);
}

void CCvMatGLPainter::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_vertexArray.bind();
    m_program->bind();
    m_vertexBuffer.bind();
    m_program->setAttributeBuffer("vertex", GL_FLOAT, 0, 3);
    m_program->setAttributeBuffer("normal", GL_FLOAT, m_vertexBlockSize, 3);
    m_program->setAttributeBuffer("texCoord", GL_FLOAT, m_vertexBlockSize + m_normalBlockSize, 2);
    m_program->enableAttributeArray("vertex");
    m_program->enableAttributeArray("normal");
    m_program->enableAttributeArray("texCoord");
    m_program->setUniformValue("fitToWindow", m_fitToWindow ? 1 : 0);
    m_program->setUniformValue("windowSize", QVector2D(float(width()), float(height())));
    m_program->setUniformValue("projection", m_projection);
    // The frame is taken under the lock and uploaded without it: a decoder
    // thread handing the next one over never waits for the GL, and the
    // upload reads a frame nobody writes any more.
    cv::Mat frame;
    {
        std::lock_guard<std::recursive_mutex> guard(m_frameLock);
        if (m_frameChanged)
            frame = m_frame;
        m_frameChanged = false;
    }
    if (!frame.empty()) {
        delete m_texture;
        m_texture = nullptr;
        const QImage image = CCvUtils::cvMatToImage(frame);
        if (!image.isNull()) {
            m_texture = new QOpenGLTexture(image, QOpenGLTexture::GenerateMipMaps);
            m_texture->setMinificationFilter(QOpenGLTexture::Nearest);
            m_texture->setMagnificationFilter(QOpenGLTexture::Linear);
            m_texture->setWrapMode(QOpenGLTexture::ClampToEdge);
            m_textureSize = QSize(frame.cols, frame.rows);
        }
    }
    if (m_texture) {
        m_program->setUniformValue("imageSize", QVector2D(float(m_textureSize.width()), float(m_textureSize.height())));
        m_program->setUniformValue("texture", 0);
        m_texture->bind(0);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        m_texture->release();
    }
    m_program->disableAttributeArray("vertex");
    m_program->disableAttributeArray("normal");
    m_program->disableAttributeArray("texCoord");
    m_vertexBuffer.release();
    m_program->release();
    m_vertexArray.release();
}
