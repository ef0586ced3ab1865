/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include <string>
#include <vector>

namespace Ormix::Cli {

/// `ormix write --format FORMAT [--ecc LEVEL|N%] [--margin N] [--charset NAME] [--scale N] [--size WxH] [--text]
/// [--] TEXT OUTPUT` (see WriteUsage): the arguments after "write" ("--" ends the options, for a TEXT that starts
/// with dashes). Writes the symbol to OUTPUT, whose extension picks the file type (.png, .svg, .pgm, .txt); "-"
/// prints it as block characters on a terminal and as PNG otherwise. Returns 0 on
/// success and 2 for a bad command line, text that cannot be encoded or an output that cannot be written (after one
/// line on the standard error stream).
int RunWriteCommand(const std::vector<std::string>& args);

/// The help text of `ormix write`.
std::string WriteUsage();

} // namespace Ormix::Cli
