#pragma once
#include <string>
#include <vector>

// Where the copies of the program keep their scratch folders:
// $XDG_CACHE_HOME/tessavir (an absolute XDG_CACHE_HOME only), else
// ~/.cache/tessavir, where nobody but this user can write into it or move
// it away; else a private folder in the temporary folder: tessavir-<uid>
// there, or the first private tessavir-<uid>-* found there, or a new one.
// Each start chooses as the one before did, so that it finds what an ended
// copy left. A folder of this user's that others may write is made private.
std::string cacheFolder();
// The folders an earlier start may have chosen that are there now, private
// to this user, and not `chosen`: the other choices, where a choice is a
// link the folder it leads to (a cache moved away and linked back), and
// the temporary folder's tessavir-<uid>-* folders.
std::vector<std::string> otherCacheFolders(const std::string& chosen);

// Where what must outlive a cleaned cache is kept, made if it is not there:
// $XDG_STATE_HOME/tessavir (an absolute one), else ~/.local/state/tessavir,
// else tessavir-state-<uid> in /var/tmp, which outlives a start of the
// system; the first that only this user can write (privateToThisUser), the
// program's own folder made so where it is this user's. "" where none is.
std::string stateFolder();
// "" while there is such a folder; else the folders tried, one after another.
std::string stateFolderTrouble();
// Where the last choice lies (tests give each run its own).
void setDurableTemporaryFolder(const std::string& folder);

// Whether nobody but this user (and the system) can change what `folder`
// holds: it is this user's own folder, no link, writable by nobody else;
// and every folder above it belongs to this user or the system and is
// writable by nobody else, or sticky as /tmp is (nobody else may move
// what is in it). A folder not there yet counts as private where the
// nearest folder above it is safe: it is then made private.
bool privateToThisUser(const std::string& folder);
