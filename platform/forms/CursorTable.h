#pragma once

#include <QCursor>
#include <QString>

#include <optional>

// The application's numbered mouse cursors. Number 0 is the default arrow; a number nothing is
// registered under shows the default arrow too. Registered cursors live until the program ends.
namespace CursorTable {

constexpr int Default = 0;
constexpr int Hand = 17999;

QCursor cursor(int number);
// Registers the cursor under the number, replacing the one registered there before.
void registerCursor(int number, const QCursor& cursor);

// The program's cursor resource of that name (an XPM whose header carries the hot spot).
std::optional<QCursor> loadResource(const QString& name);
// Registers the cursor resource under the number; when it cannot be loaded, registers nothing.
bool registerResource(int number, const QString& name);

} // namespace CursorTable
