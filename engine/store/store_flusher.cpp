/*
 * Writes pending store changes at frame end, at most once per unscaled second.
 */
#include "engine/store/store_flusher.h"

#include "engine/core/engine.h"

namespace bp {

void StoreFlusher::endFrame(Engine& e) { store_->flushIfDue(e.time().unscaledTimeAsDouble(), 1.0); }

}  // namespace bp
