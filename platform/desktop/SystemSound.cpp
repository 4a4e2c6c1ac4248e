#include "platform/desktop/SystemSound.h"

#ifdef Q_OS_WIN
// mmsystem.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on
#else
#include <canberra.h>
#include <dlfcn.h>
#endif

#include <QHash>

#include <optional>
#include <type_traits>

namespace {

#ifdef Q_OS_WIN

class WindowsSound : public SystemSound {
public:
    void play(const QString& alias) override {
        PlaySoundW(reinterpret_cast<LPCWSTR>(alias.utf16()), nullptr,
                   SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
    }
};

using PlatformSound = WindowsSound;

#else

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

using PlatformSound = CanberraSound;

#endif

} // namespace

SystemSound& SystemSound::real() {
    static PlatformSound sound;
    return sound;
}
