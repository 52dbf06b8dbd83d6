#pragma once
// The message pump of a loop over picture rows: at most every 40 ms, so that
// a tall picture spends its time on its rows while the windows still repaint
// and the busy guard still refuses other commands.
void pumpRowMessages();
