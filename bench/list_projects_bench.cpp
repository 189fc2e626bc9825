// Lists the projects in a folder as the project hub asks for them and prints
// the answer, so a benchmark can time the command without the window around it.
//
//   list_projects_bench PARENT                 the command itself
//   list_projects_bench --parse-whole PARENT   naive baseline: every document parsed in full for its title
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "commands/project_folders.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<nuv::ProjectEntry> parse_whole(const std::string& parent) {
  std::vector<nuv::ProjectEntry> listed;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(parent, error)) {
    const fs::path document = entry.path() / "project.json";
    std::ifstream in(document, std::ios::binary);
    if (!in) continue;
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::string title = entry.path().filename().string();
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.contains("meta") && parsed["meta"].contains("title") &&
        parsed["meta"]["title"].is_string() && !parsed["meta"]["title"].get<std::string>().empty())
      title = parsed["meta"]["title"].get<std::string>();
    const auto time = fs::last_write_time(document, error).time_since_epoch();
    listed.push_back({entry.path().string(), title,
                      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(time).count()),
                      false});
  }
  std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.mtime > b.mtime; });
  return listed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool naive = argc == 3 && std::string_view(argv[1]) == "--parse-whole";
  if (argc != 2 && !naive) {
    std::cerr << "usage: list_projects_bench [--parse-whole] PARENT\n";
    return 2;
  }
  const std::string parent = argv[argc - 1];
  std::vector<nuv::ProjectEntry> listed;
  if (naive) {
    listed = parse_whole(parent);
  } else {
    auto answer = nuv::list_projects({parent});
    if (!answer) {
      std::cerr << answer.error() << "\n";
      return 1;
    }
    listed = std::move(*answer);
  }
  nlohmann::json out = nlohmann::json::array();
  for (const auto& e : listed) out.push_back({{"dir", e.dir}, {"title", e.title}, {"mtime", e.mtime}, {"packed", e.packed}});
  std::cout << out.dump() << "\n";
  return 0;
}
