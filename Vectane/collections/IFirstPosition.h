#pragma once

#include "Vectane/VectaneGlobal.h"
#include "Vectane/VectaneTypes.h"

namespace Vectane {

// Asked only of non-empty collections.
class VECTANE_EXPORT IFirstPosition
{
public:
    virtual const TPoint& getFirstPosition() const = 0;

protected:
    ~IFirstPosition() = default;
};

} // namespace Vectane
