/*
 * Carries automation calls over to ComDispatch and its answers back. A call's arguments turn from
 * Qt values into COM values and go through the wrapped dispatch object; the result turns back,
 * with an object in it wrapped anew so that calls can be chained. A ComDispatch::Failure becomes
 * an AppError on the way out, whereas creation turns any exception into no object. The thread's
 * apartment has to exist before its first object is created and outlast its last one.
 */
#include "platform/core/AppError.h"
#include "platform/desktop/Automation.h"
#include "platform/desktop/AutomationWatch.h"
#include "platform/desktop/ComDispatch.h"

namespace {

class ComObject : public AutomationObject {
public:
    explicit ComObject(std::shared_ptr<ComDispatch::Object> object)
        : m_object(std::move(object)) {}

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        std::vector<ComDispatch::Value> values;
        values.reserve(std::size_t(arguments.size()));
        // Conversion stands outside the try: its own AppError for a foreign object goes to the
        // caller as it is.
        for (const AutomationValue& argument : arguments) {
            values.push_back(toCom(argument));
        }
        try {
            return fromCom(m_object->invoke(kindOf(call), member.toStdWString(), values));
        } catch (const ComDispatch::Failure& failure) {
            if (failure.unknownName) {
                throw AppError::unknownMember(member);
            }
            throw AppError::automation(failure.code, QString::fromStdWString(failure.description),
                                       QString::fromStdWString(failure.systemText));
        }
    }

private:
    static ComDispatch::Object::Call kindOf(Call call) {
        switch (call) {
        case Call::Get:
            return ComDispatch::Object::Call::Get;
        case Call::Put:
            return ComDispatch::Object::Call::Put;
        case Call::Method:
            break;
        }
        return ComDispatch::Object::Call::Method;
    }

    static ComDispatch::Value toCom(const AutomationValue& value) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            return *flag;
        }
        if (const qint32* number = std::get_if<qint32>(&value)) {
            return std::int32_t(*number);
        }
        if (const IntReference* reference = std::get_if<IntReference>(&value)) {
            // The caller's own pointer goes along, so what the server writes ends up in the
            // caller's integer without a further step here.
            return ComDispatch::IntReference{reference->target};
        }
        if (const QString* text = std::get_if<QString>(&value)) {
            return text->toStdWString();
        }
        if (const AutomationRef* object = std::get_if<AutomationRef>(&value)) {
            // Only a ComObject has a dispatch object to hand over; an empty reference fails the
            // cast as well and so is a mismatch, not a null argument.
            const auto* com = dynamic_cast<const ComObject*>(object->get());
            if (!com) {
                throw AppError::automation(TypeMismatch);
            }
            return com->m_object;
        }
        return std::monostate();
    }

    static AutomationValue fromCom(const ComDispatch::Value& value) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            return *flag;
        }
        if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
            return qint32(*number);
        }
        if (const std::wstring* text = std::get_if<std::wstring>(&value)) {
            return QString::fromStdWString(*text);
        }
        if (const auto* object = std::get_if<std::shared_ptr<ComDispatch::Object>>(&value)) {
            return AutomationRef(std::make_shared<ComObject>(*object));
        }
        // An empty result ends here, so a method that returns nothing gives an empty variant.
        return std::monostate();
    }

    std::shared_ptr<ComDispatch::Object> m_object;
};

// Every export calls from a thread of its own, which needs COM for itself: initialised with the
// thread's first object, released when the thread ends, after the export has released its objects.
// A call waiting on a server that hangs cannot be cut here: an export given up keeps its thread
// until the server answers or ends.
class ComAutomation : public Automation {
public:
    AutomationRef create(const QString& programmaticId, AutomationWatch& watch) override {
        try {
            // Built by the first create on each thread and kept for later ones; it must come
            // before ComDispatch::create, which needs COM initialised on the thread.
            thread_local const ComDispatch::Apartment apartment;
            // The local server may have to start.
            watch.waiting(AutomationWatch::StartMs);
            std::shared_ptr<ComDispatch::Object> object =
                ComDispatch::create(programmaticId.toStdWString());
            return object ? std::make_shared<ComObject>(std::move(object)) : nullptr;
        } catch (...) {
            return nullptr;
        }
    }
};

} // namespace

Automation& Automation::real() {
    static ComAutomation automation;
    return automation;
}

QString Automation::wordProcessor() {
    return QStringLiteral("Microsoft Word");
}
