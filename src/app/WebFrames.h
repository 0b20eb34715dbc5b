// The game's frame loop in a web page: the browser calls one frame per display refresh.
#pragma once

struct AppOptions;
class Autoplay;
class Engine;
class IBackend;

// Hands the frame loop to the page and never returns; the objects passed stay alive with the
// page. Each frame steps the engine on the clock, lets the built-in player look at it, and has
// the data folder copied to the browser's storage when the frame wrote to it. While nothing
// moves it asks for no frames until the next event or timed wake-up, as the native loop sleeps.
// A tab going out of sight runs one more step (the game hears it lose focus and stores the
// board) and a copy, then stops the loop; back in sight, a level in play shows the pause screen.
[[noreturn]] void RunWebFrames(Engine& engine, IBackend& backend, Autoplay& player, const AppOptions& options);
