/*
 * Builds the table of calls the page makes to the shell itself, and the helpers that vet their
 * input. Each entry pairs a decoder, which reads the arguments through ArgReader, with a handler
 * that uses one of the supplied services. The two dialog calls answer through a callback once the
 * dialog is done; the others answer synchronously.
 */
#include "shell_services.hpp"

#include <cctype>
#include <limits>

#include "platform/directories.hpp"

namespace nuv {
namespace {

std::string text_or_empty(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool is_external_address(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://") || starts("mailto:");
}

// Lenient on purpose of shape: an option that is missing or has the wrong type leaves its default
// in the request instead of failing the call.
DialogRequest dialog_request_from(DialogRequest::Kind kind, const Json& options) {
  DialogRequest request;
  request.kind = kind;
  if (!options.is_object()) return request;
  request.title = text_or_empty(options, "title");
  if (auto it = options.find("defaultPath"); it != options.end() && it->is_string())
    request.default_path = it->get<std::string>();
  if (auto it = options.find("directory"); it != options.end() && it->is_boolean()) request.directory = it->get<bool>();
  if (auto it = options.find("filters"); it != options.end() && it->is_array()) {
    for (const auto& item : *it) {
      if (!item.is_object()) continue;
      // A filter without a usable name or extension list is still kept, with those fields empty;
      // only items that are not objects are dropped.
      DialogFilter filter{text_or_empty(item, "name"), {}};
      if (auto ext = item.find("extensions"); ext != item.end() && ext->is_array())
        for (const auto& e : *ext)
          if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
      request.filters.push_back(std::move(filter));
    }
  }
  return request;
}

// The handlers copy `services`, but that struct holds references, so the dialogs, desktop and
// opener must outlive the returned table.
CommandTable shell_calls(ShellServices services) {
  auto dialog = [services](std::string_view name, DialogRequest::Kind kind) {
    return command_answering_later(
        name, [](ArgReader& a) { return a.optional_object("options"); },
        [services, kind](const Json& options, const Reply& reply) {
          // `reply` is captured by copy because the answer may come after this handler has
          // returned. The request is a temporary that ends with this statement, so a dialog that
          // answers later must copy what it needs from it. A cancelled dialog answers null, not an
          // error.
          services.dialogs.ask(dialog_request_from(kind, options), [reply](std::optional<std::string> path) {
            reply(Answer(path ? Json(*path) : Json(nullptr)));
          });
        });
  };
  struct OpenUrlArgs {
    std::string url;
    std::optional<std::string> with;  // the page never names an application: the default one opens it
  };
  return CommandTable({
      dialog("dialog_open", DialogRequest::Kind::Open),
      dialog("dialog_save", DialogRequest::Kind::Save),
      command("open_url", Runs::Synchronously,
              [](ArgReader& a) { return OpenUrlArgs{a.text("url"), a.optional_text("with")}; },
              [services](const OpenUrlArgs& args) -> Status {
                // Only web and mail addresses leave the app this way: a document's text must
                // never be able to open a local file or program through the browser route.
                if (!is_external_address(args.url))
                  return fail("refused to open " + args.url + ": only http, https and mailto addresses");
                return services.opener.open(args.url);
              }),
      command("resolve_dir", Runs::Synchronously, [](ArgReader& a) { return a.whole("directory"); },
              [services](std::uint64_t code) {
                // Checked before the cast, which could otherwise narrow a large number onto a
                // valid code: with a 32-bit int, 4294967310 would become 14.
                if (code > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                  return Result<std::string>(fail("unknown directory code " + std::to_string(code)));
                return services.desktop.directory(static_cast<int>(code));
              }),
      command("drop_files", Runs::Synchronously, [](ArgReader&) { return Unit{}; },
              [services](Unit) -> Result<Json> {
                Json list = Json::array();
                // Taking the files also clears them, so a second call for the same drop gets an
                // empty list.
                for (const auto& file : services.desktop.take_dropped_files())
                  list.push_back(Json{{"path", file.path}, {"name", file.name}, {"type", file.type}});
                return list;
              }),
      command("open_requests", Runs::Synchronously, [](ArgReader&) { return Unit{}; },
              [services](Unit) -> Result<Json> {
                Json list = Json::array();
                for (const auto& path : services.desktop.take_open_requests()) list.push_back(path);
                return list;
              }),
      // The web view keeps local storage under "webkit" in the app's data folder.
      command("settings_kept", Runs::Synchronously, [](ArgReader&) { return Unit{}; },
              [services](Unit) -> Result<Json> {
                auto dir = services.desktop.directory(14);
                // The path is read only when the lookup succeeded. A failed lookup answers false
                // rather than an error.
                return Json(dir.ok() && folder_keeps_files(*dir + "/webkit"));
              }),
  });
}

}  // namespace nuv
