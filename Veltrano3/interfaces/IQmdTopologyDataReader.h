#pragma once

#include <QList>
#include <QtPlugin>

#include "TLV_Kovlink/api/Kovlink.h"

class QVector4D;

// The measuring-device topology points of a controller's signal-stream data.
class IQmdTopologyDataReader
{
public:
    virtual ~IQmdTopologyDataReader() = default;
    virtual bool hasTopologyData(QObject* requester, HController controller) = 0;
    virtual QList<QVector4D> getTopologyData(QObject* requester, HController controller) = 0;
};

#define IQmdTopologyDataReader_iid "telvor.IQmdTopologyDataReader/1.0"
Q_DECLARE_INTERFACE(IQmdTopologyDataReader, IQmdTopologyDataReader_iid)
