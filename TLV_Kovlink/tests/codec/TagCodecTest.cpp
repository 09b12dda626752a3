/*
 * Checks the tag codec in both directions: objects are built, written as 16-bit words and compared
 * with literal frames, and the same literals are parsed back into trees whose types, values and
 * links are examined. The table behind tagForms() is shared: it drives one parameterised test per
 * entry, fills the large nested tree and supplies the frame that the corruption test damages. A
 * second table pairs malformed frames with the exact error each must give. The other tests cover
 * byte order, ownership of binary data, skipped unknown tags, nesting depth, and how children are
 * linked, refused and destroyed.
 */
#include "TLV_Kovlink/codec/TagCodec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

using Words = std::vector<uint16_t>;

// Parses words in host order and gives the caller ownership of the tree. The result code is
// optional because a failed parse is expected to leave the pointer null, which tests that pass no
// result check for themselves.
std::unique_ptr<TAGOBJECT> parseWords(const Words& words, int* result = nullptr)
{
    std::unique_ptr<TAGOBJECT> tree;
    const int parsed = parseFrame(words.data(), words.size(), tree);
    if (result)
        *result = parsed;
    return tree;
}

// The length comes from the string, not from a NUL search. A literal turned into a std::string
// still ends at its first NUL, so byte strings passed this way must not contain one.
std::unique_ptr<TOBJ_BIN> binOf(const std::string& bytes)
{
    return TOBJ_BIN::fromBytes(bytes.data(), bytes.size());
}

// One tag type: how to make it, its exact words, and what it must hold after
// a trip through the parser.
struct TagForm {
    // Becomes part of the test name once each character that is not a letter or digit has turned
    // into an underscore, so two names must still differ after that replacement.
    const char* name;
    // A factory instead of an object, because each use takes ownership: one test keeps the object
    // in a unique_ptr, others hand it to a parent that destroys it.
    std::function<std::unique_ptr<TAGOBJECT>()> make;
    // The whole frame, tag word first. In the long form the next two words are the total size,
    // high word first, and they count the tag word and themselves: 0x0002, 0, 8 announces eight
    // words in all.
    Words words;
    uint16_t type;
    // Null for types without a value to compare. Callers test it first, because calling an empty
    // std::function throws.
    std::function<void(const TAGOBJECT&)> checkValue;
};

// The expected value is captured by copy, since the returned check lives on in the static table. A
// failing ASSERT_NE leaves only the lambda, so a wrong type is recorded without a null dereference
// and the calling test continues.
template <class T, class V>
std::function<void(const TAGOBJECT&)> holds(V expected)
{
    return [expected](const TAGOBJECT& object) {
        const T* typed = tagCast<T>(&object);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->value, expected);
    };
}

// Compares what text() returns, so the terminating NUL and the padding in the last word play no
// part here; the exact words are covered by the serialising check.
template <class T>
std::function<void(const TAGOBJECT&)> holdsText(std::string expected)
{
    return [expected](const TAGOBJECT& object) {
        const T* typed = tagCast<T>(&object);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->text(), expected);
    };
}

// The word count cannot tell five bytes from six, so the odd flag is checked as well. Five bytes
// are sent as count 3, flag word 0x0001 and a last word 0x0500 whose low byte is padding. A parsed
// object must also own its data, because the words it was read from may be gone before the tree
// is.
std::function<void(const TAGOBJECT&)> holdsBytes(std::string expected, bool odd)
{
    return [expected, odd](const TAGOBJECT& object) {
        const TOBJ_BIN* bin = tagCast<TOBJ_BIN>(&object);
        ASSERT_NE(bin, nullptr);
        EXPECT_EQ(bin->isOdd(), odd);
        EXPECT_FALSE(bin->isBorrowed());
        const std::vector<uint8_t> bytes = bin->bytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    };
}

// Copies of the arguments are stored, and each call builds a new object from them. Taking Args by
// value turns a string literal into a const char*, which stays valid because literals live as long
// as the program.
template <class T, class... Args>
std::function<std::unique_ptr<TAGOBJECT>()> maker(Args... args)
{
    return [=]() -> std::unique_ptr<TAGOBJECT> { return std::make_unique<T>(args...); };
}

// The local static is built on first use, so the table is complete whether test registration or a
// test body asks first. Everyone gets the same entries in the same order, which the sibling walk
// in the nested test depends on.
const std::vector<TagForm>& tagForms()
{
    // In the short forms the top four bits of the tag word equal the total word count: 0x2005 is
    // two words, 0x3007 three, 0x5018 five. Zero there goes with the long form and its two size
    // words. Text is packed two characters to a word, high byte first, and ends in a NUL: the nine
    // characters of "SetBitmap" take five words with the NUL in the last low byte, while "abcd"
    // needs a third word for the NUL alone.
    static const std::vector<TagForm> forms = {
        {"ENDOBJECT", maker<TOBJ_ENDOBJECT>(), {0x1000}, TAG_ENDOBJECT, nullptr},
        {"BEGINOBJECT", maker<TOBJ_BEGINOBJECT>(), {0x0001, 0, 3}, TAG_BEGINOBJECT, nullptr},
        {"NAME odd length", maker<TOBJ_NAME>("SetBitmap"),
         {0x0002, 0, 8, 0x5365, 0x7442, 0x6974, 0x6D61, 0x7000}, TAG_NAME, holdsText<TOBJ_NAME>("SetBitmap")},
        {"NAME of four characters", maker<TOBJ_NAME>("abcd"), {0x0002, 0, 6, 0x6162, 0x6364, 0x0000}, TAG_NAME,
         holdsText<TOBJ_NAME>("abcd")},
        {"NAME empty", maker<TOBJ_NAME>(""), {0x0002, 0, 4, 0x0000}, TAG_NAME, holdsText<TOBJ_NAME>("")},
        {"STRING", maker<TOBJ_STRING>(std::string("x\xE9z")), {0x0003, 0, 5, 0x78E9, 0x7A00}, TAG_STRING,
         holdsText<TOBJ_STRING>("x\xE9z")},
        {"BOOLEAN", maker<TOBJ_BOOLEAN>(true), {0x2004, 0x0001}, TAG_BOOLEAN, holds<TOBJ_BOOLEAN>(true)},
        {"INT16", maker<TOBJ_INT16>(int16_t(-300)), {0x2005, 0xFED4}, TAG_INT16, holds<TOBJ_INT16>(int16_t(-300))},
        {"UINT16", maker<TOBJ_UINT16>(uint16_t(0xBEEF)), {0x2006, 0xBEEF}, TAG_UINT16,
         holds<TOBJ_UINT16>(uint16_t(0xBEEF))},
        {"INT32", maker<TOBJ_INT32>(-2), {0x3007, 0xFFFF, 0xFFFE}, TAG_INT32, holds<TOBJ_INT32>(-2)},
        {"UINT32", maker<TOBJ_UINT32>(0x12345678u), {0x3008, 0x1234, 0x5678}, TAG_UINT32,
         holds<TOBJ_UINT32>(0x12345678u)},
        {"REAL32", maker<TOBJ_REAL32>(-1.5f), {0x3009, 0xBFC0, 0x0000}, TAG_REAL32, holds<TOBJ_REAL32>(-1.5f)},
        {"TABLE", maker<TOBJ_TABLE>(uint16_t(1), uint16_t(2), uint16_t(3)), {0x000A, 0, 6, 1, 2, 3}, TAG_TABLE,
         [](const TAGOBJECT& object) {
             const TOBJ_TABLE* table = tagCast<TOBJ_TABLE>(&object);
             ASSERT_NE(table, nullptr);
             EXPECT_EQ(Words(table->words, table->words + 3), (Words{1, 2, 3}));
         }},
        {"TBLENTRY", maker<TOBJ_TBLENTRY>(), {0x000B, 0, 3}, TAG_TBLENTRY, nullptr},
        {"DIALOG", maker<TOBJ_DIALOG>(uint16_t(7), uint16_t(9)), {0x000C, 0, 5, 7, 9}, TAG_DIALOG,
         [](const TAGOBJECT& object) {
             const TOBJ_DIALOG* dialog = tagCast<TOBJ_DIALOG>(&object);
             ASSERT_NE(dialog, nullptr);
             EXPECT_EQ(Words(dialog->words, dialog->words + 2), (Words{7, 9}));
         }},
        {"BUTTON", maker<TOBJ_BUTTON>(uint16_t(0x0102)), {0x000D, 0, 4, 0x0102}, TAG_BUTTON,
         holds<TOBJ_BUTTON>(uint16_t(0x0102))},
        {"ICON", maker<TOBJ_ICON>(uint16_t(0x0304)), {0x000E, 0, 4, 0x0304}, TAG_ICON,
         holds<TOBJ_ICON>(uint16_t(0x0304))},
        {"REQUEST",
         [] {
             // Only requestId is set, so the words 1, 1, 0 after it pin down the defaults of the
             // part words and flags. The two halves of the id differ, which would reveal a swapped
             // word order.
             auto request = std::make_unique<TOBJ_REQUEST>();
             request->requestId = 0x00010002;
             return std::unique_ptr<TAGOBJECT>(std::move(request));
         },
         {0x000F, 0, 8, 0x0001, 0x0002, 1, 1, 0}, TAG_REQUEST,
         [](const TAGOBJECT& object) {
             const TOBJ_REQUEST* request = tagCast<TOBJ_REQUEST>(&object);
             ASSERT_NE(request, nullptr);
             EXPECT_EQ(request->requestId, 0x00010002u);
             EXPECT_EQ(request->partWord1, 1);
             EXPECT_EQ(request->partWord2, 1);
             EXPECT_EQ(request->flags, 0);
         }},
        {"ACK", maker<TOBJ_ACK>(), {0x1016}, TAG_ACK, nullptr},
        {"NAK", maker<TOBJ_NAK>(), {0x1017}, TAG_NAK, nullptr},
        {"INT64", maker<TOBJ_INT64>(int64_t(0x0102030405060708)), {0x5018, 0x0102, 0x0304, 0x0506, 0x0708},
         TAG_INT64, holds<TOBJ_INT64>(int64_t(0x0102030405060708))},
        {"UINT64", maker<TOBJ_UINT64>(uint64_t(0xF1F2F3F4F5F6F7F8)), {0x5019, 0xF1F2, 0xF3F4, 0xF5F6, 0xF7F8},
         TAG_UINT64, holds<TOBJ_UINT64>(uint64_t(0xF1F2F3F4F5F6F7F8))},
        {"BIN of five bytes", [] { return std::unique_ptr<TAGOBJECT>(binOf("\x01\x02\x03\x04\x05")); },
         {0x001A, 0, 9, 0, 3, 0x0001, 0x0102, 0x0304, 0x0500}, TAG_BIN, holdsBytes("\x01\x02\x03\x04\x05", true)},
        {"BIN of four bytes", [] { return std::unique_ptr<TAGOBJECT>(binOf("\xAA\xBB\xCC\xDD")); },
         {0x001A, 0, 8, 0, 2, 0x0000, 0xAABB, 0xCCDD}, TAG_BIN, holdsBytes("\xAA\xBB\xCC\xDD", false)},
        {"BIN empty", [] { return std::unique_ptr<TAGOBJECT>(std::make_unique<TOBJ_BIN>()); },
         {0x001A, 0, 6, 0, 0, 0}, TAG_BIN, holdsBytes("", false)},
        {"RESPONSE",
         [] {
             // The fields set here all differ, so two of them exchanged while writing or parsing
             // would show up. flags keeps its default of 0.
             auto response = std::make_unique<TOBJ_RESPONSE>();
             response->requestId = 77;
             response->partWord1 = 3;
             response->partWord2 = 2;
             response->status = 5;
             return std::unique_ptr<TAGOBJECT>(std::move(response));
         },
         {0x001C, 0, 9, 0, 77, 3, 2, 0, 5}, TAG_RESPONSE,
         [](const TAGOBJECT& object) {
             const TOBJ_RESPONSE* response = tagCast<TOBJ_RESPONSE>(&object);
             ASSERT_NE(response, nullptr);
             EXPECT_EQ(response->requestId, 77u);
             EXPECT_EQ(response->partWord1, 3);
             EXPECT_EQ(response->partWord2, 2);
             EXPECT_EQ(response->flags, 0);
             EXPECT_EQ(response->status, 5);
         }},
        {"REAL64", maker<TOBJ_REAL64>(-2.0), {0x501D, 0xC000, 0, 0, 0}, TAG_REAL64, holds<TOBJ_REAL64>(-2.0)},
        {"SYS_MSG", maker<TOBJ_SYS_MSG>(), {0x0F80, 0, 3}, TAG_SYS_MSG, nullptr},
        {"EOF", maker<TOBJ_EOF>(), {0x1FFF}, TAG_EOF, nullptr},
    };
    return forms;
}

// Test names carry the case name instead of the bytes of the parameter.
void PrintTo(const TagForm& form, std::ostream* out)
{
    *out << form.name;
}

class TagFormTest : public ::testing::TestWithParam<TagForm> {};

} // namespace

// The literal words are parsed, not the serialiser's output. A mistake made the same way in both
// directions would otherwise cancel out and pass.
TEST_P(TagFormTest, SerialisesToExactWordsAndParsesBack)
{
    const TagForm& form = GetParam();
    const std::unique_ptr<TAGOBJECT> object = form.make();
    EXPECT_EQ(serializeFrame(*object), form.words);
    // The computed size must match the words really written; another test sizes its buffer from
    // totalSize().
    EXPECT_EQ(object->totalSize(), form.words.size());

    int result = 0;
    const std::unique_ptr<TAGOBJECT> parsed = parseWords(form.words, &result);
    // An error has to end the test here, because the checks below dereference the tree.
    ASSERT_EQ(result, CODEC_OK) << codecResultText(result);
    EXPECT_EQ(parsed->type(), form.type);
    EXPECT_EQ(parsed->tagWord(), form.words[0]);
    EXPECT_EQ(parsed->ownSize(), object->ownSize());
    if (form.checkValue)
        form.checkValue(*parsed);
}

// gtest allows no spaces in a test name and no duplicates within a suite, so "BIN of five bytes"
// is registered as BIN_of_five_bytes.
INSTANTIATE_TEST_SUITE_P(EveryTagType, TagFormTest, ::testing::ValuesIn(tagForms()),
                         [](const ::testing::TestParamInfo<TagForm>& info) {
                             std::string name = info.param.name;
                             // isalnum() is undefined for negative values other than EOF, which a
                             // signed char can hold; hence the cast.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The size words of a parent include its children: eight words for the request plus eight for the
// name make 16, written as 0x0000, 0x0010. The byte form is reached in two ways, by swapping the
// words by hand and through serializeFrameBigEndian(), and both must give the same 32 bytes.
TEST(TagCodecTest, SetBitmapRequestSerialisesToKnownWordsAndBigEndianBytes)
{
    TOBJ_REQUEST request;
    request.requestId = 5;
    request.addChild<TOBJ_NAME>("SetBitmap");

    const Words expected = {0x000F, 0x0000, 0x0010, 0x0000, 0x0005, 0x0001, 0x0001, 0x0000,
                            0x0002, 0x0000, 0x0008, 0x5365, 0x7442, 0x6974, 0x6D61, 0x7000};
    Words words = serializeFrame(request);
    EXPECT_EQ(words, expected);
    EXPECT_EQ(request.totalSize(), 16u);

    // The swap is done in place, so words no longer holds usable host values afterwards. On a
    // little-endian host 0x000F lies in memory as 0F 00 and, once swapped, as 00 0F, which the
    // memcpy then exposes byte by byte.
    swapWordBytes(words.data(), words.size());
    std::vector<uint8_t> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    const std::vector<uint8_t> bigEndian = {0x00, 0x0F, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x05, 0x00,
                                            0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08,
                                            0x53, 0x65, 0x74, 0x42, 0x69, 0x74, 0x6D, 0x61, 0x70, 0x00};
    EXPECT_EQ(bytes, bigEndian);
    EXPECT_EQ(serializeFrameBigEndian(request), bigEndian);

    std::unique_ptr<TAGOBJECT> parsed;
    ASSERT_EQ(parseFrameBigEndian(bigEndian.data(), bigEndian.size(), parsed), CODEC_OK);
    const auto* head = tagCast<TOBJ_REQUEST>(parsed.get());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->requestId, 5u);
    const auto* name = tagCast<TOBJ_NAME>(head->firstChild());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "SetBitmap");
}

TEST(TagCodecTest, NestedTreeKeepsTypesValuesAndChildOrder)
{
    // Every type once below a RESPONSE, with the containers holding children
    // of their own, so sizes of nested long forms are exercised too.
    TOBJ_RESPONSE root;
    root.requestId = 0xDEADBEEF;
    root.addChild<TOBJ_ACK>();
    TOBJ_BEGINOBJECT* group = root.addChild<TOBJ_BEGINOBJECT>();
    TOBJ_TBLENTRY* entry = group->addChild<TOBJ_TBLENTRY>();
    // release() ends the unique_ptr's ownership as the raw pointer goes to the tree. Without it
    // the object would be destroyed twice, once by the pointer and once by its parent.
    for (const TagForm& form : tagForms())
        appendChild(entry, form.make().release());
    group->addChild<TOBJ_ENDOBJECT>();
    root.addChild<TOBJ_SYS_MSG>()->addChild<TOBJ_STRING>("tail");

    const Words words = serializeFrame(root);
    ASSERT_EQ(words.size(), root.totalSize());
    int result = 0;
    const std::unique_ptr<TAGOBJECT> parsed = parseWords(words, &result);
    ASSERT_EQ(result, CODEC_OK) << codecResultText(result);
    // Writing the parsed tree again compares everything in one step. The walk below repeats the
    // check entry by entry, so that a failure names the type concerned.
    EXPECT_EQ(serializeFrame(*parsed), words);

    ASSERT_EQ(parsed->childCount(), 3);
    EXPECT_EQ(parsed->child(0)->type(), TAG_ACK);
    const TAGOBJECT* parsedGroup = parsed->child(1);
    ASSERT_EQ(parsedGroup->childCount(), 2);
    EXPECT_EQ(parsedGroup->lastChild()->type(), TAG_ENDOBJECT);
    const TAGOBJECT* parsedEntry = parsedGroup->firstChild();
    ASSERT_EQ(parsedEntry->childCount(), int(tagForms().size()));
    const TAGOBJECT* child = parsedEntry->firstChild();
    for (const TagForm& form : tagForms()) {
        // The checks in checkValue do not know which entry they belong to, so the trace adds its
        // name to their failure messages.
        SCOPED_TRACE(form.name);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->type(), form.type);
        EXPECT_EQ(child->parent(), parsedEntry);
        if (form.checkValue)
            form.checkValue(*child);
        child = child->nextSibling();
    }
    EXPECT_EQ(tagCast<TOBJ_STRING>(parsed->child(2)->firstChild())->text(), "tail");
}

// Reading is tolerant but writing is not: 0x0005 is accepted as true and goes out again as 0x0001.
// A round trip therefore need not reproduce the received words.
TEST(TagCodecTest, BooleanReadsAnyNonZeroWordAsTrue)
{
    const std::unique_ptr<TAGOBJECT> parsed = parseWords({0x2004, 0x0005});
    ASSERT_NE(tagCast<TOBJ_BOOLEAN>(parsed.get()), nullptr);
    EXPECT_TRUE(tagCast<TOBJ_BOOLEAN>(parsed.get())->value);
    EXPECT_EQ(serializeFrame(*parsed), (Words{0x2004, 0x0001}));
}

TEST(TagCodecTest, TextEndsAtFirstNulAndEmptyTextWordsGiveEmptyText)
{
    // The three text words are the bytes 41 42 00 43 44 00. The text stops at the NUL after "AB",
    // yet the size covers all three words, so the remaining "CD" is neither added to the text nor
    // read as a child.
    const std::unique_ptr<TAGOBJECT> trailing = parseWords({0x0002, 0, 6, 0x4142, 0x0043, 0x4400});
    ASSERT_NE(tagCast<TOBJ_NAME>(trailing.get()), nullptr);
    EXPECT_EQ(tagCast<TOBJ_NAME>(trailing.get())->text(), "AB");
    EXPECT_EQ(trailing->childCount(), 0);

    // Size 3 is the bare head, without even a word for the NUL. That counts as empty text, not as
    // an error.
    const std::unique_ptr<TAGOBJECT> empty = parseWords({0x0003, 0, 3});
    ASSERT_NE(tagCast<TOBJ_STRING>(empty.get()), nullptr);
    EXPECT_EQ(tagCast<TOBJ_STRING>(empty.get())->text(), "");
}

// Flag word 0x8001 combines the borrowed bit and the odd bit. Whether the sender had borrowed its
// memory says nothing about this copy, so that bit must be dropped, or the parsed data would have
// no owner. The odd bit does matter: the single word 0x4100 yields one byte, 0x41.
TEST(TagCodecTest, ReceivedBinOwnsItsDataAndTakesOnlyTheOddFlag)
{
    const std::unique_ptr<TAGOBJECT> parsed = parseWords({0x001A, 0, 7, 0, 1, 0x8001, 0x4100});
    const TOBJ_BIN* bin = tagCast<TOBJ_BIN>(parsed.get());
    ASSERT_NE(bin, nullptr);
    EXPECT_TRUE(bin->isOdd());
    EXPECT_FALSE(bin->isBorrowed());
    EXPECT_EQ(bin->bytes(), std::vector<uint8_t>{0x41});
}

TEST(TagCodecTest, BorrowedBinLeavesDataToItsOwnerAndSaysSoOnTheWire)
{
    uint16_t data[2] = {0x0102, 0x0304};
    {
        // The extra scope destroys the object before data is read again, so a destructor that
        // touched the borrowed words could be noticed.
        TOBJ_BIN bin(data, 2, TOBJ_BIN::FLAG_BORROWED);
        // Six head words and two data words give size 8; the flag word 0x8000 carries the borrowed
        // mark.
        EXPECT_EQ(serializeFrame(bin), (Words{0x001A, 0, 8, 0, 2, 0x8000, 0x0102, 0x0304}));
    }
    EXPECT_EQ(data[1], 0x0304); // still ours; AddressSanitizer would flag a delete[] of the stack
}

// The filler of the first unknown object is 0x3007, the tag word of INT32, so a parser that
// stepped into the skipped words would find something to read there. The sizes add up to the
// root's: 3 + 5 + 3 + 5 + 3 + 2 + 1 = 22.
TEST(TagCodecTest, UnknownTagWordsAreSkippedToTheirAnnouncedEnd)
{
    // 0x501C is not a 64-bit type; an INT32 in the long form is not recognised
    // either; 0x0123 is no type at all. The parent continues after each one.
    const Words words = {0x0001, 0, 22,                      // BEGINOBJECT, 22 words
                         0x501C, 0x3007, 0x3007, 0x3007, 0x3007, // unknown, 5 words
                         0x3007, 0x0000, 0x0007,             // INT32 7
                         0x0007, 0x0000, 0x0005, 0xAAAA, 0xBBBB, // unknown long form, 5 words
                         0x0123, 0x0000, 0x0003,             // unknown long form, head only
                         0x2006, 0x0009,                     // UINT16 9
                         0x1016};                            // ACK
    int result = 0;
    const std::unique_ptr<TAGOBJECT> parsed = parseWords(words, &result);
    ASSERT_EQ(result, CODEC_OK) << codecResultText(result);
    ASSERT_EQ(parsed->childCount(), 6);

    const TAGOBJECT* unknown = parsed->child(0);
    EXPECT_EQ(unknown->type(), TAG_UNKNOWN);
    EXPECT_EQ(unknown->tagWord(), 0x501C);
    EXPECT_EQ(unknown->totalSize(), 5u);
    EXPECT_EQ(tagCast<TOBJ_INT32>(parsed->child(1))->value, 7);
    EXPECT_EQ(parsed->child(2)->type(), TAG_UNKNOWN);
    EXPECT_EQ(parsed->child(2)->totalSize(), 5u);
    EXPECT_EQ(parsed->child(3)->type(), TAG_UNKNOWN);
    EXPECT_EQ(tagCast<TOBJ_UINT16>(parsed->child(4))->value, 9);
    EXPECT_EQ(parsed->child(5)->type(), TAG_ACK);

    // Written back, unknown objects keep their size so the frame stays aligned.
    const Words again = serializeFrame(*parsed);
    // Only the length and the number of children are compared, not the words inside the unknown
    // objects.
    EXPECT_EQ(again.size(), words.size());
    EXPECT_EQ(parseWords(again)->childCount(), 6);
}

TEST(TagCodecTest, ParseWithParentAppendsOnlyOnSuccess)
{
    TOBJ_BEGINOBJECT parent;
    parent.addChild<TOBJ_ACK>();

    // Two objects follow each other in one stream: a UINT32 of 42 in three words, then 0x2005,
    // which announces two words when only one is left.
    const Words good = {0x3008, 0x0000, 0x002A, 0x2005};
    MEM_SHORT_STREAM stream(good.data(), int32_t(good.size()));
    // A raw pointer, because a parsed object belongs to parent at once and must not be deleted
    // here. The second call starts with the values of the first still in tree and consumed, so the
    // null and the 0 expected after it must have been written by the failing call.
    TAGOBJECT* tree = nullptr;
    uint32_t consumed = 0;
    ASSERT_EQ(parseTagObject(&parent, stream, tree, consumed), CODEC_OK);
    EXPECT_EQ(consumed, 3u);
    EXPECT_EQ(parent.lastChild(), tree);
    EXPECT_EQ(tree->parent(), &parent);

    // The INT16 that follows is cut off by the end of the words.
    EXPECT_EQ(parseTagObject(&parent, stream, tree, consumed), CODEC_SIZE_PAST_END);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(consumed, 0u);
    // These are the ACK and the UINT32; the failed parse has added nothing.
    EXPECT_EQ(parent.childCount(), 2);
}

namespace {

// The exact code is part of each case, so a frame that is refused for the wrong reason still fails
// the test.
struct MalformedFrame {
    // Used as the gtest name without any replacement, so it may hold no spaces or punctuation.
    const char* name;
    Words words;
    int expected;
};

Words nested(int depth)
{
    // depth BEGINOBJECTs, each holding the next; the innermost is empty.
    Words words;
    for (int level = 0; level < depth; ++level) {
        // A level's size counts its own three head words and all levels inside it: depth 3 gives
        // 9, 6 and 3. The size is then split into a high and a low word.
        const uint32_t size = uint32_t(3 * (depth - level));
        words.insert(words.end(), {0x0001, uint16_t(size >> 16), uint16_t(size)});
    }
    return words;
}

void PrintTo(const MalformedFrame& frame, std::ostream* out)
{
    *out << frame.name;
}

class MalformedFrameTest : public ::testing::TestWithParam<MalformedFrame> {};

} // namespace

// Besides the code, the tree must be null: a frame that fails halfway may not leave the part
// already read in the caller's hands.
TEST_P(MalformedFrameTest, IsRefusedWithAnError)
{
    const MalformedFrame& frame = GetParam();
    int result = 0;
    const std::unique_ptr<TAGOBJECT> parsed = parseWords(frame.words, &result);
    EXPECT_EQ(result, frame.expected) << codecResultText(result);
    EXPECT_EQ(parsed, nullptr);
}

// A size can point past the frame or just past the enclosing object. In ShortChildPastParent the
// frame holds both words of the INT16, but the parent's size of 4 leaves room for only one.
// BinNegativeCount sends 0xFFFF, 0xFFFF, which is -1 as a signed 32-bit count, and
// BinCountBeyondObject asks for 5 words where 7 - 6 = 1 is present. In TrailingWordsAfterRoot the
// first ACK is complete, and the second word is what makes the frame too long.
INSTANTIATE_TEST_SUITE_P(
    Frames, MalformedFrameTest,
    ::testing::Values(
        MalformedFrame{"Empty", {}, CODEC_END_OF_STREAM},
        MalformedFrame{"LongFormWithoutSizeWords", {0x000F, 0x0000}, CODEC_SIZE_PAST_END},
        MalformedFrame{"SizeBeyondFrame", {0x000F, 0x0000, 0x0010, 0, 5, 1, 1, 0}, CODEC_SIZE_PAST_END},
        MalformedFrame{"HugeNameSize", {0x0002, 0xFFFF, 0xFFFF, 0x4142}, CODEC_SIZE_PAST_END},
        MalformedFrame{"SizeBelowHead", {0x0001, 0x0000, 0x0002}, CODEC_SIZE_BELOW_OWN},
        MalformedFrame{"RequestSizeBelowOwnSize", {0x000F, 0x0000, 0x0005, 0, 5}, CODEC_SIZE_BELOW_OWN},
        MalformedFrame{"ResponseSizeBelowOwnSize", {0x001C, 0x0000, 0x0008, 0, 5, 1, 1, 0}, CODEC_SIZE_BELOW_OWN},
        MalformedFrame{"TableSizeBelowOwnSize", {0x000A, 0x0000, 0x0004, 1}, CODEC_SIZE_BELOW_OWN},
        MalformedFrame{"ShortChildPastParent", {0x0001, 0x0000, 0x0004, 0x2005, 0x0001}, CODEC_SIZE_PAST_END},
        MalformedFrame{"LongChildPastParent",
                       {0x0001, 0x0000, 0x0006, 0x0002, 0x0000, 0x0004, 0x4100}, CODEC_SIZE_PAST_END},
        MalformedFrame{"TruncatedInt32", {0x0001, 0x0000, 0x0005, 0x3007, 0x0000}, CODEC_SIZE_PAST_END},
        MalformedFrame{"BinCountBeyondObject", {0x001A, 0x0000, 0x0007, 0x0000, 0x0005, 0x0000, 0x1111},
                       CODEC_BIN_COUNT},
        MalformedFrame{"BinNegativeCount", {0x001A, 0x0000, 0x0007, 0xFFFF, 0xFFFF, 0x0000, 0x1111},
                       CODEC_BIN_COUNT},
        MalformedFrame{"BinWithoutHead", {0x001A, 0x0000, 0x0005, 0x0000, 0x0001}, CODEC_SIZE_BELOW_OWN},
        MalformedFrame{"UnknownPastFrame", {0x0055, 0x0000, 0x0009, 0x0000}, CODEC_SIZE_PAST_END},
        MalformedFrame{"TrailingWordsAfterRoot", {0x1016, 0x1016}, CODEC_FRAME_LENGTH},
        MalformedFrame{"NestingBeyondCap", nested(TAG_MAX_DEPTH + 1), CODEC_TOO_DEEP}),
    [](const ::testing::TestParamInfo<MalformedFrame>& info) { return std::string(info.param.name); });

// Together with NestingBeyondCap this fixes the limit from both sides: TAG_MAX_DEPTH levels pass
// and one more is CODEC_TOO_DEEP.
TEST(TagCodecTest, NestingUpToTheCapIsAccepted)
{
    int result = 0;
    const std::unique_ptr<TAGOBJECT> parsed = parseWords(nested(TAG_MAX_DEPTH), &result);
    EXPECT_EQ(result, CODEC_OK) << codecResultText(result);
}

// The first two bytes alone are a complete ACK, 0x1016, as the second call shows, so the refusal
// can only come from the odd third byte.
TEST(TagCodecTest, BigEndianFrameOfOddByteCountIsRefused)
{
    const uint8_t bytes[] = {0x10, 0x16, 0x00};
    std::unique_ptr<TAGOBJECT> tree;
    EXPECT_EQ(parseFrameBigEndian(bytes, sizeof bytes, tree), CODEC_FRAME_LENGTH);
    EXPECT_EQ(parseFrameBigEndian(bytes, 2, tree), CODEC_OK);
    EXPECT_EQ(tree->type(), TAG_ACK);
}

TEST(TagCodecTest, EveryTruncationAndRandomCorruptionFailsCleanlyOrParsesWholly)
{
    // Any word sequence must either parse into an object covering exactly the
    // frame (parseFrame checks that) or fail; the sanitizer build turns any
    // stray read into a failure.
    TOBJ_REQUEST request;
    request.requestId = 9;
    request.addChild<TOBJ_NAME>("SomeCommand");
    TOBJ_BEGINOBJECT* group = request.addChild<TOBJ_BEGINOBJECT>();
    for (const TagForm& form : tagForms())
        appendChild(group, form.make().release());
    const Words words = serializeFrame(request);

    // The root announces the full length in its size words, so no shorter prefix may parse, the
    // empty one included.
    for (size_t length = 0; length < words.size(); ++length) {
        int result = 0;
        EXPECT_EQ(parseWords(Words(words.begin(), words.begin() + long(length)), &result), nullptr) << length;
        EXPECT_NE(result, CODEC_OK);
    }

    // The fixed seed makes the generator produce the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(20261214);
    for (int round = 0; round < 3000; ++round) {
        Words corrupt = words;
        // One to four words are overwritten, and after that zero to two are cut from the end.
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
            corrupt[random() % corrupt.size()] = uint16_t(random());
        corrupt.resize(corrupt.size() - random() % 3);
        int result = 0;
        const std::unique_ptr<TAGOBJECT> parsed = parseWords(corrupt, &result);
        // Both outcomes are legitimate: a change that hits only a value, such as the word of an
        // INT16, leaves a valid frame. Writing the accepted tree out again makes the code visit
        // its objects, so damaged links or sizes get a chance to show.
        if (result == CODEC_OK)
            EXPECT_FALSE(serializeFrame(*parsed).empty());
        else
            EXPECT_EQ(parsed, nullptr);
    }
}

// A refused append must leave ownership as it was. owned still belongs to other and is destroyed
// with it; under two parents it would be destroyed twice, and an object appended to itself would
// form a cycle.
TEST(TagObjectTest, AppendChildWithoutChildOrWithAChildOfAnotherTreeChangesNothing)
{
    TOBJ_BEGINOBJECT parent;
    EXPECT_EQ(appendChild(&parent, nullptr), CODEC_NO_CHILD);
    EXPECT_EQ(parent.firstChild(), nullptr);

    TOBJ_BEGINOBJECT other;
    TOBJ_ACK* owned = other.addChild<TOBJ_ACK>();
    EXPECT_EQ(appendChild(&parent, owned), CODEC_NO_CHILD);
    EXPECT_EQ(owned->parent(), &other);
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(appendChild(&parent, &parent), CODEC_NO_CHILD);
}

// The parent owns its children, yet deleting one directly is allowed because its destructor takes
// it out of the list. Otherwise the parent would later destroy it again.
TEST(TagObjectTest, DestroyingAChildUnlinksItFromParentAndSiblings)
{
    TOBJ_BEGINOBJECT parent;
    TOBJ_INT32* first = parent.addChild<TOBJ_INT32>(1);
    TOBJ_INT32* middle = parent.addChild<TOBJ_INT32>(2);
    TOBJ_INT32* last = parent.addChild<TOBJ_INT32>(3);
    middle->addChild<TOBJ_NAME>("inner"); // (a nonsense tree, but destroyed with its parent)

    // The order of the deletes covers the different repairs: first a child with neighbours on both
    // sides, then the last one, then the only one left.
    delete middle;
    EXPECT_EQ(first->nextSibling(), last);
    EXPECT_EQ(last->previousSibling(), first);
    delete last;
    EXPECT_EQ(parent.lastChild(), first);
    EXPECT_EQ(first->nextSibling(), nullptr);
    delete first;
    EXPECT_EQ(parent.firstChild(), nullptr);
    EXPECT_EQ(parent.lastChild(), nullptr);
    // Three words is the bare head of a BEGINOBJECT, so destroyed children no longer count towards
    // the size.
    EXPECT_EQ(parent.totalSize(), 3u);
}

TEST(TagObjectTest, SerialisingIntoTooSmallBufferFails)
{
    TOBJ_REQUEST request;
    request.addChild<TOBJ_NAME>("SetBitmap");
    // The request needs 16 words and gets room for 15, the narrowest possible miss.
    Words buffer(request.totalSize() - 1);
    MEM_SHORT_STREAM stream(buffer.data(), int32_t(buffer.size()), int32_t(buffer.size()));
    EXPECT_EQ(request.serialize(stream), CODEC_END_OF_STREAM);
}
