#pragma once

#include <QByteArray>
#include <QString>

// Leaves what a save in place cut off leaves behind, without waiting for the right moment: a
// child process with the rights of an ordinary user (for whom the file's folder is write-protected)
// saves the contents, which must be larger than the file and than a copy's record (a few
// kilobytes do), under a file size limit just below their size, and the system ends it when the
// save reserves the new size. The copy of the file's bytes then waits in the cache folder, the
// file as it was. False where the child was not ended so.
bool interruptSaveInPlace(const QString& path, const QByteArray& contents);
