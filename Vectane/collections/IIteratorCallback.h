#pragma once

#include "Vectane/VectaneGlobal.h"
#include "Vectane/VectaneTypes.h"

namespace Vectane {

// What a walk over a document (CRawLines::iterate) reports, in drawing order.
class VECTANE_EXPORT IIteratorCallback
{
public:
    virtual void onDot(const TPoint& position) = 0;
    // first: the sub-path's first line; last: its last line (both for one line).
    virtual void onLine(const TPoint& start, const TPoint& end, bool first, bool last) = 0;
    virtual void onUnsupportedElement(const TWords& words) = 0;
    virtual ~IIteratorCallback() = default;
};

} // namespace Vectane
