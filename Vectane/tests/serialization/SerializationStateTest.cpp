/*
 * Pins down what CSerializationState appends to a caller's word vector: pen selects, numbered
 * commands and raw elements. The tests read the vector afterwards, so the state has to write
 * straight into it and keep no buffer of its own.
 */
#include "Vectane/serialization/SerializationState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vectane;
using ::testing::ElementsAre;

TEST(SerializationState, WritesPenSelectOnlyWhenThePenChanges)
{
    TWords words;
    CSerializationState state(words);
    state.addPenSelect(0); // a first pen 0 must be written, or it is lost on reading
    state.addPenSelect(0);
    state.addPenSelect(NO_PEN);
    state.addPenSelect(3);
    state.addPenSelect(3);
    EXPECT_THAT(words, ElementsAre(0x240A, 0, 0x240A, 3));
    EXPECT_EQ(state.getCurrentPen(), 3);
}

TEST(SerializationState, NumbersCommandsAndMapsOldIndices)
{
    TWords words{0xAAAA};
    TIndexMap map(4, UNASSIGNED_OPCODE_INDEX);
    CSerializationState state(words, &map);
    // Old index 3 becomes new index 0. The next call has no old index, yet still uses up number 1.
    EXPECT_EQ(state.addOpcode(0x541A, 3), 0u);
    EXPECT_EQ(state.addOpcode(0x541A, UNASSIGNED_OPCODE_INDEX), 1u);
    EXPECT_EQ(state.addRawElement({0x1234}, 2), 2u);
    state.addFloat(1.0f);
    EXPECT_THAT(map, ElementsAre(UNASSIGNED_OPCODE_INDEX, UNASSIGNED_OPCODE_INDEX, 2u, 0u));
    // 1.0f is 0x3F800000, stored high word first. A float takes no command number, so the next
    // index stays 3.
    EXPECT_THAT(words, ElementsAre(0xAAAA, 0x541A, 0x541A, 0x1234, 0x3F80, 0x0000));
    EXPECT_EQ(state.getNextIndex(), 3u);
}

TEST(SerializationState, ThrowsMemoryCorruptionForAnIndexBeyondTheMap)
{
    TWords words;
    TIndexMap map(4, UNASSIGNED_OPCODE_INDEX);
    CSerializationState state(words, &map);
    try {
        state.addOpcode(0x541A, 4);
        FAIL() << "no exception";
    } catch (const char* text) {
        // The exception is a plain C string, which a handler for std::exception would miss.
        EXPECT_STREQ(text, "memory corruption");
    }
    // A refused command may leave neither a word nor a used number behind.
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(state.getNextIndex(), 0u);
}
