#pragma once

#define VECTANE_EXPORT __attribute__((visibility("default")))

namespace Vectane {
}
