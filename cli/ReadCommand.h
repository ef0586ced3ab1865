/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <string>
#include <vector>

namespace Ormix::Cli {

/// Exit statuses of the tool.
enum ExitStatus : int
{
    ExitFound = 0,      ///< at least one symbol was found
    ExitNotFound = 1,   ///< no symbol was found
    ExitUsageError = 2, ///< bad command line, or an input could not be read
};

/// `ormix read [options] FILE...`: the arguments after "read". Returns the exit status.
int RunReadCommand(const std::vector<std::string>& args);

/// The help text of `ormix read`.
std::string ReadUsage();

} // namespace Ormix::Cli
