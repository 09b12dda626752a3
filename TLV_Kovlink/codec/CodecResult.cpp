/*
 * Turns a codec result into fixed text.
 */
#include "TLV_Kovlink/codec/CodecResult.h"

namespace TLV_Kovlink {

// Returns string literals, so the pointer stays valid and the caller frees nothing. The parameter
// is a plain int: a value outside ECodecResult, such as 3, reaches the default and still gives
// text, never null.
const char* codecResultText(int result)
{
    switch (result) {
    case CODEC_OK:
        return "success";
    case CODEC_END_OF_STREAM:
        return "read or write past the end of the word stream";
    case CODEC_SIZE_BELOW_OWN:
        return "tag object size smaller than its own words";
    case CODEC_SIZE_PAST_END:
        return "tag object runs past its parent or the frame";
    case CODEC_BIN_COUNT:
        return "binary word count larger than its tag object";
    case CODEC_TOO_DEEP:
        return "tag objects nested too deeply";
    case CODEC_NO_CHILD:
        return "no child to append";
    case CODEC_FRAME_LENGTH:
        return "frame length differs from the size of its root object";
    default:
        return "unknown codec result";
    }
}

} // namespace TLV_Kovlink
