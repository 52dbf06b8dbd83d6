#pragma once
// The last close of a large file already unlinked frees its blocks, which
// takes the file system a while (some 0.1 s for 200 MB): a save hands that
// close to a thread of its own and is done.

// Closes fd on the closing thread, soon.
void closeInBackground(int fd);

// Returns once every descriptor handed over has been closed, so that the
// room of the files they held is free again.
void waitForBackgroundCloses();
