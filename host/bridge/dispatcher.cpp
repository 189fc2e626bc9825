/*
 * Binds each command name to a decoder, which fills the command's argument struct through
 * ArgReader, and to the function that takes that struct. When a call comes in, the entry decodes
 * first and replies with an argument failure if any read went wrong; otherwise the function runs
 * and its Result becomes the reply. Only pick_photos goes through the TaskRunner, so every other
 * command holds the caller's thread until it has finished.
 */
#include "dispatcher.hpp"

#include <vector>

#include "commands/heif_image.hpp"
#include "commands/media.hpp"
#include "commands/package_archive.hpp"
#include "commands/project_folders.hpp"

namespace nuv {
namespace {

// Keys come out in the order they are assigned here, because Json keeps insertion order. Moving a
// line changes the text the page receives.
Json to_json(const ProjectEntry& entry) {
  Json object = Json::object();
  object["dir"] = entry.dir;
  object["title"] = entry.title;
  object["mtime"] = entry.mtime;
  object["packed"] = entry.packed;
  return object;
}

}  // namespace

// Found by the command builder through the argument's namespace, so not in the unnamed one.
Answer to_answer(const std::vector<ProjectEntry>& entries) {
  // Starts as an explicit array because a default Json is null: with no entries the page gets []
  // and not null.
  Json list = Json::array();
  for (const auto& entry : entries) list.push_back(to_json(entry));
  return list;
}

// Argument order here is decoding order: braced initialisers evaluate left to right.
CommandTable command_table(Opener& opener) {
  // Some entries capture `opener` by reference, so it must outlive the table. Entry names are kept
  // as string_view, which works because they are literals; a name built at run time would dangle
  // once its string was gone.
  return CommandTable({
      command("load_project", Runs::Synchronously,
              [](ArgReader& a) { return LoadProjectArgs{a.path("dir")}; }, load_project),
      command("save_project", Runs::Synchronously,
              [](ArgReader& a) { return SaveProjectArgs{a.path("dir"), a.text("contents")}; }, save_project),
      command("save_as", Runs::Synchronously,
              [](ArgReader& a) {
                // srcDir may be left out, the other two may not. If srcDir is mistyped and
                // contents is missing too, the error names srcDir, since the first problem met is
                // the one kept.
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
              [](ArgReader& a) { return OpenPathArgs{a.path("path")}; },
              [&opener](const OpenPathArgs& args) { return open_path(args, opener); }),
      command("pack_project", Runs::Synchronously,
              [](ArgReader& a) { return PackProjectArgs{a.path("dir"), a.path("dst")}; }, pack_project),
      command("unpack_project", Runs::Synchronously,
              [](ArgReader& a) { return UnpackProjectArgs{a.path("src"), a.path("dstDir")}; }, unpack_project),
      command("video_for_embed", Runs::Synchronously,
              [](ArgReader& a) {
                // A trim that is left out stays an empty optional, so video_for_embed can tell "no
                // trimStart" from a trimStart of 0. maxMb has no such default and must be present.
                return VideoForEmbedArgs{a.path("dir"), a.path("rel"), a.whole("maxMb"), a.optional_real("trimStart"),
                                         a.optional_real("trimEnd")};
              },
              [](const VideoForEmbedArgs& args) { return video_for_embed(args); }),
      command("heic_to_jpeg", Runs::Synchronously,
              [](ArgReader& a) { return HeicToJpegArgs{a.text("b64")}; }, heic_to_jpeg),
      command("share_path", Runs::Synchronously,
              [](ArgReader& a) { return SharePathArgs{a.path("path")}; },
              [&opener](const SharePathArgs& args) { return share_path(args, opener); }),
      command("share_export", Runs::Synchronously,
              [](ArgReader& a) { return ShareExportArgs{a.path("name"), a.text("b64")}; },
              [&opener](const ShareExportArgs& args) { return share_export(args, opener); }),
      command("save_to_photos", Runs::Synchronously,
              [](ArgReader& a) { return SaveToPhotosArgs{a.path("path")}; }, save_to_photos),
      command("pick_photos", Runs::Asynchronously,
              [](ArgReader& a) { return PickPhotosArgs{a.whole("limit")}; }, pick_photos),
  });
}

// The name is put in as received: "foo" gives "command foo not found". The router sends this text
// with a 404 for unknown shell calls as well as commands.
std::string command_not_found(std::string_view name) {
  return "command " + std::string(name) + " not found";
}

}  // namespace nuv
