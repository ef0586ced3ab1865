/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <stdexcept>
#include <string>

namespace Ormix::Test {

/// The message of the exception of type E that f() throws; "no exception" when it throws none (another type
/// propagates and fails the test).
template <typename E = std::invalid_argument, typename F>
std::string ExceptionMessage(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace Ormix::Test
