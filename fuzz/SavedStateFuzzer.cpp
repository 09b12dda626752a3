// The program's saved state as the layout file gives it back. The first byte
// picks the reader, the rest is its input:
//   0  the dock records of a layout (restored by a dock manager whose
//      restorable views are the message view, node properties, inspector
//      and UI file container: each record's view gets its data)
//   1  the message view's data
//   2  the inspector's data
//   3  job control's data
//   4  node properties' data
//   5  the UI file container's data
//   6  a plug-in dock's extension data
#include "FuzzCheck.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/PluginDockWidget.h"
#include "Veltrano3/views/InspectorViewWidget.h"
#include "Veltrano3/views/JobControlViewWidget.h"
#include "Veltrano3/views/MessageViewWidget.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include "FuzzApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QDockWidget>
#include <QMainWindow>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {


void dockRecords(const QByteArray& data)
{
    QMainWindow host;
    CDockManager manager;
    manager.setDockHost(&host);
    manager.setRestorableDockWidgetTypes({1, 4, 5, 6});
    manager.restoreDockWidgets(data, 0);
    // Every dock made sits in the host.
    for (QDockWidget* dock : manager.getDockWidgets())
        FUZZ_CHECK(dock->parentWidget() == &host);
    manager.closeAllDockWidgets();
}

template <class View>
void viewData(View& view, const QByteArray& data)
{
    if (view.setWidgetData(data, 1)) {
        // What a view took, it gives back in a form it takes again.
        const QByteArray saved = view.getWidgetData();
        FUZZ_CHECK(view.setWidgetData(saved, 1));
    }
}

void pluginDock(const QByteArray& data)
{
    QMainWindow host;
    CPluginDockWidget dock(&host);
    if (dock.setExtensionData(data, 0))
        FUZZ_CHECK(dock.setExtensionData(dock.getExtensionData(), 0));
}

} // namespace

// Fontconfig reads the system's font set once, the first time a view lays
// out a text, and keeps it where the leak check does not look.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so.1\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication::ensure("SavedStateFuzzer");
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0]) {
    case 0: dockRecords(input); break;
    case 1: {
        CMessageViewWidget view(nullptr);
        viewData(view, input);
        break;
    }
    case 2: {
        CInspectorViewWidget view;
        viewData(view, input);
        break;
    }
    case 3: {
        CJobControlViewWidget view;
        viewData(view, input);
        break;
    }
    case 4: {
        CNodePropertiesViewWidget view;
        viewData(view, input);
        break;
    }
    case 5: {
        CUiFileContainerViewWidget view;
        viewData(view, input);
        break;
    }
    case 6: pluginDock(input); break;
    default: break;
    }
    return 0;
}
