#include "response.hpp"

#include "dispatcher.hpp"

namespace nuv {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Nothing the bridge answers may be served from a cache: the same call answers
// differently once the disk has changed.
Response make(int code, std::string mime, Bytes data, const char* answer_kind) {
  Response response{code, std::move(mime), std::move(data), {{"Cache-Control", "no-store"}}};
  if (answer_kind != nullptr) response.headers.emplace_back(kAnswerHeader, answer_kind);
  return response;
}

Response error_text(int code, std::string_view text) { return make(code, kText, bytes_of(text), "error"); }

}  // namespace

Response response_for(Outcome outcome) {
  if (auto* failure = std::get_if<Failure>(&outcome)) {
    const int code = failure->kind == Failure::Kind::Arguments ? status::kBadArguments : status::kCallFailed;
    return error_text(code, failure->text);
  }
  auto& answer = std::get<Answer>(outcome);
  if (auto* bytes = std::get_if<Bytes>(&answer)) {
    return make(status::kOk, "application/octet-stream", std::move(*bytes), "bytes");
  }
  // Invalid UTF-8 in a path or title must not make the whole answer unreadable.
  const std::string json = std::get<Json>(answer).dump(-1, ' ', false, Json::error_handler_t::replace);
  return make(status::kOk, "application/json", bytes_of(json), "json");
}

Response unknown_call(std::string_view name) { return error_text(status::kNotFound, command_not_found(name)); }

Response forbidden() { return error_text(status::kForbidden, "forbidden"); }

Response not_found() { return error_text(status::kNotFound, "not found"); }

Response file_response(Bytes data, std::string mime) {
  return make(status::kOk, std::move(mime), std::move(data), nullptr);
}

}  // namespace nuv
