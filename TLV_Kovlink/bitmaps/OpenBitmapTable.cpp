/*
 * Holds shared pictures in a map behind one mutex, while ids come from an atomic counter that
 * needs neither the lock nor a table, so a caller takes an id first and adds the picture under it
 * afterwards.
 */
#include "TLV_Kovlink/bitmaps/OpenBitmapTable.h"

#include <atomic>

namespace TLV_Kovlink {

namespace {

std::atomic<int32_t> nextImageId{1};

} // namespace

int32_t COpenBitmapTable::takeImageId()
{
    return nextImageId.fetch_add(1);
}

void COpenBitmapTable::add(int32_t id, std::shared_ptr<const CGreyImage> image)
{
    // A null picture is never stored, so null from find means that the id is absent.
    if (!image)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_images[id] = std::move(image);
}

std::shared_ptr<const CGreyImage> COpenBitmapTable::find(int32_t id) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_images.find(id);
    return found == m_images.end() ? nullptr : found->second;
}

bool COpenBitmapTable::remove(int32_t id)
{
    // Declared outside the locked block to outlive the guard; the picture itself lives on while a
    // reader shares it.
    std::shared_ptr<const CGreyImage> removed;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto found = m_images.find(id);
        if (found == m_images.end())
            return false;
        removed = std::move(found->second);
        m_images.erase(found);
    }
    // A large picture is freed outside the lock.
    return true;
}

size_t COpenBitmapTable::size() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_images.size();
}

} // namespace TLV_Kovlink
