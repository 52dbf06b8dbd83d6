#pragma once
// The toolkit's painting (its AVX fill routines, run while window messages
// are dispatched) can return with the upper halves of the 256-bit vector
// registers still set. Until they are cleared every legacy SSE instruction
// of ours pays a merge penalty beside the math library's VEX code, which
// made the cosine-heavy engine stages several times slower from a process's
// second run on. Clearing them changes no value.

namespace platform {

// Clears the upper vector state where the processor has one; the message
// pump calls it after every dispatch.
void clearUpperVectorState();

}  // namespace platform
