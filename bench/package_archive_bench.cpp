// Times pack_project and unpack_project against Info-ZIP's zip and unzip on the
// same project folder, in the same run, and reports the peak resident memory
// of each. Every tool runs as its own process, so its time and memory are its own.
//
//   package_archive_bench compare FOLDER WORK [ROUNDS]   the comparison (WORK is scratch space)
//   package_archive_bench pack FOLDER PACKAGE            one pack_project, for the comparison
//   package_archive_bench unpack PACKAGE FOLDER          one unpack_project, for the comparison
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commands/package_archive.hpp"

namespace {

namespace fs = std::filesystem;

struct Measure {
  double seconds = 0;
  double cpu_seconds = 0;  // user and system, all threads
  long peak_kib = 0;
};

// Runs a program to its end and measures it; a failure stops the benchmark.
Measure run(const std::vector<std::string>& command, const fs::path& directory = {}) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "failed: " << command.front() << " " << (command.size() > 1 ? command[1] : "") << "\n";
    std::exit(1);
  }
  const auto seconds_of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {elapsed.count(), seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime), usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::uint64_t folder_bytes(const fs::path& folder) {
  std::uint64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

int compare(const std::string& self, const fs::path& folder, const fs::path& work, int rounds) {
  fs::create_directories(work);
  const fs::path zip_out = work / "info-zip.zip";
  const fs::path nuv_out = work / "package.nuv";
  const fs::path unzip_dir = work / "unzip";
  const fs::path unpack_dir = work / "unpack";

  std::vector<double> zip_s, pack_s, unzip_s, unpack_s;
  std::vector<double> zip_cpu, pack_cpu, unzip_cpu, unpack_cpu;
  long zip_kib = 0, pack_kib = 0, unzip_kib = 0, unpack_kib = 0;
  const auto keep_peak = [](long& peak, long kib) { peak = std::max(peak, kib); };

  run({"true"});  // a first fork, so no tool pays for warming the benchmark itself
  for (int round = 0; round <= rounds; ++round) {
    fs::remove(zip_out);
    fs::remove(nuv_out);
    fs::remove_all(unzip_dir);
    fs::remove_all(unpack_dir);
    const Measure zipped = run({"zip", "-q", "-r", "-6", zip_out.string(), "."}, folder);
    const Measure packed = run({self, "pack", folder.string(), nuv_out.string()});
    const Measure unzipped = run({"unzip", "-q", nuv_out.string(), "-d", unzip_dir.string()});
    const Measure unpacked = run({self, "unpack", nuv_out.string(), unpack_dir.string()});
    if (round == 0) continue;  // warms the page cache and the disk
    zip_cpu.push_back(zipped.cpu_seconds);
    pack_cpu.push_back(packed.cpu_seconds);
    unzip_cpu.push_back(unzipped.cpu_seconds);
    unpack_cpu.push_back(unpacked.cpu_seconds);
    zip_s.push_back(zipped.seconds);
    pack_s.push_back(packed.seconds);
    unzip_s.push_back(unzipped.seconds);
    unpack_s.push_back(unpacked.seconds);
    keep_peak(zip_kib, zipped.peak_kib);
    keep_peak(pack_kib, packed.peak_kib);
    keep_peak(unzip_kib, unzipped.peak_kib);
    keep_peak(unpack_kib, unpacked.peak_kib);
  }
  // The numbers only count if the round trip is right.
  run({"diff", "-r", "-q", folder.string(), unpack_dir.string()});

  const double mb = static_cast<double>(folder_bytes(folder)) / 1e6;
  std::printf("folder: %.1f MB, %d rounds after one warm-up, medians; %u processors\n", mb, rounds,
              std::thread::hardware_concurrency());
  std::printf("archives: zip -6 %.1f MB, pack_project %.1f MB\n", fs::file_size(zip_out) / 1e6,
              fs::file_size(nuv_out) / 1e6);
  std::printf("%-16s %9s %10s %9s %12s\n", "", "seconds", "MB/s", "CPU s", "peak RSS");
  const auto line = [&](const char* name, const std::vector<double>& seconds, const std::vector<double>& cpu, long kib) {
    std::printf("%-16s %9.3f %10.1f %9.3f %8.1f MiB\n", name, median(seconds), mb / median(seconds), median(cpu),
                kib / 1024.0);
  };
  line("zip -r -6", zip_s, zip_cpu, zip_kib);
  line("pack_project", pack_s, pack_cpu, pack_kib);
  line("unzip", unzip_s, unzip_cpu, unzip_kib);
  line("unpack_project", unpack_s, unpack_cpu, unpack_kib);
  std::printf("pack / zip:     %.2f of the time (goal <= 0.50), %.2f of the CPU\n", median(pack_s) / median(zip_s),
              median(pack_cpu) / median(zip_cpu));
  std::printf("unpack / unzip: %.2f of the time (goal <= 1.00), %.2f of the CPU\n", median(unpack_s) / median(unzip_s),
              median(unpack_cpu) / median(unzip_cpu));
  // Each round runs the four tools back to back, so a busy machine slows them alike;
  // the per-round ratios show how steady the comparison was.
  std::printf("per-round pack / zip:");
  for (std::size_t i = 0; i < pack_s.size(); ++i) std::printf(" %.2f", pack_s[i] / zip_s[i]);
  std::printf("\nper-round unpack / unzip:");
  for (std::size_t i = 0; i < unpack_s.size(); ++i) std::printf(" %.2f", unpack_s[i] / unzip_s[i]);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "pack" && argc == 4) {
    const auto packed = nuv::pack_project({argv[2], argv[3]});
    if (!packed) std::cerr << packed.error() << "\n";
    return packed ? 0 : 1;
  }
  if (mode == "unpack" && argc == 4) {
    const auto unpacked = nuv::unpack_project({argv[2], argv[3]});
    if (!unpacked) std::cerr << unpacked.error() << "\n";
    return unpacked ? 0 : 1;
  }
  if (mode == "compare" && (argc == 4 || argc == 5)) {
    return compare(fs::read_symlink("/proc/self/exe").string(), fs::absolute(argv[2]), fs::absolute(argv[3]),
                   argc == 5 ? std::atoi(argv[4]) : 5);
  }
  std::cerr << "usage: package_archive_bench compare FOLDER WORK [ROUNDS] | pack FOLDER PACKAGE | unpack PACKAGE FOLDER\n";
  return 2;
}
