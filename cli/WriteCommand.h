/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include <string>
#include <vector>

namespace Ormix::Cli {

/// `ormix write --format FORMAT [--ecc LEVEL] [--margin N] [--charset NAME] [--size WxH] [--] TEXT OUTPUT`: the
/// arguments after "write" ("--" ends the options, for a TEXT that starts with dashes). Writes the symbol to OUTPUT,
/// whose extension picks the file type (.png, .svg, .pgm, .txt); "-" prints it as block characters. Returns 0 on
/// success and 2 for a bad command line, text that cannot be encoded or an output that cannot be written (after one
/// line on the standard error stream).
int RunWriteCommand(const std::vector<std::string>& args);

/// The help text of `ormix write`.
std::string WriteUsage();

} // namespace Ormix::Cli
