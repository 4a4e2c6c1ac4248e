#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The burden limit of the inputs that the calculator last saved, for showing it elsewhere. Only
// reads: the file is neither written nor kept as a backup, and no error reaches the user.
namespace SavedBurdenLimit {

// The limit in whole euros, or none when there is no such file, it cannot be read whole or its
// inputs do not calculate.
std::optional<qint64> read(const QString& fileName);

} // namespace SavedBurdenLimit
