#pragma once
// Refreshes the session's free-memory figure (kilobytes, as the session
// keeps all its memory figures) and logs "Free memory is: " with the bytes.
void logFreeMemory();
