// What the controller knows of itself while connected: its features,
// resources, job-node classifications, selected node, monitored loads,
// client time, pens, fonts and variable sub-types.
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/FeatureList.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/SelectVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace TLV_CAL {

// --- features, lists and maps, selected node, monitors, client time ----------

void CAbstractSystemController::initializeFeatureList()
{
    const HController handle = getControllerHandle();
    if (handle == TLV_INVALID_HANDLE_VALUE)
        return;
    TLV_FEATURELIST* features = GetFeatureList(handle);
    if (!features)
        return;
    for (int i = 0; i < features->count; ++i) {
        const TLV_FEATUREINFO* feature = features->features ? features->features[i] : nullptr;
        if (feature)
            m_featureList->append(new CFeatureData(QString::fromUtf8(feature->name), feature->version, feature->flags));
    }
    DestroyFeatureList(features);
}

void CAbstractSystemController::initializeResources()
{
    if (!hasFeature(QStringLiteral("ProvidesGuiResource")))
        CCALMessageHandler::instance()->appendMessage(
            CAL_OperationUnsupported, this, QStringLiteral("TLV_CAL::CAbstractSystemController::initializeResources()"),
            QStringLiteral("OPERATION"), QStringLiteral("ProvidesGuiResource feature"), QStringLiteral("CAUSE"),
            QStringLiteral("The currently used firmware is not able to provide client GUI resources."),
            QStringLiteral("REMEDY"),
            QStringLiteral("Upgrade to a newer firmware version to get the full functional range of your client "
                           "software."));
    CControllerResourcesManager::instance()->initializeControllerResources(this);
}

void CAbstractSystemController::deinitializeResources()
{
    CControllerResourcesManager::instance()->deinitializeControllerResources(this);
}

void CAbstractSystemController::deinitializeFeatureList()
{
    m_featureList->clear();
}

namespace {

struct CClassificationDefault
{
    const char* name;
    int order;
    const char* subType;
    bool listed;
};

const CClassificationDefault kClassificationDefaults[] = {
    {"Job", -10, "Job", true},         {"Transforming", 1, "Transform2D", true}, {"Drawing", 2, "Rectangle", true},
    {"Organizing", 3, "Group", true},  {"Repeating", 4, "Loop", true},          {"Advanced", 5, "Script", false},
    {"IO", 6, "Comment", true},        {"Support", 20, "Testmark", true}};

const CClassificationDefault* classificationDefault(const QString& classification)
{
    for (const CClassificationDefault& entry : kClassificationDefaults)
        if (classification == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

// Ascending by rank, a name without a rank counting 0.
void sortByRank(QStringList& names, const QMap<QString, int>& ranks)
{
    std::stable_sort(names.begin(), names.end(), [&ranks](const QString& a, const QString& b) {
        return ranks.value(a, 0) < ranks.value(b, 0);
    });
}

} // namespace

int CAbstractSystemController::getDefaultJobnodeClassificationOrder(const QString& classification)
{
    const CClassificationDefault* entry = classificationDefault(classification);
    return entry ? entry->order : 10;
}

QStringList CAbstractSystemController::getDefaultJobnodeClassifications()
{
    QStringList list;
    for (const CClassificationDefault& entry : kClassificationDefaults)
        if (entry.listed)
            list.append(QString::fromLatin1(entry.name));
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return getDefaultJobnodeClassificationOrder(a) < getDefaultJobnodeClassificationOrder(b);
    });
    return list;
}

QString CAbstractSystemController::getDefaultJobnodeSubType(CAbstractSystemController* controller,
                                                             const QString& classification)
{
    QString result;
    CAbstractNode* classifications = controller ? controller->getSubNode_SysJobClassifications() : nullptr;
    if (controller && controller->connectedWithHandle() && classifications) {
        CAbstractNode* node = classifications->getChildByName(classification);
        auto* preset = node ? qobject_cast<CSelectVariableNode*>(node->getChildByName(QStringLiteral("Default")))
                            : nullptr;
        if (preset)
            result = preset->getValueAsString();
    }
    if (result.isEmpty()) {
        const CClassificationDefault* entry = classificationDefault(classification);
        result = entry ? QString::fromLatin1(entry->subType) : QString();
    }
    return result;
}

void CAbstractSystemController::initializeListsAndMaps()
{
    try {
        if (CAbstractNode* jobnodes = m_sysJobnodesNode.load()) {
            for (const QString& name : jobnodes->childNodeNames()) {
                CAbstractNode* type = jobnodes->getChildByName(name);
                if (!type)
                    continue;
                const QString classification = type->valueByNameAsString(QStringLiteral("Classification"), QString());
                if (!classification.isEmpty())
                    m_jobnodesByClassificationMap[classification].append(name);
                m_jobnodeOrderMap[name] = type->valueByNameAsInt(QStringLiteral("Index"), 0);
            }
            for (QStringList& names : m_jobnodesByClassificationMap)
                sortByRank(names, m_jobnodeOrderMap);
        }
        if (CAbstractNode* classifications = m_sysJobClassificationsNode.load()) {
            m_jobnodeClassifications = classifications->childNodeNames();
            for (const QString& name : m_jobnodeClassifications) {
                CAbstractNode* node = classifications->getChildByName(name);
                auto* index = node ? qobject_cast<CIntVariableNode*>(node->getChildByName(QStringLiteral("Index")))
                                   : nullptr;
                if (index)
                    m_jobnodeClassificationOrderMap[name] = index->getValue();
            }
        } else {
            m_jobnodeClassifications = m_jobnodesByClassificationMap.keys();
            for (const QString& name : m_jobnodeClassifications)
                m_jobnodeClassificationOrderMap[name] = getDefaultJobnodeClassificationOrder(name);
        }
        const QString job = QStringLiteral("Job");
        if (!m_jobnodeClassifications.contains(job)) {
            m_jobnodeClassifications.append(job);
            m_jobnodeClassificationOrderMap[job] = getDefaultJobnodeClassificationOrder(job);
            if (!m_jobnodesByClassificationMap.contains(job)) {
                // The type "Job" is the only member of its own classification.
                for (QStringList& names : m_jobnodesByClassificationMap)
                    if (names.removeOne(job))
                        break;
                m_jobnodesByClassificationMap[job] = QStringList{job};
            }
        }
        sortByRank(m_jobnodeClassifications, m_jobnodeClassificationOrderMap);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::initializeListsAndMaps()"));
    }
}

void CAbstractSystemController::deinitializeListsAndMaps()
{
    m_jobnodeClassifications.clear();
    m_jobnodeOrderMap.clear();
    m_jobnodeClassificationOrderMap.clear();
    m_jobnodesByClassificationMap.clear();
}

QStringList CAbstractSystemController::getJobnodeClassifications() const
{
    return connectedWithHandle() ? m_jobnodeClassifications : getDefaultJobnodeClassifications();
}

int CAbstractSystemController::getJobnodeClassificationOrder(const QString& classification) const
{
    if (!connectedWithHandle())
        return getDefaultJobnodeClassificationOrder(classification);
    return m_jobnodeClassificationOrderMap.value(classification, 0);
}

int CAbstractSystemController::getJobnodeOrder(const QString& jobNodeType) const
{
    return m_jobnodeOrderMap.value(jobNodeType, 0);
}

QMap<QString, QStringList> CAbstractSystemController::getJobnodesByClassificationMap() const
{
    return m_jobnodesByClassificationMap;
}

QStringList CAbstractSystemController::getJobnodeSubTypes()
{
    QStringList result;
    if (!connectedWithHandle())
        return result;
    if (CAbstractNode* jobnodes = m_sysJobnodesNode.load())
        return jobnodes->childNodeNames();
    const HController handle = getControllerHandle();
    int count = 0;
    if (GetJobNodeTypesCount(handle, &count) != 0) {
        qDebug("Failure getting the count of the JobNodeTypes.");
        return result;
    }
    for (int i = 0; i < count; ++i) {
        TLV_JOBNODETYPEINFO* info = GetJobNodeTypeInfo(handle, i);
        if (!info)
            continue;
        if (info->userCreatable && info->name)
            result.append(QString::fromUtf8(info->name));
        DestroyJobNodeTypeInfo(info);
    }
    return result;
}

QStringList CAbstractSystemController::getJobsList() const
{
    QStringList result;
    if (!connectedWithHandle())
        return result;
    TLV_JOBINFO* jobs = GetJobInfo(getControllerHandle());
    if (!jobs)
        return result;
    for (int i = 0; i < jobs->count; ++i)
        if (jobs->paths && jobs->paths[i])
            result.append(QString::fromUtf8(jobs->paths[i]));
    DestroyJobInfo(jobs);
    return result;
}

QList<CAbstractNode*> CAbstractSystemController::getJobNodes()
{
    QList<CAbstractNode*> result;
    try {
        if (CAbstractNode* jobs = m_usrJobNode.load())
            for (int i = 0; i < jobs->childNodesCount(); ++i)
                if (CAbstractNode* job = jobs->childNodesAt(i))
                    result.append(job);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getJobNodes()"));
    }
    return result;
}

QList<CAbstractNode*> CAbstractSystemController::getModifiedJobNodes()
{
    QList<CAbstractNode*> result;
    try {
        for (CAbstractNode* job : getJobNodes())
            if (job->valueByNameAsBool(QStringLiteral("modified"), false))
                result.append(job);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getModifiedJobNodes()"));
    }
    return result;
}

QStringList CAbstractSystemController::getModifiedJobNodeNames()
{
    QStringList result;
    try {
        for (CAbstractNode* job : getModifiedJobNodes())
            result.append(job->getName());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getModifiedJobNodeNames()"));
    }
    return result;
}

void CAbstractSystemController::initializeSelectedNode()
{
    if (getControllerHandle() == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    if (CStringVariableNode* selected = m_statJobSelectedNode.load())
        selected->processNodeValueChanged();
    updateSelectedNode();
}

void CAbstractSystemController::updateSelectedNode()
{
    QString name;
    const SystemControllerConnectionState state = getConnectionState();
    CStringVariableNode* variable = m_statJobSelectedNode.load();
    if (getControllerHandle() != TLV_INVALID_HANDLE_VALUE && (state == Connecting || state == Connected) && variable)
        name = variable->getValue();
    CAbstractNode* current = name.isEmpty() ? nullptr : getNode(name);
    CAbstractNode* previous = m_selectedNode.exchange(current);
    if (current != previous)
        emit selectedNodeChanged(this, current, previous);
}

CAbstractNode* CAbstractSystemController::getSelectedNode() const
{
    return connectedWithHandle() ? m_selectedNode.load() : nullptr;
}

namespace {

const QString kCpuLoad = QStringLiteral("stat.cpu.load");
const QString kMemoryUsage = QStringLiteral("stat.memory.fw");

} // namespace

void CAbstractSystemController::watchMonitor(const QString& name, void (CAbstractSystemController::*slot)(QObject*),
                                             bool watch, const char* place)
{
    try {
        auto* variable = qobject_cast<CVariableNode*>(getNode(name));
        if (!variable)
            return;
        if (!watch) {
            disconnect(variable, &CVariableNode::nodeValueChanged, this, slot);
            return;
        }
        connect(variable, &CVariableNode::nodeValueChanged, this, slot, Qt::UniqueConnection);
        (this->*slot)(variable);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::") + QLatin1String(place));
    }
}

void CAbstractSystemController::initializeCpuLoad()
{
    watchMonitor(kCpuLoad, &CAbstractSystemController::onCpuLoadChanged, true, "initializeCpuLoad()");
}

void CAbstractSystemController::deinitializeCpuLoad()
{
    watchMonitor(kCpuLoad, &CAbstractSystemController::onCpuLoadChanged, false, "deinitializeCpuLoad()");
}

void CAbstractSystemController::initializeFwMemoryUsage()
{
    watchMonitor(kMemoryUsage, &CAbstractSystemController::onMemoryUsageChanged, true, "initializeFwMemoryUsage()");
}

void CAbstractSystemController::deInitializeFwMemoryUsage()
{
    watchMonitor(kMemoryUsage, &CAbstractSystemController::onMemoryUsageChanged, false,
                 "deInitializeFwMemoryUsage()");
}

void CAbstractSystemController::onCpuLoadChanged(QObject* sender)
{
    if (auto* load = qobject_cast<CIntVariableNode*>(sender))
        emit cpuLoadChanged(load->getValue());
}

void CAbstractSystemController::onMemoryUsageChanged(QObject* sender)
{
    if (auto* usage = qobject_cast<CFloatVariableNode*>(sender))
        emit memoryUsageChanged(usage->getValue());
}

void CAbstractSystemController::announceMonitors()
{
    try {
        if (!connectedWithHandle())
            return;
        onCpuLoadChanged(getNode(kCpuLoad));
        onMemoryUsageChanged(getNode(kMemoryUsage));
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::announceMonitors()"));
    }
}

void CAbstractSystemController::setUseClientTime(bool on)
{
    m_useClientTime = on;
    if (on) {
        enableClientTime();
        return;
    }
    m_clientTimeTimer->stop();
    disconnect(m_clientTimeTimer, nullptr, nullptr, nullptr);
}

void CAbstractSystemController::enableClientTime()
{
    if (!m_useClientTime || !hasFeature(QStringLiteral("ClientTime")))
        return;
    m_clientTimeTimer->stop();
    m_clientTimeTimer->setInterval(500);
    disconnect(m_clientTimeTimer, nullptr, nullptr, nullptr);
    connect(m_clientTimeTimer, &QTimer::timeout, m_clientTimeTimer, [this] { writeClientTime(); });
    m_clientTimeTimer->start();
}

// A write starts only when the text differs from the node's value, so only
// when the shown second or day has changed.
void CAbstractSystemController::writeClientTime()
{
    if (!connectedWithHandle() || !m_useClientTime)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (auto* time = qobject_cast<CVariableNode*>(getNode(QStringLiteral("stat.clienttime.TimeStr"))))
        time->setValueAsString(now.toString(QStringLiteral("HH:mm:ss")));
    if (auto* date = qobject_cast<CVariableNode*>(getNode(QStringLiteral("stat.clienttime.DateStr"))))
        date->setValueAsString(now.date().toString(QStringLiteral("yyyy-MM-dd")));
}

// --- pens, fonts and variable sub-types ---------------------------------------------

QStringList CAbstractSystemController::getAllPenNames(bool withoutSpecialPens)
{
    try {
        CAbstractNode* pens = m_usrPensNode.load();
        if (!pens || !pens->hasChildNodes())
            return QStringList();
        QStringList names = pens->childNodeNames();
        if (withoutSpecialPens) {
            names.removeAll(QStringLiteral("default"));
            names.removeAll(QStringLiteral("bitmap"));
        }
        return names;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllPenNames()"));
    }
    return QStringList();
}

QStringList CAbstractSystemController::getAllPenSections(const QString& penName)
{
    try {
        CAbstractNode* pens = m_usrPensNode.load();
        CAbstractNode* pen = pens ? pens->getChildByName(penName) : nullptr;
        if (pen && pen->hasChildNodes())
            return pen->childNodeNames();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllPenSection()"));
    }
    return QStringList();
}

QStringList CAbstractSystemController::getAllAvailableFonts()
{
    QStringList names;
    if (getConnectionState() != Connected)
        return names;
    try {
        TLV_Common::CActivityGuard wait(TLV_Common::CForegroundActivity::instance());
        TLV_FONTLIST* fonts = GetAllAvailableFontnames(getControllerHandle());
        if (!fonts)
            return names;
        for (int i = 0; i < fonts->count && fonts->names; ++i)
            names << QString::fromUtf8(fonts->names[i]);
        DestroyFontInfo(fonts);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllAvailableFonts()"));
        names.clear();
    }
    return names;
}

QStringList CAbstractSystemController::getVariableSubTypes() const
{
    if (!connectedWithHandle())
        return QStringList();
    // Offered alphabetically, not in the order of the type codes.
    return {QStringLiteral("BIN"),    QStringLiteral("BOOLEAN"), QStringLiteral("INT32"), QStringLiteral("INT64"),
            QStringLiteral("REAL32"), QStringLiteral("REAL64"),  QStringLiteral("SELECT"), QStringLiteral("SET"),
            QStringLiteral("STRING"), QStringLiteral("TEXT")};
}

} // namespace TLV_CAL
