#include "QorWidgets/jobs/JobButtonSupport.h"

#include "QorWidgets/consumers/PLCState.h"
#include "QorWidgets/helpers/SkinStyleSheets.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QPushButton>

namespace QorWidgets {

namespace {

struct BuiltInSheet
{
    const char* file;
    // normal, focus, hover, pressed, disabled (none: no rule)
    const char* images[5];
    // The normal, pressed and disabled faces carry a red border colour.
    bool redBorder;
};

const BuiltInSheet& builtIn(JobSheet sheet)
{
    static const BuiltInSheet sheets[] = {
        {"job_start.sty", {"start_normal", "start_hover", "start_hover", "start_pressed", "start_64x64_inactive"}, true},
        {"job_abort.sty", {"abort_normal", "abort_hover", "abort_hover", "abort_pressed", "abort_64x64_inactive"}, true},
        {"job_stop.sty",
         {"stop_48x48_active", "stop_48x48_active", "stop_48x48_over", "stop_48x48_pressed", nullptr},
         false},
        {"job_pause.sty", {"pause_normal", "pause_hover", "pause_hover", "pause_pressed", nullptr}, false},
        {"job_pilot.sty",
         {"teach-in_48x48_active", "teach-in_48x48_active", "teach-in_48x48_over", "teach-in_48x48_pressed", nullptr},
         true},
    };
    return sheets[int(sheet)];
}

const char* const kSelectors[5] = {"QPushButton", "QPushButton:focus", "QPushButton:hover", "QPushButton:pressed",
                                   "QPushButton:disabled"};

QString rule(int face, const QString& declarations)
{
    return QStringLiteral("%1 { %2 }\n").arg(QLatin1String(kSelectors[face]), declarations);
}

} // namespace

QString jobSheetFileName(JobSheet sheet)
{
    return QLatin1String(builtIn(sheet).file);
}

QString jobButtonSheet(JobSheet sheet, bool scaled)
{
    const QString skin = readSkinSheet(jobSheetFileName(sheet));
    if (!skin.isEmpty())
        return skin;
    const BuiltInSheet& table = builtIn(sheet);
    QString text;
    for (int face = 0; face < 5; ++face) {
        if (!table.images[face])
            continue;
        QString declarations = QStringLiteral("border: none; ");
        if (table.redBorder && (face == 0 || face == 3 || face == 4))
            declarations += QStringLiteral("border-color: red; ");
        if (scaled)
            declarations += QStringLiteral("border-image: url(:/%1.png);").arg(QLatin1String(table.images[face]));
        else
            declarations += QStringLiteral("background-repeat: no-repeat; background-position: center; "
                                           "background-image: url(:/%1.png);")
                                .arg(QLatin1String(table.images[face]));
        text += rule(face, declarations);
    }
    return text;
}

QString jobControlSheet(JobSheet sheet)
{
    const QString skin = readSkinSheet(jobSheetFileName(sheet));
    if (!skin.isEmpty())
        return skin;
    const BuiltInSheet& table = builtIn(sheet);
    // The start face frames the button; the others have no border.
    static const char* const startBorders[4] = {"border: 3px; border-color: red;", "border: 5px;", "border: none;",
                                                "border: 5px; border-color: red;"};
    QString text;
    for (int face = 0; face < 4; ++face) {
        const QString border =
            QLatin1String(sheet == JobSheet::Start ? startBorders[face] : "border: none;");
        text += rule(face, QStringLiteral("%1 background-image: url(:/%2.png);")
                               .arg(border, QLatin1String(table.images[face])));
    }
    return text;
}

QPushButton* addJobButton(QWidget* owner, QBoxLayout* layout, const char* objectName)
{
    auto* button = new QPushButton(owner);
    button->setObjectName(QLatin1String(objectName));
    button->setShortcut(QKeySequence());
    button->setCheckable(false);
    button->setEnabled(false);
    layout->addWidget(button);
    return button;
}

void pressStart(HController hc, const CPLCState& state, bool abortWhenActive)
{
    if (hc == -1)
        return;
    if (state.isJobReady())
        JobStart(hc);
    else if (state.isJobActive())
        (abortWhenActive ? JobAbort : JobStop)(hc);
}

} // namespace QorWidgets
