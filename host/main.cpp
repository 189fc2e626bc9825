// Start-up: services, dispatcher, the context built on its own thread, then
// the window's event loop, or one command from the command line.
#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <optional>
#include <string_view>

#include "app/config.hpp"
#include "app/invoke_cli.hpp"
#include "app/test_seam.hpp"
#include "platform/opener.hpp"
#include "shell/shell.hpp"

namespace {

constexpr int kContextFailure = 101;

struct ContextJob {
  std::optional<nuv::Result<nuv::AppContext>> result;
};

void* build_context_thread(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  job->result.emplace(nuv::build_context());
  return nullptr;
}

// Built on a named thread with an 8 MiB stack, like the rest of the start-up
// work that may need deep recursion (large generated tables).
nuv::Result<nuv::AppContext> build_context_on_own_thread() {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 8 * 1024 * 1024);
  ContextJob job;
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, build_context_thread, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    std::cerr << "unable to create thread with 8MiB stack\n";
    std::exit(kContextFailure);
  }
  pthread_setname_np(thread, "nuv-context");
  pthread_join(thread, nullptr);
  return std::move(*job.result);
}

int usage() {
  std::cerr << "usage: nuv [--automation] [--dialog-answers FILE]\n"
               "       nuv --serve-bridge-for-tests ORIGIN [--dialog-answers FILE]   (tests only)\n"
               "       nuv invoke NAME 'JSON'\n"
               "       nuv invoke NAME -        (JSON arguments from standard input)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "invoke") {
    if (argc != 4) return usage();
    // "-" takes the arguments from standard input: a whole document does not
    // fit in one command-line argument.
    if (std::string_view(argv[3]) == "-") {
      const std::string json_args{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
      return nuv::run_invoke(argv[2], json_args, std::cout, std::cerr);
    }
    return nuv::run_invoke(argv[2], argv[3], std::cout, std::cerr);
  }

  nuv::ShellLaunch launch;
  std::optional<std::string> test_bridge_origin;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--automation") {
      launch.automation = true;
    } else if (arg == "--dialog-answers" && i + 1 < argc) {
      launch.dialog_answers = argv[++i];
    } else if (arg == "--serve-bridge-for-tests" && i + 1 < argc) {
      test_bridge_origin = argv[++i];
    } else {
      return usage();
    }
  }
  if (launch.dialog_answers) nuv::set_opener(nuv::make_recording_opener(*launch.dialog_answers));

  auto context = build_context_on_own_thread();
  if (!context) {
    std::cerr << "the generated application context failed during creation: " << context.error() << "\n";
    return kContextFailure;
  }
  if (test_bridge_origin) {
    auto served = nuv::serve_bridge_for_tests(*context, *test_bridge_origin, launch);
    if (!served) std::cerr << served.error() << "\n";
    return served ? 0 : 1;
  }
  if (auto ran = nuv::run_shell(*context, launch); !ran) {
    std::cerr << "error while running the NUV application: " << ran.error() << "\n";
    return 1;
  }
  return 0;
}
