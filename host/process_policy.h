#pragma once

// Choices that hold for the whole process and belong to the program that owns it, not to the
// module it loads: the style of the toolkit's controls and the shared thread pool's size. The host
// makes them before it loads the window; tests and benchmarks that render screens without the
// host make the same ones (process_policy_at_start.cpp).
namespace ProcessPolicy {

// The toolkit's own controls (switches, progress) use the Material style, coloured from the
// theme; a style chosen in the environment wins. Set through the environment, which the controls
// read when they first load, so the module need not link them and they stay out of memory until a
// screen uses one. Before the engine loads the first screen.
void chooseControlsStyle();

// Qt's raster painting splits a large fill across the shared thread pool, one thread per core,
// each kept for half a minute after. The client paints a few large areas when a screen first
// shows and small ones after: two threads do that as well, and an idle client keeps none.
void limitPaintingThreads();

// Both of the above.
void apply();

} // namespace ProcessPolicy
