#include "platform/desktop/writer/OfficeProcess.h"

#include <QFile>
#include <QList>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Where LibreOffice's runtime puts a pipe of that name for this user, as its own connector finds
// it.
QByteArray socketPath(const QString& pipeName, const char* folder) {
    return QByteArray(folder) + "/OSL_PIPE_" + QByteArray::number(getuid()) + '_' +
           pipeName.toUtf8();
}

// The process that listens there, as the system tells the one that connects.
qint64 listenerOf(const QByteArray& path) {
    sockaddr_un address{};
    if (path.size() >= qsizetype(sizeof(address.sun_path))) {
        return 0;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return 0;
    }
    qint64 pid = 0;
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0) {
        pid = credentials.pid;
    }
    close(descriptor);
    return pid;
}

} // namespace

namespace OfficeProcess {

qint64 onPipe(const QString& pipeName) {
    if (pipeName.isEmpty()) {
        return 0;
    }
    // The runtime takes the second folder where it may not write in the first.
    for (const char* folder : {"/tmp", "/var/tmp"}) {
        if (const qint64 pid = listenerOf(socketPath(pipeName, folder))) {
            return pid;
        }
    }
    return 0;
}

QString pipeOf(const QString& unoUrl) {
    // uno:pipe,name=…[,…];urp;…
    const QString connection = unoUrl.section(u';', 0, 0).section(u':', 1);
    const QStringList parts = connection.split(u',');
    if (parts.value(0).trimmed().compare(u"pipe", Qt::CaseInsensitive) != 0) {
        return {};
    }
    for (const QString& part : parts.mid(1)) {
        const QString key = part.section(u'=', 0, 0).trimmed();
        if (key.compare(u"name", Qt::CaseInsensitive) == 0) {
            return part.section(u'=', 1);
        }
    }
    return {};
}

// utime and stime, the 14th and 15th fields of /proc/<pid>/stat, counted after the command name,
// which is in parentheses and may hold anything.
qint64 processorMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return 0;
    }
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

} // namespace OfficeProcess
