// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QHashSeed>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace zyklotag {

void prepareStart(int& argc, char**& argv)
{
    std::signal(SIGXFSZ, SIG_IGN);

    // The same inputs give the same bytes: Qt writes a PDF's fonts in the order of a hash, whose
    // seed is otherwise new in every process. Before any hash is made, so that all share it.
    QHashSeed::setDeterministicGlobalSeed();

    // A standard descriptor the caller closed (>&-) would go to the next file opened: the match
    // or a message would land in a file being saved. It gets /dev/null for reading, so that
    // writing to it fails, as writing to a closed descriptor does.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int reserved = ::open("/dev/null", O_RDONLY);
            if (reserved >= 0 && reserved != fd) {
                ::dup2(reserved, fd);
                ::close(reserved);
            }
        }
    }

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
