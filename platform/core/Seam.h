#pragma once

// Where the program reaches outside (message boxes, sounds, the shell), it asks
// Seam<Interface>::get() for the implementation. That is the real one (Interface::real()) unless a
// test has put its own in place for the lifetime of a Seam<Interface>::Scope.
template <typename Interface>
class Seam {
public:
    static Interface& get() {
        Interface* replacement = slot();
        return replacement ? *replacement : Interface::real();
    }

    class Scope {
    public:
        explicit Scope(Interface& replacement)
            : m_previous(slot()) {
            slot() = &replacement;
        }
        ~Scope() { slot() = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Interface* m_previous;
    };

private:
    static Interface*& slot() {
        static Interface* replacement = nullptr;
        return replacement;
    }
};
