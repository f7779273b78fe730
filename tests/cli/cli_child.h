// SPDX-License-Identifier: GPL-3.0-or-later
// Starting tessarine-cli as a child process for the end-to-end tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"

namespace cli_test {

// Starts tessarine-cli with `arguments`: standard input and output on
// /dev/null, standard error into `errFile`. With `fileSizeLimit` every
// file it writes is limited to that many bytes, as if the disk were full
// past them (a write beyond fails with EFBIG, SIGXFSZ is ignored). Returns
// the child's pid; the caller waits for it. With `openFilesLimit` it may
// hold that many descriptors open at most.
inline pid_t start_cli(const std::vector<std::string> &arguments,
                       const std::filesystem::path &errFile, rlim_t fileSizeLimit = 0,
                       rlim_t openFilesLimit = 0) {
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    if (fileSizeLimit > 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (openFilesLimit > 0) {
        const rlimit limit{openFilesLimit, openFilesLimit};
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char *> argv{const_cast<char *>(TESSARINE_CLI_PROGRAM)};
    for (const std::string &argument : arguments) {
        argv.push_back(const_cast<char *>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(TESSARINE_CLI_PROGRAM, argv.data());
    _exit(127);
}

// How a run ended: its exit status (-1 when a signal ended it) and what it
// wrote to standard error.
struct Outcome {
    int status = -1;
    std::string err;
};

// Runs tessarine-cli as start_cli does and waits for it to end.
inline Outcome run_to_end(const std::vector<std::string> &arguments,
                          const std::filesystem::path &errFile, rlim_t fileSizeLimit = 0,
                          rlim_t openFilesLimit = 0) {
    const pid_t child = start_cli(arguments, errFile, fileSizeLimit, openFilesLimit);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_bytes(errFile)};
}

}  // namespace cli_test
