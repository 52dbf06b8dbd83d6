#pragma once
// Helper programs run in processes of their own: their standard output read
// through a pipe while the caller stays live, ended when they outlast their
// time.
#include <functional>
#include <string>
#include <vector>

struct ChildEnding {
  enum Kind { exited, signalled, timedOut, stopped, notStarted } kind = notStarted;
  int code = 0;  // the exit code, or the signal
  double cpuSeconds = 0;
};

// The caller's environment, each NAME=value of `changes` replacing that name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes);

// Runs program with arguments (after argv[0]) and the caller's environment,
// each NAME=value of `environment` replacing that name. Its standard input
// is /dev/null, its standard output goes to `take` (false stops it), its
// standard error is the caller's; no other descriptor is passed on. `idle`
// runs every 50 ms or so while it works; past wallSeconds it is killed.
ChildEnding runChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, double wallSeconds,
                            const std::function<bool(const char*, size_t)>& take,
                            const std::function<void()>& idle);

// The helper program of this name beside the running program, or in a
// folder above it (the build tree's test programs lie below the program);
// "" when there is none.
std::string helperProgramPath(const std::string& name);
