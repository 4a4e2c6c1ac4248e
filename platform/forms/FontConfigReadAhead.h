#pragma once

#include <thread>

// fontconfig reads its configuration and the caches of the installed faces at the first text a
// program measures: milliseconds of work just before the start dialog's first paint. Made before
// the application object, this has them read on a thread of its own while the application loads
// its platform plugin and connects to the display. Where the faces do not come from fontconfig
// (Windows), it does nothing.
class FontConfigReadAhead {
public:
    FontConfigReadAhead();
    ~FontConfigReadAhead();
    FontConfigReadAhead(const FontConfigReadAhead&) = delete;
    FontConfigReadAhead& operator=(const FontConfigReadAhead&) = delete;

    // Until fontconfig has read them; a text measured before would have it read them once more.
    void wait();

private:
    std::thread m_reader;
};
