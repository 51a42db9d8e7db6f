/*
 * Hands the arguments after the program name to RunCli and exits with its status.
 */
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return lumo::cli::RunCli(args, std::cout, std::cerr);
}
