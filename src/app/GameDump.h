// The live game and its interface as JSON objects, for the runner's `dump game` and `dump ui`
// commands, the browser page's inspection and tests.
#pragma once

#include <string>

namespace kg {

std::string DescribeGame();
// Every active widget in drawing order: its path, rectangle, picture, and its text with the rectangle
// the glyphs cover and whether they fit (docs/runner.md).
std::string DescribeUi();

}  // namespace kg
