#pragma once
// The number of cores this process may run on: its CPU affinity, which a
// container, taskset or a batch scheduler may set below the machine's count.

namespace platform {

int usableCores();

}  // namespace platform
