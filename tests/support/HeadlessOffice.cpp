/*
 * Runs an office process with a profile of its own and talks to it over a named pipe, through a
 * UNO bridge that belongs to the test. start() launches the process and retries until the pipe
 * accepts; reading, filling and closing documents all go through the connection it leaves behind,
 * so they need a start() that succeeded. Each of these calls fetches the desktop afresh and drops
 * it again. UNO exceptions met there are turned into standard ones. quit() ends the process first
 * and gives up the connection last.
 */
#include "tests/support/HeadlessOffice.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// Fixed when the tests are built; the executable and the UNO bootstrap file are both looked up
// below it.
const QString ProgramDir = QStringLiteral(OBOLMETER_OFFICE_PROGRAM_DIR);
// A first start sets up the profile and starts again; on a loaded machine that takes a while.
constexpr int StartMs = 120000;
// The exit code with which the office asks to be started again.
constexpr int RestartCode = 81;

QString toQString(const rtl::OUString& text) {
    // Both string types hold UTF-16, so the units are copied without conversion, and the length
    // counts units, not characters.
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

rtl::OUString toOUString(const QString& text) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()),
                         sal_Int32(text.size()));
}

// A UNO exception is no standard one; Qt Test reports these with their message.
std::runtime_error failure(const css::uno::Exception& exception) {
    return std::runtime_error(toQString(exception.Message).toStdString());
}

} // namespace

// The test's one connection to the office. Between two reads it holds no object that the program
// meets too: a process has one stand-in for each object of the office, made by the connection that
// met the object first, so the program's calls would travel over the test's connection, where
// cutting the program's own does not reach them. An object of the test's own keeps it open.
struct HeadlessOffice::Connection {
    // The UNO context of the test process itself. It must be set before open(), which creates the
    // connector and the bridge factory from it.
    Reference<css::uno::XComponentContext> local;
    Reference<css::bridge::XBridge> bridge;
    Reference<css::uno::XInterface> keepsOpen;

    // Throws NoConnectException while the office does not accept yet.
    void open(const QString& pipe) {
        // connect() throws before any member has changed, so start() can call open() again on the
        // same object.
        const Reference<css::connection::XConnection> connection =
            css::connection::Connector::create(local)->connect(
                toOUString(QStringLiteral("pipe,name=") + pipe));
        // No instance provider is passed: the test offers the office no initial object of its own.
        bridge = css::bridge::BridgeFactory::create(local)->createBridge(
            rtl::OUString(), rtl::OUString("urp"), connection, {});
        const Reference<css::uno::XComponentContext> remote = context();
        keepsOpen = remote->getServiceManager()->createInstanceWithContext(
            rtl::OUString("com.sun.star.beans.PropertyBag"), remote);
    }

    Reference<css::uno::XComponentContext> context() const {
        // Asked of the bridge at each call and not kept in a member, so that no reference to the
        // office's context outlives a read.
        return Reference<css::uno::XComponentContext>(
            bridge->getInstance(rtl::OUString("StarOffice.ComponentContext")), UNO_QUERY_THROW);
    }

    Reference<css::frame::XDesktop2> desktop() const {
        return css::frame::Desktop::create(context());
    }

    ~Connection() {
        // The remote object goes first, while the bridge can still carry its release, then the
        // bridge, then the local context. After a failed start the references may be empty; the
        // throwing query then ends in the catch, as nothing may leave a destructor.
        keepsOpen.clear();
        try {
            Reference<css::lang::XComponent>(bridge, UNO_QUERY_THROW)->dispose();
        } catch (...) {
        }
        try {
            Reference<css::lang::XComponent>(local, UNO_QUERY_THROW)->dispose();
        } catch (...) {
        }
    }
};

// Process id and object address make the pipe's name, so test programs running side by side, or
// two offices in one test, do not meet: process 4711 with the object at 0x7ffc10 gives
// "obolmetertest4711_7ffc10".
HeadlessOffice::HeadlessOffice()
    : m_pipe(QStringLiteral("obolmetertest%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(quintptr(this), 0, 16)) {
    m_process.setProgram(ProgramDir + QStringLiteral("/soffice.bin"));
    // The pipe named here has to match the one in url() and in Connection::open(). The separate
    // user installation keeps this office apart from one the user has running, which would
    // otherwise take over the start, and from the user's settings.
    m_process.setArguments(
        {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
         QStringLiteral("--nologo"),
         QStringLiteral("--accept=pipe,name=") + m_pipe + QStringLiteral(";urp;"),
         QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(m_profile.path()).toString()});
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The office itself, not a launcher, so that it dies with the test however the test ends.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so the office's locale does not depend on the
    // machine. The test's own environment is untouched.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    m_process.setProcessEnvironment(environment);
}

HeadlessOffice::~HeadlessOffice() {
    // The process has to be gone before the members are destroyed, its profile folder among them.
    quit();
}

bool HeadlessOffice::installed() {
    return QFileInfo(ProgramDir + QStringLiteral("/soffice.bin")).isExecutable();
}

QString HeadlessOffice::url() const {
    // The address under which the program under test reaches this office, over a connection
    // separate from the test's own.
    return QStringLiteral("uno:pipe,name=") + m_pipe +
           QStringLiteral(";urp;StarOffice.ComponentContext");
}

// Gives an empty string on success and otherwise the reason as text. m_connection is set on
// success alone; a process already launched when a later step fails is left for quit() to end.
QString HeadlessOffice::start() {
    if (!m_profile.isValid()) {
        return QStringLiteral("no temporary folder for the office's profile");
    }
    // The connection's threads, made by this one, inherit its mask: a write into a pipe the
    // office has closed fails then, instead of ending the test.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    // Has to come before the UNO context is created, since threads take over the mask at their
    // creation. The signal stays blocked in the calling thread after start() returns.
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    auto connection = std::make_unique<Connection>();
    try {
        // The bootstrap call below reads this variable to find the UNO types and services, so it
        // must be set first.
        rtl::Bootstrap::set(rtl::OUString("URE_BOOTSTRAP"),
                            toOUString(QStringLiteral("vnd.sun.star.pathname:") + ProgramDir +
                                       QStringLiteral("/fundamentalrc")));
        connection->local = cppu::defaultBootstrap_InitialComponentContext();
    } catch (const css::uno::Exception& exception) {
        return QStringLiteral("no UNO here: ") + toQString(exception.Message);
    }
    if (!launch()) {
        return QStringLiteral("the office does not start: ") + m_process.errorString();
    }
    // One deadline covers the first start and the restart together; launching again does not
    // extend it.
    const QDeadlineTimer deadline(StartMs);
    for (;;) {
        // Looked at before each attempt to connect: a normal exit with code 81 leads to another
        // launch with the same arguments and profile, while a crash or another code ends the wait
        // at once instead of using up the two minutes.
        if (m_process.state() == QProcess::NotRunning) {
            if (m_process.exitStatus() != QProcess::NormalExit ||
                m_process.exitCode() != RestartCode) {
                return QStringLiteral("the office ended with code %1").arg(m_process.exitCode());
            }
            if (!launch()) {
                return QStringLiteral("the office does not start again: ") +
                       m_process.errorString();
            }
            continue;
        }
        try {
            // While the pipe is not there yet, the empty handler below lets the loop go round
            // again. That handler has to stand before the one for the general exception, its base
            // class, which would end the start.
            connection->open(m_pipe);
            m_connection = std::move(connection);
            return {};
        } catch (const css::connection::NoConnectException&) {
        } catch (const css::uno::Exception& exception) {
            return QStringLiteral("no connection to the office: ") + toQString(exception.Message);
        }
        if (deadline.hasExpired()) {
            return QStringLiteral("the office accepts no connection after %1 s")
                .arg(StartMs / 1000);
        }
        // Serves as the pause between attempts, and also lets QProcess notice an exit without an
        // event loop, which the state check above relies on.
        m_process.waitForFinished(100);
    }
}

bool HeadlessOffice::launch() {
    m_process.start();
    const bool started = m_process.waitForStarted();
    // Taken anew at each launch, so that after a restart the signals go to the new process. It is
    // 0 when the start failed.
    m_pid = m_process.processId();
    return started;
}

void HeadlessOffice::stop() const {
    // The guard matters: kill() with process id 0 would stop the test's own process group. A
    // stopped office keeps its pipes open, so calls to it wait for an answer instead of failing,
    // until resume().
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGSTOP);
    }
}

void HeadlessOffice::resume() const {
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGCONT);
    }
}

// Asked to end, the office removes its pipes, which a killed one leaves behind in /tmp; a stopped
// office goes on first, to hear it.
void HeadlessOffice::quit() {
    resume();
    // Without a connection there is no way to ask, and the office is killed below. An exception
    // from terminate() is ignored, as the office may close the bridge before it has answered.
    if (m_connection && running()) {
        try {
            m_connection->desktop()->terminate();
        } catch (...) {
        }
        m_process.waitForFinished(10000);
    }
    // An office still there after ten seconds is killed. The wait then has no limit, so the
    // process is gone when quit() returns.
    if (running()) {
        m_process.kill();
        m_process.waitForFinished(-1);
    }
    // Last, because terminate() above travels over it. The bridge may be broken by now; the
    // destructor swallows what that throws.
    m_connection.reset();
}

namespace {

QList<int> columnSeparatorsOf(const Reference<css::text::XTextTable>& table) {
    css::uno::Sequence<css::text::TableColumnSeparator> separators;
    // The extraction leaves the sequence empty if the property holds no separators. A table of
    // three columns has two, and their positions are relative to the table's own scale, not
    // lengths on paper.
    Reference<css::beans::XPropertySet>(table, UNO_QUERY_THROW)
        ->getPropertyValue(rtl::OUString("TableColumnSeparators")) >>= separators;
    QList<int> positions;
    for (const css::text::TableColumnSeparator& separator : separators) {
        positions.append(separator.Position);
    }
    return positions;
}

// Every cell in one call. A cell the office holds as a number rather than a text says so.
QList<QStringList> textsOf(const Reference<css::text::XTextTable>& table) {
    QList<QStringList> rows;
    const css::uno::Sequence<css::uno::Sequence<css::uno::Any>> cells =
        Reference<css::sheet::XCellRangeData>(table, UNO_QUERY_THROW)->getDataArray();
    for (const css::uno::Sequence<css::uno::Any>& row : cells) {
        QStringList texts;
        for (const css::uno::Any& cell : row) {
            rtl::OUString text;
            double number = 0;
            // Text is tried first, then number: a cell holding the value 12.5 is reported as
            // "number 12.5", which a comparison with the text "12.5" does not match.
            if (cell >>= text) {
                texts.append(toQString(text));
            } else if (cell >>= number) {
                texts.append(QStringLiteral("number %1").arg(number));
            } else {
                texts.append(QStringLiteral("neither text nor number"));
            }
        }
        rows.append(texts);
    }
    return rows;
}

// The document of that title, which must be there.
Reference<css::frame::XModel> documentTitled(const Reference<css::frame::XDesktop2>& desktop,
                                             const QString& title) {
    const Reference<css::container::XEnumeration> components =
        desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        // The plain query leaves the reference empty for a component that has no title, and the
        // loop passes over it. The first match wins.
        const Reference<css::frame::XTitle> component(components->nextElement(), UNO_QUERY);
        if (component.is() && toQString(component->getTitle()) == title) {
            return Reference<css::frame::XModel>(component, UNO_QUERY_THROW);
        }
    }
    throw std::runtime_error("no document of that title: " + title.toStdString());
}

} // namespace

// Takes a snapshot in plain Qt values, so the result stays usable after the documents or the
// office are gone.
QList<HeadlessOffice::TextDocument> HeadlessOffice::textDocuments() const {
    QList<TextDocument> documents;
    try {
        const Reference<css::container::XEnumeration> components =
            m_connection->desktop()->getComponents()->createEnumeration();
        while (components->hasMoreElements()) {
            const Reference<css::lang::XServiceInfo> component(components->nextElement(),
                                                               UNO_QUERY);
            // The desktop lists other components as well; those that are no text documents are
            // passed over.
            if (!component.is() ||
                !component->supportsService(rtl::OUString("com.sun.star.text.TextDocument"))) {
                continue;
            }
            TextDocument document;
            document.title =
                toQString(Reference<css::frame::XTitle>(component, UNO_QUERY_THROW)->getTitle());
            document.hasLocation =
                Reference<css::frame::XStorable>(component, UNO_QUERY_THROW)->hasLocation();
            document.modified =
                Reference<css::util::XModifiable>(component, UNO_QUERY_THROW)->isModified();
            document.viewLocked =
                Reference<css::frame::XModel>(component, UNO_QUERY_THROW)->hasControllersLocked();
            // From here on the throwing query is right: a text document that lacks one of these
            // interfaces is an error, not something to skip.
            const Reference<css::container::XIndexAccess> tables(
                Reference<css::text::XTextTablesSupplier>(component, UNO_QUERY_THROW)
                    ->getTextTables(),
                UNO_QUERY_THROW);
            for (sal_Int32 index = 0; index < tables->getCount(); ++index) {
                const Reference<css::text::XTextTable> table(tables->getByIndex(index),
                                                             UNO_QUERY_THROW);
                // Both lists grow together, so the same index means the same table in each.
                document.tables.append(textsOf(table));
                document.columnSeparators.append(columnSeparatorsOf(table));
            }
            documents.append(document);
        }
    } catch (const css::uno::Exception& exception) {
        throw failure(exception);
    }
    // Sorted so that a test's expectation does not depend on the order in which the desktop lists
    // the documents. Documents with equal titles come in no particular order.
    std::sort(documents.begin(), documents.end(),
              [](const TextDocument& a, const TextDocument& b) { return a.title < b.title; });
    return documents;
}

void HeadlessOffice::closeDocuments() {
    try {
        const Reference<css::container::XEnumeration> components =
            m_connection->desktop()->getComponents()->createEnumeration();
        while (components->hasMoreElements()) {
            const Reference<css::util::XCloseable> component(components->nextElement(), UNO_QUERY);
            if (component.is()) {
                // With true, whoever objects to the closing takes on the duty to close the
                // document later. The objection itself arrives as an exception and leaves the
                // loop.
                component->close(true);
            }
        }
    } catch (const css::uno::Exception& exception) {
        throw failure(exception);
    }
}

// The rows must all be as long as the first, whose length sets the table's width: the data array
// has to match the table's size exactly.
void HeadlessOffice::addTableDocument(const QList<QStringList>& rows) {
    try {
        css::uno::Sequence<css::uno::Sequence<css::uno::Any>> cells(sal_Int32(rows.size()));
        for (qsizetype row = 0; row < rows.size(); ++row) {
            css::uno::Sequence<css::uno::Any> texts(sal_Int32(rows[row].size()));
            for (qsizetype column = 0; column < rows[row].size(); ++column) {
                // Stored as strings, so "12" is read back by textsOf() as the text "12" and not as
                // a number.
                texts.getArray()[column] <<= toOUString(rows[row][column]);
            }
            cells.getArray()[row] = texts;
        }
        css::uno::Sequence<css::beans::PropertyValue> properties(1);
        properties.getArray()[0].Name = rtl::OUString("Hidden");
        properties.getArray()[0].Value <<= false;
        const Reference<css::frame::XModel> document(
            m_connection->desktop()->loadComponentFromURL(rtl::OUString("private:factory/swriter"),
                                                          rtl::OUString("_blank"), 0, properties),
            UNO_QUERY_THROW);
        // Holds back the views while the table is built. Each lock needs its unlock, or
        // textDocuments() would report the document's view as locked.
        document->lockControllers();
        const Reference<css::text::XTextTable> table(
            Reference<css::lang::XMultiServiceFactory>(document, UNO_QUERY_THROW)
                ->createInstance(rtl::OUString("com.sun.star.text.TextTable")),
            UNO_QUERY_THROW);
        // The size has to be fixed before the table is inserted, and the cells can be filled only
        // after that. value(0) gives an empty row when there are no rows, where an index would be
        // out of range.
        table->initialize(sal_Int32(rows.size()), sal_Int32(rows.value(0).size()));
        const Reference<css::text::XText> text =
            Reference<css::text::XTextDocument>(document, UNO_QUERY_THROW)->getText();
        // Inserted at the end of the text; false means that no existing content is replaced.
        text->insertTextContent(text->getEnd(), Reference<css::text::XTextContent>(table.get()),
                                false);
        Reference<css::sheet::XCellRangeData>(table, UNO_QUERY_THROW)->setDataArray(cells);
        document->unlockControllers();
    } catch (const css::uno::Exception& exception) {
        throw failure(exception);
    }
}

// Stores a copy in the office's single-file XML format and reads it back. storeToURL() leaves the
// document's own location and modified state as they were, so looking at a document does not
// change what textDocuments() reports.
QString HeadlessOffice::flatXml(const QString& title) const {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/obolmeter-XXXXXX.fodt"));
    // Opening creates the file and settles its name, which the office then writes to. The file is
    // removed when the function returns.
    if (!file.open()) {
        throw std::runtime_error("no temporary file for the document");
    }
    try {
        css::uno::Sequence<css::beans::PropertyValue> properties(1);
        properties.getArray()[0].Name = rtl::OUString("FilterName");
        properties.getArray()[0].Value <<= rtl::OUString("OpenDocument Text Flat XML");
        Reference<css::frame::XStorable>(documentTitled(m_connection->desktop(), title),
                                         UNO_QUERY_THROW)
            ->storeToURL(toOUString(QUrl::fromLocalFile(file.fileName()).toString()), properties);
    } catch (const css::uno::Exception& exception) {
        throw failure(exception);
    }
    // Metadata and settings can differ between two stores of the same content, so both elements
    // are cut out before a comparison. The dot has to match line breaks, as the elements span
    // lines, and the inverted greediness ends each match at the nearest closing tag instead of the
    // last.
    static const QRegularExpression changing(
        QStringLiteral("<office:meta>.*</office:meta>|<office:settings>.*</office:settings>"),
        QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::InvertedGreedinessOption);
    return QString::fromUtf8(file.readAll()).remove(changing);
}
