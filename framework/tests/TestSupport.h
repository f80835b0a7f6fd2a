// Helpers of the framework's tests: what every layer's tests share, and a
// driver that keeps the message-box requests it answered.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/win/MessageBox.h"
#include "testing/TestSupport.h"

namespace ov::test {

// A scripted driver that also keeps every message-box request it answered.
class RecordingDriver : public ScriptedDriver {
 public:
  int messageBox(const MessageBoxRequest& request) override {
    boxes.push_back(request);
    return ScriptedDriver::messageBox(request);
  }
  std::vector<MessageBoxRequest> boxes;
};

// Installs a RecordingDriver for the guard's lifetime.
class ScopedRecordingDriver {
 public:
  ScopedRecordingDriver() {
    auto driver = std::make_unique<RecordingDriver>();
    driver_ = driver.get();
    previous_ = setDriver(std::move(driver));
  }
  ~ScopedRecordingDriver() { setDriver(std::move(previous_)); }
  ScopedRecordingDriver(const ScopedRecordingDriver&) = delete;
  ScopedRecordingDriver& operator=(const ScopedRecordingDriver&) = delete;
  RecordingDriver* operator->() { return driver_; }
  RecordingDriver& operator*() { return *driver_; }

 private:
  RecordingDriver* driver_;
  std::unique_ptr<InteractionDriver> previous_;
};

}  // namespace ov::test
