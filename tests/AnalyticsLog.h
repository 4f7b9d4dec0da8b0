// The analytics events a test's app sends, in order, with their parameters.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kg::test {

struct Events {
  std::vector<std::string> names;
  std::vector<AnalyticsParams> params;
  explicit Events(Engine& e) {
    e.analytics().SetObserver([this](const std::string& n, const AnalyticsParams& p) {
      names.push_back(n);
      params.push_back(p);
    });
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

}  // namespace kg::test
