/*
 * Shows the PLC state of a controller as two columns of lamps, four for the devices and four for
 * the job. Changes of controller, PLC state, language or view mode all end in updateGUI(), which
 * sets texts, spacing, visibility, widths and lamps in that order. In the collapsed view just the
 * first row of each column stays visible and its lamp sums up the column. Row indexes are shared
 * by the names, the texts and the lamps, so a row can be moved only by changing all of them
 * together.
 */
#include "Veltrano3/views/PlcViewWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

#include <algorithm>
#include <mutex>

using TLV_CAL::CAbstractSystemController;

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands at global scope
// instead of with the helper below.
static void registerJobControlResources()
{
    Q_INIT_RESOURCE(JobControlResources);
}

namespace {

// Width in pixels of the label's present text in its own font; the result is out of date as soon
// as the text or the font changes.
int textWidth(const QLabel* label)
{
    return label->fontMetrics().boundingRect(label->text()).width();
}

} // namespace

// However many widgets are created, and from whichever thread this is called, the registration
// runs once per process.
void CPlcViewWidget::initialiseResources()
{
    static std::once_flag once;
    std::call_once(once, registerJobControlResources);
}

CPlcViewWidget::CPlcViewWidget(QWidget* parent) : QWidget(parent)
{
    // The order of the constructor matters: the icon paths resolve only after the resources are
    // registered, and setupUi() puts m_ledGrey into each lamp, so the pixmaps must be loaded
    // before it.
    initialiseResources();
    m_ledGrey.load(QStringLiteral(":/Resources/Icons/LED_grey.png"));
    m_ledGreen.load(QStringLiteral(":/Resources/Icons/LED_green.png"));
    m_ledYellow.load(QStringLiteral(":/Resources/Icons/LED_yellow.png"));
    m_ledRed.load(QStringLiteral(":/Resources/Icons/LED_red.png"));
    setupUi();
}

void CPlcViewWidget::setupUi()
{
    setObjectName(QStringLiteral("CPlcViewWidget"));
    resize(300, 145);
    m_ui.gridLayout_3 = new QGridLayout(this);
    m_ui.gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    m_ui.gridLayout_3->setSpacing(6);
    // Overrides the general spacing of 6 set just above: 7 between the columns and 0 between the
    // rows.
    m_ui.gridLayout_3->setHorizontalSpacing(7);
    m_ui.gridLayout_3->setVerticalSpacing(0);
    m_ui.gridLayout_3->setContentsMargins(0, 0, 0, 0);

    // Builds one framed column and returns the frame; the form layout is handed back through the
    // pointer argument.
    const auto makeColumn = [this](const char* frameName, const char* layoutName, QFormLayout** layout) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QLatin1String(frameName));
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        frame->setMaximumSize(200, 16777215);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        *layout = new QFormLayout(frame);
        (*layout)->setObjectName(QLatin1String(layoutName));
        (*layout)->setSpacing(6);
        (*layout)->setContentsMargins(0, 0, 0, 0);
        (*layout)->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        return frame;
    };
    m_ui.frm_leftColumn = makeColumn("frm_leftColumn", "formLayout", &m_ui.formLayout);
    m_ui.frm_rightColumn = makeColumn("frm_rightColumn", "formLayout_2", &m_ui.formLayout_2);
    // Just the right column gets 7 here. The left one keeps its horizontal 6, while updateGUI()
    // later sets the vertical spacing of both, so the widths have to be worked out per layout.
    m_ui.formLayout_2->setHorizontalSpacing(7);
    m_ui.formLayout_2->setVerticalSpacing(7);

    // Fills four rows, each with a lamp on the left and its text on the right. The lamp is named
    // after the text label: "lab_devReady" gets "lab_devReadyLED".
    const auto makeRows = [this](QFrame* frame, QFormLayout* layout, Row* rows, const char* const* names) {
        for (int i = 0; i < 4; ++i) {
            rows[i].led = new QLabel(frame);
            rows[i].led->setObjectName(QLatin1String(names[i]) + QLatin1String("LED"));
            // A fixed size also sets the minimum size, which columnWidth() and minimumSizeHint()
            // read back as the lamp's 20 pixels.
            rows[i].led->setFixedSize(20, 20);
            rows[i].led->setScaledContents(true);
            rows[i].led->setPixmap(m_ledGrey);
            rows[i].text = new QLabel(frame);
            rows[i].text->setObjectName(QLatin1String(names[i]));
            rows[i].text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            rows[i].text->setMaximumSize(16777214, 16777214);
            layout->setWidget(i, QFormLayout::LabelRole, rows[i].led);
            layout->setWidget(i, QFormLayout::FieldRole, rows[i].text);
        }
        // The expanding item in a fifth row takes up spare height and so holds the lamps at the
        // top.
        layout->setItem(4, QFormLayout::FieldRole,
                        new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    };
    // Same order as the texts in retranslateTexts() and the lamps in updateGUI(). Index 0 is the
    // row that stays visible when collapsed.
    static const char* const deviceNames[] = {"lab_devReady", "lab_devFailure", "lab_devSetup", "lab_devAwake"};
    static const char* const jobNames[] = {"lab_jobReady", "lab_jobActive", "lab_jobCompleted", "lab_jobFailed"};
    makeRows(m_ui.frm_leftColumn, m_ui.formLayout, m_ui.devices, deviceNames);
    makeRows(m_ui.frm_rightColumn, m_ui.formLayout_2, m_ui.job, jobNames);

    m_ui.gridLayout_3->addWidget(m_ui.frm_leftColumn, 0, 0);
    m_ui.gridLayout_3->addWidget(m_ui.frm_rightColumn, 0, 1);
    // Takes up the width left over once the two frames have reached their maximum of 200.
    m_ui.gridLayout_3->addItem(new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_ui.gridLayout_3->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    m_ui.gridLayout_3->setColumnStretch(0, 1);
    m_ui.gridLayout_3->setColumnStretch(1, 1);

    setWindowTitle(QCoreApplication::translate("CPlcViewWidget", "CPlcViewWidget"));
    retranslateTexts();
}

// The arrays hold source texts that are merely marked for translation; the lookup happens on each
// call, so calling it again after a language change gives the new texts.
void CPlcViewWidget::retranslateTexts()
{
    static const char* const deviceTexts[] = {QT_TRANSLATE_NOOP("CPlcViewWidget", "Devices ready"),
                                              QT_TRANSLATE_NOOP("CPlcViewWidget", "Devices failure"),
                                              QT_TRANSLATE_NOOP("CPlcViewWidget", "Devices setup"),
                                              QT_TRANSLATE_NOOP("CPlcViewWidget", "Devices awake")};
    static const char* const jobTexts[] = {QT_TRANSLATE_NOOP("CPlcViewWidget", "Job ready"),
                                           QT_TRANSLATE_NOOP("CPlcViewWidget", "Job active"),
                                           QT_TRANSLATE_NOOP("CPlcViewWidget", "Job completed"),
                                           QT_TRANSLATE_NOOP("CPlcViewWidget", "Last job failed")};
    for (int i = 0; i < 4; ++i) {
        m_ui.devices[i].text->setText(QCoreApplication::translate("CPlcViewWidget", deviceTexts[i]));
        m_ui.job[i].text->setText(QCoreApplication::translate("CPlcViewWidget", jobTexts[i]));
    }
}

// Null is allowed and turns the lamps grey. The old connection is dropped before the new one is
// made, so setting the same controller twice still leaves a single connection.
void CPlcViewWidget::setController(CAbstractSystemController* controller)
{
    if (m_controller)
        disconnect(m_controller, &CAbstractSystemController::plcStateChanged, this, &CPlcViewWidget::onPlcChanged);
    if (controller)
        connect(controller, &CAbstractSystemController::plcStateChanged, this, &CPlcViewWidget::onPlcChanged);
    m_controller = controller;
    updateGUI();
}

void CPlcViewWidget::onPlcChanged(CAbstractSystemController*)
{
    updateGUI();
}

void CPlcViewWidget::setCollapsedView()
{
    m_collapsed = true;
    updateGUI();
}

void CPlcViewWidget::setUncollapsedView()
{
    m_collapsed = false;
    updateGUI();
}

void CPlcViewWidget::changeEvent(QEvent* event)
{
    // Goes through updateGUI() rather than retranslateTexts(), since the collapsed view has texts
    // of its own and the minimum widths must be measured anew.
    if (event->type() == QEvent::LanguageChange)
        updateGUI();
    QWidget::changeEvent(event);
}

void CPlcViewWidget::updateGUI()
{
    // Collapsing replaces the text of row 0 alone; retranslateTexts() brings back the long texts
    // on expanding.
    if (m_collapsed) {
        m_ui.devices[0].text->setText(QCoreApplication::translate("CPlcViewWidget", "Devices"));
        m_ui.job[0].text->setText(QCoreApplication::translate("CPlcViewWidget", "Job"));
    } else {
        retranslateTexts();
    }
    const int spacing = m_collapsed ? 0 : 7;
    m_ui.formLayout->setVerticalSpacing(spacing);
    m_ui.formLayout_2->setVerticalSpacing(spacing);

    // Starts at 1 because row 0 is visible in both views.
    for (int i = 1; i < 4; ++i) {
        for (const Row* row : {&m_ui.devices[i], &m_ui.job[i]}) {
            row->led->setVisible(!m_collapsed);
            row->text->setVisible(!m_collapsed);
        }
    }
    // Has to follow the text changes above, since the width is measured from the text now in the
    // label.
    for (int i = 0; i < 4; ++i) {
        for (const Row* row : {&m_ui.devices[i], &m_ui.job[i]})
            row->text->setMinimumWidth(textWidth(row->text));
    }

    if (!m_controller) {
        for (int i = 0; i < 4; ++i) {
            m_ui.devices[i].led->setPixmap(m_ledGrey);
            m_ui.job[i].led->setPixmap(m_ledGrey);
        }
        return;
    }
    const TLV_CAL::CPLCState* plc = m_controller->getPLCState();
    if (!plc)
        return;

    // Gives the colour for a set bit and grey for a cleared one, so a lamp lit earlier goes out
    // again. In the expanded view each lamp follows its own bit, and several can be lit at once.
    const auto lamp = [this](bool set, const QPixmap& colour) { return set ? colour : m_ledGrey; };
    if (!m_collapsed) {
        m_ui.devices[0].led->setPixmap(lamp(plc->isDeviceReady(), m_ledGreen));
        m_ui.devices[1].led->setPixmap(lamp(plc->isDeviceFailure(), m_ledRed));
        m_ui.devices[2].led->setPixmap(lamp(plc->isDeviceSetup(), m_ledYellow));
        m_ui.devices[3].led->setPixmap(lamp(plc->isDeviceAwake(), m_ledGreen));
        m_ui.job[0].led->setPixmap(lamp(plc->isJobReady(), m_ledGreen));
        m_ui.job[1].led->setPixmap(lamp(plc->isJobActive(), m_ledYellow));
        m_ui.job[2].led->setPixmap(lamp(plc->isJobCompleted(), m_ledGreen));
        m_ui.job[3].led->setPixmap(lamp(plc->isJobFailed(), m_ledRed));
        return;
    }
    // Ready is tested before failure on purpose: a ready device shows green
    // whatever its other bits say.
    if (plc->isDeviceReady())
        m_ui.devices[0].led->setPixmap(m_ledGreen);
    else if (plc->isDeviceAwake())
        m_ui.devices[0].led->setPixmap(m_ledRed);
    else if (plc->isDeviceSetup())
        m_ui.devices[0].led->setPixmap(m_ledYellow);
    else
        m_ui.devices[0].led->setPixmap(m_ledGrey);
    // The first match wins: ready together with failed shows green, and active together with
    // failed shows yellow. A job that is merely completed matches none of the tests and shows
    // grey.
    if (plc->isJobReady())
        m_ui.job[0].led->setPixmap(m_ledGreen);
    else if (plc->isJobActive())
        m_ui.job[0].led->setPixmap(m_ledYellow);
    else if (plc->isJobFailed())
        m_ui.job[0].led->setPixmap(m_ledRed);
    else
        m_ui.job[0].led->setPixmap(m_ledGrey);
}

// Width one column needs: lamp, gap and widest visible text. With a widest text of 80 the right
// column needs 20 + 7 + 80 = 107. Collapsed, just row 0 counts, as the other rows are hidden.
// Taking the array by reference makes the compiler insist on exactly four rows.
int CPlcViewWidget::columnWidth(const Row (&rows)[4], QFormLayout* layout) const
{
    int widest = textWidth(rows[0].text);
    if (!m_collapsed) {
        for (int i = 1; i < 4; ++i)
            widest = std::max(widest, textWidth(rows[i].text));
    }
    return rows[0].led->minimumWidth() + layout->horizontalSpacing() + widest;
}

// Expanded, with the vertical spacing of 7 set by updateGUI(), the height is 4 * 20 + 3 * 7 = 101;
// collapsed, it is the 20 of a single lamp.
QSize CPlcViewWidget::minimumSizeHint() const
{
    int height = m_ui.devices[0].led->minimumHeight();
    if (!m_collapsed) {
        for (int i = 1; i < 4; ++i)
            height += m_ui.devices[i].led->minimumHeight();
        height += 3 * m_ui.formLayout->verticalSpacing();
    }
    // The two columns have equal stretch, so both are reckoned at the wider one: needs of 100 and
    // 107 give 2 * 107 + 7 = 221.
    const int widest = std::max(columnWidth(m_ui.devices, m_ui.formLayout), columnWidth(m_ui.job, m_ui.formLayout_2));
    return QSize(2 * widest + m_ui.gridLayout_3->horizontalSpacing(), height);
}
