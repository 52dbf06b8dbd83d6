/*
 * Puts an end to waits on the X server in two ways: the round trip and the tools have their own
 * time limits, and a background thread watches whichever step is currently named. WaitingFor
 * objects and that thread share one Step under its lock. Whichever limit is passed, the process
 * ends at once with a line on stderr.
 */
#include "support/XServerWaits.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <xcb/xcbext.h>

#include "vcl/X11Atoms.h"

namespace {

long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The innermost wait now running; an empty what means there is none, and the watch then ignores
// since.
struct Step {
  std::mutex lock;
  std::string what;
  long long since = 0;
};
Step& step() {
  static Step current;
  return current;
}

[[noreturn]] void endTest(const std::string& why) {
  std::fprintf(stderr, "\nThe test is ended: %s\n", why.c_str());
  std::fflush(stderr);
  // Exits without running static destructors or exit handlers, which could themselves wait on the
  // server that is stuck.
  std::_Exit(1);
}

// The watch over the named steps, started with the first of them.
void watchSteps() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::thread([] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Step& s = step();
        const std::lock_guard<std::mutex> hold(s.lock);
        if (!s.what.empty() && secondsNow() - s.since >= stallSeconds)
          endTest("it waited " + std::to_string(stallSeconds) + " s for " + s.what + ", which did not end");
      }
    }).detach();
  });
}

}  // namespace

WaitingFor::WaitingFor(std::string what) {
  watchSteps();
  Step& s = step();
  const std::lock_guard<std::mutex> hold(s.lock);
  // The outer step is kept with its own start time. If A starts at 100 s and B runs inside it from
  // 130 to 260, A is then already 160 s old and the watch ends the test.
  outer_ = std::exchange(s.what, std::move(what));
  outerSince_ = std::exchange(s.since, secondsNow());
}

WaitingFor::~WaitingFor() {
  Step& s = step();
  const std::lock_guard<std::mutex> hold(s.lock);
  s.what = std::move(outer_);
  s.since = outerSince_;
}

void xServerRoundTrip(const std::string& what) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
  // Polling does not send what is still buffered, so without the flush the answer might never
  // come.
  xcb_flush(connection);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection, cookie.sequence, &reply, &error)) {
      std::free(reply);
      std::free(error);
      return;
    }
    if (xcb_connection_has_error(connection)) endTest("the connection to the X server broke while " + what);
    if (std::chrono::steady_clock::now() >= until)
      endTest("the X server did not answer in 60 s while " + what);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string runXTool(const std::string& command) {
  const WaitingFor waiting("the X tool \"" + command + "\"");
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("timeout 30 " + command).c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, n);
  // Released first, so that the pipe is closed once and its status can be read; timeout exits with
  // 124 when it had to stop the command. Other failures just return what was printed.
  const int status = pclose(pipe.release());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 124)
    endTest("the X tool \"" + command + "\" did not come back in 30 s: the X server or the window manager "
            "does not answer");
  return output;
}
