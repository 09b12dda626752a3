#pragma once

#include "TLV_Kovlink/bitmaps/GreyImage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace TLV_Kovlink {

// The pictures one controller has opened, by image id. Each controller has a
// table of its own, so no controller can read or close another's pictures,
// and its pictures go with its handlers when the controller object goes.
// Ids come from one process-wide counter and are never reused.
class COpenBitmapTable {
public:
    // The next image id: 1 first, then one more for each id taken.
    static int32_t takeImageId();

    void add(int32_t id, std::shared_ptr<const CGreyImage> image);
    // The picture, shared: closing it while a caller still reads it leaves
    // the caller's copy alive until the caller lets go.
    std::shared_ptr<const CGreyImage> find(int32_t id) const;
    // False when the table has no picture of that id.
    bool remove(int32_t id);
    size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::map<int32_t, std::shared_ptr<const CGreyImage>> m_images;
};

} // namespace TLV_Kovlink
