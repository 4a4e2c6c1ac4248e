#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <variant>

class AutomationObject;

// A reference to an automation object; the object is released when the last reference goes.
using AutomationRef = std::shared_ptr<AutomationObject>;

// An integer argument passed by reference: the server may write to it.
struct IntReference {
    qint32* target = nullptr;
    bool operator==(const IntReference&) const = default;
};

// The variant that automation calls take and give: empty, a boolean, a signed 32-bit integer by
// value or by reference, a string or an object.
using AutomationValue =
    std::variant<std::monostate, bool, qint32, IntReference, QString, AutomationRef>;

// An object of an automation server, reached by late binding: every member is called by its name,
// which the server looks up without regard to case. A failed call throws AppError: for a name the
// object does not know AppError::unknownMember, otherwise AppError::automation.
class AutomationObject {
public:
    enum class Call {
        // A method call combined with a property get, as made for a call without arguments whose
        // result is used.
        Get,
        Method,
        Put,
    };

    virtual ~AutomationObject() = default;

    // Put takes the new value as its one argument.
    virtual AutomationValue invoke(Call call, const QString& member,
                                   const QList<AutomationValue>& arguments) = 0;

    // The object that a get or a method call gives; any other result is a type mismatch.
    AutomationRef getObject(const QString& member);
    AutomationRef callObject(const QString& member, const QList<AutomationValue>& arguments);
    void put(const QString& member, const AutomationValue& value);

    // The code of a result or an argument of the wrong type.
    static constexpr quint32 TypeMismatch = 0x80020005;
    // The code of a call that got no answer in time.
    static constexpr quint32 Timeout = 0x8001011F;
};
