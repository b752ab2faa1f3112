// The browser page around the game: its address's parameters, its safe-area insets, its storage and
// the moment it is hidden, reached through the page's script (index.html and vantorel.js).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace host {

struct PageInsets {
    int left = 0, top = 0, right = 0, bottom = 0; // device pixels
};

class WebPage {
public:
    /// The address's parameters as the game's flags: ?scene=S&level=N&safe-area=L,T,R,B&verbose
    /// becomes --scene S --level N --safe-area L,T,R,B --verbose; a script the page fetched becomes
    /// --script with the file it was written to.
    static std::vector<std::string> Arguments();
    /// The page's safe-area insets (CSS env(safe-area-inset-*)) in device pixels, as of now.
    static PageInsets SafeArea();
    /// Whether ?safe-area= was given, so the page's own insets are not used.
    static bool SafeAreaOverridden();

    /// The folder kept in the browser's storage; the page has loaded it before the game starts.
    static std::filesystem::path StoreFolder();
    /// Writes the store folder through to the browser's storage when any of its files changed since
    /// the last time; cheap when nothing did. The page signals each finished write.
    static void SyncStoreIfChanged();

    /// Another tab of the game took the store over: this one must not write it again.
    static bool StoreTakenAway();

    /// Calls `hidden` at the moment the page is hidden or left, before the browser stops its frames.
    static void OnHidden(std::function<void()> hidden);

    /// How long the game's part of the last frame took, for the page's frame-time readings.
    static void FrameWorked(double milliseconds);
    /// The first frame is on the canvas: the loading indicator goes.
    static void FirstFrameShown();
    /// A scripted run's end: its exit status and what it reported, on the console and on the page.
    static void ReportScriptResult(int code, const std::string& text);
    /// A line on the page's console.
    static void ConsoleLine(const std::string& text);
    /// The phone's back gesture reaches the game as the Escape key: one press, read in the next frame.
    static void PressBack();
};

} // namespace host
