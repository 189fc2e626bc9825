#include "shell_services.hpp"

#include <cctype>

#include "platform/directories.hpp"
#include "platform/opener.hpp"

namespace nuv {
namespace {

std::string text_or_empty(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Failure bad_arguments(std::string text) { return Failure{Failure::Kind::Arguments, std::move(text)}; }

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
      DialogFilter filter{text_or_empty(item, "name"), {}};
      if (auto ext = item.find("extensions"); ext != item.end() && ext->is_array())
        for (const auto& e : *ext)
          if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
      request.filters.push_back(std::move(filter));
    }
  }
  return request;
}

bool serve_shell_call(std::string_view name, const Json& args, const Reply& reply, ShellServices& services) {
  if (name == "dialog_open" || name == "dialog_save") {
    const auto kind = name == "dialog_open" ? DialogRequest::Kind::Open : DialogRequest::Kind::Save;
    const Json options = args.is_object() && args.contains("options") ? args["options"] : Json::object();
    services.dialogs.ask(dialog_request_from(kind, options), [reply](std::optional<std::string> path) {
      reply(Answer(path ? Json(*path) : Json(nullptr)));
    });
    return true;
  }
  if (name == "open_url") {
    if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) {
      reply(bad_arguments("open_url needs a `url` string"));
      return true;
    }
    const std::string url = args["url"].get<std::string>();
    // Only web and mail addresses leave the app this way: a document's text must
    // never be able to open a local file or program through the browser route.
    if (!is_external_address(url)) {
      reply(Failure{Failure::Kind::Command, "refused to open " + url + ": only http, https and mailto addresses"});
      return true;
    }
    auto opened = opener().open(url);
    if (opened) {
      reply(Answer(Json(nullptr)));
    } else {
      reply(Failure{Failure::Kind::Command, opened.error()});
    }
    return true;
  }
  if (name == "resolve_dir") {
    if (!args.is_object() || !args.contains("directory") || !args["directory"].is_number_integer()) {
      reply(bad_arguments("resolve_dir needs a `directory` code"));
      return true;
    }
    auto dir = services.desktop.directory(args["directory"].get<int>());
    if (dir) {
      reply(Answer(Json(*dir)));
    } else {
      reply(Failure{Failure::Kind::Command, dir.error()});
    }
    return true;
  }
  // The web view keeps local storage under "webkit" in the app's data folder.
  if (name == "settings_kept") {
    auto dir = services.desktop.directory(14);
    reply(Answer(Json(dir.ok() && folder_keeps_files(*dir + "/webkit"))));
    return true;
  }
  if (name == "drop_files") {
    Json list = Json::array();
    for (const auto& file : services.desktop.take_dropped_files())
      list.push_back(Json{{"path", file.path}, {"name", file.name}, {"type", file.type}});
    reply(Answer(std::move(list)));
    return true;
  }
  return false;
}

}  // namespace nuv
