// The view only ever shows the app's own page. Web links leave for the
// system browser; anything else (a dropped file, a stray script) is refused.
#include <cstring>

#include "app/shell_services.hpp"
#include "gtk.internal.hpp"
#include "platform/opener.hpp"

namespace nuv::gtk {
namespace {

bool is_app_uri(const char* uri) {
  const std::string prefix = std::string(kOrigin) + "/";
  // Empty and inline frames (html2canvas clones the page into one) stay allowed:
  // they hold nothing but what the page itself writes into them.
  return std::strncmp(uri, prefix.c_str(), prefix.size()) == 0 || std::strcmp(uri, "about:blank") == 0 ||
         std::strcmp(uri, "about:srcdoc") == 0;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri == nullptr) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_app_uri(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  if (is_external_address(uri) && webkit_navigation_action_is_user_gesture(action)) (void)static_cast<Opener*>(data)->open(uri);
  return TRUE;
}

}  // namespace

void guard_navigation(WebKitWebView* view, Opener& opener) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &opener);
}

}  // namespace nuv::gtk
