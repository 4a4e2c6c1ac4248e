#pragma once

#include <QCursor>
#include <QGuiApplication>

// The busy cursor over every window of the program for as long as this lives, for work the user
// waits for.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    // Still busy, but with the pointer for clicking: the work can be stopped.
    void allowClicks() { QGuiApplication::changeOverrideCursor(Qt::BusyCursor); }
    BusyCursor& operator=(const BusyCursor&) = delete;
};
