#pragma once
// The modeler's side of a hand-off benchmark: a scratch temp folder that a
// settings store of the benchmark's own names, and message boxes answered
// without a window: a box means a failed step, which ends the benchmark.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/dialogs.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"

class ScratchModeler {
 public:
  explicit ScratchModeler(benchmark::State& state) {
    store_.WriteModelerKey(temp_.Folder());
    platform::SetMessageBoxHook([&state](const platform::MessageBoxRequest& box) {
      state.SkipWithError(("a failed step: " + box.text).c_str());
      return platform::MsgResult::Ok;
    });
  }
  ~ScratchModeler() { platform::SetMessageBoxHook(nullptr); }
  ScratchModeler(const ScratchModeler&) = delete;
  ScratchModeler& operator=(const ScratchModeler&) = delete;

  std::string operator/(const std::string& name) const { return temp_ / name; }

 private:
  TempDir temp_;
  ScratchSettingsStore store_;
};
