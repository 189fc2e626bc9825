#pragma once
// Runs the asynchronous command on its own thread and delivers the outcome
// back on the GLib main loop, where the shell's objects live.
#include <glib.h>

#include <memory>
#include <thread>
#include <utility>

#include "bridge/dispatcher.hpp"

namespace nuv {

class GlibTaskRunner final : public TaskRunner {
 public:
  void spawn(std::function<Outcome()> task, Reply done) override {
    std::thread([task = std::move(task), done = std::move(done)]() mutable {
      auto* delivery = new std::pair<Reply, Outcome>(std::move(done), task());
      g_idle_add(
          [](gpointer data) -> gboolean {
            std::unique_ptr<std::pair<Reply, Outcome>> owned(static_cast<std::pair<Reply, Outcome>*>(data));
            owned->first(std::move(owned->second));
            return G_SOURCE_REMOVE;
          },
          delivery);
    }).detach();
  }
};

}  // namespace nuv
