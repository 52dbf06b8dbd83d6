#pragma once
// Lets the process grow by only `headroom` more bytes of address space while
// it lives, so that a large allocation fails as it would on a full machine.
#include <sys/resource.h>

#include <fstream>

// Under AddressSanitizer a refused throwing allocation ends the process
// instead of throwing, so tests of that case cannot run there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif
#else
constexpr bool addressSanitized = false;
#endif

class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t headroom) {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    getrlimit(RLIMIT_AS, &saved_);
    rlimit tight = saved_;
    tight.rlim_cur = rlim_t(pages) * 4096 + headroom;
    applied_ = setrlimit(RLIMIT_AS, &tight) == 0;
  }
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
  bool applied() const { return applied_; }

 private:
  rlimit saved_{};
  bool applied_ = false;
};
