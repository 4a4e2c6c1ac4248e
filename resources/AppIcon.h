#pragma once

#include <QIcon>

// The program picture as window icon of the start, calculator and ledger dialogs: the 32 x 32
// main icon, with the 64 x 64 picture for larger sizes.
namespace AppIcon {

QIcon icon();

} // namespace AppIcon
