/*
 * Supplies fixed tables, names and patterns through functions instead of global objects. Each
 * constant is a function-local static, built on the first call, so code that runs during static
 * initialisation can use it without depending on the order of source files. The type queries all
 * read one table, so a new row there reaches all three of them. The remaining functions return
 * references that stay valid until the program's statics are destroyed.
 */
#include "QorWidgets/constants/WidgetConstants.h"

#include <utility>
#include <vector>

namespace QorWidgets {

namespace {

using TypeRow = std::pair<QString, QList<int>>;

// A vector of pairs keeps the rows in written order, which classesWithAcceptedNodeTypes passes on;
// a map would sort them by name.
const std::vector<TypeRow>& acceptedTypeTable()
{
    // Every type but SET and BIN, in the order the text widgets list them.
    static const QList<int> allText = {1, 2, 5, 3, 4, 6, 7, 10};
    // Rows are found by exact class name and the first match wins, so a second row for the same
    // class would have no effect on the type queries. The list allText has to be declared before
    // the table, whose rows copy it.
    static const std::vector<TypeRow> table = {
        {QStringLiteral("QorBinaryFileLoader"), {9}},
        {QStringLiteral("QorIpAddressInput"), {6}},
        {QStringLiteral("QorLocalIpAddressSelector"), {6, 10}},
        {QStringLiteral("QorMacAddressInput"), {6}},
        {QStringLiteral("QorPrecessionSpecWidget"), {6, 10}},
        {QStringLiteral("QorPushButton"), {5}},
        {QStringLiteral("QorSimpleCheckBox"), {5}},
        {QStringLiteral("QorSimpleCircularGauge"), {1, 2}},
        {QStringLiteral("QorSimpleColorSelectButton"), {1}},
        {QStringLiteral("QorSimpleComboBox"), {7}},
        {QStringLiteral("QorSimpleDoubleSpinBox"), {3, 4}},
        {QStringLiteral("QorSimpleIntSpinBox"), {1, 2}},
        {QStringLiteral("QorSimpleLabel"), allText},
        {QStringLiteral("QorSimpleLed"), {5}},
        {QStringLiteral("QorSimpleLineEdit"), allText},
        {QStringLiteral("QorSimplePeakMeter"), {1, 2}},
        {QStringLiteral("QorSimplePenSelector"), {6, 10}},
        {QStringLiteral("QorSimpleProgressBar"), {1, 2}},
        {QStringLiteral("QorSimpleScriptEditor"), {6, 10}},
        {QStringLiteral("QorSimpleSlider"), {1, 2, 3, 4}},
        {QStringLiteral("QorSimpleSvgWidget"), {6, 10}},
        {QStringLiteral("QorSimpleTextEdit"), allText},
        {QStringLiteral("QorSimpleUiContainer"), {6, 10}},
        {QStringLiteral("QorOscillographViewer"), {9}},
        {QStringLiteral("QorLutEditor"), {6, 10}},
    };
    return table;
}

} // namespace

// Searches the rows from the top with a case-sensitive comparison. The result is a copy, so a
// caller may change it without touching the table.
QList<int> acceptedNodeTypes(const QString& className)
{
    for (const auto& row : acceptedTypeTable()) {
        if (row.first == className)
            return row.second;
    }
    return {};
}

// A class that is not listed has an empty list and therefore accepts no type. For example,
// QorSimpleSlider accepts 3 but not 5.
bool acceptsNodeType(const QString& className, int type)
{
    return acceptedNodeTypes(className).contains(type);
}

QStringList classesWithAcceptedNodeTypes()
{
    QStringList names;
    for (const auto& row : acceptedTypeTable())
        names << row.first;
    return names;
}

const QString& jobPrefix()
{
    // The trailing dot belongs to the prefix, so a job name can be appended directly: "demo" gives
    // "usr.job.demo".
    static const QString prefix = QStringLiteral("usr.job.");
    return prefix;
}

const QString& selectedJobNodePath()
{
    // Unlike the job prefix this is a complete path, to be used without appending anything.
    static const QString path = QStringLiteral("stat.job.SelectedNode");
    return path;
}

const QString& defaultProxyName()
{
    // QorMessageConsumerBase spells out the same name in its constructor and its reset method, so
    // a change here has to be made there too.
    static const QString name = QStringLiteral("QorControllerProxy_1");
    return name;
}

const QString& defaultControllerAddress()
{
    // Host part only, as text; no port is included.
    static const QString address = QStringLiteral("192.168.1.42");
    return address;
}

const QStringList& scriptKeyWords()
{
    // All words are in lower case, so a case-sensitive comparison does not find "While".
    static const QStringList words = {
        "and", "boolean", "break", "continue", "do", "double", "else", "false", "float",
        "for", "function", "goto", "if", "int", "long", "not", "or", "repeat",
        "return", "short", "string", "then", "true", "until", "var", "void", "while"};
    return words;
}

const QStringList& scriptFunctionNames()
{
    // The names are not strictly sorted, since QorDump stands before DebugLog; a lookup has to
    // scan the list and not use a binary search.
    static const QStringList names = {
        "QorDump", "DebugLog", "HostExec", "TCP_Close", "TCP_Open", "TCP_Receive", "TCP_Send", "acos",
        "appendFile", "asc", "asin", "atan", "atan2", "base64Decode", "baseconv", "chr",
        "clear_timer_channel", "clkt", "clock", "commit_pen_stack", "concat_xft", "configure_du",
        "convertTimerValueToOtherTimebase", "convertTimerValueToReference", "copy_xft", "cos",
        "cpu_read_mem", "cpu_write_mem", "create_job_node", "create_node", "create_set",
        "dbgVecProPrintLines", "dbgVecProPrintSamples", "deleteUserVariables", "delete_node",
        "disable_abort", "draw_line", "dsp_imsc", "dsp_misc", "dsp_msc2", "dsp_msc3", "dsp_read_mem",
        "dsp_write_mem", "dumpTimedSignalStreamSources", "dump_device_states", "dump_dsp_lb",
        "dump_listeners", "enable_abort", "enable_du", "exec_subtree", "exp", "extendTicksOfTimer",
        "extendTicksToTimerValue", "fabs", "flt_p2", "get", "getLaserDeviceNames", "getTimerBits",
        "getTimerFrequency", "getTimerTicks", "getTimerValue", "get_timer_channel", "get_unit",
        "get_var_sel_index_by_value", "get_vector_file", "hsopu_manset", "hsopu_outmux", "idle",
        "info_dlg", "info_rsc", "job_abort", "job_stop", "lbe_free", "line_flush", "load_image",
        "load_job", "log", "log10", "lookup_correction_point", "lvds_send", "map_AddParam",
        "map_AddPoint", "map_Clear", "map_EnsureAbsoluteMonotonicity", "map_ExportXml",
        "map_ExtrapolateMapping", "map_File2VarText", "map_GetMinMax", "map_GetOffset",
        "map_GetXValue", "map_GetYValue", "map_ImportXml", "map_InitTheMap", "map_Maps2VarText",
        "map_VarText2File", "map_VarText2Maps", "mark_abort", "mark_stop", "modifyRegister",
        "ms_break", "msleep", "node_exists", "notify", "num_subnodes", "plc_state", "pow",
        "previewing", "purge", "quit", "random", "readFile", "receive", "receive_byte",
        "remove_files", "remove_pens", "reset_du", "resize_bin", "run", "save_job", "save_subtree",
        "save_to_nvram", "scan_move", "send", "send_hex", "serial_setup", "set", "set_clip_rect",
        "set_correction_point", "set_dac", "set_ext_node_flags", "set_hsio_dir", "set_hso_delay",
        "set_maxval", "set_minval", "set_node_flags", "set_timer_channel", "setUnit",
        "sfc2DCartesianToPolar", "sin", "speedtest", "sqrt", "string_to_lower", "string_to_upper",
        "strlen", "strndup", "strpos", "strrpos", "strtok", "subnode_name", "subtrees", "sys_msg",
        "tan", "test_node_flags", "triggersourcemuxsel", "wait4marking", "wait4ready", "writeFile",
        "writeFileOnClient"};
    return names;
}

const QRegExp& commentStartExpression()
{
    // The backslash makes the star an ordinary character; without it the pattern would mean any
    // number of slashes and would match even empty text. QRegExp stores the result of its last
    // match in the object, even through const calls, so read the matched length before the shared
    // object is used again, and give each thread a copy.
    static const QRegExp expression(QStringLiteral("/\\*"), Qt::CaseSensitive, QRegExp::RegExp);
    return expression;
}

const QRegExp& commentEndExpression()
{
    // Here the star comes first and is escaped for the same reason. This object has its own match
    // state, separate from that of the start expression.
    static const QRegExp expression(QStringLiteral("\\*/"), Qt::CaseSensitive, QRegExp::RegExp);
    return expression;
}

const QMap<QString, int>& lutSizeToModuloMap()
{
    // For a modulo m above 1 the grid has 64 / m + 1 points a side: 4 gives 17 and 32 gives 3.
    // Modulo 1 is labelled 64x64, not 65x65. QMap iterates in string order, so 17x17 comes first
    // and 9x9 last, whatever the grid size. QMap::value gives 0 for an unknown label, which is
    // none of the listed modulos.
    static const QMap<QString, int> map = {
        {QStringLiteral("64x64"), 1}, {QStringLiteral("33x33"), 2}, {QStringLiteral("17x17"), 4},
        {QStringLiteral("9x9"), 8},   {QStringLiteral("5x5"), 16},  {QStringLiteral("3x3"), 32},
        {QStringLiteral("2x2"), 64}};
    return map;
}

const QString& svgGeneratorText()
{
    static const QString text = QStringLiteral("This file is made by the TELVOR Veltrano 3 PylToSvg converter.");
    return text;
}

const QString& svgCoordinateTransformId()
{
    // XML ids are case-sensitive and have to be unique within a document, so no other element of
    // the same file may use this one.
    static const QString id = QStringLiteral("PYL2SVG_Coordinate_Transform");
    return id;
}

const QString& igesDefaultUnit()
{
    // A unit name in capitals, not a scale factor.
    static const QString unit = QStringLiteral("MM");
    return unit;
}

} // namespace QorWidgets
