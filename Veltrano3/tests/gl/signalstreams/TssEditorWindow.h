#pragma once

#include "support/RenderedFrames.h"

#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>

#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// What the signal-stream pixel tests share.
namespace TssEditorWindow {

// One vector editor: a capture window drawing with the editor's frame graph
// and a layer node for the signal-stream data. The content camera shows
// 'area' (y upwards).
class Editor
{
public:
    explicit Editor(const QRectF& area = QRectF(-1, -1, 2, 2), int pixels = 120)
        : window(QSize(pixels, pixels))
    {
        frameGraph = new CVectorEditorFrameGraph();
        frameGraph->setSurface(&window);
        window.useFrameGraph(frameGraph);
        frameGraph->setContentCamera(window.camera());
        for (const QString& name : {QStringLiteral("ViewportCamera"), QStringLiteral("WindowFrameCamera")}) {
            auto* camera = new Qt3DRender::QCamera(window.scene());
            camera->setObjectName(name);
            camera->lens()->setOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
            if (name == QLatin1String("ViewportCamera"))
                frameGraph->setViewportCamera(camera);
            else
                frameGraph->setWindowFrameCamera(camera);
        }
        show(area);
        layer = new CVectorEditorSceneNode(window.scene(), &window);
        layer->setObjectName(QStringLiteral("signal-stream layer"));
        layer->setLayer(frameGraph->tssDataLayer());
        // A window that is never shown has no surface for its renderer.
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            ADD_FAILURE() << "the window was not exposed";
    }

    void show(const QRectF& area)
    {
        shown = area;
        window.camera()->lens()->setOrthographicProjection(float(area.left()), float(area.right()),
                                                           float(area.top()), float(area.bottom()), 0.1f, 100.0f);
    }

    // The window position of a world point, in pixels from the image's top left.
    QPointF windowPoint(const QImage& image, const QPointF& world) const
    {
        return QPointF((world.x() - shown.left()) / shown.width() * image.width(),
                       (shown.bottom() - world.y()) / shown.height() * image.height());
    }

    // The pixel whose centre is nearest to the world point offset by 'offset' pixels.
    QColor colourNear(const QImage& image, const QPointF& world, const QPointF& offset = QPointF()) const
    {
        const QPointF at = windowPoint(image, world) + offset;
        const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
        if (!image.rect().contains(pixel))
            return QColor();
        return image.pixelColor(pixel);
    }

    TestSupport::Qt3DCaptureWindow window;
    CVectorEditorFrameGraph* frameGraph = nullptr;
    CVectorEditorSceneNode* layer = nullptr;
    QRectF shown;
};

// Every message of the program's handler while it lives.
class ReportedMessages
{
public:
    struct Message
    {
        QString name;
        QObject* sender;
        QString place;
        TLV_Common::TMessageParameters parameters;
    };

    ReportedMessages()
    {
        CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
        m_connection = QObject::connect(
            handler, &TLV_Common::CGenericMessageHandler::newMessage, handler,
            [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString name, QString place,
                   TLV_Common::TMessageParameters parameters) { messages.append({name, sender, place, parameters}); },
            Qt::DirectConnection);
    }
    ~ReportedMessages() { QObject::disconnect(m_connection); }

    QList<Message> named(const QString& name) const
    {
        QList<Message> found;
        for (const Message& message : messages)
            if (message.name == name)
                found.append(message);
        return found;
    }

    QList<Message> messages;

private:
    QMetaObject::Connection m_connection;
};

} // namespace TssEditorWindow
