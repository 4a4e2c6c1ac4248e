#pragma once

#include <functional>

// What the tests of "Word-Export" do and look at as the user does, against any word processor.
namespace WordExportSteps {

// The busy cursor that shows while an export runs, with the pointer while its progress shows.
bool busy();
// The export ends on its own thread; the busy cursor goes when the ledger has heard of it. False
// when that takes longer than the time, which is long enough for an office that starts first.
bool exportEnded(int timeoutMs = 60000);

// Opens the ledger from the start dialog in the current directory, presses "Word-Export" and,
// once `exporting` tells that the word processor is at work, types "Zahnarzt" into the first
// row's purpose and closes the ledger with "OK". True when the word processor was at work and the
// ledger is gone.
bool closeLedgerDuringExport(const std::function<bool()>& exporting);

} // namespace WordExportSteps
