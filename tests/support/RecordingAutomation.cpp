#include "tests/support/RecordingAutomation.h"

#include "platform/core/AppError.h"

class RecordingAutomation::Object : public AutomationObject {
public:
    explicit Object(RecordingAutomation& owner)
        : m_owner(owner)
        , m_name(QStringLiteral("#%1").arg(++owner.m_made)) {
        ++m_owner.m_live;
    }
    ~Object() override { --m_owner.m_live; }

    const QString& name() const { return m_name; }

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        QString line = m_name + u'.' + member;
        if (call == Call::Put) {
            line += QStringLiteral(" = ") + text(arguments.value(0));
        } else if (call == Call::Method) {
            QStringList texts;
            for (const AutomationValue& argument : arguments) {
                texts.append(text(argument));
            }
            line += u'(' + texts.join(QStringLiteral(", ")) + u')';
        }
        const int occurrence = ++m_owner.m_callsOf[member];
        if (m_owner.unknownMembers.contains(member)) {
            m_owner.log(line + QStringLiteral(" fails"));
            throw AppError::unknownMember(member);
        }
        const auto& failure = m_owner.serverFailure;
        if (failure && failure->member == member && failure->occurrence == occurrence) {
            m_owner.log(line + QStringLiteral(" fails"));
            throw AppError::automation(failure->code, failure->description);
        }
        if (call == Call::Put) {
            m_owner.log(line);
            return {};
        }
        auto result = std::make_shared<Object>(m_owner);
        m_owner.log(result->name() + QStringLiteral(" = ") + line);
        return AutomationRef(std::move(result));
    }

private:
    static QString text(const AutomationValue& value) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            return *flag ? QStringLiteral("true") : QStringLiteral("false");
        }
        if (const qint32* number = std::get_if<qint32>(&value)) {
            return QString::number(*number);
        }
        if (const IntReference* reference = std::get_if<IntReference>(&value)) {
            return u'&' + QString::number(*reference->target);
        }
        if (const QString* string = std::get_if<QString>(&value)) {
            return u'"' + *string + u'"';
        }
        if (const AutomationRef* object = std::get_if<AutomationRef>(&value)) {
            const auto* recorded = dynamic_cast<const Object*>(object->get());
            return recorded ? recorded->name() : QStringLiteral("foreign object");
        }
        return QStringLiteral("empty");
    }

    RecordingAutomation& m_owner;
    QString m_name;
};

RecordingAutomation::RecordingAutomation()
    : m_scope(*this) {}

AutomationRef RecordingAutomation::create(const QString& programmaticId) {
    if (failCreation) {
        log(QStringLiteral("create ") + programmaticId + QStringLiteral(" fails"));
        return nullptr;
    }
    auto object = std::make_shared<Object>(*this);
    log(object->name() + QStringLiteral(" = create ") + programmaticId);
    return object;
}

void RecordingAutomation::log(const QString& line) {
    calls.append(line);
    if (onCall) {
        onCall(line);
    }
}
