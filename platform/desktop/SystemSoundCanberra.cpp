#include "platform/desktop/SystemSound.h"

#include <QHash>

#include <canberra.h>
#include <dlfcn.h>
#include <optional>
#include <type_traits>

namespace {

// The Windows aliases the program uses, as event sounds of the freedesktop sound theme.
const char* freedesktopEvent(const QString& alias) {
    static const QHash<QString, const char*> events = {
        {QStringLiteral("CCSelect"), "audio-volume-change"},
    };
    return events.value(alias, nullptr);
}

// libcanberra and the sound libraries it pulls in are loaded at the first sound, not with the
// program: its start needs none of them. Never unloaded, as its playing thread lives in it.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_context_play) play = nullptr;

    // None where the library is missing.
    static const Canberra* load() {
        static const std::optional<Canberra> loaded = []() -> std::optional<Canberra> {
            void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
            const auto find = [library](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    dlsym(library, name));
                return function != nullptr;
            };
            Canberra functions;
            if (library && find(functions.create, "ca_context_create") &&
                find(functions.destroy, "ca_context_destroy") &&
                find(functions.cancel, "ca_context_cancel") &&
                find(functions.play, "ca_context_play")) {
                return functions;
            }
            return std::nullopt;
        }();
        return loaded ? &*loaded : nullptr;
    }
};

// libcanberra plays in its own thread; without a sound device ca_context_play fails at once (and
// reports it as "not found", like a theme without the sound). After a failure the program stays
// silent instead of asking again on every hover, each attempt having ALSA print its complaints.
class CanberraSound : public SystemSound {
public:
    ~CanberraSound() override {
        if (m_context) {
            m_canberra->destroy(m_context);
        }
    }

    void play(const QString& alias) override {
        const char* event = freedesktopEvent(alias);
        if (!event || !context()) {
            return;
        }
        m_canberra->cancel(m_context, SoundId);
        const int result = m_canberra->play(m_context, SoundId, CA_PROP_EVENT_ID, event, nullptr);
        if (result != CA_SUCCESS) {
            m_failed = true;
        }
    }

private:
    static constexpr uint32_t SoundId = 1;

    ca_context* context() {
        if (m_failed) {
            return nullptr;
        }
        if (!m_context) {
            m_canberra = Canberra::load();
            m_failed = !m_canberra || m_canberra->create(&m_context) != CA_SUCCESS;
            if (m_failed) {
                m_context = nullptr;
            }
        }
        return m_context;
    }

    const Canberra* m_canberra = nullptr;
    ca_context* m_context = nullptr;
    bool m_failed = false;
};

} // namespace

SystemSound& SystemSound::real() {
    static CanberraSound sound;
    return sound;
}
