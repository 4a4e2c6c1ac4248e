#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <unistd.h>
#include <utility>

// A POSIX file descriptor closed exactly once, also when the operation on it fails.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~FileDescriptor() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    // The descriptor, which the caller closes from now on.
    int release() { return std::exchange(m_descriptor, -1); }
    // Returns false with errno set when closing fails.
    bool close() {
        const int descriptor = std::exchange(m_descriptor, -1);
        return descriptor < 0 || ::close(descriptor) == 0;
    }

    // The name as the system's calls take it.
    static QByteArray nameOf(const QString& path) { return QFile::encodeName(path); }

private:
    int m_descriptor = -1;
};
