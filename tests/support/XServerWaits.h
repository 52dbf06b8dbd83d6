#pragma once
// Every wait of the tests on the window system has an end. A step that
// waits on it (a command clicked, the windows settling, a tool asking the
// X server) is named while it runs; one that has not ended after
// stallSeconds ends the test process with a line naming it, so that a
// server or window manager that stops answering fails the test at once
// instead of holding it to ctest's time limit.
#include <string>

constexpr int stallSeconds = 150;

// Names the step for as long as it lives (steps nest: the innermost is named).
class WaitingFor {
 public:
  explicit WaitingFor(std::string what);
  ~WaitingFor();
  WaitingFor(const WaitingFor&) = delete;
  WaitingFor& operator=(const WaitingFor&) = delete;

 private:
  std::string outer_;
  long long outerSince_;
};

// A round trip to the X server (off X11, nothing): returns once the server
// has answered every request sent before it, which is when it has done
// them; a server that does not answer in 60 s ends the test, naming `what`.
void xServerRoundTrip(const std::string& what);

// An X tool (xprop, xwininfo, xdotool ...) run with an end: one that does
// not come back in 30 s ends the test, naming the command. Its output.
std::string runXTool(const std::string& command);
