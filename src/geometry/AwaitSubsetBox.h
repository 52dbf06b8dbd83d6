#pragma once
// The subset form shown for the box of the subset command running. Closed by
// the user before a box is cut, the command ends early: the band window lets
// go of the bands it was to cut and no subset is pending any more.
void awaitSubsetBox();
