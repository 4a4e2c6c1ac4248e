/*
 * Runs a CUPS scheduler of its own in a temporary folder, with one queue that prints to a file,
 * and points the process at it through CUPS_SERVER. The constructor writes the configuration,
 * starts cupsd and adds the queue; later calls steer the queue with the CUPS command-line tools,
 * run through client(). Unfinished jobs are asked for over IPP, finished ones read from the page
 * log. Trouble is noted by fail() in m_failure, which has to be looked at after construction, as a
 * constructor returns nothing.
 */
#include "tests/support/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

// Administration programs live here, and an ordinary user's PATH often leaves these folders out.
const QStringList SystemProgramFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                          QStringLiteral("/usr/local/sbin")};

// Where the scheduler finds the system's filters and backends.
const QString ServerBin = QStringLiteral("/usr/lib/cups");

// PATH wins over the system folders. The result is empty when neither has the program, which is
// how missingPrograms() recognises it.
QString programPath(const QString& name) {
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, SystemProgramFolders) : onPath;
}

// Every client may do everything: the scheduler is the test's, reachable only by its socket.
constexpr char SchedulerConfiguration[] = R"cups(Listen @DIR@/cups.sock
LogLevel warn
# A finished job is told by its page log line: the scheduler may drop a job's name from memory as
# soon as the job is done.
PageLogFormat %j|%P %C|%{job-name}
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)cups";

// Filters and backends come from the system; everything written stays in the folder.
constexpr char FilesConfiguration[] = R"cups(ServerRoot @DIR@/etc
RequestRoot @DIR@/spool
TempDir @DIR@/tmp
CacheDir @DIR@/cache
StateDir @DIR@/state
AccessLog @DIR@/log/access_log
ErrorLog @DIR@/log/error_log
PageLog @DIR@/log/page_log
Printcap @DIR@/printcap
ServerBin @BIN@
DataDir /usr/share/cups
FileDevice Yes
)cups";

// A PDF printer with the sheet and printable area of a laser printer: A4 at 600 dpi,
// UnprintablePoints on every side. Jobs go through the usual PDF filter to the file.
constexpr char PrinterDescription[] = R"cups(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "OBOLTEST.PPD"
*Manufacturer: "Obolmeter"
*Product: "(PDF file)"
*ModelName: "Obolmeter PDF file"
*ShortNickName: "Obolmeter PDF file"
*NickName: "Obolmeter PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*DefaultResolution: 600dpi
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)cups";

// The request jobsLeft() sends. It asks for jobs not completed only, and the DISPLAY lines set the
// columns of the output and their order. ipptool itself fills in $uri and $user.
constexpr char JobsRequest[] = R"cups({
  NAME "Jobs"
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $user
  ATTR keyword which-jobs not-completed
  ATTR keyword requested-attributes job-id,job-name,job-state
  STATUS successful-ok
  DISPLAY job-id
  DISPLAY job-state
  DISPLAY job-name
}
)cups";

// The flush brings a write error, such as a full disk, to light here; without it the buffered
// bytes would go out only on closing, where nobody looks at the result.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

} // namespace

// Lists each program with the package to install, so that a test can say what it lacks. The filter
// is looked for at its fixed place under ServerBin, since the scheduler runs it from there and not
// from PATH.
QStringList PrivateCups::missingPrograms() {
    const bool filterInstalled =
        QFileInfo(ServerBin + QStringLiteral("/filter/pdftopdf")).isExecutable();
    const QList<std::pair<QString, bool>> programs = {
        {QStringLiteral("cupsd (cups-daemon)"), !programPath(QStringLiteral("cupsd")).isEmpty()},
        {QStringLiteral("lpadmin (cups-client)"),
         !programPath(QStringLiteral("lpadmin")).isEmpty()},
        {QStringLiteral("ipptool (cups-ipp-utils)"),
         !programPath(QStringLiteral("ipptool")).isEmpty()},
        {QStringLiteral("pdftopdf (cups-filters-core-drivers)"), filterInstalled}};
    QStringList missing;
    for (const auto& [program, installed] : programs) {
        if (!installed) {
            missing.append(program);
        }
    }
    return missing;
}

PrivateCups::PrivateCups()
    : m_directory(QDir::tempPath() + QStringLiteral("/obolmeter-cups-XXXXXX")) {
    // Kept apart from the value, because a variable set to an empty text and one not set must be
    // restored differently.
    m_hadPreviousServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    // Set before any client tool runs: the tools inherit the environment, and without this they
    // would speak to the system's scheduler. A value that is a path means a local socket.
    qputenv("CUPS_SERVER", m_directory.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
    // These name a default queue before the scheduler's own.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    // A step runs only if the one before it succeeded, and the one that failed has noted why.
    if (writeConfiguration() && start()) {
        addQueue();
    }
}

PrivateCups::~PrivateCups() {
    // The scheduler gets five seconds to end by itself before it is killed. It is waited for in
    // both cases, so that it no longer writes into the folder when that is removed with the
    // members.
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(5000)) {
            m_scheduler.kill();
            m_scheduler.waitForFinished(5000);
        }
    }
    if (m_hadPreviousServer) {
        qputenv("CUPS_SERVER", m_previousServer);
    } else {
        qunsetenv("CUPS_SERVER");
    }
}

// Prepares the folder, its subfolders and the four files. It must be done before start(), which
// hands two of the files to cupsd; the queue description serves addQueue() and the request
// jobsLeft().
bool PrivateCups::writeConfiguration() {
    if (!m_directory.isValid()) {
        fail(QStringLiteral("no temporary folder: ") + m_directory.errorString());
        return false;
    }
    // A socket's path has room for about a hundred bytes.
    if (m_directory.filePath(QStringLiteral("cups.sock")).toLocal8Bit().size() > 100) {
        // "/cups.sock" takes 10 bytes of the 100, which leaves 90 for the folder's own path.
        fail(QStringLiteral("the temporary folder's path is too long for a socket: ") +
             m_directory.path());
        return false;
    }
    // Run as root, the scheduler starts filters and backends as the user lp, which must reach
    // the folder.
    QFile::setPermissions(m_directory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther);
    const QDir root(m_directory.path());
    for (const char* folder : {"etc", "spool", "tmp", "cache", "state", "log", "out"}) {
        const QString name = QString::fromLatin1(folder);
        root.mkpath(name);
        // Qt writes permissions as hexadecimal digits for owner, user, group and others, so 0x7777
        // gives all of them every right. It is set after creation because mkpath() is subject to
        // the umask.
        QFile::setPermissions(root.filePath(name), QFileDevice::Permissions(0x7777));
    }
    const QByteArray path = m_directory.path().toLocal8Bit();
    // Puts the folder and the program directory in place of the markers. The printer description
    // and the job request contain no markers and are written as they are.
    const auto filled = [&path](const char* text) {
        return QByteArray(text).replace("@DIR@", path).replace("@BIN@", ServerBin.toLocal8Bit());
    };
    if (!writeFile(root.filePath(QStringLiteral("etc/cupsd.conf")),
                   filled(SchedulerConfiguration)) ||
        !writeFile(root.filePath(QStringLiteral("etc/cups-files.conf")),
                   filled(FilesConfiguration)) ||
        !writeFile(root.filePath(QStringLiteral("printer.ppd")), PrinterDescription) ||
        !writeFile(root.filePath(QStringLiteral("jobs.test")), JobsRequest)) {
        fail(QStringLiteral("configuration not written"));
        return false;
    }
    return true;
}

// Starts cupsd and returns once its socket exists. The death signal set for the child is tied by
// Linux to the thread that started it, so that thread has to live as long as the fixture.
bool PrivateCups::start() {
#ifdef Q_OS_LINUX
    // Should the test die, its scheduler goes with it.
    m_scheduler.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    // One stream for output and errors, so that the message below can quote both with a single
    // read.
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the scheduler stays in the foreground and remains this process's child; if it went
    // to the background, the destructor could no longer end it.
    m_scheduler.start(programPath(QStringLiteral("cupsd")),
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       m_directory.filePath(QStringLiteral("etc/cupsd.conf")), QStringLiteral("-s"),
                       m_directory.filePath(QStringLiteral("etc/cups-files.conf"))});
    if (!m_scheduler.waitForStarted(5000)) {
        fail(QStringLiteral("cupsd did not start: ") + m_scheduler.errorString());
        return false;
    }
    const QString socket = m_directory.filePath(QStringLiteral("cups.sock"));
    const QDeadlineTimer deadline(10000);
    // A started process is not yet a listening one. The socket's file appears when cupsd opens it,
    // and a client tool run earlier would find nothing to connect to.
    while (!QFileInfo(socket).exists()) {
        if (m_scheduler.state() == QProcess::NotRunning || deadline.hasExpired()) {
            fail(QStringLiteral("cupsd is not listening: ") +
                 QString::fromLocal8Bit(m_scheduler.readAll()));
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// Makes the queue and then the default. After -p, the option -E enables the queue and lets it
// accept jobs. The device is a file: address, which cupsd takes only because the configuration
// says FileDevice Yes.
bool PrivateCups::addQueue() {
    const QString queue = QString::fromLatin1(QueueName);
    return client(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                   QUrl::fromLocalFile(outputPath()).toString(), QStringLiteral("-P"),
                   m_directory.filePath(QStringLiteral("printer.ppd"))}) &&
           client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue});
}

// A queue that does not accept refuses new jobs; those already in it are still printed.
bool PrivateCups::setAccepting(bool accepting) {
    return client(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"),
                  {QString::fromLatin1(QueueName)});
}

// The counterpart of setAccepting(): a disabled queue still takes jobs but holds them, so they
// stay unfinished until it is enabled again.
bool PrivateCups::setEnabled(bool enabled) {
    return client(enabled ? QStringLiteral("cupsenable") : QStringLiteral("cupsdisable"),
                  {QString::fromLatin1(QueueName)});
}

bool PrivateCups::removeQueue() {
    return client(QStringLiteral("lpadmin"),
                  {QStringLiteral("-x"), QString::fromLatin1(QueueName)});
}

// Tells whether a job is still unfinished. False also stands for a failed request, so the answer
// counts only while m_failure is empty, as waitUntilIdle() checks. The slashes of the socket's
// path are encoded: /tmp/x/cups.sock becomes %2Ftmp%2Fx%2Fcups.sock. A further arg() on that
// string would take the %2 for a place marker.
bool PrivateCups::jobsLeft() {
    // The socket's path stands in the host part of the address.
    const QString uri = QStringLiteral("ipp://%1/")
                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(
                                m_directory.filePath(QStringLiteral("cups.sock")))));
    QByteArray output;
    if (!client(QStringLiteral("ipptool"),
                {QStringLiteral("-c"), uri, m_directory.filePath(QStringLiteral("jobs.test"))},
                &output)) {
        return false;
    }
    // A line for each job after the header: id, state, name.
    const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    // The first line holds the column names. A job such as 7,pending,Ledger has two commas, and
    // more if its name contains some, hence at least two.
    for (const QString& line : lines.mid(1)) {
        if (line.count(u',') >= 2) {
            return true;
        }
    }
    return false;
}

// Reads the lines written in the PageLogFormat of the configuration; the two must change together.
// Without a readable log the list is empty.
QList<PrivateCups::FinishedJob> PrivateCups::finishedJobs() const {
    QFile log(m_directory.filePath(QStringLiteral("log/page_log")));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<FinishedJob> finished;
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'|');
        // Only the line with a job's total counts; lines for single pages would list the job more
        // than once.
        if (fields.size() >= 3 && fields[1].startsWith(QStringLiteral("total "))) {
            // The name comes last and may contain the separator, so the remaining fields are
            // joined again. From "12|total 3|Ledger|2004" come the id 12, the name "Ledger|2004"
            // and the count 3; mid(6) skips "total " with its space.
            finished.append(
                {fields[0].toInt(), fields.mid(2).join(u'|'), fields[1].mid(6).toInt()});
        }
    }
    return finished;
}

// Asks at least once, even with a timeout of 0. The deadline is looked at only between requests,
// so a slow ipptool can make the wait longer than asked for.
bool PrivateCups::waitUntilIdle(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (jobsLeft()) {
        if (deadline.hasExpired() || !m_failure.isEmpty()) {
            return false;
        }
        QThread::msleep(50);
    }
    // The loop also ends when a request failed, and that must not pass for an idle queue. A
    // failure noted before the call gives false as well.
    return m_failure.isEmpty();
}

// Runs one tool to its end, for at most 20 seconds, and notes the failure itself, so callers just
// pass the result on. A null output means that the caller does not need what the tool printed.
bool PrivateCups::client(const QString& program, const QStringList& arguments, QByteArray* output) {
    QProcess process;
    process.start(programPath(program), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        fail(program + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ") +
             QString::fromLocal8Bit(process.readAllStandardError() +
                                    process.readAllStandardOutput()));
        return false;
    }
    if (output) {
        *output = process.readAllStandardOutput();
    }
    return true;
}

// Keeps the latest failure only, replacing an earlier one. The scheduler's log is added because a
// tool's own message rarely tells why cupsd refused; without a log the message stands alone.
void PrivateCups::fail(const QString& what) {
    QFile log(m_directory.filePath(QStringLiteral("log/error_log")));
    m_failure = what;
    if (log.open(QIODevice::ReadOnly)) {
        m_failure += QStringLiteral("\ncupsd error log:\n") + QString::fromLocal8Bit(log.readAll());
    }
}
