#include "shell/desktop/restart_facility.hpp"

#include <cerrno>
#include <cstring>
#include <linux/close_range.h>
#include <unistd.h>

namespace zorpa::desktop {

std::string restartProcess(const std::vector<std::string> &arguments) {
    std::vector<char *> argv;
    for (const std::string &argument : arguments) {
        argv.push_back(const_cast<char *>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Nothing this process opened (the display, WebKit's sockets) is handed to the new one.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // The file the process runs, even when it was started through a link or a relative path.
    ::execv("/proc/self/exe", argv.data());
    return std::string("cannot start the program again: ") + std::strerror(errno);
}

void RestartFacility::call(std::string_view command, const nlohmann::json &, Reply reply) {
    if (command != "restart") {
        reply(callError("process has no command " + std::string(command)));
        return;
    }
    shell_.prepareForRestart();
    reply(callError(restartProcess(arguments_)));
}

} // namespace zorpa::desktop
