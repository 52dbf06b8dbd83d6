#pragma once
#include <string>
#include <vector>

// The files the session reads, now or in a later command: the band slots'
// files, the open dialog's last file (the bundle commands read it), the
// batch form's files, and the L1G metadata file beside each.
std::vector<std::string> sessionInputFiles();
