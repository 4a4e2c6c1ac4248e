#pragma once

// The dialogs name the Windows faces "MS Sans Serif", "Tahoma", "Verdana" and "Symbol"; where they
// are missing, Qt takes the free faces registered here instead. Safe to call more than once.
namespace FontSubstitutes {

void install();

} // namespace FontSubstitutes
