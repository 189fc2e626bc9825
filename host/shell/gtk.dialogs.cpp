// Native open, save and folder dialogs on GtkFileChooserNative, which uses the
// desktop portal when there is one.
#include <filesystem>

#include "gtk.internal.hpp"

namespace nuv::gtk {
namespace {

// GTK 3 file patterns are case-sensitive: "*.jpg" must also match "IMG.JPG".
std::string any_case_pattern(const std::string& extension) {
  std::string pattern = "*.";
  // Unsigned, because isalpha and the case functions are undefined for negative values, which
  // bytes above 127 would be as plain char. "mp3" becomes "*.[mM][pP]3".
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

// Carries the answer callback on the heap from ask, which returns while the dialog is still open,
// to on_response, which frees it.
struct PendingDialog {
  DialogAnswer done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  // Stays empty when the user cancels, and also when the choice has no local file name.
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (chosen != nullptr) path = chosen;
  }
  // Drops the reference ask received from gtk_file_chooser_native_new; the path has been copied
  // out by now, so the callback does not need the dialog.
  g_object_unref(dialog);
  pending->done(path);
}

}  // namespace

void GtkDialogs::ask(const DialogRequest& request, DialogAnswer done) {
  const bool save = request.kind == DialogRequest::Kind::Save;
  const GtkFileChooserAction action = save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                           : (request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                : GTK_FILE_CHOOSER_ACTION_OPEN);
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(request.title.empty() ? nullptr : request.title.c_str(), parent_, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);

  for (const auto& filter : request.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();  // floating: the chooser takes it
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      // "*" goes through as it is: any_case_pattern would turn it into "*.*", which misses names
      // without a dot.
      gtk_file_filter_add_pattern(gtk_filter, extension == "*" ? "*" : any_case_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }

  if (request.default_path && !request.default_path->empty()) {
    const std::filesystem::path proposed(*request.default_path);
    std::error_code error;
    // The error_code overload answers false for a path that does not exist yet, so a new file's
    // name takes the other branch.
    if (std::filesystem::is_directory(proposed, error)) {
      gtk_file_chooser_set_current_folder(chooser, proposed.c_str());
    } else {
      // Saving to "/tmp/mix.wav" starts in "/tmp" with "mix.wav" filled in; a bare "mix.wav" sets
      // only the name and leaves the folder to the chooser.
      if (proposed.has_parent_path() && proposed.is_absolute())
        gtk_file_chooser_set_current_folder(chooser, proposed.parent_path().c_str());
      if (save) gtk_file_chooser_set_current_name(chooser, proposed.filename().c_str());
    }
  }

  // Connected before the dialog is shown, so no response can be missed.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new PendingDialog{std::move(done)});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace nuv::gtk
