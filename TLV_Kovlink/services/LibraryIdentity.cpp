/*
 * Hands the application's name and version to the controller collection and keeps the library's
 * own feature records in one process-wide list. Appending, reading and resetting all take the
 * list's mutex. Readers get a copy, so they can walk it without the lock.
 */
#include "TLV_Kovlink/services/LibraryIdentity.h"

#include "TLV_Kovlink/model/ControllerCollection.h"

#include <mutex>

namespace TLV_Kovlink {

namespace {

std::vector<CFeatureRecord> firstFeatures()
{
    return {{"InactiveDevicesByDrv", 1, 0}, {"TimedSignalStreamIntegerTimestamp", 1, 0}};
}

struct LibraryFeatureList {
    std::mutex mutex;
    std::vector<CFeatureRecord> features = firstFeatures();
};

LibraryFeatureList& featureList()
{
    // Created on first use and not deleted, so calls made while static objects are destroyed still
    // find a valid list and mutex.
    static LibraryFeatureList* list = new LibraryFeatureList();
    return *list;
}

void appendFeature(const char* name)
{
    LibraryFeatureList& list = featureList();
    // Held from search to append, so two threads adding one name cannot both miss it and enter it
    // twice.
    std::lock_guard<std::mutex> guard(list.mutex);
    // Called before every connect: once is enough, or reconnects grow the list.
    for (const CFeatureRecord& feature : list.features)
        if (feature.name == name)
            return;
    list.features.push_back({name, 1, 0});
}

} // namespace

void setApplicationName(const char* name)
{
    CControllerCollection::instance().setApplicationName(name ? name : "");
}

void setApplicationVersion(int32_t first, int32_t second, int32_t third, int32_t fourth, const char* text)
{
    CControllerCollection::instance().setApplicationVersion(first, second, third, fourth, text ? text : "");
}

std::vector<CFeatureRecord> libraryFeatures()
{
    LibraryFeatureList& list = featureList();
    std::lock_guard<std::mutex> guard(list.mutex);
    return list.features;
}

void appendAttributesFeature()
{
    appendFeature("Attributes");
}

void appendInternalAttributesFeature()
{
    appendFeature("InternalAttributes");
}

void resetLibraryFeatures()
{
    LibraryFeatureList& list = featureList();
    std::lock_guard<std::mutex> guard(list.mutex);
    list.features = firstFeatures();
}

} // namespace TLV_Kovlink
