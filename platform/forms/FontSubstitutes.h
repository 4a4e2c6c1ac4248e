#pragma once

#include <QString>

// The dialogs name the Windows faces "MS Sans Serif", "Tahoma", "Verdana" and "Symbol"; where they
// are missing, free faces stand in for them.
namespace FontSubstitutes {

// Has Qt take the stand-ins wherever a font names a Windows face (the information texts, the
// printouts). Safe to call more than once.
void install();

// The face that shows a face the dialogs name: the face itself where it is installed, else the
// first of its stand-ins that is; a face that has neither is given back as it is. Asked for by its
// own name, a stand-in is found at once, where Qt would first have fontconfig sort every installed
// face for the missing one, milliseconds before the start dialog's first paint.
QString face(const QString& family);

} // namespace FontSubstitutes
