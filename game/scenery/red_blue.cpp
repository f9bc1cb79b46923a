/*
 * An endless task alternates the two lights; an unset light is skipped and the other still blinks.
 */
#include "game/scenery/red_blue.h"

void RedBlue::start() { startTask(flash()); }

bp::Task RedBlue::flash() {
  while (true) {
    show(true);
    co_await bp::WaitForSeconds{kHalfCycle};
    show(false);
    co_await bp::WaitForSeconds{kHalfCycle};
  }
}

void RedBlue::show(bool red) {
  if (_Red) _Red->setActive(red);
  if (_Blue) _Blue->setActive(!red);
}
