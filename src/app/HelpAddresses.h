#pragma once
// Where the Help commands send the person: one address per menu item, kept
// in one table. Outside services are web addresses; the program's own pages
// (home page, manual, sample data, tutorials) are documents shipped with it.
#include <string>
#include <vector>

struct HelpAddress {
  const char* item;     // the Help menu item
  const char* address;  // a web address, or a document path relative to the program's documents
};

const std::vector<HelpAddress>& helpAddresses();

// The address the item opens: web addresses as they stand, the program's own
// documents as full paths. Empty for an item the table does not hold.
std::string helpAddress(const std::string& item);

// The folder holding the program's README.md and docs/: share/doc/tessavir
// in the program's folder or the nearest folder above it (the build folder's
// copy, or the installation beside bin/).
std::string programDocumentsFolder();
