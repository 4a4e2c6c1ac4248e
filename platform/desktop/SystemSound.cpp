#include "platform/desktop/SystemSound.h"

#ifdef Q_OS_WIN
// mmsystem.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on
#else
#include <canberra.h>
#endif

#include <QHash>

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

// libcanberra plays in its own thread; without a sound device ca_context_play fails at once (and
// reports it as "not found", like a theme without the sound). After a failure the program stays
// silent instead of asking again on every hover, each attempt having ALSA print its complaints.
class CanberraSound : public SystemSound {
public:
    ~CanberraSound() override {
        if (m_context) {
            ca_context_destroy(m_context);
        }
    }

    void play(const QString& alias) override {
        const char* event = freedesktopEvent(alias);
        if (!event || !context()) {
            return;
        }
        ca_context_cancel(m_context, SoundId);
        const int result = ca_context_play(m_context, SoundId, CA_PROP_EVENT_ID, event, nullptr);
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
            m_failed = ca_context_create(&m_context) != CA_SUCCESS;
            if (m_failed) {
                m_context = nullptr;
            }
        }
        return m_context;
    }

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
