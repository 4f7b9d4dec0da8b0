// Catching: runs a callback and hands what it throws, as text, to a handler, so that one failing
// callback (a behaviour's, a tween's) is reported and the frame goes on.
#pragma once

#include <exception>

namespace kg {

template <class Body, class Handler>
void Catching(Body&& body, Handler&& failed) {
  try {
    body();
  } catch (const std::exception& e) {
    failed(e.what());
  } catch (...) {
    failed("unknown error");
  }
}

}  // namespace kg
