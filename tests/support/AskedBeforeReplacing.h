#pragma once
// A command that writes files named after the name chosen in its save
// dialog, run three times over the same name.
#include <functional>
#include <string>
#include <vector>

class Harness;

// `run` runs the whole command (files opened, dialogs answered); `outputs`
// are the files it writes, all in `folder`. The first run asks nothing and
// writes them all. The second asks one question, naming each, that Return
// answers No; answered No, no file of `folder` changes and none is added.
// The third, over outputs holding other bytes, asks again; answered Yes,
// each output is written as the first run wrote it.
void expectAskedBeforeReplacing(Harness& h, const std::string& folder,
                                const std::vector<std::string>& outputs,
                                const std::function<void()>& run);
