/*
 * Runs the expander, or a bash script, as a child process the way a script would. Each run writes
 * the standard input bytes to a temporary file, forks, points the child's standard input, output
 * and error at temporary files, sets the environment and execs. The parent waits, then reads the
 * captured output back. Each TempFile removes its file when it is destroyed, so the files last
 * only as long as Run.
 */
#include "tests/support/cli_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Redirect(const char* path, int flags, int fd) {
  const int opened = open(path, flags, 0600);
  // This runs in the child only: a failed open or dup2 ends it with 127, which is the same code a
  // failed execv gives.
  if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
  close(opened);
}

}  // namespace

TempFile::TempFile(const std::string& bytes) {
  // mkstemp fills in the XXXXXX in place; if it fails, path_ keeps the template and nothing is
  // written.
  char name[] = "/tmp/quenlix-cli-XXXXXX";
  const int fd = mkstemp(name);
  path_ = name;
  if (fd < 0) return;
  // write may take only part of the bytes, so loop until all are written or a write fails.
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  close(fd);
}

TempFile::~TempFile() { unlink(path_.c_str()); }

namespace {

CliResult Run(const std::vector<std::string>& args, const CliRun& run) {
  const TempFile in(run.input);
  const TempFile out("");
  const TempFile err("");
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    Redirect(in.path().c_str(), O_RDONLY, STDIN_FILENO);
    Redirect(run.stdoutPath ? run.stdoutPath : out.path().c_str(), O_WRONLY | O_TRUNC,
             STDOUT_FILENO);
    Redirect(err.path().c_str(), O_WRONLY | O_TRUNC, STDERR_FILENO);
    if (run.locale) setenv("LC_ALL", run.locale, 1);
    setenv("QUENLIX_EXPAND", QUENLIX_EXPAND_EXE, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // If fork or waitpid fails, the result is -1 with nothing captured.
  if (child < 0 || waitpid(child, &status, 0) != child) return {-1, "", ""};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out.path()),
          ReadFile(err.path())};
}

}  // namespace

CliResult RunCli(const CliRun& run) {
  std::vector<std::string> args = {QUENLIX_EXPAND_EXE};
  args.insert(args.end(), run.args.begin(), run.args.end());
  return Run(args, run);
}

CliResult RunPipeline(const std::string& script) {
  // pipefail makes a failing stage anywhere in the pipeline set the script's exit code.
  return Run({"/bin/bash", "-c", "set -o pipefail\n" + script}, CliRun{});
}
