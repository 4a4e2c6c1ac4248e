// "Word.Application" for LibreOffice Writer: the members of Word's object model that the Word
// export calls, each done through Writer's UNO API. Any other member is unknown.

#include "platform/core/AppError.h"
#include "platform/desktop/WriterModule.h"
#include "platform/desktop/writer/OfficeSession.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// How a member is called: a property is read with a get, a method called with or without a get,
// a writable property set with a put.
enum class Kind { Property, Method, Writable };

class WriterObject : public AutomationObject {
public:
    explicit WriterObject(std::shared_ptr<OfficeSession> session,
                          Reference<css::frame::XModel> document = {})
        : m_session(std::move(session))
        , m_document(std::move(document)) {}

protected:
    template <typename Action>
    auto office(Action&& action) const {
        return m_session->call(m_document, std::forward<Action>(action));
    }

    // An object that a member of this one gives, of the same session and document.
    template <typename Object, typename... Parts>
    std::shared_ptr<Object> child(Parts&&... parts) const {
        return std::make_shared<Object>(m_session, m_document, std::forward<Parts>(parts)...);
    }

    // Whether the call is to that member; a known name called in a way it does not take fails.
    static bool is(const QString& member, QStringView name, Call call, Kind kind,
                   const QList<AutomationValue>& arguments, qsizetype count) {
        if (member.compare(name, Qt::CaseInsensitive) != 0) {
            return false;
        }
        const bool taken = kind == Kind::Property   ? call == Call::Get
                           : kind == Kind::Writable ? call == Call::Put
                                                    : call != Call::Put;
        if (!taken) {
            OfficeSession::fail(OfficeSession::MemberNotFound);
        }
        if (arguments.size() != count) {
            OfficeSession::fail(OfficeSession::BadParameterCount);
        }
        return true;
    }

    template <typename Type>
    static const Type& argument(const AutomationValue& value) {
        const Type* typed = std::get_if<Type>(&value);
        if (!typed) {
            OfficeSession::fail(OfficeSession::TypeMismatch);
        }
        return *typed;
    }

    static qint32 integer(const AutomationValue& value) {
        if (const IntReference* reference = std::get_if<IntReference>(&value)) {
            if (reference->target) {
                return *reference->target;
            }
        }
        return argument<qint32>(value);
    }

    // Declared first, so it goes after the office's objects.
    std::shared_ptr<OfficeSession> m_session;
    // The document this belongs to; none for the application and its documents.
    Reference<css::frame::XModel> m_document;
};

class WriterRange : public WriterObject {
public:
    WriterRange(std::shared_ptr<OfficeSession> session, Reference<css::frame::XModel> document,
                Reference<css::text::XTextRange> range)
        : WriterObject(std::move(session), std::move(document))
        , m_range(std::move(range)) {}

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Text", call, Kind::Writable, arguments, 1)) {
            const QString& text = argument<QString>(arguments[0]);
            office([&] { m_range->setString(toOUString(text)); });
            return {};
        }
        throw AppError::unknownMember(member);
    }

    const Reference<css::text::XTextRange>& textRange() const { return m_range; }

private:
    Reference<css::text::XTextRange> m_range;
};

class WriterCell : public WriterObject {
public:
    WriterCell(std::shared_ptr<OfficeSession> session, Reference<css::frame::XModel> document,
               Reference<css::table::XCell> cell)
        : WriterObject(std::move(session), std::move(document))
        , m_cell(std::move(cell)) {}

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Range", call, Kind::Property, arguments, 0)) {
            Reference<css::text::XTextRange> range =
                office([&] { return Reference<css::text::XTextRange>(m_cell, UNO_QUERY_THROW); });
            return AutomationRef(child<WriterRange>(std::move(range)));
        }
        throw AppError::unknownMember(member);
    }

private:
    Reference<css::table::XCell> m_cell;
};

// The document's view stays locked while the table lives, which makes filling it several times
// faster; the lock goes with the table on every path.
class WriterTable : public WriterObject {
public:
    WriterTable(std::shared_ptr<OfficeSession> session, Reference<css::frame::XModel> document,
                Reference<css::table::XCellRange> cells)
        : WriterObject(std::move(session), std::move(document))
        , m_cells(std::move(cells)) {}

    ~WriterTable() override {
        if (m_locked) {
            try {
                m_document->unlockControllers();
            } catch (...) {
            }
        }
    }

    void lockView() {
        office([&] { m_document->lockControllers(); });
        m_locked = true;
    }

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Cell", call, Kind::Method, arguments, 2)) {
            const qint32 row = integer(arguments[0]);
            const qint32 column = integer(arguments[1]);
            Reference<css::table::XCell> cell =
                office([&] { return m_cells->getCellByPosition(column - 1, row - 1); });
            return AutomationRef(child<WriterCell>(std::move(cell)));
        }
        throw AppError::unknownMember(member);
    }

private:
    Reference<css::table::XCellRange> m_cells;
    bool m_locked = false;
};

class WriterTables : public WriterObject {
public:
    using WriterObject::WriterObject;

    // Add(range, rows, columns): the new table takes the range's place, as in Word.
    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Add", call, Kind::Method, arguments, 3)) {
            const auto* range =
                dynamic_cast<const WriterRange*>(argument<AutomationRef>(arguments[0]).get());
            if (!range) {
                OfficeSession::fail(OfficeSession::TypeMismatch);
            }
            const qint32 rows = integer(arguments[1]);
            const qint32 columns = integer(arguments[2]);
            auto table = office([&] {
                const Reference<css::lang::XMultiServiceFactory> factory(m_document,
                                                                         UNO_QUERY_THROW);
                const Reference<css::text::XTextTable> created(
                    factory->createInstance(rtl::OUString("com.sun.star.text.TextTable")),
                    UNO_QUERY_THROW);
                created->initialize(rows, columns);
                const Reference<css::text::XTextRange>& at = range->textRange();
                at->getText()->insertTextContent(
                    at, Reference<css::text::XTextContent>(created.get()), true);
                return child<WriterTable>(
                    Reference<css::table::XCellRange>(created, UNO_QUERY_THROW));
            });
            table->lockView();
            return AutomationRef(std::move(table));
        }
        throw AppError::unknownMember(member);
    }
};

class WriterDocument : public WriterObject {
public:
    using WriterObject::WriterObject;

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Tables", call, Kind::Property, arguments, 0)) {
            return AutomationRef(child<WriterTables>());
        }
        throw AppError::unknownMember(member);
    }
};

class WriterDocuments : public WriterObject {
public:
    using WriterObject::WriterObject;

    // A new untitled text document; nothing else of the office changes.
    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Add", call, Kind::Method, arguments, 0)) {
            Reference<css::frame::XModel> document = office([&] {
                css::uno::Sequence<css::beans::PropertyValue> properties(1);
                properties[0].Name = rtl::OUString("Hidden");
                properties[0].Value <<= !m_session->visible;
                return Reference<css::frame::XModel>(m_session->desktop()->loadComponentFromURL(
                                                         rtl::OUString("private:factory/swriter"),
                                                         rtl::OUString("_blank"), 0, properties),
                                                     UNO_QUERY);
            });
            if (!document.is()) {
                OfficeSession::fail(OfficeSession::Unspecified);
            }
            m_session->activeDocument = document;
            return AutomationRef(std::make_shared<WriterDocument>(m_session, std::move(document)));
        }
        throw AppError::unknownMember(member);
    }
};

class WriterSelection : public WriterObject {
public:
    WriterSelection(std::shared_ptr<OfficeSession> session, Reference<css::frame::XModel> document,
                    Reference<css::text::XTextViewCursor> cursor)
        : WriterObject(std::move(session), std::move(document))
        , m_cursor(std::move(cursor)) {}

    // The range is taken where the selection is now; it stays there when the cursor moves on.
    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Range", call, Kind::Property, arguments, 0)) {
            Reference<css::text::XTextRange> range = office([&] {
                const Reference<css::text::XTextRange> selected(m_cursor.get());
                return Reference<css::text::XTextRange>(
                    m_cursor->getText()->createTextCursorByRange(selected).get());
            });
            return AutomationRef(child<WriterRange>(std::move(range)));
        }
        throw AppError::unknownMember(member);
    }

private:
    Reference<css::text::XTextViewCursor> m_cursor;
};

class WordApplication : public WriterObject {
public:
    using WriterObject::WriterObject;

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Visible", call, Kind::Writable, arguments, 1)) {
            m_session->visible = argument<bool>(arguments[0]);
            return {};
        }
        if (is(member, u"Documents", call, Kind::Property, arguments, 0)) {
            return AutomationRef(std::make_shared<WriterDocuments>(m_session));
        }
        if (is(member, u"Selection", call, Kind::Property, arguments, 0)) {
            return selection();
        }
        throw AppError::unknownMember(member);
    }

private:
    // In the document added last, else in the one the office shows in front.
    AutomationRef selection() const {
        Reference<css::frame::XModel> document = m_session->activeDocument;
        Reference<css::text::XTextViewCursor> cursor = office([&] {
            if (!document.is()) {
                document.set(m_session->desktop()->getCurrentComponent(), UNO_QUERY);
            }
            const Reference<css::text::XTextViewCursorSupplier> supplier(
                document.is() ? document->getCurrentController()
                              : Reference<css::frame::XController>(),
                UNO_QUERY);
            return supplier.is() ? supplier->getViewCursor()
                                 : Reference<css::text::XTextViewCursor>();
        });
        if (!cursor.is()) {
            throw AppError::automation(
                OfficeSession::Unspecified,
                QStringLiteral(
                    "Dieser Befehl ist nicht verfügbar, weil kein Dokument geöffnet ist"));
        }
        return std::make_shared<WriterSelection>(m_session, std::move(document), std::move(cursor));
    }
};

} // namespace

AutomationObject* obolmeter_createWordApplication(AutomationWatch& watch) noexcept {
    try {
        std::shared_ptr<OfficeSession> session = OfficeSession::open(watch);
        return session ? new WordApplication(std::move(session)) : nullptr;
    } catch (...) {
        return nullptr;
    }
}
