#pragma once
// Runs a step in a child process whose files cannot grow past a limit, so that
// write() fails part way through with EFBIG, just as a full disk fails with
// ENOSPC. The limit never touches the test runner itself.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace nuv::testing {

/** The text `step` answers in the child (for example a command's error text). */
inline std::string answer_under_file_size_limit(rlim_t bytes, const std::function<std::string()>& step) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(pipe_ends[0]);
    ::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of killing the process
    const struct rlimit limit = {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string answer = step();
    [[maybe_unused]] const auto written = ::write(pipe_ends[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string answer;
  char chunk[256];
  for (ssize_t n; (n = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0;) answer.append(chunk, static_cast<std::size_t>(n));
  ::close(pipe_ends[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) throw std::runtime_error("child did not finish");
  return answer;
}

}  // namespace nuv::testing
