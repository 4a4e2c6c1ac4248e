#include "platform/core/AppError.h"
#include "platform/desktop/Automation.h"
#include "platform/desktop/WriterModule.h"

#include <QMutex>

#include <dlfcn.h>

namespace {

// "Word.Application" is the program's own object that drives LibreOffice Writer. Its module is
// looked up along the program's run path and loaded at the first export; where it cannot be
// loaded, LibreOffice is missing and nothing can be created.
class WriterAutomation : public Automation {
public:
    AutomationRef create(const QString& programmaticId, AutomationWatch& watch) override {
        if (programmaticId.compare(u"Word.Application", Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        Create loaded = nullptr;
        {
            const QMutexLocker lock(&m_loading);
            if (!m_create) {
                m_create = load();
            }
            loaded = m_create;
        }
        if (!loaded) {
            return nullptr;
        }
        QString failure;
        AutomationRef created(loaded(watch, failure));
        if (!failure.isEmpty()) {
            throw AppError::automation(ServerUnavailable, failure);
        }
        return created;
    }

private:
    using Create = decltype(&obolmeter_createWordApplication);

    static constexpr quint32 ServerUnavailable = 0x800706BA;

    // Never unloaded: its objects and the office connection's threads live in it.
    static Create load() {
        void* module = dlopen(WriterModule::FileName, RTLD_NOW | RTLD_LOCAL);
#ifdef OBOLMETER_SANITIZER_MODULE_DIR
        if (!module) {
            const QByteArray path =
                QByteArrayLiteral(OBOLMETER_SANITIZER_MODULE_DIR "/") + WriterModule::FileName;
            module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        }
#endif
        return module ? reinterpret_cast<Create>(dlsym(module, WriterModule::EntryName)) : nullptr;
    }

    // An export given up may still be creating on its thread when the next one starts on another.
    QMutex m_loading;
    Create m_create = nullptr;
};

} // namespace

Automation& Automation::real() {
    static WriterAutomation automation;
    return automation;
}

QString Automation::wordProcessor() {
    return QStringLiteral("LibreOffice");
}
