#pragma once

#include <cstdint>

namespace TLV_Kovlink {

// One piece of the lines a job node produces, as handed to the job-lines
// callbacks. The record and its bytes belong to the library and are valid only
// while the callback runs.
struct TLV_JOB_LINES {
    int32_t nodeHandle;
    int32_t flag;
    int32_t pieceNumber;
    int32_t lastPiece; // 1 on the stream's last piece, else 0
    int32_t userValue; // the caller's value, passed through
    int32_t byteCount;
    const uint8_t* bytes; // none when byteCount is 0
};

using JobLinesFunction = void (*)(int32_t controller, const TLV_JOB_LINES* lines, void* userData);

} // namespace TLV_Kovlink
