// The longest input a fuzz target is given. libFuzzer makes inputs of at most
// 4096 bytes unless told otherwise, shorter than some of the messages our
// channels carry; a target states the largest input of its channel with
// CORV_FUZZ_MAX_LEN(bytes) at namespace scope, and every run of it, by the
// test runner or by hand, starts with -max_len=<bytes>. A -max_len given on
// the command line comes later and wins.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace corv::fuzz {

// Puts "-max_len=<bytes>" right after the program name (libFuzzer reads its
// flags after LLVMFuzzerInitialize returns).
inline void PrependMaxLen(int* argc, char*** argv, size_t bytes) {
  static std::string flag;
  static std::vector<char*> args;
  flag = "-max_len=" + std::to_string(bytes);
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + (args.empty() ? 0 : 1), flag.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size() - 1);
  *argv = args.data();
}

}  // namespace corv::fuzz

#define CORV_FUZZ_MAX_LEN(bytes)                                      \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {      \
    static_assert((bytes) > 0, "a fuzz input holds at least a byte"); \
    corv::fuzz::PrependMaxLen(argc, argv, (bytes));                   \
    return 0;                                                         \
  }
