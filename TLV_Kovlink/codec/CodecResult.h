#pragma once

namespace TLV_Kovlink {

// Results of the word streams, the serialiser and the parser. Every failure
// means the frame is unusable and is dropped whole.
enum ECodecResult : int {
    CODEC_OK = 0,
    CODEC_END_OF_STREAM = -1,     // a read past the valid words or a write past the capacity
    CODEC_SIZE_BELOW_OWN = -2,    // an announced size smaller than the object's own words
    CODEC_SIZE_PAST_END = -3,     // an object running past its parent or the frame
    CODEC_BIN_COUNT = -4,         // a BIN word count larger than the words its object holds
    CODEC_TOO_DEEP = -5,          // nesting deeper than TAG_MAX_DEPTH
    CODEC_NO_CHILD = -6,          // appendChild without a child (or with one already in a tree)
    CODEC_FRAME_LENGTH = -7       // the root does not cover exactly the words of the frame
};

// Text of a codec result for logs and error reports.
const char* codecResultText(int result);

} // namespace TLV_Kovlink
