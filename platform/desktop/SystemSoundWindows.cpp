#include "platform/desktop/SystemSound.h"

// mmsystem.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace {

class WindowsSound : public SystemSound {
public:
    void play(const QString& alias) override {
        PlaySoundW(reinterpret_cast<LPCWSTR>(alias.utf16()), nullptr,
                   SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
    }
};

} // namespace

SystemSound& SystemSound::real() {
    static WindowsSound sound;
    return sound;
}
