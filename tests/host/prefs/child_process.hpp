// Forked games for the multi-process store tests: a child runs a function and exits with its result, and
// a gate lets several children start at the same moment.
#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace host {

/// Opened before the children fork; each waits in Pass until the parent calls Open.
class StartGate {
public:
    StartGate() {
        if (pipe(_ends) != 0)
            _ends[0] = _ends[1] = -1;
    }
    ~StartGate() {
        Close(_ends[0]);
        Close(_ends[1]);
    }
    StartGate(const StartGate&) = delete;
    StartGate& operator=(const StartGate&) = delete;

    /// In a child: blocks until the gate opens.
    void Pass() {
        Close(_ends[1]);
        char byte = 0;
        [[maybe_unused]] ssize_t ignored = read(_ends[0], &byte, 1);
    }
    /// In the parent: lets every waiting child go at once.
    void Open() { Close(_ends[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    int _ends[2];
};

/// Runs `body` in a child process, which exits with its result; the parent gets the child's id.
inline pid_t RunChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    return child;
}

/// The child's exit code, or 128 + the signal that ended it.
inline int WaitChild(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace host
