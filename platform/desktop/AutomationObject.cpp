/*
 * Routes get, method call and put through the one virtual invoke and checks, where an object is
 * wanted, that one came back.
 */
#include "platform/desktop/AutomationObject.h"

#include "platform/core/AppError.h"

namespace {

AutomationRef objectOf(const AutomationValue& result) {
    const AutomationRef* object = std::get_if<AutomationRef>(&result);
    // An empty reference is a mismatch as well, so callers can use what they get without a null
    // check.
    if (!object || !*object) {
        throw AppError::automation(AutomationObject::TypeMismatch);
    }
    return *object;
}

} // namespace

AutomationRef AutomationObject::getObject(const QString& member) {
    return objectOf(invoke(Call::Get, member, {}));
}

AutomationRef AutomationObject::callObject(const QString& member,
                                           const QList<AutomationValue>& arguments) {
    return objectOf(invoke(Call::Method, member, arguments));
}

void AutomationObject::put(const QString& member, const AutomationValue& value) {
    invoke(Call::Put, member, {value});
}
