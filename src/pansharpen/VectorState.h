#pragma once
// The toolkit's painting (its AVX fill routines, run while window messages
// are dispatched between rows) can return with the upper halves of the
// 256-bit vector registers still set. Until they are cleared every legacy
// SSE instruction of ours pays a merge penalty beside the math library's VEX
// code, which makes the cosine-heavy stages several times slower from the
// second run of a process on. Clearing them changes no value.

namespace pansharpen {

// Clears the upper vector state where the processor has one; call it before
// each row's per-pixel loop, after the previous row's message dispatch.
void clearUpperVectorState();

}  // namespace pansharpen
