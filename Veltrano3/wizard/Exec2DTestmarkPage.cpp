/*
 * Runs the wizard page that marks the squares pattern, in create or verify mode. While the page is
 * active it keeps three things in the special job up to date: the job mode, the bypass flags and
 * the pattern check that feeds isComplete. prepareSpecialJob writes the mode first and the flags
 * last; onNodeCreated makes the same writes for a variable that the controller announces later.
 * Both paths may meet the same variable, so writeJobMode compares before writing and writeFlag
 * remembers the handles it has written. Connections made in activate are dropped in deactivate.
 */
#include "Veltrano3/wizard/Exec2DTestmarkPage.h"

#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/PatternCheck.h"

#include "TLV_Kovlink/api/Kovlink.h"

#include <QWizard>

#include "ui_Exec2DTestmarkPage.h"

namespace {

// Handle -1 stands for "no node". Zero passes this test, so do not replace it with a check for a
// non-zero handle.
bool validHandle(HNodeObject handle)
{
    return handle != HNodeObject(-1);
}

} // namespace

CExec2DTestmarkPage::CExec2DTestmarkPage(TLV_CAL::CAbstractSystemController* controller, bool verifyMode,
                                         QWidget* parent)
    : CAbstractTestmarkPage(controller, parent)
    , ui(std::make_unique<Ui::FExec2DTestmarkPage>())
    , m_verifyMode(verifyMode)
{
    ui->setupUi(this);
    // The mode is fixed at construction. Here it picks the texts; later it decides the next page,
    // the scan field group's visibility and the value of the bypass flags.
    if (m_verifyMode) {
        setTitle(tr("Verify the X/Y-pincushion test mark"));
        setSubTitle(tr("Verify the test pattern and the output parameters for the focus test mark."));
        setInfoText(tr("<h2>Verify the X/Y-pincushion test mark</h2><p>The <em>Test pattern</em> consists of a "
                       "<i>Number of</i> concentric <i>squares</i> that are equally spaced and that fill the whole "
                       "scan field.</p><p>For orientation and measurement later on additional numbering ticks will be "
                       "output at each square.</p><p>The test pattern will be output with the parameters specified in "
                       "<em>Output parameters</em>; where <i>Marking speed</i> is used to mark the squares and <i>Jump "
                       "speed</i> is used inbetween.</p><p>If you want to adapt the scan head's coordinate system in "
                       "its orientation to the coordinate system as you see it on screen then select an angle in "
                       "<i>Orientation</i>. You also can change the orientation in the <i>head</i> device later "
                       "on.</p><p><b>Procedure</b></p><ol><li>Specify the <em>Test pattern</em> and the <em>Output "
                       "parameters</em>.</li><hr><b>WARNING</b><br>Visible or invisible laser radiation can cause "
                       "severe retinal and corneal burns (blindness), burns on the skin, and may pose a fire and dust "
                       "explosion risk.<ul><li>To avoid injury and to reduce the risk of fire, follow the control "
                       "measures and safety guidelines provided by the standard EN 60825 for laser safety, and those "
                       "established by your Laser Safety Officer (LSO), Radiation Safety Officer (RSO), or safety "
                       "department of your business or institution.</li></ul><hr><li>Click <b>Start job</b> (play "
                       "button) and wait until the test mark is done.</li><li>If the test mark shall be only output in "
                       "the scan field center but not in the outer region then reduce Squares to mark in relation to "
                       "Number of squares and start the job once again.</li><li>Click <b>Next</b>.</li></ol>"));
    } else {
        setInfoText(tr("<h2>Specify and execute the X/Y-pincushion test mark</h2><p>The <em>Test pattern</em> consists "
                       "of a <i>Number of</i> concentric <i>squares</i> that are equally spaced and that fill the "
                       "whole scan field.</p><p>For orientation and measurement later on additional numbering ticks "
                       "will be output at each square.</p><p>The test pattern will be output with the parameters "
                       "specified in <em>Output parameters</em>; where <i>Marking speed</i> is used to mark the "
                       "squares and <i>Jump speed</i> is used inbetween.</p><p><b>Procedure</b></p><ol><li>Specify the "
                       "<em>Test pattern</em> and the <em>Output parameters</em>.</li><hr><b>WARNING</b><br>Visible or "
                       "invisible laser radiation can cause severe retinal and corneal burns (blindness), burns on the "
                       "skin, and may pose a fire and dust explosion risk.<ul><li>To avoid injury and to reduce the "
                       "risk of fire, follow the control measures and safety guidelines provided by the standard EN "
                       "60825 for laser safety, and those established by your Laser Safety Officer (LSO), Radiation "
                       "Safety Officer (RSO), or safety department of your business or "
                       "institution.</li></ul><hr><li>Click <b>Start job</b> (play button) and wait until the test "
                       "mark is done.</li><li>If the test mark shall be only output in the scan field center but not "
                       "in the outer region then reduce Squares to mark in relation to Number of squares and start the "
                       "job once again.</li><li>Click <b>Next</b>.</li></ol>"));
    }
    // The mode chosen here is what writeJobMode turns into text and sends; with JM_NONE neither
    // mode nor flags would be written.
    setJobMode(JM_SQUARES);
    setStatusLabel(ui->lab_marking);
    m_patternCheck = new CPatternCheck(ui->gb_testpattern, ui->QorJobStart_1, this);
    // A rule answers with its problem text, or with an empty string when the values agree. With 10
    // squares, 12 to mark gives a text, while 10 to mark is accepted.
    m_patternCheck->addRule([this] {
        const int squares = ui->aisb_numSquares->value();
        const int toMark = ui->aisb_markSquares->value();
        return toMark > squares ? tr("Squares to mark (%1) cannot be more than Number of squares (%2).")
                                      .arg(toMark)
                                      .arg(squares)
                                : QString();
    });
    m_patternCheck->watch(ui->aisb_numSquares);
    m_patternCheck->watch(ui->aisb_markSquares);
    // QWizard asks isComplete again only on completeChanged; without this the Next button would
    // keep its old state after the pattern is corrected.
    connect(m_patternCheck, &CPatternCheck::changed, this, &QWizardPage::completeChanged);
    // These two connections last as long as the page, unlike those in m_activeConnections, so the
    // path widgets also follow a new device or job while the page is inactive.
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
}

CExec2DTestmarkPage::~CExec2DTestmarkPage() = default;

bool CExec2DTestmarkPage::isComplete() const
{
    return CAbstractTestmarkPage::isComplete() && m_patternCheck->problem().isEmpty();
}

// Verify mode goes on to saving, whatever the "2D" field says. In create mode the field decides
// where the measured values come from, and a page without a wizard counts as not 2D.
int CExec2DTestmarkPage::nextId() const
{
    if (m_verifyMode)
        return CDistortionWizard::Page_SaveCorrection;
    const bool twoD = wizard() && wizard()->field(QStringLiteral("2D")).toBool();
    return twoD ? CDistortionWizard::Page_2DEnterMeasure : CDistortionWizard::Page_2DTestmarkMeasure;
}

void CExec2DTestmarkPage::activate()
{
    // Entered again (the other test-mark page may have written the opposite
    // value into the same job meanwhile): the flags are due once more.
    m_writtenFlags.clear();
    // Called after the clearing, so that any preparation from here on finds an empty set and
    // writes the flags again.
    CAbstractTestmarkPage::activate();
    // In any other wizard the cast gives null and the links stay unconnected. With the wizard as
    // context object, the connections also end when it is destroyed.
    if (auto* wiz = qobject_cast<CDistortionWizard*>(wizard())) {
        // The links open the wizard's windows whatever their targets say.
        m_activeConnections << connect(ui->lbl_laserDefaultPen, &QLabel::linkActivated, wiz,
                                       [wiz] { wiz->showPenWindow(); });
        m_activeConnections << connect(ui->lbl_laserDevice, &QLabel::linkActivated, wiz,
                                       [wiz] { wiz->showLaserDeviceWindow(); });
        m_activeConnections << connect(ui->lbl_lineparDefaultPen, &QLabel::linkActivated, wiz,
                                       [wiz] { wiz->showLineParWindow(); });
    }
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
    // A job loaded while the page is shown gets its mode and flags at once.
    m_activeConnections << connect(this, &CAbstractWizardPage::newBaseJob, this,
                                   &CExec2DTestmarkPage::prepareSpecialJob);
    // The controller announces a new job's variables after the job itself:
    // each gets its value as it arrives.
    if (m_controller)
        m_activeConnections << connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::nodeCreated, this,
                                       &CExec2DTestmarkPage::onNodeCreated);
}

// Without this, each new entry would add a second set of connections: after two activations one
// click on a link would open its window twice and one new job would be prepared twice.
void CExec2DTestmarkPage::deactivate()
{
    CAbstractTestmarkPage::deactivate();
    for (const QMetaObject::Connection& connection : qAsConst(m_activeConnections))
        disconnect(connection);
    m_activeConnections.clear();
}

// Handlers of needSpecialJob can run twice for one showing, so what they trigger must bear
// repetition. The writes in this class do: an equal mode is skipped, and so is a flag whose handle
// is already in the set.
void CExec2DTestmarkPage::pageBecameCurrent()
{
    emit needSpecialJob();
    ui->lab_marking->hide();
    ui->gb_scanfield->setVisible(m_verifyMode);
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
    updateJobState();
    emit needSpecialJob();
}

// Needs a non-null m_controller; both callers check it. Does nothing when the controller already
// holds the wanted mode, so it may be called repeatedly.
void CExec2DTestmarkPage::writeJobMode()
{
    // Sent here, before the flags: the base class's write of the mode travels
    // on a worker thread and could reach the controller after them.
    const HController controller = m_controller->getControllerHandle();
    // Kept in a local variable because constData points into it; the bytes must outlive the
    // lookup.
    const QByteArray path = jobVariablePath(QStringLiteral("mode")).toLocal8Bit();
    const HNodeObject mode = GetNodeFromCache(controller, path.constData());
    const QByteArray text = jobModeText(m_jobMode).toUtf8();
    // The variable may not exist yet. onNodeCreated calls this method again when its name is
    // announced.
    if (!validHandle(mode) || text.isEmpty())
        return;
    // The comparison goes through constData and so stops at the first zero byte. Comparing the
    // arrays themselves would never match, as this one is 64 bytes long with its padding. A failed
    // read leads to a write, the same as a different mode.
    QByteArray current(64, '\0');
    if (GetNodeValueString(controller, mode, current.data(), current.size()) == 0 && current.constData() == text)
        return;
    // The value is set on the node first and WriteNode follows only if that returned 0.
    if (SetNodeValueString(controller, mode, text.constData()) == 0)
        WriteNode(controller, mode);
}

// Gives full variable paths, ready for the lookup in writeFlag and for comparison with announced
// node names. The "2D" field is read on each call, so the answer follows the current choice: two
// flags with it, one without.
QStringList CExec2DTestmarkPage::flagPaths()
{
    const bool twoD = wizard() && wizard()->field(QStringLiteral("2D")).toBool();
    const QStringList names = twoD ? QStringList{QStringLiteral("tmsq.BypassCOR0"), QStringLiteral("tmsq.BypassCOR1")}
                                   : QStringList{QStringLiteral("squares.bypassCorrection")};
    QStringList paths;
    for (const QString& name : names)
        paths << jobVariablePath(name);
    return paths;
}

// Needs a non-null m_controller, like writeJobMode. The set holds handles, not paths: a new job
// has the same paths but new variables, and these must be written again.
void CExec2DTestmarkPage::writeFlag(const QString& path)
{
    const HController controller = m_controller->getControllerHandle();
    const HNodeObject handle = GetNodeFromCache(controller, path.toLocal8Bit().constData());
    if (!validHandle(handle) || m_writtenFlags.contains(handle))
        return;
    // Recorded before the write, so that a nested call for the same variable during the write
    // would stop at the check above.
    m_writtenFlags.insert(handle);
    // Create mode writes true, so the pattern is marked without correction; verify mode writes
    // false, so the correction takes effect.
    SetNodeValueBool(controller, handle, !m_verifyMode);
    WriteNode(controller, handle);
}

void CExec2DTestmarkPage::prepareSpecialJob()
{
    // The mode has to reach the controller before the flags, hence this write ahead of the base
    // class's own preparation.
    if (m_jobMode != JM_NONE && m_controller)
        writeJobMode();
    CAbstractTestmarkPage::prepareSpecialJob();
    // No clearing here: the page's showing, the job's result and a start all
    // prepare, and a flag of this job already written must not go twice. A
    // job made anew has new variables, which the set does not hold.
    if (m_jobMode == JM_NONE || !m_controller)
        return;
    // A variable without a valid handle is passed over here and gets its flag from onNodeCreated.
    for (const QString& path : flagPaths())
        writeFlag(path);
}

// Runs for every node the controller announces, so names other than the mode and the current flags
// fall through without effect.
void CExec2DTestmarkPage::onNodeCreated(TLV_CAL::CAbstractSystemController* /*sender*/, QString nodeName)
{
    // Without a base job the paths below would belong to no job, so nothing can be matched yet.
    if (m_jobMode == JM_NONE || !m_controller || getBaseJob().isEmpty())
        return;
    if (nodeName == jobVariablePath(QStringLiteral("mode")))
        writeJobMode();
    else if (flagPaths().contains(nodeName))
        writeFlag(nodeName);
}
