// libFuzzer target: the fuzzer's bytes choose the keys, the puzzles' random source and the
// bursts; a broken state aborts with the keys that led to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "key_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kerval::fuzz::ByteChoices choices(data, size);
  try {
    // Every key costs at least one byte, so the input bounds the run.
    kerval::fuzz::run_key_stream(choices, size);
  } catch (const kerval::fuzz::StateFault& fault) {
    std::fprintf(stderr, "kerval: broken state: %s\n", fault.message.c_str());
    std::abort();
  }
  return 0;
}
