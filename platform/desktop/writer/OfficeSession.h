#pragma once

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <memory>

class AutomationWatch;

// One connection to a running LibreOffice, shared by the automation objects made through it and
// closed when the last of them goes. The office and its documents live on.
class OfficeSession {
public:
    // The office named by OBOLMETER_UNO_URL when that is set, else the user's LibreOffice, started
    // if it does not run yet. None when the user's cannot be reached within a bounded wait, or
    // when the watch is given up meanwhile; an office named that cannot be reached throws
    // AppError. From then on, giving the watch up cuts the connection, and the watch measures the
    // office's work where its process can be found.
    static std::shared_ptr<OfficeSession> open(AutomationWatch& watch);

    explicit OfficeSession(const css::uno::Reference<css::uno::XComponentContext>& local);
    ~OfficeSession();
    OfficeSession(const OfficeSession&) = delete;
    OfficeSession& operator=(const OfficeSession&) = delete;

    const css::uno::Reference<css::frame::XDesktop2>& desktop() const { return m_desktop; }
    // The office's own, for services that it is to run.
    const css::uno::Reference<css::uno::XComponentContext>& context() const { return m_remote; }

    // The document that Documents.Add made last, where the selection lies.
    css::uno::Reference<css::frame::XModel> activeDocument;
    // Whether the documents added from now on are shown.
    bool visible = false;

    // Runs calls into the office on something of that document (if any); a UNO exception leaves
    // as the AppError the user is told.
    template <typename Action>
    auto call(const css::uno::Reference<css::frame::XModel>& document, Action&& action) const
        -> decltype(action()) {
        try {
            return action();
        } catch (const css::lang::DisposedException& exception) {
            fail(exception, Disconnected, document);
        } catch (const css::lang::IndexOutOfBoundsException& exception) {
            fail(exception, BadIndex, document);
        } catch (const css::lang::IllegalArgumentException& exception) {
            fail(exception, InvalidArgument, document);
        } catch (const css::uno::Exception& exception) {
            fail(exception, Unspecified, document);
        }
    }

    // The codes of automation failures that the office's exceptions stand for.
    static constexpr quint32 Unspecified = 0x80004005;
    static constexpr quint32 MemberNotFound = 0x80020003;
    static constexpr quint32 TypeMismatch = 0x80020005;
    static constexpr quint32 BadIndex = 0x8002000B;
    static constexpr quint32 BadParameterCount = 0x8002000E;
    static constexpr quint32 InvalidArgument = 0x80070057;
    static constexpr quint32 Disconnected = 0x80010108;
    static constexpr quint32 ServerUnavailable = 0x800706BA;

    // The failure of that code, told by the system's text for it.
    [[noreturn]] static void fail(quint32 code);

private:
    // Closes the connection from any thread: every call waiting on it fails at once, and so does
    // every call after.
    void cut() const noexcept;
    [[noreturn]] void fail(const css::uno::Exception& exception, quint32 code,
                           const css::uno::Reference<css::frame::XModel>& document) const;
    bool bridgeAlive() const;
    static bool closed(const css::uno::Reference<css::frame::XModel>& document);

    css::uno::Reference<css::uno::XComponentContext> m_local;
    css::uno::Reference<css::uno::XComponentContext> m_remote;
    css::uno::Reference<css::frame::XDesktop2> m_desktop;
};

QString toQString(const rtl::OUString& text);
rtl::OUString toOUString(const QString& text);
