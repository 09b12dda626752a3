#include "QorWidgets/classic/ClassicNodeAccess.h"

#include "QorWidgets/consumers/NodeConsumerBase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace QorClassic {

HNodeObject findNode(HController hc, const QString& path)
{
    if (hc == -1)
        return -1;
    return GetNodeFromCache(hc, path.toUtf8().constData());
}

bool readValueText(HController hc, HNodeObject node, QString& text)
{
    const int length = GetNodeValueStringLen(hc, node);
    if (length < 0)
        return false;
    std::vector<char> buffer(size_t(length) + 1, '\0');
    if (GetNodeValueString(hc, node, buffer.data(), length + 1) != 0)
        return false;
    buffer.back() = '\0';
    text = QString::fromUtf8(buffer.data());
    return true;
}

bool modifyAllowed(HController hc, HNodeObject node)
{
    int allowed = 0;
    if (ModifyAllowed(hc, node, &allowed) != 0)
        return false;
    return allowed != 0;
}

bool boolFromText(const QString& text)
{
    QString normal = text.toLower();
    if (normal == QLatin1String("true"))
        normal = QStringLiteral("1");
    else if (normal == QLatin1String("false"))
        normal = QStringLiteral("0");
    bool ok = false;
    const long long value = normal.toLongLong(&ok, 10);
    return ok && value != 0;
}

namespace {
bool finishWrite(QorNodeConsumerBase* widget, HController hc, HNodeObject node, int setResult)
{
    const int result = setResult != 0 ? setResult : WriteNode(hc, node);
    if (result == 0)
        return true;
    widget->reportError("ERROR: Can not write node %s (error:%d)", widget->full_node_name().toUtf8().constData(),
                        result);
    return false;
}
} // namespace

bool writeText(QorNodeConsumerBase* widget, HController hc, HNodeObject node, const QString& text,
               QString& current)
{
    readValueText(hc, node, current);
    return finishWrite(widget, hc, node, SetNodeValueString(hc, node, text.toUtf8().constData()));
}

bool writeBool(QorNodeConsumerBase* widget, HController hc, HNodeObject node, bool value, QString& current)
{
    readValueText(hc, node, current);
    return finishWrite(widget, hc, node, SetNodeValueBool(hc, node, value ? 1 : 0));
}

bool writeWith(QorNodeConsumerBase* widget, HController hc, HNodeObject node,
               const std::function<int()>& setPending, QString& current)
{
    readValueText(hc, node, current);
    return finishWrite(widget, hc, node, setPending());
}

HNodeObject nodeToWrite(QorNodeConsumerBase* widget, bool& unreadable)
{
    unreadable = false;
    const HController hc = widget->get_controller_handle();
    const QString path = widget->full_node_name();
    const HNodeObject node = findNode(hc, path);
    if (node == -1)
        return -1;
    if (ReadNode(hc, node) != 0) {
        widget->reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
        unreadable = true;
        return -1;
    }
    return modifyAllowed(hc, node) ? node : -1;
}

bool nodeRange(HController hc, HNodeObject node, float& minimum, float& maximum)
{
    float low = 0.0f;
    float high = 0.0f;
    if (GetMin(hc, node, &low) != 0 || GetMax(hc, node, &high) != 0 || !(high > low))
        return false;
    minimum = low;
    maximum = high;
    return true;
}

void widenIntRange(float minimum, float maximum, int& low, int& high)
{
    auto toInt = [](float value) {
        return int(std::trunc(std::clamp(double(value), double(INT_MIN), double(INT_MAX))));
    };
    low = std::min(low, toInt(minimum));
    high = std::max(high, toInt(maximum));
}

bool readUnit(HController hc, HNodeObject node, QString& unit)
{
    int length = 0;
    if (GetUnitLen(hc, node, &length) != 0 || length < 0)
        return false;
    std::vector<char> buffer(size_t(length) + 1, '\0');
    if (GetUnit(hc, node, buffer.data(), length + 1) != 0)
        return false;
    buffer.back() = '\0';
    unit = QString::fromUtf8(buffer.data());
    return true;
}

} // namespace QorClassic
