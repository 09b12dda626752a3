#pragma once

#include <QString>

// The process's safety net for fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT, handled on an alternate stack) and uncaught exceptions: it writes a
// crash dump "Veltrano_yyyy-MM-dd_hh.mm.ss.zzz.dmp" into 'dumpFolder', prints
// the critical text with the dump's path to standard error and ends the
// process with exit code 1. A message box cannot be shown from a signal
// handler. The dump holds the signal, the fault address, the registers, the
// backtrace and the module map, never stack or heap contents (they may hold
// secrets such as passwords). One dump per crash: a thread that crashes
// while another writes the dump waits until that dump is whole. Every thread
// of the process gets an alternate signal stack when it starts, so that a
// stack overflow on any thread writes a dump.
//
// Everything the handler needs (folder, time-zone offset, texts) is prepared
// here, since a signal handler may only make async-signal-safe calls.
// Sanitizer builds keep their own handlers: there this does nothing.
void installCriticalErrorFilter(const QString& dumpFolder);

// The per-user documents folder of the application + "Log/".
QString defaultCrashDumpFolder();
