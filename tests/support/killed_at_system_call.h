// Runs work in a child that is stopped for good at one of its system calls: the child is traced
// from just before the work and killed as it enters its `n`-th system call, which therefore
// never runs. Counting n up from 1 until the work finishes kills it at every call it makes.
#pragma once

#include <functional>

enum class Traced { kKilled, kFinished, kBroken };

// Answers kKilled, kFinished when the work ended (with status 0) before it made `n` calls, or
// kBroken when the tracing failed or the work ended otherwise.
Traced RunKilledAtSystemCall(int n, const std::function<int()>& work);
