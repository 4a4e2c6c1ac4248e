#include "platform/desktop/writer/OfficeSession.h"

#include "platform/core/AppError.h"
#include "platform/desktop/AutomationWatch.h"
#include "platform/desktop/writer/OfficeProcess.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <optional>
#include <pthread.h>

namespace {

using css::uno::Reference;
using css::uno::XComponentContext;

const QString ProgramDir = QStringLiteral(OBOLMETER_OFFICE_PROGRAM_DIR);
// The launcher exits at once when it hands its request to an office that runs already.
constexpr int HandOverMs = 3000;
constexpr int PollMs = 100;

// What Windows says for these codes, in German.
QString systemText(quint32 code) {
    switch (code) {
    case OfficeSession::MemberNotFound:
        return QStringLiteral("Mitglied nicht gefunden.");
    case OfficeSession::TypeMismatch:
        return QStringLiteral("Typenkonflikt.");
    case OfficeSession::BadIndex:
        return QStringLiteral("Ungültiger Index.");
    case OfficeSession::BadParameterCount:
        return QStringLiteral("Ungültige Anzahl von Parametern.");
    case OfficeSession::InvalidArgument:
        return QStringLiteral("Falscher Parameter.");
    case OfficeSession::Disconnected:
        return QStringLiteral("Das aufgerufene Objekt wurde von den Clients getrennt.");
    case OfficeSession::ServerUnavailable:
        return QStringLiteral("Der RPC-Server ist nicht verfügbar.");
    default:
        return {};
    }
}

// The office adds where in its sources it raised the exception; that is not for the user.
QString descriptionOf(const css::uno::Exception& exception) {
    static const QRegularExpression sourceLocation(QStringLiteral(R"((^|\s+)at\s+\S+:\d+\s*$)"));
    return toQString(exception.Message).remove(sourceLocation).trimmed();
}

// Without URE_BOOTSTRAP the office's own types stay unknown on this side, and the first call
// that needs them crashes instead of failing.
Reference<XComponentContext> localContext() {
    rtl::Bootstrap::set(rtl::OUString("URE_BOOTSTRAP"),
                        toOUString(QStringLiteral("vnd.sun.star.pathname:") + ProgramDir +
                                   QStringLiteral("/fundamentalrc")));
    return cppu::defaultBootstrap_InitialComponentContext();
}

// The office may close its end of a connection at any time, when it quits or drops a connection it
// is done with, while the connection's writing thread still sends. That thread, made by this one,
// inherits its mask: with SIGPIPE blocked, such a write fails instead of ending the program.
void blockBrokenPipes() {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
}

// Throws NoConnectException while nothing listens there.
Reference<XComponentContext> resolve(const Reference<XComponentContext>& local,
                                     const QString& url) {
    blockBrokenPipes();
    const Reference<css::bridge::XUnoUrlResolver> resolver =
        css::bridge::UnoUrlResolver::create(local);
    return Reference<XComponentContext>(resolver->resolve(toOUString(url)),
                                        css::uno::UNO_QUERY_THROW);
}

bool running(qint64 pid) {
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// A name no one else can know beforehand.
QString freshPipeName() {
    return QStringLiteral("obolmeter%1")
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

// As the office's own bootstrap does it, but with a bounded wait: an office started to accept on
// the pipe. An office that runs already takes the request over from the one started, which then
// exits.
Reference<XComponentContext> startOffice(const Reference<XComponentContext>& local,
                                         const QString& pipe, AutomationWatch& watch) {
    qint64 pid = 0;
    if (!QProcess::startDetached(
            ProgramDir + QStringLiteral("/soffice"),
            {QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
             QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
             QStringLiteral("--accept=pipe,name=") + pipe + QStringLiteral(";urp;")},
            QString(), &pid)) {
        return {};
    }
    const QString url = QStringLiteral("uno:pipe,name=") + pipe +
                        QStringLiteral(";urp;StarOffice.ComponentContext");
    watch.waiting(AutomationWatch::StartMs);
    const QDeadlineTimer deadline(AutomationWatch::StartMs);
    std::optional<QDeadlineTimer> handOver;
    for (;;) {
        try {
            return resolve(local, url);
        } catch (const css::connection::NoConnectException&) {
        }
        if (!handOver && !running(pid)) {
            handOver = QDeadlineTimer(HandOverMs);
        }
        if (deadline.hasExpired() || (handOver && handOver->hasExpired()) || watch.ending()) {
            return {};
        }
        QThread::msleep(PollMs);
    }
}

} // namespace

QString toQString(const rtl::OUString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

rtl::OUString toOUString(const QString& text) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()),
                         sal_Int32(text.size()));
}

std::shared_ptr<OfficeSession> OfficeSession::open(AutomationWatch& watch) {
    const QString url = qEnvironmentVariable("OBOLMETER_UNO_URL");
    try {
        auto session = std::make_shared<OfficeSession>(localContext());
        watch.onAbandon([weak = std::weak_ptr<const OfficeSession>(session)] {
            if (const std::shared_ptr<const OfficeSession> cut = weak.lock()) {
                cut->cut();
            }
        });
        const QString pipe = url.isEmpty() ? freshPipeName() : OfficeProcess::pipeOf(url);
        session->m_remote = url.isEmpty() ? startOffice(session->m_local, pipe, watch)
                                          : resolve(session->m_local, url);
        if (!session->m_remote.is()) {
            return nullptr;
        }
        if (const qint64 office = OfficeProcess::onPipe(pipe)) {
            watch.measureWorkBy([office] { return OfficeProcess::processorMs(office); });
        }
        session->m_desktop = css::frame::Desktop::create(session->m_remote);
        return session;
    } catch (...) {
        // The office's bootstrap throws types of its own that are neither UNO nor standard
        // exceptions; every failure here means the same.
        if (url.isEmpty()) {
            return nullptr;
        }
    }
    throw AppError::automation(
        ServerUnavailable, QStringLiteral("LibreOffice ist unter „%1“ (OBOLMETER_UNO_URL) nicht "
                                          "zu erreichen")
                               .arg(AppError::quoted(url)));
}

OfficeSession::OfficeSession(const Reference<XComponentContext>& local)
    : m_local(local) {}

// Our side of the connection goes; the office keeps running with its documents.
OfficeSession::~OfficeSession() {
    activeDocument.clear();
    m_desktop.clear();
    m_remote.clear();
    cut();
}

// The bridge to the office goes with the local context that made it.
void OfficeSession::cut() const noexcept {
    try {
        Reference<css::lang::XComponent>(m_local, css::uno::UNO_QUERY_THROW)->dispose();
    } catch (...) {
    }
}

void OfficeSession::fail(quint32 code) {
    throw AppError::automation(code, {}, systemText(code));
}

// A closed office, and a document the user has closed, show themselves in any kind of exception.
void OfficeSession::fail(const css::uno::Exception& exception, quint32 code,
                         const Reference<css::frame::XModel>& document) const {
    if (!bridgeAlive()) {
        fail(ServerUnavailable);
    }
    if (code == Disconnected || closed(document)) {
        fail(Disconnected);
    }
    throw AppError::automation(code, descriptionOf(exception), systemText(code));
}

bool OfficeSession::closed(const Reference<css::frame::XModel>& document) {
    if (!document.is()) {
        return false;
    }
    try {
        document->getURL();
        return false;
    } catch (const css::lang::DisposedException&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool OfficeSession::bridgeAlive() const {
    try {
        return m_remote->getServiceManager().is();
    } catch (...) {
        return false;
    }
}
