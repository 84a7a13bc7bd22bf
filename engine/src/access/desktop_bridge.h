#pragma once
// The desktop's accessibility bridge: the screen's tree offered to screen readers over the
// accessibility bus, as the desktop's own toolkits offer theirs.
#include "access/access_tree.h"
#include "engine/math.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::access {

class DesktopBridge {
  public:
    struct Hooks {
        std::function<void()> wake;                            // thread-safe: ends the loop's idle wait
        std::function<void(const std::string& path)> activate; // a screen reader clicked the object
        std::function<Vec2()> window_origin;                   // the window's top-left on the screen
    };
    // Joins the accessibility bus, or gives nullptr when there is none to join (NO_AT_BRIDGE=1, no
    // session bus, a bus that does not answer, a build without the bridge): then the app goes on
    // as before, having logged one line at most.
    static std::unique_ptr<DesktopBridge> start(const std::string& app_name, const std::string& title,
                                                Hooks hooks);
    ~DesktopBridge();
    DesktopBridge(const DesktopBridge&) = delete;
    DesktopBridge& operator=(const DesktopBridge&) = delete;

    // Shows `tree` from now on: what changed from the last one is told to the screen readers
    // (names, states, children, the focus).
    void show(const Tree& tree);
    // Answers what the screen readers asked, without waiting; once a frame. Between frames a
    // request (or a timer of the bridge's own) wakes the idle loop.
    void pump();
    struct Impl;

  private:
    explicit DesktopBridge(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine::access
