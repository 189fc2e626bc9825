#pragma once
// The bridge protocol, written once: the status, headers and body that answer
// a call, built from the dispatcher's outcome. Every transport (the window's
// private scheme, the test HTTP bridge) copies a Response into its own
// response type and decides nothing about the protocol itself.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outcome.hpp"

namespace nuv {

namespace status {
inline constexpr int kOk = 200;
inline constexpr int kBadArguments = 400;  // rejected before the call ran
inline constexpr int kForbidden = 403;     // not our page, or not a POST
inline constexpr int kNotFound = 404;      // no such call or file
inline constexpr int kCallFailed = 500;    // the call ran and answered its error text
}  // namespace status

/** Tells the page how to read the body: "json", "bytes" or "error" (the text to reject with). */
inline constexpr const char* kAnswerHeader = "X-Nuv-Answer";

struct Response {
  int status = status::kOk;
  std::string mime;
  Bytes data;
  /** Headers besides Content-Type, which the transport sets from `mime`. */
  std::vector<std::pair<std::string, std::string>> headers;
};

/** A call's outcome: JSON or raw bytes with 200, an argument error 400, a call's own error 500. */
Response response_for(Outcome outcome);
/** A name that is in neither table: 404 with the command-not-found text. */
Response unknown_call(std::string_view name);
/** A caller that is not the app's own page: 403. */
Response forbidden();
/** A path that is not served: 404. */
Response not_found();
/** An embedded page file. */
Response file_response(Bytes data, std::string mime);

}  // namespace nuv
