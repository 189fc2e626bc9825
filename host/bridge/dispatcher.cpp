#include "dispatcher.hpp"

#include <array>
#include <type_traits>
#include <vector>

#include "args.hpp"
#include "commands/heif_image.hpp"
#include "commands/media.hpp"
#include "commands/package_archive.hpp"
#include "commands/project_folders.hpp"

namespace nuv {
namespace {

Json to_json(const ProjectEntry& entry) {
  Json object = Json::object();
  object["dir"] = entry.dir;
  object["title"] = entry.title;
  object["mtime"] = entry.mtime;
  object["packed"] = entry.packed;
  return object;
}

Answer to_answer(Unit) { return Json(nullptr); }
Answer to_answer(Bytes bytes) { return bytes; }
Answer to_answer(std::string text) { return Json(std::move(text)); }
Answer to_answer(std::uint64_t number) { return Json(number); }
Answer to_answer(bool flag) { return Json(flag); }
Answer to_answer(std::vector<std::string> texts) { return Json(std::move(texts)); }
Answer to_answer(const std::vector<ProjectEntry>& entries) {
  Json list = Json::array();
  for (const auto& entry : entries) list.push_back(to_json(entry));
  return list;
}

template <class T>
Outcome to_outcome(Result<T> result) {
  if (!result) return Failure{Failure::Kind::Command, result.error()};
  return to_answer(std::move(result).value());
}

enum class Runs { Synchronously, Asynchronously };

struct Command {
  std::string_view name;
  Runs runs;
  // Decodes the arguments; on success answers the task that runs the command.
  std::function<std::variant<std::function<Outcome()>, Failure>(const Json&)> prepare;
};

template <class Decode, class Run>
Command command(std::string_view name, Runs runs, Decode decode, Run run) {
  return Command{name, runs, [name, decode, run](const Json& json) -> std::variant<std::function<Outcome()>, Failure> {
                   ArgReader reader(name, json);
                   auto args = decode(reader);
                   if (reader.error()) return Failure{Failure::Kind::Arguments, *reader.error()};
                   return std::function<Outcome()>([run, args = std::move(args)] { return to_outcome(run(args)); });
                 }};
}

// Argument order here is decoding order: braced initialisers evaluate left to right.
const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      command("load_project", Runs::Synchronously,
              [](ArgReader& a) { return LoadProjectArgs{a.path("dir")}; }, load_project),
      command("save_project", Runs::Synchronously,
              [](ArgReader& a) { return SaveProjectArgs{a.path("dir"), a.text("contents")}; }, save_project),
      command("save_as", Runs::Synchronously,
              [](ArgReader& a) {
                return SaveAsArgs{a.optional_path("srcDir"), a.path("dstDir"), a.text("contents")};
              },
              save_as),
      command("project_mtime", Runs::Synchronously,
              [](ArgReader& a) { return ProjectMtimeArgs{a.path("dir")}; }, project_mtime),
      command("list_projects", Runs::Synchronously,
              [](ArgReader& a) { return ListProjectsArgs{a.path("parent")}; }, list_projects),
      command("move_dir", Runs::Synchronously,
              [](ArgReader& a) { return MoveDirArgs{a.path("src"), a.path("dst")}; }, move_dir),
      command("import_asset", Runs::Synchronously,
              [](ArgReader& a) { return ImportAssetArgs{a.path("dir"), a.path("src")}; }, import_asset),
      command("read_asset", Runs::Synchronously,
              [](ArgReader& a) { return ReadAssetArgs{a.path("dir"), a.path("rel")}; }, read_asset),
      command("read_file", Runs::Synchronously,
              [](ArgReader& a) { return ReadFileArgs{a.path("path")}; }, read_file),
      command("save_file", Runs::Synchronously,
              [](ArgReader& a) { return SaveFileArgs{a.path("path"), a.text("b64")}; }, save_file),
      command("open_path", Runs::Synchronously,
              [](ArgReader& a) { return OpenPathArgs{a.path("path")}; }, open_path),
      command("pack_project", Runs::Synchronously,
              [](ArgReader& a) { return PackProjectArgs{a.path("dir"), a.path("dst")}; }, pack_project),
      command("unpack_project", Runs::Synchronously,
              [](ArgReader& a) { return UnpackProjectArgs{a.path("src"), a.path("dstDir")}; }, unpack_project),
      command("video_for_embed", Runs::Synchronously,
              [](ArgReader& a) {
                return VideoForEmbedArgs{a.path("dir"), a.path("rel"), a.whole("maxMb"), a.optional_real("trimStart"),
                                         a.optional_real("trimEnd")};
              },
              [](const VideoForEmbedArgs& args) { return video_for_embed(args); }),
      command("heic_to_jpeg", Runs::Synchronously,
              [](ArgReader& a) { return HeicToJpegArgs{a.text("b64")}; }, heic_to_jpeg),
      command("share_path", Runs::Synchronously,
              [](ArgReader& a) { return SharePathArgs{a.path("path")}; }, share_path),
      command("share_export", Runs::Synchronously,
              [](ArgReader& a) { return ShareExportArgs{a.path("name"), a.text("b64")}; },
              [](const ShareExportArgs& args) { return share_export(args); }),
      command("save_to_photos", Runs::Synchronously,
              [](ArgReader& a) { return SaveToPhotosArgs{a.path("path")}; }, save_to_photos),
      command("pick_photos", Runs::Asynchronously,
              [](ArgReader& a) { return PickPhotosArgs{a.whole("limit")}; }, pick_photos),
  };
  return table;
}

}  // namespace

std::string command_not_found(std::string_view name) {
  return "command " + std::string(name) + " not found";
}

bool dispatch(std::string_view name, const Json& args, const Reply& reply, TaskRunner& runner) {
  for (const Command& entry : command_table()) {
    if (entry.name != name) continue;
    auto prepared = entry.prepare(args);
    if (auto* failure = std::get_if<Failure>(&prepared)) {
      reply(std::move(*failure));
      return true;
    }
    auto& task = std::get<std::function<Outcome()>>(prepared);
    if (entry.runs == Runs::Asynchronously) {
      runner.spawn(std::move(task), reply);
    } else {
      reply(task());
    }
    return true;
  }
  return false;
}

}  // namespace nuv
