#pragma once

#include <QtGlobal>

// The seed of a test's random choices: the number in OBOLMETER_TEST_SEED where it is set, to
// replay a run, else a fresh one. Told in the test's output either way, so that any failing run
// can be replayed.
namespace TestSeed {

quint32 take();

} // namespace TestSeed
