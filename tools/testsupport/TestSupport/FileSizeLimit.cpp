/*
 * Reruns the current test in a child process with a limit on file size and collects its output and
 * result. The limit travels in an environment variable, by which the test recognises that it is
 * the child; a test has to check fileSizeLimitOfChild() first, or the child would start a child of
 * its own. The parent reads the child's output through a pipe until it ends or the deadline
 * passes, and then reaps the process.
 */
#include "TestSupport/FileSizeLimit.h"

#include "TestSupport/WaitBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

constexpr const char* LimitVariable = "TESTSUPPORT_FILE_SIZE_LIMIT";

} // namespace

uint64_t fileSizeLimitOfChild()
{
    const char* text = std::getenv(LimitVariable);
    // Text that is not a number also gives 0, the value that stands for no limit.
    return text ? std::strtoull(text, nullptr, 10) : 0;
}

bool runCurrentTestUnderFileSizeLimit(uint64_t bytes,
                                      const std::vector<std::pair<std::string, std::string>>& environment,
                                      std::string* output)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test outside a running one, and a limit of 0 would look to the child
    // like no limit.
    if (!test || bytes == 0)
        return false;
    // Everything the child needs is made before the fork: a forked copy of a
    // program with threads may only call what is safe in a signal handler.
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // An inherited limit is dropped, so that the child finds just the one set below.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, LimitVariable, std::strlen(LimitVariable)) != 0)
            variables.emplace_back(*entry);
    variables.push_back(std::string(LimitVariable) + "=" + std::to_string(bytes));
    for (const auto& variable : environment)
        variables.push_back(variable.first + "=" + variable.second);
    // envp points into the strings of `variables`, which must not change from here until the
    // execve().
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    std::string filterArgument = filter;
    char* argv[] = {program, &filterArgument[0], nullptr};
    // The hard limit is lowered along with the soft one, so an ordinary process cannot raise it
    // again.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};

    // O_CLOEXEC closes the original ends at the execve(), while the copies made by dup2() stay
    // open. The parent has to close its own write end too, or its read would not see the end of
    // the output.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit and the ignored signal both survive the execve(). If either call fails, exit
        // status 127 makes the result false.
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0)
            ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + ProcessWaitBound;
    std::string text;
    char buffer[4096];
    bool ended = false;
    while (!ended) {
        // Worked out anew each round, so that neither signals nor a steady trickle of output
        // extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wanted{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&wanted, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            ended = true;
        else
            text.append(buffer, size_t(got));
    }
    ::close(pipeEnds[0]);
    // A child past the deadline is killed first, since waitpid() would otherwise wait for it
    // without a bound.
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Filled after a timeout as well, with what had arrived by then.
    if (output)
        *output = text;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, just as an empty folder does.
    if (DIR* directory = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(directory);
    }
    // readdir() promises no order, so sorting is what makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace TestSupport
