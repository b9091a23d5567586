// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <csignal>

namespace zyklotag {

void prepareStart(int& argc, char**& argv)
{
    std::signal(SIGXFSZ, SIG_IGN);

    // Static: the vector is handed on to Qt and to exec, and lives as long as the process.
    static char fallbackName[] = "zyklotag";
    static char* fallbackArguments[] = {fallbackName, nullptr};
    if (argc < 1 || argv == nullptr) {
        argc = 1;
        argv = fallbackArguments;
    } else if (argv[0] == nullptr || argv[0][0] == '\0') {
        argv[0] = fallbackName;
    }
}

} // namespace zyklotag
