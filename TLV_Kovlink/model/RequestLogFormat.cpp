/*
 * Turns a tag tree into the text of a request log entry. requestLogFrameText writes the head line
 * from the root and then appends one childLine per direct child, which starts with the name from
 * requestLogTypeName and adds the value in a form chosen by the tag type. Nothing here changes the
 * tree or keeps state between calls, and the streams use the classic locale so that numbers look
 * the same on every system.
 */
#include "TLV_Kovlink/model/RequestLogFormat.h"

#include "TLV_Kovlink/codec/TagTypes.h"

#include <locale>
#include <sstream>

namespace TLV_Kovlink {

namespace {

struct TypeName {
    unsigned type;
    const char* name;
};

// The tag types the codec produces, by their table names without "TCT_".
const TypeName typeNames[] = {
    {TAG_ENDOBJECT, "ENDOBJECT"}, {TAG_BEGINOBJECT, "BEGINOBJECT"}, {TAG_NAME, "NAME"},
    {TAG_STRING, "STRING"},       {TAG_BOOLEAN, "BOOLEAN"},         {TAG_INT16, "INT16"},
    {TAG_UINT16, "UINT16"},       {TAG_INT32, "INT32"},             {TAG_UINT32, "UINT32"},
    {TAG_REAL32, "REAL32"},       {TAG_TABLE, "TABLE"},             {TAG_TBLENTRY, "TBLENTRY"},
    {TAG_DIALOG, "DIALOG"},       {TAG_BUTTON, "BUTTON"},           {TAG_ICON, "ICON"},
    {TAG_REQUEST, "REQUEST"},     {TAG_ACK, "ACK"},                 {TAG_NAK, "NAK"},
    {TAG_INT64, "INT64"},         {TAG_UINT64, "UINT64"},           {TAG_BIN, "BIN"},
    {TAG_UNKNOWN, "UNKNOWN"},     {TAG_RESPONSE, "RESPONSE"},       {TAG_REAL64, "REAL64"},
    {TAG_SYS_MSG, "SYS_MSG"},     {TAG_EOF, "EOF"},
};

template <class T>
bool appendTagNumber(std::ostringstream& line, const TAGOBJECT* object)
{
    // tagCast gives null when the object is not a T. Nothing is written then, and the line keeps
    // only its type name.
    if (const auto* typed = tagCast<T>(object)) {
        line << typed->value;
        return true;
    }
    return false;
}

std::string childLine(const TAGOBJECT* child)
{
    std::ostringstream line;
    // A process locale with digit grouping could otherwise print 1234567 as "1,234,567".
    line.imbue(std::locale::classic());
    line << requestLogTypeName(child->type()) << " ";
    switch (child->type()) {
    // The static casts in this switch rely on type() having selected the case, so a case must cast
    // only to the class that belongs to its tag.
    case TAG_NAME: line << static_cast<const TOBJ_NAME*>(child)->text(); break;
    case TAG_STRING: line << static_cast<const TOBJ_STRING*>(child)->text(); break;
    // The number is shown as a signed 16-bit value, so 65535 appears as -1.
    case TAG_BUTTON: line << "ID: " << int16_t(static_cast<const TOBJ_BUTTON*>(child)->value); break;
    case TAG_BIN: {
        const auto* bin = static_cast<const TOBJ_BIN*>(child);
        // The size is counted in 16-bit words, and an odd length leaves the last byte unused: 3
        // words with the odd mark give 5 bytes. Widening to 64 bits before doubling keeps a large
        // word count from overflowing. The data itself is not logged.
        line << "*** ByteSize: " << (2 * uint64_t(bin->wordCount()) - (bin->isOdd() ? 1 : 0)) << " ***";
        break;
    }
    case TAG_UNKNOWN: line << "TCT_UNKNWON"; break;
    case TAG_BOOLEAN: line << (static_cast<const TOBJ_BOOLEAN*>(child)->value ? "True" : "False"); break;
    case TAG_INT16: appendTagNumber<TOBJ_INT16>(line, child); break;
    case TAG_UINT16: appendTagNumber<TOBJ_UINT16>(line, child); break;
    case TAG_INT32: appendTagNumber<TOBJ_INT32>(line, child); break;
    case TAG_UINT32: appendTagNumber<TOBJ_UINT32>(line, child); break;
    // The stream's default precision of six significant digits applies, so 1234567.0 is logged as
    // 1.23457e+06.
    case TAG_REAL32: appendTagNumber<TOBJ_REAL32>(line, child); break;
    case TAG_INT64: appendTagNumber<TOBJ_INT64>(line, child); break;
    case TAG_UINT64: appendTagNumber<TOBJ_UINT64>(line, child); break;
    case TAG_REAL64: appendTagNumber<TOBJ_REAL64>(line, child); break;
    // These tags add nothing after their name. The children of a nested object are not visited, so
    // its content does not show up in the log.
    case TAG_BEGINOBJECT:
    case TAG_TBLENTRY:
    case TAG_DIALOG:
    case TAG_ICON:
    case TAG_REQUEST:
    case TAG_SYS_MSG:
    case TAG_ENDOBJECT:
    case TAG_ACK:
    case TAG_NAK:
    case TAG_EOF: break;
    default: line << "Unknown Tagobject"; break;
    }
    line << "\n";
    return line.str();
}

} // namespace

std::string requestLogTypeName(unsigned type)
{
    // The table is searched from the start for each name; its order does not matter as long as a
    // type appears once.
    for (const TypeName& entry : typeNames)
        if (entry.type == type)
            return entry.name;
    return "Unknown Tagobject";
}

std::string requestLogFrameText(const TAGOBJECT* tree)
{
    if (!tree)
        return std::string();
    std::ostringstream head;
    head.imbue(std::locale::classic());
    if (const auto* request = tagCast<TOBJ_REQUEST>(tree)) {
        // The id is printed as signed 32-bit and the flags as signed 16-bit, so values with the
        // top bit set appear negative: flags 0x8000 read -32768.
        head << "Request (id: " << int32_t(request->requestId) << "; flags: " << int16_t(request->flags) << "; size "
             << tree->totalSize() << "; " << request->partWord1 << "/" << request->partWord1 << "):";
    } else if (const auto* response = tagCast<TOBJ_RESPONSE>(tree)) {
        head << "Response (id: " << int32_t(response->requestId) << "; flags: " << int16_t(response->flags)
             << "; stat: " << int16_t(response->status) << "; size " << tree->totalSize() << "; "
             << response->partWord2 << "/" << response->partWord1 << ")";
    } else {
        // A root of another type still gets its children listed below this head line.
        head << "Unknown TAGOBJECT";
    }
    head << "\n";
    std::string text = head.str();
    // Children are written in sibling order, and a root without children yields the head line
    // alone.
    for (const TAGOBJECT* child = tree->firstChild(); child; child = child->nextSibling())
        text += childLine(child);
    return text;
}

} // namespace TLV_Kovlink
