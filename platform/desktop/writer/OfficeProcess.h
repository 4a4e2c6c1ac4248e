#pragma once

#include <QString>

// The process of an office that accepts connections on a named pipe of this machine, and the
// processor time it uses: an office that uses it works, however long it takes to answer.
namespace OfficeProcess {

// The process accepting on the pipe of that name (as in "pipe,name=…" of a UNO URL); 0 when none
// can be found.
qint64 onPipe(const QString& pipeName);

// The pipe a UNO URL connects to; empty for other connections, such as sockets.
QString pipeOf(const QString& unoUrl);

// The processor time the process has used so far, all its threads together, in milliseconds; 0
// once it has ended. Neither throws nor waits.
qint64 processorMs(qint64 pid);

} // namespace OfficeProcess
