#pragma once
#include <sys/stat.h>

#include <string>

// A whole new file that could not take its place (OutputTemporaries.h) is
// kept where the user sees it, named after the file it was to replace:
// "<name> (new copy)<ext>" (a count after "copy" where that is taken) beside
// `target`, else in the home folder. It is then readable by whoever could
// read the file `was` (when known: its group where this user may give it,
// its access list while `target` still names it, and the same read bits,
// never more), and this user's. Gives where it now is: `temporary` itself
// when it could be put nowhere else.
std::string keepInSight(const std::string& temporary, const std::string& target, const struct stat* was);
