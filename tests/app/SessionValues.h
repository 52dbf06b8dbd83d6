#pragma once
// The session's values by member name, to compare a session after File |
// Close with a fresh one: numbers and texts as they are, arrays element by
// element, a held array or buffer as whether it is held.
#include <map>
#include <string>

class Session;

std::map<std::string, std::string> sessionValues(const Session& s);
