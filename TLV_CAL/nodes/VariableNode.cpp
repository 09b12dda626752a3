#include "TLV_CAL/nodes/VariableNode.h"

#include <QStringList>

namespace TLV_CAL {

VAR_TYPE CVariableNode::getVarType(const QString& typeText)
{
    const QStringList sections = typeText.split(QLatin1Char(':'));
    if (sections.size() < 2 || sections.at(0) != QLatin1String("VAR"))
        return VAR_TYPE_UNKNOWN;
    static const struct
    {
        const char* name;
        VAR_TYPE type;
    } types[] = {{"STRING", VAR_TYPE_STRING}, {"TEXT", VAR_TYPE_TEXT},       {"SELECT", VAR_TYPE_SELECT},
                 {"SET", VAR_TYPE_SET},       {"BOOLEAN", VAR_TYPE_BOOLEAN}, {"BIN", VAR_TYPE_BIN},
                 {"INT32", VAR_TYPE_INT32},   {"INT64", VAR_TYPE_INT64},     {"REAL32", VAR_TYPE_REAL32},
                 {"REAL64", VAR_TYPE_REAL64}};
    const QString& subType = sections.at(1);
    for (const auto& entry : types) {
        if (subType == QLatin1String(entry.name))
            return entry.type;
    }
    return VAR_TYPE_UNKNOWN;
}

} // namespace TLV_CAL
