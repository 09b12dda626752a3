#pragma once

#include <QString>
#include <QtPlugin>

#include "TLV_Kovlink/api/Kovlink.h"

// Pictures of a controller's node subtree, made on worker threads. Each
// request answers an identifier (0: refused); the receiver's slot
// onRasterGraphicsCreationFinished(quint32, QImage) or
// onVectorGraphicsCreationFinished(quint32, QString) gets it back with the result.
class IGraphicalContentProvider
{
public:
    virtual quint32 createRasterGraphicsFromSubtree(QObject* receiver, HController controller, QString subtreeName,
                                                    int scaleMode, int widthPX, int heightPX, float widthMM,
                                                    float heightMM, float lineWidth) = 0;
    virtual quint32 createVectorGraphicsFromSubtree(QObject* receiver, HController controller, QString subtreeName,
                                                    float leftMM, float topMM, float widthMM, float heightMM,
                                                    float lineWidth) = 0;

protected:
    ~IGraphicalContentProvider() = default;
};

#define IGraphicalContentProvider_iid "telvor.IGraphicalContentProvider/1.0"
Q_DECLARE_INTERFACE(IGraphicalContentProvider, IGraphicalContentProvider_iid)
