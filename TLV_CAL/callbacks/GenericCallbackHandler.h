#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QObject>

namespace TLV_CAL {

// Base of the objects whose signals carry Kovlink's callbacks into Qt.
class TLV_CAL_EXPORT CGenericCallbackHandler : public QObject
{
    Q_OBJECT

public:
    explicit CGenericCallbackHandler(QObject* parent = nullptr);
    ~CGenericCallbackHandler() override;
};

} // namespace TLV_CAL
