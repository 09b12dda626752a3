#pragma once

#include <QString>

// The process's safety net for fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT, handled on an alternate stack) and uncaught exceptions: it writes a
// crash dump "Veltrano_yyyy-MM-dd_hh.mm.ss.zzz.dmp" into 'dumpFolder', prints
// the critical text with the dump's path to standard error and ends the
// process with exit code 1. A message box cannot be shown from a signal
// handler. The dump holds the signal, the fault address, the registers, the
// backtrace and the module map, never stack or heap contents (they may hold
// secrets such as passwords).
//
// Everything the handler needs (folder, time-zone offset, texts) is prepared
// here, since a signal handler may only make async-signal-safe calls.
// Sanitizer builds keep their own handlers: there this does nothing.
void installCriticalErrorFilter(const QString& dumpFolder);

// The per-user documents folder of the application + "Log/".
QString defaultCrashDumpFolder();
