// "Word.Application" for LibreOffice Writer: the members of Word's object model that the Word
// export calls, each done through Writer's UNO API. Any other member is unknown.

#include "platform/core/AppError.h"
#include "platform/desktop/WriterModule.h"
#include "platform/desktop/writer/OfficeSession.h"
#include "platform/desktop/writer/TableTexts.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>

#include <utility>

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// How a member is called: a property is read with a get, a method called with or without a get,
// a writable property set with a put.
enum class Kind { Property, Method, Writable };

// Base of the whole object tree. Each derived invoke tests its member names one after another with
// is() and ends in unknownMember when none matches. Session and document pass from parent to
// child, so an object stays usable after the one that gave it has gone.
class WriterObject : public AutomationObject {
public:
    explicit WriterObject(std::shared_ptr<OfficeSession> session,
                          const Reference<css::frame::XModel>& document = {})
        : m_session(std::move(session))
        , m_document(document) {}

protected:
    template <typename Action>
    auto office(Action&& action) const {
        // The session gets this object's own m_document with the action. That is empty for the
        // application and its documents collection, even while a document is open.
        return m_session->call(m_document, std::forward<Action>(action));
    }

    // An object that a member of this one gives, of the same session and document.
    template <typename Object, typename... Parts>
    std::shared_ptr<Object> child(Parts&&... parts) const {
        // Session and document go first, so a class made through here needs a constructor that
        // takes those two before its own parts.
        return std::make_shared<Object>(m_session, m_document, std::forward<Parts>(parts)...);
    }

    // Whether the call is to that member; a known name called in a way it does not take fails.
    static bool is(const QString& member, QStringView name, Call call, Kind kind,
                   const QList<AutomationValue>& arguments, qsizetype count) {
        // Another name is no error: false lets the caller try its next member. Case does not
        // count, so "text" matches "Text".
        if (member.compare(name, Qt::CaseInsensitive) != 0) {
            return false;
        }
        // A method takes a plain call and a get alike and refuses only a put. Reading Text, which
        // is Writable, matches the name but not the call, so it ends in MemberNotFound here and
        // not in the caller's unknownMember.
        const bool taken = kind == Kind::Property   ? call == Call::Get
                           : kind == Kind::Writable ? call == Call::Put
                                                    : call != Call::Put;
        if (!taken) {
            OfficeSession::fail(OfficeSession::MemberNotFound);
        }
        // Checked after the kind, so a call wrong in both ways reports MemberNotFound. Once this
        // has passed, callers index the arguments up to count without a check of their own.
        if (arguments.size() != count) {
            OfficeSession::fail(OfficeSession::BadParameterCount);
        }
        return true;
    }

    // The value must hold exactly this type; nothing is converted, so a number given for Text is a
    // TypeMismatch. The result refers into the value and is valid only as long as that is.
    template <typename Type>
    static const Type& argument(const AutomationValue& value) {
        const Type* typed = std::get_if<Type>(&value);
        if (!typed) {
            OfficeSession::fail(OfficeSession::TypeMismatch);
        }
        return *typed;
    }

    // An integer passed by value or by reference. The reference is read now, so a caller's loop
    // variable may change afterwards without moving a cell already fetched. A reference without a
    // target falls through to argument, which finds no qint32 and fails with TypeMismatch.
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

// A range of text: its Text puts the text in the range's place.
class WriterRange : public WriterObject {
public:
    using WriterObject::WriterObject;

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Text", call, Kind::Writable, arguments, 1)) {
            // The derived class decides where the text goes: straight into the document, or to the
            // table's held texts.
            setText(argument<QString>(arguments[0]));
            return {};
        }
        throw AppError::unknownMember(member);
    }

    // Where the office has the range, for a table to take its place.
    virtual Reference<css::text::XTextRange> textRange() const = 0;

protected:
    virtual void setText(const QString& text) = 0;
};

class WriterTextRange : public WriterRange {
public:
    WriterTextRange(std::shared_ptr<OfficeSession> session,
                    const Reference<css::frame::XModel>& document,
                    const Reference<css::text::XTextRange>& range)
        : WriterRange(std::move(session), document)
        , m_range(range) {}

    Reference<css::text::XTextRange> textRange() const override { return m_range; }

protected:
    void setText(const QString& text) override {
        // Written in this very call, unlike a cell's text. setString replaces what the range
        // spans; an empty range just gains the text.
        office([&] { m_range->setString(toOUString(text)); });
    }

private:
    Reference<css::text::XTextRange> m_range;
};

// One cell of a table whose texts are held, counted from 1 as Word's cells are.
struct TableCell {
    // Shared by the table, its cells and their ranges. The last of them to go ends the TableTexts,
    // which hands over what is still held and unlocks the view, so a cell kept by the caller keeps
    // the view locked.
    std::shared_ptr<TableTexts> texts;
    qint32 row = 0;
    qint32 column = 0;
};

// A cell's range holds its text with the table's other texts until the office takes them.
class WriterCellRange : public WriterRange {
public:
    WriterCellRange(std::shared_ptr<OfficeSession> session,
                    const Reference<css::frame::XModel>& document, TableCell cell)
        : WriterRange(std::move(session), document)
        , m_cell(std::move(cell)) {}

    Reference<css::text::XTextRange> textRange() const override {
        // Asking for the place needs the real cell, so a table still held back is made at this
        // point. This happens when a cell's range is passed to Tables.Add for a table within a
        // table.
        return m_cell.texts->cellRange(m_cell.row, m_cell.column);
    }

protected:
    void setText(const QString& text) override {
        // Only stored as far as this class is concerned; TableTexts chooses when the office gets
        // it. In a table of 250 rows and 3 columns, which is 750 cells, the first text waits until
        // row 100 is complete.
        m_cell.texts->put(m_cell.row, m_cell.column, text);
    }

private:
    TableCell m_cell;
};

class WriterCell : public WriterObject {
public:
    WriterCell(std::shared_ptr<OfficeSession> session,
               const Reference<css::frame::XModel>& document, TableCell cell)
        : WriterObject(std::move(session), document)
        , m_cell(std::move(cell)) {}

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Range", call, Kind::Property, arguments, 0)) {
            // No office call is needed for a cell or its range; both just carry the row and column
            // on.
            return AutomationRef(child<WriterCellRange>(m_cell));
        }
        throw AppError::unknownMember(member);
    }

private:
    TableCell m_cell;
};

class WriterTable : public WriterObject {
public:
    WriterTable(std::shared_ptr<OfficeSession> session,
                const Reference<css::frame::XModel>& document, std::shared_ptr<TableTexts> texts)
        : WriterObject(std::move(session), document)
        , m_texts(std::move(texts)) {}

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Cell", call, Kind::Method, arguments, 2)) {
            const qint32 row = integer(arguments[0]);
            const qint32 column = integer(arguments[1]);
            // Checked before a cell object exists, so the cells and ranges below can rely on their
            // indices. With 3 rows and 2 columns, Cell(3, 2) passes, while Cell(0, 1) and Cell(4,
            // 1) fail with BadIndex.
            if (!m_texts->contains(row, column)) {
                OfficeSession::fail(OfficeSession::BadIndex);
            }
            return AutomationRef(child<WriterCell>(TableCell{m_texts, row, column}));
        }
        throw AppError::unknownMember(member);
    }

private:
    std::shared_ptr<TableTexts> m_texts;
};

class WriterTables : public WriterObject {
public:
    using WriterObject::WriterObject;

    // Add(range, rows, columns): the new table takes the range's place, as in Word.
    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Add", call, Kind::Method, arguments, 3)) {
            // An empty reference and an object that is no range both give null here, and so the
            // same TypeMismatch. The arguments hold the range for the length of the call, so a
            // plain pointer is enough.
            const auto* range =
                dynamic_cast<const WriterRange*>(argument<AutomationRef>(arguments[0]).get());
            if (!range) {
                OfficeSession::fail(OfficeSession::TypeMismatch);
            }
            const qint32 rows = integer(arguments[1]);
            const qint32 columns = integer(arguments[2]);
            // Tested before TableTexts is made, as its constructor already locks the view and may
            // change the document.
            if (rows < 1 || columns < 1) {
                OfficeSession::fail(OfficeSession::InvalidArgument);
            }
            auto texts = std::make_shared<TableTexts>(m_session, m_document, range->textRange(),
                                                      rows, columns);
            return AutomationRef(child<WriterTable>(std::move(texts)));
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
                // Read once, as the document is loaded: with visible false, Hidden is true.
                // Visible therefore has to be set before Add to count for the new document.
                properties[0].Value <<= !m_session->visible;
                // "_blank" asks for a new frame, so a document already open is not replaced. The
                // query leaves the reference empty if nothing usable was loaded, which is tested
                // below.
                return Reference<css::frame::XModel>(m_session->desktop()->loadComponentFromURL(
                                                         rtl::OUString("private:factory/swriter"),
                                                         rtl::OUString("_blank"), 0, properties),
                                                     UNO_QUERY);
            });
            if (!document.is()) {
                OfficeSession::fail(OfficeSession::Unspecified);
            }
            // Set only after a successful load, so a failed Add leaves the earlier document as the
            // one Selection uses.
            m_session->activeDocument = document;
            // Made without child(), which would pass on this object's empty document instead of
            // the new one.
            return AutomationRef(std::make_shared<WriterDocument>(m_session, document));
        }
        throw AppError::unknownMember(member);
    }
};

class WriterSelection : public WriterObject {
public:
    WriterSelection(std::shared_ptr<OfficeSession> session,
                    const Reference<css::frame::XModel>& document,
                    const Reference<css::text::XTextViewCursor>& cursor)
        : WriterObject(std::move(session), document)
        , m_cursor(cursor) {}

    // The range is taken where the selection is now; it stays there when the cursor moves on.
    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        if (is(member, u"Range", call, Kind::Property, arguments, 0)) {
            Reference<css::text::XTextRange> range = office([&] {
                const Reference<css::text::XTextRange> selected(m_cursor.get());
                // The view cursor travels with the selection, so a separate text cursor is made
                // over the same span. It comes from the cursor's own text, because a text only
                // makes cursors for ranges within itself.
                return Reference<css::text::XTextRange>(
                    m_cursor->getText()->createTextCursorByRange(selected).get());
            });
            return AutomationRef(child<WriterTextRange>(range));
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
        // A local copy: a document found through the desktop below is not stored, so the next
        // Selection asks again.
        Reference<css::frame::XModel> document = m_session->activeDocument;
        Reference<css::text::XTextViewCursor> cursor = office([&] {
            if (!document.is()) {
                document.set(m_session->desktop()->getCurrentComponent(), UNO_QUERY);
            }
            // An empty controller, or one without a view cursor, gives an empty supplier rather
            // than an exception. All these cases meet in the one check after the call.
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
        // Takes the document found here, as the application has none of its own; the selection's
        // ranges then inherit it.
        return std::make_shared<WriterSelection>(m_session, document, cursor);
    }
};

} // namespace

// The object is created with new and not kept here, so it belongs to the caller. Null is the sign
// of failure, not the text: failure is filled only from an AppError and stays as it was when open
// gives no session or something else is thrown. Every exception has to end here, since one leaving
// a noexcept function terminates the program.
AutomationObject* obolmeter_createWordApplication(AutomationWatch& watch,
                                                  QString& failure) noexcept {
    try {
        std::shared_ptr<OfficeSession> session = OfficeSession::open(watch);
        return session ? new WordApplication(std::move(session)) : nullptr;
    } catch (const AppError& error) {
        failure = error.message();
    } catch (...) {
    }
    return nullptr;
}
