/*
 * Makes late-bound COM calls through IDispatch and reports failed ones as Failure exceptions.
 * Object::invoke looks the member's name up, lays the arguments out as VARIANTs, makes the call,
 * copies by-reference integers back and converts the result into a Value. Arguments and
 * ResultVariant own their VARIANTs, so strings and references are freed on the failing paths too;
 * code that takes something out of a VARIANT therefore has to empty it there. Each Object holds
 * one COM reference and must be gone before its thread's Apartment ends.
 */
#include "platform/desktop/ComDispatch.h"

// clang-format off
#include <windows.h>
#include <oleauto.h>
// clang-format on

namespace ComDispatch {

namespace {

std::wstring systemTextOf(HRESULT code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length > 0 && buffer) {
        text.assign(buffer, length);
    }
    // FormatMessageW allocated the buffer itself; when it found no text the pointer is still null,
    // which LocalFree accepts.
    LocalFree(buffer);
    // System messages usually end in a line break: "Type mismatch." followed by CR LF comes out as
    // "Type mismatch."
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text;
}

Failure failureOf(HRESULT code, std::wstring description = {}) {
    Failure failure;
    failure.code = std::uint32_t(code);
    failure.description = std::move(description);
    failure.systemText = systemTextOf(code);
    return failure;
}

std::wstring takeString(BSTR& text) {
    // A BSTR carries its length, so text with null characters inside is kept whole.
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    // The VARIANT this string may sit in is cleared later; a pointer left here would be freed
    // twice.
    text = nullptr;
    return taken;
}

// The arguments of one call as VARIANTs, last first as DISPPARAMS wants them. Integers passed by
// reference go through a LONG of their own and are copied back after the call.
class Arguments {
public:
    explicit Arguments(const std::vector<Value>& values)
        : m_variants(values.size())
        , m_longs(values.size(), 0) {
        for (std::size_t index = 0; index < values.size(); ++index) {
            // With three values, value 0 goes to slot 2 and value 2 to slot 0.
            VARIANT& variant = m_variants[values.size() - 1 - index];
            VariantInit(&variant);
            // m_longs has its full size before the loop and must not grow afterwards, since
            // by-reference VARIANTs point into it.
            fill(variant, values[index], m_longs[index]);
        }
        m_references.reserve(values.size());
        for (std::size_t index = 0; index < values.size(); ++index) {
            if (const auto* reference = std::get_if<IntReference>(&values[index])) {
                m_references.push_back({reference->target, index});
            }
        }
    }
    ~Arguments() {
        // Drops the strings and object references that fill put in; a VT_BYREF variant owns
        // nothing, so its LONG is left alone.
        for (VARIANT& variant : m_variants) {
            VariantClear(&variant);
        }
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    VARIANT* data() { return m_variants.empty() ? nullptr : m_variants.data(); }
    UINT count() const { return UINT(m_variants.size()); }

    void copyBack() const {
        for (const Reference& reference : m_references) {
            if (reference.target) {
                *reference.target = std::int32_t(m_longs[reference.index]);
            }
        }
    }

private:
    struct Reference {
        std::int32_t* target;
        std::size_t index;
    };

    static void fill(VARIANT& variant, const Value& value, LONG& referenced);

    std::vector<VARIANT> m_variants;
    std::vector<LONG> m_longs;
    std::vector<Reference> m_references;
};

void Arguments::fill(VARIANT& variant, const Value& value, LONG& referenced) {
    if (const bool* flag = std::get_if<bool>(&value)) {
        variant.vt = VT_BOOL;
        variant.boolVal = *flag ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
        variant.vt = VT_I4;
        variant.lVal = LONG(*number);
    } else if (const IntReference* reference = std::get_if<IntReference>(&value)) {
        referenced = reference->target ? LONG(*reference->target) : 0;
        variant.vt = VT_I4 | VT_BYREF;
        variant.plVal = &referenced;
    } else if (const std::wstring* text = std::get_if<std::wstring>(&value)) {
        variant.vt = VT_BSTR;
        variant.bstrVal = SysAllocStringLen(text->data(), UINT(text->size()));
    } else if (const auto* object = std::get_if<std::shared_ptr<Object>>(&value)) {
        IDispatch* dispatch = *object ? (*object)->dispatch() : nullptr;
        // VariantClear in the destructor releases this pointer, so the VARIANT needs a reference
        // of its own beside the Object's.
        if (dispatch) {
            dispatch->AddRef();
        }
        variant.vt = VT_DISPATCH;
        variant.pdispVal = dispatch;
    }
}

Value takeResult(VARIANT& result) {
    switch (result.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return std::monostate();
    case VT_BOOL:
        return result.boolVal != VARIANT_FALSE;
    case VT_BSTR:
        return takeString(result.bstrVal);
    case VT_DISPATCH: {
        IDispatch* dispatch = result.pdispVal;
        // The reference passes to the new Object; emptied, the VARIANT will not release it again.
        result.vt = VT_EMPTY;
        return dispatch ? Value(std::make_shared<Object>(dispatch)) : Value(std::monostate());
    }
    case VT_UNKNOWN: {
        IDispatch* dispatch = nullptr;
        // QueryInterface adds a reference for the new Object, while the VARIANT keeps its own to
        // be cleared.
        if (result.punkVal && SUCCEEDED(result.punkVal->QueryInterface(
                                  IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
            return std::make_shared<Object>(dispatch);
        }
        throw failureOf(DISP_E_TYPEMISMATCH);
    }
    default:
        // Other types are tried as an integer first, then as text: a double of 2.7 becomes 3, and
        // one of 3000000000, too large for VT_I4, becomes a string.
        if (SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4))) {
            return std::int32_t(result.lVal);
        }
        if (SUCCEEDED(VariantChangeType(&result, &result, 0, VT_BSTR))) {
            return takeString(result.bstrVal);
        }
        throw failureOf(DISP_E_TYPEMISMATCH);
    }
}

// Frees what the server put into the exception information and gives the failure it reports.
Failure failureOf(EXCEPINFO& exception) {
    // A server may put off filling in the details until asked, so this must run before the fields
    // are read.
    if (exception.pfnDeferredFillIn) {
        exception.pfnDeferredFillIn(&exception);
    }
    // scode is zero when the server gave a wCode instead; the general exception code is then
    // reported.
    const HRESULT code = exception.scode != 0 ? exception.scode : DISP_E_EXCEPTION;
    std::wstring description = takeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    return failureOf(code, std::move(description));
}

class ResultVariant {
public:
    ResultVariant() { VariantInit(&variant); }
    ~ResultVariant() { VariantClear(&variant); }
    ResultVariant(const ResultVariant&) = delete;
    ResultVariant& operator=(const ResultVariant&) = delete;

    VARIANT variant;
};

} // namespace

// COM already initialised on the thread in the same mode counts as success too and needs its own
// CoUninitialize; a failure, such as another mode being set, must not be balanced by one.
Apartment::Apartment()
    : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

Apartment::~Apartment() {
    if (m_initialised) {
        CoUninitialize();
    }
}

// Takes over the caller's reference without adding one.
Object::Object(IDispatch* dispatch)
    : m_dispatch(dispatch) {}

Object::~Object() {
    if (m_dispatch) {
        m_dispatch->Release();
    }
}

Value Object::invoke(Call call, const std::wstring& member, const std::vector<Value>& arguments) {
    std::wstring name = member;
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT lookup = m_dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (lookup == DISP_E_UNKNOWNNAME) {
        Failure failure;
        failure.unknownName = true;
        failure.code = std::uint32_t(lookup);
        throw failure;
    }
    if (FAILED(lookup)) {
        throw failureOf(lookup);
    }

    Arguments values(arguments);
    DISPPARAMS parameters = {values.data(), nullptr, values.count(), 0};
    // A property put has to pass its new value as a named argument with this identifier; the other
    // calls name none.
    DISPID putId = DISPID_PROPERTYPUT;
    WORD flags = DISPATCH_METHOD;
    if (call == Call::Get) {
        flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    } else if (call == Call::Put) {
        flags = DISPATCH_PROPERTYPUT;
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }
    ResultVariant result;
    EXCEPINFO exception = {};
    UINT argumentError = 0;
    const HRESULT outcome = m_dispatch->Invoke(
        id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
        call == Call::Put ? nullptr : &result.variant, &exception, &argumentError);
    if (outcome == DISP_E_EXCEPTION) {
        throw failureOf(exception);
    }
    if (FAILED(outcome)) {
        throw failureOf(outcome);
    }
    // Comes before takeResult, which can throw, and after the failure checks: a failed call leaves
    // the caller's integers as they were.
    values.copyBack();
    return takeResult(result.variant);
}

std::shared_ptr<Object> create(const std::wstring& programmaticId) {
    CLSID classId;
    if (FAILED(CLSIDFromProgID(programmaticId.c_str(), &classId))) {
        return nullptr;
    }
    IUnknown* unknown = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IUnknown, reinterpret_cast<void**>(&unknown)))) {
        return nullptr;
    }
    IDispatch* dispatch = nullptr;
    const HRESULT asked =
        unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    // The dispatch pointer has a reference of its own, so this one goes whether or not the query
    // succeeded.
    unknown->Release();
    if (FAILED(asked) || !dispatch) {
        return nullptr;
    }
    return std::make_shared<Object>(dispatch);
}

} // namespace ComDispatch
