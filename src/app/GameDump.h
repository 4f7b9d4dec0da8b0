// The live game as one JSON object, for the runner's `dump game` command and for tests.
#pragma once

#include <string>

namespace kg {

std::string DescribeGame();

}  // namespace kg
