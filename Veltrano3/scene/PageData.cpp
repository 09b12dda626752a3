#include "Veltrano3/scene/PageData.h"

#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QCoreApplication>
#include <QRect>

#include <cfloat>
#include <cmath>

namespace {

// translate, rotate about z, then the mirrors, each applied to the right.
QMatrix4x4 placement(float x, float y, float angle, bool mirrorX, bool mirrorY)
{
    QMatrix4x4 matrix;
    matrix.translate(x, y, 0.0f);
    matrix.rotate(angle, 0.0f, 0.0f, 1.0f);
    if (mirrorX)
        matrix.scale(-1.0f, 1.0f, 1.0f);
    if (mirrorY)
        matrix.scale(1.0f, -1.0f, 1.0f);
    return matrix;
}

float sizeOrDefault(float size)
{
    return std::fabs(size) < FLT_EPSILON ? 100.0f : size;
}

// The head index a DUALSCAN node carries as the second word of its name.
int headIndexOfName(TLV_CAL::CAbstractNode* node)
{
    if (!node)
        return 0;
    bool ok = false;
    const int index = node->getName().section(QLatin1Char(' '), 1, 1).toInt(&ok);
    return ok ? index : 0;
}

bool isTile(TLV_CAL::CAbstractNode* node)
{
    return node->getTopType() == QLatin1String("JOB") && node->getSubType() == QLatin1String("Tile");
}

} // namespace

CPageData::CPageData(QObject* parent)
    : QObject(parent)
{
    for (int i = 0; i < 3; ++i)
        m_headProperties.append(new CHeadProperties(this));
    m_pageJobTypes << QStringLiteral("DUAL_SCAN") << QStringLiteral("DUALSCAN_M") << QStringLiteral("DUALSCAN_S")
                   << QStringLiteral("Tiling") << QStringLiteral("Source") << QStringLiteral("Tiles")
                   << QStringLiteral("Tile") << QStringLiteral("TileSet");
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        m_optionConnections << connect(options->getVectorEditorPageMode(), &TLV_Common::CIntegerOption::valueChanged,
                                       this, &CPageData::process_veltranoOptionsVePageModeChanged);
        for (TLV_Common::CFloatOption* size :
             {options->getVectorEditorPageSizeLeft(), options->getVectorEditorPageSizeTop(),
              options->getVectorEditorPageSizeRight(), options->getVectorEditorPageSizeBottom()}) {
            m_optionConnections << connect(size, &TLV_Common::CFloatOption::valueChanged, this,
                                           [this](QObject* sender, double newValue, double oldValue) {
                                               process_veltranoOptionsVePageSizeChanged(sender, float(newValue),
                                                                                        float(oldValue));
                                           });
        }
    }
}

CPageData::~CPageData()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_optionConnections))
        disconnect(connection);
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    clearPages();
    qDeleteAll(m_headProperties);
    m_headProperties.clear();
}

void CPageData::setViewedController(TLV_CAL::CAbstractSystemController* controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    if (!controller && m_viewedNode && m_viewedNode->getOwner() == m_controller)
        m_viewedNode = nullptr;
    m_controller = controller;
    if (m_controller) {
        connect(m_controller, &TLV_CAL::CAbstractSystemController::connectionStateChanged, this,
                &CPageData::process_systemControllerConnectionStateChanged);
        connect(m_controller, &TLV_CAL::CAbstractSystemController::nodeValueChanged, this,
                &CPageData::process_nodeValueChanged);
    }
    updatePageData();
}

void CPageData::setViewedNode(TLV_CAL::CAbstractNode* node)
{
    if (node == m_viewedNode)
        return;
    m_viewedNode = node;
    updatePageData();
}

void CPageData::updatePageData()
{
    if (!CVeltranoLifetimeManager::getOptions())
        return;
    rebuild();
    emit changed(this);
}

void CPageData::clearPages()
{
    delete m_pageFrame;
    m_pageFrame = nullptr;
    while (!m_pageProperties.isEmpty())
        delete m_pageProperties.takeFirst();
}

void CPageData::appendPage(int headIndex, const QMatrix4x4& matrix, const QRectF& rect, const QString& name)
{
    auto* page = new CPageProperties(this);
    page->setHeadIndex(headIndex);
    page->setPageMatrix(matrix);
    page->setPageRect(rect);
    page->setName(name);
    m_pageProperties.append(page);
}

void CPageData::rebuild()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    TLV_CAL::CAbstractSystemController* controller =
        m_viewedNode ? m_viewedNode->getOwner() : m_controller.data();
    TLV_CAL::CAbstractNode* device = controller ? controller->getSubNode_Dev() : nullptr;

    CHeadProperties* head0 = m_headProperties[0];
    CHeadProperties* head1 = m_headProperties[1];
    CHeadProperties* head2 = m_headProperties[2];
    head0->reset();
    if (device)
        head0->readFromNode(device->getChildByName(QStringLiteral("dist_xy")));
    head1->reset();
    if (device)
        head1->readFromNode(device->getChildByName(QStringLiteral("dist_xy_2")));
    head2->reset();
    head2->copyFrom(head0);

    clearPages();

    if (options->getVectorEditorPageMode()->getValue() == 1 || !controller
        || controller->getConnectionState() != TLV_CAL::Connected) {
        head2->setPositionX(0.0f);
        head2->setPositionY(0.0f);
        head2->setRotation(0.0f);
        const float left = float(options->getVectorEditorPageSizeLeft()->getValue());
        const float top = float(options->getVectorEditorPageSizeTop()->getValue());
        const float right = float(options->getVectorEditorPageSizeRight()->getValue());
        const float bottom = float(options->getVectorEditorPageSizeBottom()->getValue());
        appendPage(2, QMatrix4x4(), QRectF(left, top, right - left, bottom - top), QString());
        return;
    }

    appendPage(0, QMatrix4x4(), head0->markFieldRect(), QString());
    if (m_viewedNode)
        buildJobPages();
}

void CPageData::buildJobPages()
{
    TLV_CAL::CAbstractNode* viewed = m_viewedNode;
    const QString sub = viewed->getSubType();
    TLV_CAL::CAbstractNode* anchor = nullptr;
    if (!m_pageJobTypes.contains(sub)) {
        anchor = viewed->findAncestorByType(QStringLiteral("JOB:Tile"));
        if (!anchor)
            anchor = viewed->findAncestorByType(QStringLiteral("JOB:DUALSCAN_M"));
        if (!anchor)
            anchor = viewed->findAncestorByType(QStringLiteral("JOB:DUALSCAN_S"));
    } else if (sub.startsWith(QLatin1String("DUAL"))) {
        anchor = sub == QLatin1String("DUAL_SCAN") ? viewed : viewed->parentNode();
        m_pageFrame = new CPageProperties(this);
        m_pageFrame->setPageRect(pageRectOfNode(anchor));
    } else if (sub == QLatin1String("Tiling")) {
        anchor = viewed;
    } else {
        if (sub == QLatin1String("Source") || sub == QLatin1String("Tiles"))
            anchor = viewed->parentNode();
        else
            anchor = viewed->findAncestorByType(QStringLiteral("JOB:Tiling"));
        if (anchor) {
            m_pageFrame = new CPageProperties(this);
            m_pageFrame->setPageRect(pageRectOfNode(anchor));
        }
    }
    if (!anchor)
        return;

    while (!m_pageProperties.isEmpty())
        delete m_pageProperties.takeFirst();
    const QString anchorSub = anchor->getSubType();
    // A name such as "Field 7" would index past the three heads: such a page is left out.
    auto validHead = [](int index) { return index >= 0 && index <= 2; };
    if (anchorSub == QLatin1String("DUAL_SCAN")) {
        if (sub == QLatin1String("DUAL_SCAN")) {
            for (int i = 0; i < 2; ++i)
                appendPage(i, dualScanHeadMatrix(anchor, i), m_headProperties[i]->markFieldRect(),
                           tr("Head %1").arg(i));
        } else if (sub == QLatin1String("DUALSCAN_M") || sub == QLatin1String("DUALSCAN_S")) {
            const int i = headIndexOfName(viewed);
            if (validHead(i))
                appendPage(i, dualScanHeadMatrix(anchor, i), m_headProperties[i]->markFieldRect(),
                           tr("Head %1").arg(i));
        }
    } else if (anchorSub.startsWith(QLatin1String("DUALSCAN"))) {
        const int i = headIndexOfName(anchor);
        if (validHead(i))
            appendPage(i, QMatrix4x4(), m_headProperties[i]->markFieldRect(), QString());
    } else if (anchorSub == QLatin1String("Tile")) {
        appendPage(0, QMatrix4x4(), tileRect(anchor, 0), anchor->getName());
    } else if (anchorSub.startsWith(QLatin1String("TILING"))) {
        for (TLV_CAL::CAbstractNode* tile : anchor->findAllNodes(&isTile, false))
            appendPage(0, tileMatrix(tile), tileRect(tile, 0), tile->getName());
    }
}

QMatrix4x4 CPageData::dualScanHeadMatrix(TLV_CAL::CAbstractNode* node, int head)
{
    if (!node || node->getSubType() != QLatin1String("DUAL_SCAN"))
        return QMatrix4x4();
    const QString prefix = QStringLiteral("h%1_").arg(head);
    return placement(node->valueByNameAsFloat(prefix + QStringLiteral("pos_x"), 0.0f),
                     node->valueByNameAsFloat(prefix + QStringLiteral("pos_y"), 0.0f),
                     node->valueByNameAsFloat(prefix + QStringLiteral("angle"), 0.0f),
                     node->valueByNameAsBool(prefix + QStringLiteral("mirror_x"), false),
                     node->valueByNameAsBool(prefix + QStringLiteral("mirror_y"), false));
}

QRectF CPageData::pageRectOfNode(TLV_CAL::CAbstractNode* node)
{
    if (!node)
        return QRectF(0, 0, 0, 0);
    const QString sub = node->getSubType();
    if (sub != QLatin1String("DUAL_SCAN") && sub != QLatin1String("Tiling"))
        return QRectF(0, 0, 0, 0);
    return QRectF(node->valueByNameAsFloat(QStringLiteral("page_pos_x"), 0.0f),
                  node->valueByNameAsFloat(QStringLiteral("page_pos_y"), 0.0f),
                  sizeOrDefault(node->valueByNameAsFloat(QStringLiteral("page_siz_x"), 100.0f)),
                  sizeOrDefault(node->valueByNameAsFloat(QStringLiteral("page_siz_y"), 100.0f)));
}

QMatrix4x4 CPageData::tileMatrix(TLV_CAL::CAbstractNode* node)
{
    if (!node || node->getSubType() != QLatin1String("Tile"))
        return QMatrix4x4();
    return placement(node->valueByNameAsFloat(QStringLiteral("dx"), 0.0f),
                     node->valueByNameAsFloat(QStringLiteral("dy"), 0.0f),
                     node->valueByNameAsFloat(QStringLiteral("angle"), 0.0f),
                     node->valueByNameAsBool(QStringLiteral("mirror_x"), false),
                     node->valueByNameAsBool(QStringLiteral("mirror_y"), false));
}

QRectF CPageData::tileRect(TLV_CAL::CAbstractNode* node, int headIndex)
{
    if (!node || headIndex < 0 || headIndex > 2)
        return QRectF();
    const QString n = node->getName();
    const QString mode = node->valueByNameAsString(n + QStringLiteral("..size_mode"), QStringLiteral("Head Mark Size"));
    if (mode == QLatin1String("Head Mark Size"))
        return m_headProperties[headIndex]->markFieldRect();
    if (mode == QLatin1String("Head Clip Size"))
        return m_headProperties[headIndex]->clipFieldRect();
    if (mode != QLatin1String("Specified"))
        return QRectF();
    const float sx = sizeOrDefault(node->valueByNameAsFloat(n + QStringLiteral("..size_x"), 0.0f));
    const float sy = sizeOrDefault(node->valueByNameAsFloat(n + QStringLiteral("..size_y"), 0.0f));
    return QRectF(QRect(int(-sx / 2), int(sy / 2), int(sx), int(-sy)));
}

QRectF CPageData::boundingRect() const
{
    if (m_pageFrame)
        return m_pageFrame->pageRect();
    QRectF result;
    for (const CPageProperties* page : m_pageProperties) {
        const QRectF rect = page->pageRect().normalized();
        if (result.width() <= 0 || result.height() <= 0)
            result = rect;
        else
            result = result.united(rect);
    }
    return result;
}

void CPageData::process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                               TLV_CAL::SystemControllerConnectionState newState,
                                                               TLV_CAL::SystemControllerConnectionState)
{
    if (!sender || sender != m_controller)
        return;
    LifetimeManagerSlots::reported(this, QStringLiteral("CPageData::process_systemControllerConnectionStateChanged()"),
                                   [this, newState] {
                                       if (newState == TLV_CAL::Connected) {
                                           updatePageData();
                                       } else if (newState == TLV_CAL::Disconnecting) {
                                           m_viewedNode = nullptr;
                                           updatePageData();
                                       }
                                   });
}

void CPageData::process_veltranoOptionsVePageModeChanged(QObject*, int, int)
{
    updatePageData();
}

void CPageData::process_veltranoOptionsVePageSizeChanged(QObject*, float, float)
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    if (options->getVectorEditorPageMode()->getValue() == 1 || !m_viewedNode)
        updatePageData();
}

// Beyond the fixed rebuild triggers the layout also follows the values it is
// made of: otherwise a changed field size or tile variable kept a stale page on
// screen until the job was chosen again.
bool CPageData::followsVariable(TLV_CAL::CAbstractNode* variable)
{
    TLV_CAL::CAbstractSystemController* controller = m_viewedNode ? m_viewedNode->getOwner() : m_controller.data();
    if (!controller || !variable)
        return false;
    const QString name = variable->getFullName();
    auto below = [&name](TLV_CAL::CAbstractNode* node) {
        return node && name.startsWith(node->getFullName() + QLatin1Char('.'));
    };
    if (TLV_CAL::CAbstractNode* device = controller->getSubNode_Dev()) {
        for (const QString& head : {QStringLiteral("dist_xy"), QStringLiteral("dist_xy_2")}) {
            if (below(device->getChildByName(head)))
                return true;
        }
    }
    if (!m_viewedNode)
        return false;
    // The outermost job above the viewed node holds every page and tile variable.
    TLV_CAL::CAbstractNode* job = m_viewedNode;
    while (job->parentNode() && job->parentNode()->getTopType() == QLatin1String("JOB"))
        job = job->parentNode();
    return below(job);
}

void CPageData::process_nodeValueChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CVariableNode* variable)
{
    if (sender != m_controller && (!m_viewedNode || sender != m_viewedNode->getOwner()))
        return;
    LifetimeManagerSlots::reported(this, QStringLiteral("CPageData::process_nodeValueChanged()"), [this, variable] {
        if (followsVariable(variable))
            updatePageData();
    });
}
