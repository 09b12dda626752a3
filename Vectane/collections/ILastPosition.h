#pragma once

#include "Vectane/VectaneGlobal.h"
#include "Vectane/VectaneTypes.h"

namespace Vectane {

// Asked only of non-empty collections.
class VECTANE_EXPORT ILastPosition
{
public:
    virtual const TPoint& getLastPosition() const = 0;

protected:
    ~ILastPosition() = default;
};

} // namespace Vectane
