/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <coroutine>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace Ormix {

/// A lazily evaluated, single-pass sequence produced by a coroutine that `co_yield`s its elements. The coroutine
/// starts suspended and runs up to its next `co_yield` whenever the next element is asked for; destroying the
/// generator ends it where it stands. An exception inside the coroutine propagates to the consumer when it asks
/// for the next element.
template <typename T>
class Generator
{
public:
    struct promise_type
    {
        std::optional<T> value;
        std::exception_ptr exception;

        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        std::suspend_always yield_value(T&& v)
        {
            value = std::move(v);
            return {};
        }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    class iterator
    {
        Handle _h;

    public:
        using iterator_category = std::input_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = T;

        iterator() = default;
        explicit iterator(Handle h) : _h(h) {}
        T& operator*() const { return *_h.promise().value; }
        T* operator->() const { return &*_h.promise().value; }
        iterator& operator++()
        {
            Advance(_h);
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !_h || _h.done(); }
    };

    explicit Generator(Handle h) : _h(h) {}
    Generator(Generator&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Generator& operator=(Generator&& o) noexcept
    {
        std::swap(_h, o._h);
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator()
    {
        if (_h) _h.destroy();
    }

    /// Runs the coroutine to its first element.
    iterator begin()
    {
        Advance(_h);
        return iterator(_h);
    }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    static void Advance(Handle h)
    {
        if (!h || h.done()) return;
        h.promise().value.reset();
        h.resume();
        if (h.promise().exception) std::rethrow_exception(std::exchange(h.promise().exception, {}));
    }

    Handle _h;
};

} // namespace Ormix
