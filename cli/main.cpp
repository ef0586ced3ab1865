/*
 * Copyright 2026 Ormix developers
 */
// ormix: the command-line tool. Subcommands: read, write.
#include "ReadCommand.h"
#include "Version.h"
#include "WriteCommand.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The stream is a parameter because the same text serves two cases: requested help goes to the
// standard output with status 0, and a usage error prints it to the error stream.
void PrintUsage(std::ostream& out)
{
    out << "Usage: ormix COMMAND [options] ...\n"
           "Commands:\n"
           "  read [options] FILE...   read the barcodes in images\n"
           "  write [options] TEXT OUTPUT  write a barcode symbol ('ormix write --help')\n"
           "Options:\n"
           "  --help                   this help ('ormix read --help' for the read options)\n"
           "  --version                the library version\n";
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Ormix::Cli;
    // Must come before argv[1] is read and before argv + 2 is formed below, since both need at
    // least two entries.
    if (argc < 2) {
        PrintUsage(std::cerr);
        return ExitUsageError;
    }
    std::string command = argv[1];
    // Holds what follows the command name, so "ormix read a.png" passes just "a.png"; with no
    // further arguments the range is empty.
    std::vector<std::string> args(argv + 2, argv + argc);

    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (command == "--version") {
        std::cout << "ormix " << Ormix::Version() << "\n";
        return 0;
    }
    if (command == "read") return RunReadCommand(args);
    if (command == "write") return RunWriteCommand(args);

    std::cerr << "ormix: unknown command '" << command << "'\n";
    PrintUsage(std::cerr);
    return ExitUsageError;
}
