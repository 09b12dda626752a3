#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>

class CPLCState;
class QBoxLayout;
class QPushButton;
class QWidget;

namespace QorWidgets {

// The skinned faces of the job buttons, by skin file name.
enum class JobSheet { Start, Abort, Stop, Pause, Pilot };

// The skin file's sheet, or the built-in one (its images as the border image
// when scaled, else as a centred background image).
QORWIDGETS_EXPORT QString jobButtonSheet(JobSheet sheet, bool scaled);
// The same for the job control's row: background images only, no disabled face.
QORWIDGETS_EXPORT QString jobControlSheet(JobSheet sheet);
// "job_start.sty" and so on.
QORWIDGETS_EXPORT QString jobSheetFileName(JobSheet sheet);

// A disabled, not checkable button without shortcut, added to the layout.
QPushButton* addJobButton(QWidget* owner, QBoxLayout* layout, const char* objectName);

// A start press: starts a ready job; a running one is stopped, or aborted
// when asked. Nothing without a controller.
void pressStart(HController hc, const ::CPLCState& state, bool abortWhenActive);

} // namespace QorWidgets
