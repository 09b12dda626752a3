/*
 * Shows CGeneric3DWindow on a real display and checks its size and camera, the pixels it draws,
 * who owns its scene, and the threads and OpenGL resources it leaves behind. CapturedWindow puts a
 * render capture into the window's frame graph, and the drawing tests compare pixels only once two
 * frames in a row are equal. The thread tests count the entries of /proc/self/task, so they need
 * Linux, and they open one window beforehand to get a steady count. Two helpers hook into Qt for
 * the whole process, one through the message handler and one through the object creation hook;
 * both keep their state in statics and put the earlier hook back when they end. The OpenGL limits
 * are compared with the output of the glxinfo program.
 */
#include "TLV_Common/graphics3d/GLWindowFrame.h"
#include "TLV_Common/graphics3d/Generic3DWindow.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"

#include "TestSupport/Qt3DCaptureWindow.h"
#include "TestSupport/WaitBounds.h"

#include <Qt3DCore/QEntity>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>

#include <QDir>
#include <QMutex>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

#include <private/qhooks_p.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts Qt 3D's warning that a renderer ended without freeing its OpenGL
// resources (its context, buffers, shaders and vertex arrays stay behind).
class CReleaseWarningCounter
{
public:
    // Only one counter may live at a time: s_previous is static, and a second one would store this
    // handler as its own predecessor, so that forwarding would call itself without end.
    CReleaseWarningCounter() { s_previous = qInstallMessageHandler(&handler); }
    ~CReleaseWarningCounter() { qInstallMessageHandler(s_previous); }
    // The count runs on for the whole process and is not reset by a new counter, so compare it
    // with a value read beforehand.
    static int count() { return s_count.loadAcquire(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Recognised by a part of Qt 3D's message text. The count is atomic because a message may
        // be logged on any thread.
        if (message.contains(QLatin1String("OpenGL resources will not be destroyed")))
            s_count.fetchAndAddOrdered(1);
        if (s_previous)
            s_previous(type, context, message);
    }
    static QtMessageHandler s_previous;
    static QAtomicInt s_count;
};
QtMessageHandler CReleaseWarningCounter::s_previous = nullptr;
QAtomicInt CReleaseWarningCounter::s_count;

// The ids of the threads now in this process: Linux keeps one directory per thread, named after
// its id, under /proc/self/task.
QSet<QString> threadIds()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

// Holds this thread up once, at its first object after a new thread of the
// process appeared while armed: as a loaded machine holds up the thread that
// starts a renderer right after the render thread has started.
class CHoldUpAfterThreadStart
{
public:
    // Must be created on the thread that is to be held up, since that thread is remembered here.
    // Qt calls the AddQObject hook for every QObject constructed, on any thread.
    CHoldUpAfterThreadStart()
    {
        s_thread = QThread::currentThread();
        s_previous = qtHookData[QHooks::AddQObject];
        // The hook table holds plain integers, so the compiler does not check the function: its
        // signature must stay that of QHooks::AddQObjectCallback.
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&added);
    }
    ~CHoldUpAfterThreadStart() { qtHookData[QHooks::AddQObject] = s_previous; }
    void arm()
    {
        // Taken before arming, so that the hook has a set to compare with. Ids are compared rather
        // than counts: going from {10, 11} to {10, 12} leaves the count at two, yet the difference
        // {12} shows the new thread.
        s_threadsBefore = threadIds();
        s_armed = true;
    }
    static bool heldUp() { return s_heldUp; }

private:
    static void added(QObject* object)
    {
        // The cheap checks come first: the directory is read only while armed and only on the
        // remembered thread, not for each object created anywhere in the process.
        if (s_armed && QThread::currentThread() == s_thread && !(threadIds() - s_threadsBefore).isEmpty()) {
            // Disarmed before the sleep, so that one arming causes one delay at most.
            s_armed = false;
            s_heldUp = true;
            // Long enough for the new thread to run well ahead while this one stands still.
            QThread::msleep(200);
        }
        // An earlier hook, if there is one, is called for each object, whether or not this one is
        // armed.
        if (s_previous)
            reinterpret_cast<QHooks::AddQObjectCallback>(s_previous)(object);
    }
    static QThread* s_thread;
    static quintptr s_previous;
    static QSet<QString> s_threadsBefore;
    static bool s_armed;
    static bool s_heldUp;
};
QThread* CHoldUpAfterThreadStart::s_thread = nullptr;
quintptr CHoldUpAfterThreadStart::s_previous = 0;
QSet<QString> CHoldUpAfterThreadStart::s_threadsBefore;
bool CHoldUpAfterThreadStart::s_armed = false;
bool CHoldUpAfterThreadStart::s_heldUp = false;

// A window whose frame graph has a render capture above the forward renderer,
// the content camera showing x and y in [-1, 1].
class CapturedWindow
{
public:
    explicit CapturedWindow(QSize size = QSize(160, 120))
        : window(std::make_unique<CGeneric3DWindow>())
    {
        window->resize(size);
        // The capture node becomes the top of the frame graph with the forward renderer as its
        // child, so a capture holds what that renderer drew.
        capture = new Qt3DRender::QRenderCapture();
        window->defaultFrameGraph()->setParent(capture);
        window->defaultFrameGraph()->setCamera(window->camera());
        window->defaultFrameGraph()->setClearColor(Qt::black);
        window->setActiveFrameGraph(capture);
        // The camera stands at z = 10 and looks at the origin, so the plane z = 0 lies 10 units
        // away, well between the near plane at 0.1 and the far plane at 100.
        window->camera()->lens()->setOrthographicProjection(-1, 1, -1, 1, 0.1f, 100);
        window->camera()->setPosition(QVector3D(0, 0, 10));
        window->camera()->setViewCenter(QVector3D(0, 0, 0));
        window->camera()->setUpVector(QVector3D(0, 1, 0));
    }

    // False if the window is not exposed within 30 seconds. The caller must check this before it
    // asks for frames.
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get(), 30000);
    }

    // A frame equal to the one before it: the scene has reached the renderer.
    QImage settledFrame()
    {
        // Takes up to eleven captures. A failed capture ends the loop and gives a null image, so
        // callers check for null; if no two frames in a row are equal, the last one is returned.
        QImage previous = TestSupport::captureFrame(capture);
        for (int i = 0; i < 10 && !previous.isNull(); ++i) {
            QImage next = TestSupport::captureFrame(capture);
            if (next == previous)
                return next;
            previous = next;
        }
        return previous;
    }

    // Held by pointer so that a test can end the window early with reset() and then look at what
    // is left. The capture pointer is not to be used after that.
    std::unique_ptr<CGeneric3DWindow> window;
    Qt3DRender::QRenderCapture* capture = nullptr;
};

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TEST(Generic3DWindowTest, SizeAspectAndViewportInterface)
{
    CGeneric3DWindow window;
    EXPECT_EQ(QSize(1024, 768), window.size());
    EXPECT_FLOAT_EQ(1024.0f / 768.0f, window.camera()->aspectRatio());
    EXPECT_EQ("ContentCamera", window.camera()->objectName());
    EXPECT_EQ(QRect(0, 0, 1024, 768), window.getGLViewport());
    // Both casts must give the same address. qobject_cast finds an interface through its
    // identifier string, which the next check passes directly.
    EXPECT_EQ(static_cast<IGLViewport*>(&window), qobject_cast<IGLViewport*>(&window));
    EXPECT_NE(nullptr, window.qt_metacast("telvor.widgets.IGLViewport/1.0"));
    EXPECT_EQ(window.defaultFrameGraph(), window.activeFrameGraph());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    window.resize(800, 400);
    // The camera follows the resize through events, hence the wait. 800 / 400 is exactly 2, so
    // comparing floats with == is sound here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.camera()->aspectRatio() == 2.0f; }, TestSupport::WaitBoundMs));
    EXPECT_EQ(QRect(0, 0, 800, 400), window.getGLViewport());
}

TEST(Generic3DWindowTest, OnDemandWindowDrawsOnExposeAndUpdateRequest)
{
    CapturedWindow captured;
    // Under this policy Qt 3D draws when something has changed instead of all the time. The
    // captures below show that frames still come after an update request and after hiding and
    // showing again.
    captured.window->renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::OnDemand);
    ASSERT_TRUE(captured.show());
    ASSERT_FALSE(captured.settledFrame().isNull());
    captured.window->requestUpdate();
    EXPECT_FALSE(TestSupport::captureFrame(captured.capture).isNull());
    captured.window->hide();
    captured.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(captured.window.get(), 30000));
    EXPECT_FALSE(TestSupport::captureFrame(captured.capture).isNull());
}

TEST(Generic3DWindowTest, FrameDrawsAlongTheViewportEdges)
{
    CapturedWindow captured;
    // Created without a parent, so the test owns the scene and deletes it at the end.
    auto* scene = new Qt3DCore::QEntity();
    auto* frame = new CGLWindowFrame(scene);
    frame->setColor(Qt::red);
    captured.window->setRootEntity(scene);
    ASSERT_TRUE(captured.show());
    const QImage image = captured.settledFrame();
    ASSERT_FALSE(image.isNull());
    // Set the variable to a directory to keep the picture for a look by eye; it does not affect
    // the checks.
    if (qEnvironmentVariableIsSet("VELTRANO_KEEP_CAPTURES"))
        image.save(QString::fromLocal8Bit(qgetenv("VELTRANO_KEEP_CAPTURES")) + "/frame.png");
    const int w = image.width();
    const int h = image.height();
    const QColor red(Qt::red);
    EXPECT_EQ(red, image.pixelColor(0, h / 2)) << "left";
    // Pixels count from 0, so in a picture 160 wide the right edge is column 159 and the middle is
    // column 80.
    EXPECT_EQ(red, image.pixelColor(w - 1, h / 2)) << "right";
    EXPECT_EQ(red, image.pixelColor(w / 2, 0)) << "top";
    EXPECT_EQ(red, image.pixelColor(w / 2, h - 1)) << "bottom";
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(w / 2, h / 2)) << "clear colour inside";
    // Column 2 is already background, so the left line is at most two pixels wide.
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(2, h / 2));

    // The window must let go of the scene as it ends. Were the scene still its child, it would be
    // destroyed here and the delete below would free it a second time.
    captured.window.reset();
    EXPECT_EQ(nullptr, scene->parent()) << "the scene outlives the window";
    delete scene;
}

TEST(Generic3DWindowTest, RootEntityHandling)
{
    CapturedWindow captured;
    // A QPointer turns null when its object is deleted, which lets the test see whether the window
    // took the scene with it.
    QPointer<Qt3DCore::QEntity> scene = new Qt3DCore::QEntity();
    captured.window->setRootEntity(scene);
    // The window hangs the scene under a node of its own. This address is compared later to see
    // that the scene was not moved elsewhere.
    Qt3DCore::QNode* internalRoot = scene->parentNode();
    ASSERT_NE(nullptr, internalRoot);
    captured.window->setRootEntity(scene);
    EXPECT_EQ(internalRoot, scene->parentNode()) << "the same root changes nothing";

    ASSERT_TRUE(captured.show());
    ASSERT_FALSE(captured.settledFrame().isNull());
    captured.window->hide();
    ASSERT_TRUE(captured.show());
    EXPECT_FALSE(captured.settledFrame().isNull()) << "a second show keeps the engine running";
    EXPECT_EQ(internalRoot, scene->parentNode());

    // A null root gives the scene back without deleting it. It is then set again, so that the
    // window ends with a scene in place.
    captured.window->setRootEntity(nullptr);
    EXPECT_EQ(nullptr, scene->parent());
    captured.window->setRootEntity(scene);
    captured.window.reset();
    // An ASSERT because the lines after it use the scene.
    ASSERT_FALSE(scene.isNull()) << "not deleted with the window";
    EXPECT_EQ(nullptr, scene->parent());
    delete scene.data();
}

TEST(Generic3DWindowTest, ScenesDeletedByTheirOwnerWhileShown)
{
    CapturedWindow captured;
    const auto framedScene = [](const QColor& color) {
        auto* scene = new Qt3DCore::QEntity();
        auto* frame = new CGLWindowFrame(scene);
        frame->setColor(color);
        return scene;
    };
    // Without a frame this returns an invalid colour, which equals neither red, green nor black,
    // so a failed capture fails the comparison too.
    const auto leftEdge = [&captured]() {
        const QImage image = captured.settledFrame();
        return image.isNull() ? QColor() : image.pixelColor(0, image.height() / 2);
    };
    auto* red = framedScene(Qt::red);
    captured.window->setRootEntity(red);
    ASSERT_TRUE(captured.show());
    EXPECT_EQ(QColor(Qt::red), leftEdge());

    // The scene is deleted while it is still the window's root. The window must go back to the
    // clear colour and accept another root afterwards.
    delete red;
    EXPECT_EQ(QColor(Qt::black), leftEdge());
    auto* green = framedScene(Qt::green);
    captured.window->setRootEntity(green);
    EXPECT_EQ(QColor(Qt::green), leftEdge());

    // The window ends after its scene.
    delete green;
    EXPECT_EQ(QColor(Qt::black), leftEdge());
    captured.window.reset();
}

TEST(Generic3DWindowTest, WindowsEndTheirThreads)
{
    // One window first: Qt and Mesa keep a few process-wide threads.
    {
        CapturedWindow warmUp;
        ASSERT_TRUE(warmUp.show());
        ASSERT_FALSE(warmUp.settledFrame().isNull());
    }
    QCoreApplication::processEvents();
    // Counted after the first window has ended, so that the process-wide threads it brought in
    // belong to the starting value.
    const int before = threadCount();
    for (int i = 0; i < 20; ++i) {
        // Lives for one round only. Over 20 rounds even a single thread left behind per window
        // would add 20 to the count.
        CGeneric3DWindow window;
        window.resize(64, 48);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000)) << i;
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // Threads may take a moment to end, hence the wait. The count may also drop below the starting
    // value if something was still ending when that was taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadCount() <= before; }, TestSupport::WaitBoundMs))
        << threadCount() << " threads, " << before << " before";
}

TEST(Generic3DWindowTest, TheEngineStartsOnceTheEventLoopComesRoundAfterTheShow)
{
    // Not inside the show: a window shown with its top-level window would
    // otherwise hold up that window's mapping with the render thread's start.
    {
        CapturedWindow warmUp;
        ASSERT_TRUE(warmUp.show());
        ASSERT_FALSE(warmUp.settledFrame().isNull());
    }
    QCoreApplication::processEvents();
    CapturedWindow captured;
    // Taken after the window is constructed, so that only threads started by the show or later
    // make a difference.
    const int before = threadCount();
    captured.window->show();
    EXPECT_EQ(threadCount(), before);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(captured.window.get(), 30000));
    // Waiting for the exposure ran the event loop, and by then the engine's threads must be there.
    EXPECT_GT(threadCount(), before);
    EXPECT_FALSE(captured.settledFrame().isNull());
}

TEST(Generic3DWindowTest, WindowsClosedRightAfterTheirShowEndCleanly)
{
    // Closed before the engine starts, as it starts (the renderer then still
    // has a queued call for the surface it ends on, which must not outlive
    // it) and as soon as the window is on the screen.
    enum Moment { BeforeTheEventLoop, AtTheEnginesStart, WhenExposed };
    for (Moment moment : {BeforeTheEventLoop, AtTheEnginesStart, WhenExposed}) {
        // Repeated because the outcome depends on how the threads happen to interleave.
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(int(moment));
            auto window = std::make_unique<CGeneric3DWindow>();
            window->resize(64, 48);
            window->show();
            // Delivers only the calls queued for this window, which starts the engine without
            // running the rest of the event loop.
            if (moment == AtTheEnginesStart)
                QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
            if (moment == WhenExposed) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000)) << i;
            }
            window.reset();
            // Runs the event loop for a while after the window is gone, so that calls still queued
            // for its objects come up within the round that caused them.
            QTest::qWait(20);
        }
    }
}

TEST(Generic3DWindowTest, AWindowWhoseStartWasHeldUpFreesItsRendererOnClose)
{
    // Held up between the render thread's start and the renderer's set-up,
    // the renderer still ends with its OpenGL resources freed; with another
    // context current here, as in the program, a renderer that left them
    // behind aborts the program as it is deleted.
    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    ASSERT_TRUE(context.create());
    CReleaseWarningCounter warnings;
    // The counter is static, so the rounds are measured against its value before the first one.
    const int before = CReleaseWarningCounter::count();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CapturedWindow captured(QSize(64, 48));
        captured.window->show();
        // Created after the show and armed just before the engine starts, so that the first new
        // thread it notices comes from that start.
        CHoldUpAfterThreadStart holdUp;
        holdUp.arm();
        // Starts the engine.
        QCoreApplication::sendPostedEvents(captured.window.get(), QEvent::MetaCall);
        EXPECT_TRUE(CHoldUpAfterThreadStart::heldUp());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(captured.window.get(), 30000));
        EXPECT_FALSE(captured.settledFrame().isNull());
        // Made current right before the window ends, because the renderer has to be freed while
        // this other context is current on the thread.
        ASSERT_TRUE(context.makeCurrent(&surface));
        captured.window.reset();
        EXPECT_EQ(before, CReleaseWarningCounter::count());
    }
    context.doneCurrent();
}

// Parses "NAME = value[, value]" lines of `glxinfo -l` for the core profile.
QMap<QString, QString> glxinfoLimits()
{
    // Returns an empty map if glxinfo cannot be started or does not finish within a minute.
    QProcess process;
    process.start(QStringLiteral("glxinfo"), {QStringLiteral("-l")});
    if (!process.waitForFinished(60000))
        return {};
    const QString text = QString::fromLocal8Bit(process.readAllStandardOutput());
    const int core = text.indexOf(QStringLiteral("OpenGL core profile limits:"));
    QMap<QString, QString> limits;
    // For example, the line "    GL_MAX_TEXTURE_SIZE = 16384" gives the key GL_MAX_TEXTURE_SIZE
    // and the value "16384". The multiline option lets ^ and $ match at each line instead of only
    // at the ends of the text.
    const QRegularExpression line(QStringLiteral("^\\s*(GL_[A-Z0-9_]+) = (.+)$"),
                                  QRegularExpression::MultilineOption);
    // indexOf gives -1 if the heading is absent; the search then starts at 0 and covers the whole
    // text.
    auto it = line.globalMatch(text, qMax(core, 0));
    while (it.hasNext()) {
        const auto match = it.next();
        // The search runs on into the sections after the core profile, which may repeat a name.
        // The first value wins, so the core profile's is kept.
        if (!limits.contains(match.captured(1)))
            limits.insert(match.captured(1), match.captured(2).trimmed());
    }
    return limits;
}

TEST(Generic3DWindowTest, OpenGLLimitsMatchGlxinfo)
{
    // Must come before a context is made current below.
    EXPECT_EQ(0, COpenGLUtils::getMaxDrawBuffers()) << "no current context";
    const QMap<QString, QString> limits = glxinfoLimits();
    ASSERT_FALSE(limits.isEmpty()) << "glxinfo comes with mesa-utils (scripts/install-deps.sh)";

    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    ASSERT_TRUE(context.create());
    ASSERT_TRUE(context.makeCurrent(&surface));
    EXPECT_EQ(limits.value("GL_MAX_TEXTURE_SIZE").toInt(), COpenGLUtils::getMaxTextureSize());
    EXPECT_EQ(limits.value("GL_MAX_DRAW_BUFFERS").toInt(), COpenGLUtils::getMaxDrawBuffers());
    EXPECT_EQ(limits.value("GL_MAX_VERTEX_ATTRIBS").toInt(), COpenGLUtils::getMaxVertexAttribs());
    // A name absent from the map reads as 0, so equality alone could also hold between two zeros;
    // this rules that out for the texture size.
    EXPECT_GT(COpenGLUtils::getMaxTextureSize(), 0);
    // GL_POINT_SIZE_RANGE is the same value as GL_SMOOTH_POINT_SIZE_RANGE.
    const QStringList range = limits.value("GL_SMOOTH_POINT_SIZE_RANGE").split(QLatin1Char(','));
    // Guards the two accesses below. A value such as "1, 8" splits into "1" and " 8", hence the
    // trimming.
    ASSERT_EQ(2, range.size()) << limits.value("GL_SMOOTH_POINT_SIZE_RANGE").toStdString();
    const COpenGLUtils::POINT_SIZE_RANGE points = COpenGLUtils::getPointSizeRange();
    EXPECT_FLOAT_EQ(range.at(0).trimmed().toFloat(), points.minSize);
    EXPECT_FLOAT_EQ(range.at(1).trimmed().toFloat(), points.maxSize);
    context.doneCurrent();
}

} // namespace
