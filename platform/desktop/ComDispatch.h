#pragma once

// COM automation with late binding, for Windows only and free of Qt, so that it can be checked
// with a cross compiler where no Windows Qt is at hand.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct IDispatch;

namespace ComDispatch {

// COM for the calling thread in the single-threaded apartment, for as long as this lives.
class Apartment {
public:
    Apartment();
    ~Apartment();
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

private:
    bool m_initialised;
};

class Object;

struct IntReference {
    std::int32_t* target = nullptr;
};

using Value = std::variant<std::monostate, bool, std::int32_t, IntReference, std::wstring,
                           std::shared_ptr<Object>>;

// A failed call. The name is unknown when the object does not know the member; otherwise the code
// is the failure's, with the server's own description when it gave one and the system's text for
// the code when the system has one.
struct Failure : std::exception {
    bool unknownName = false;
    std::uint32_t code = 0;
    std::wstring description;
    std::wstring systemText;

    const char* what() const noexcept override { return "COM automation call failed"; }
};

// One dispatch interface, released when this goes.
class Object {
public:
    enum class Call { Get, Method, Put };

    explicit Object(IDispatch* dispatch);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Throws Failure. Put takes the new value as its one argument.
    Value invoke(Call call, const std::wstring& member, const std::vector<Value>& arguments);

    IDispatch* dispatch() const { return m_dispatch; }

private:
    IDispatch* m_dispatch;
};

// The object of that programmatic identifier, from an in-process or a local server; none when it
// cannot be created.
std::shared_ptr<Object> create(const std::wstring& programmaticId);

} // namespace ComDispatch
