#pragma once

#include <functional>

// The program's start-up and run: process-wide set-up, the OpenGL refusal,
// the crash safety net, the shared opcode-index block, the lifetime manager's
// start-up steps and the event loop. Returns the event loop's result, or -1
// when the graphics system is below the required OpenGL version.
// 'applicationCreated' runs right after the application object exists (tests
// answer the refusal box from there).
int runVeltrano(int argc, char** argv, const std::function<void()>& applicationCreated = {});
