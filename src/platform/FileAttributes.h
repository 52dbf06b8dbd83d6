#pragma once
#include <string>

// Gives the open file `to` exactly the extended attributes of the file at
// `from` (not followed if a link), its access-control list among them: the
// names `to` has and `from` lacks go, the others take `from`'s values. True
// when `to` then has them all; a file system that keeps none has them all.
bool carryExtendedAttributes(const std::string& from, int to);
