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
#include "app/open_argument.hpp"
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
  std::cerr << "usage: nuv [--automation] [--dialog-answers FILE] [PROJECT.nuv | PROJECT/project.json]\n"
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
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--automation") {
      launch.automation = true;
    } else if (arg == "--dialog-answers" && i + 1 < argc) {
      launch.dialog_answers = argv[++i];
    } else if (!arg.starts_with("-") && !launch.open_path) {
      // A file to open, as from the hub; a wrong one is explained, not met with the usage text.
      auto project = nuv::project_to_open(std::string(arg));
      if (!project) {
        std::cerr << project.error() << "\n";
        return 2;
      }
      launch.open_path = *project;
    } else {
      return usage();
    }
  }
  auto context = build_context_on_own_thread();
  if (!context) {
    std::cerr << "the generated application context failed during creation: " << context.error() << "\n";
    return kContextFailure;
  }
  if (auto ran = nuv::run_shell(*context, launch); !ran) {
    std::cerr << "error while running the NUV application: " << ran.error() << "\n";
    return 1;
  }
  return 0;
}
