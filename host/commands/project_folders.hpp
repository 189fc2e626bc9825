#pragma once
// Commands that work on project folders and single files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../result.hpp"
#include "../support/bytes.hpp"

namespace nuv {

class Opener;

struct ProjectEntry {
  std::string dir;
  std::string title;
  std::uint64_t mtime = 0;
  bool packed = false;
};

struct LoadProjectArgs { std::string dir; };
struct SaveProjectArgs { std::string dir; std::string contents; };
struct SaveAsArgs { std::optional<std::string> srcDir; std::string dstDir; std::string contents; };
struct ProjectMtimeArgs { std::string dir; };
struct ListProjectsArgs { std::string parent; };
struct MoveDirArgs { std::string src; std::string dst; };
struct ImportAssetArgs { std::string dir; std::string src; };
struct ReadAssetArgs { std::string dir; std::string rel; };
struct ReadAssetWindowArgs { std::string dir; std::string rel; std::uint64_t offset; std::uint64_t length; };
/** A stretch of an asset and the asset's whole size. */
struct AssetWindow { Bytes bytes; std::uint64_t total = 0; };
struct ReadFileArgs { std::string path; };
struct SaveFileArgs { std::string path; std::string b64; };
struct OpenPathArgs { std::string path; };

Result<std::string> load_project(const LoadProjectArgs&);
Status save_project(const SaveProjectArgs&);
Status save_as(const SaveAsArgs&);
Result<std::uint64_t> project_mtime(const ProjectMtimeArgs&);
Result<std::vector<ProjectEntry>> list_projects(const ListProjectsArgs&);
Result<bool> move_dir(const MoveDirArgs&);
Result<std::string> import_asset(const ImportAssetArgs&);
Result<Bytes> read_asset(const ReadAssetArgs&);
/** `read_asset` a stretch at a time, for a player that starts before the whole clip has come. */
Result<AssetWindow> read_asset_window(const ReadAssetWindowArgs&);
Result<Bytes> read_file(const ReadFileArgs&);
Status save_file(const SaveFileArgs&);
Status open_path(const OpenPathArgs&, Opener&);

}  // namespace nuv
