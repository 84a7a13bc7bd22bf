#pragma once
// Keeps the screen's accessibility tree up to date for what shows it to screen readers (the
// desktop's bridge, the page's mirror), and taps what they activate as a finger would.
#include "access/access_tree.h"
#include "access/desktop_bridge.h"
#include "engine/math.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
class UiSystem;
namespace platform {
class Platform;
}
} // namespace engine

namespace engine::access {

class Publisher {
  public:
    // `page`, when given, is told the tree's compact list (Tree::compact) each time it changes.
    Publisher(World& world, UiSystem& ui, platform::Platform& platform, std::unique_ptr<DesktopBridge> bridge,
              std::function<void(const std::string&)> page = {});
    ~Publisher();

    // Taps the object at `path` through the platform's events, as a finger would: pressed at
    // its centre at the end of this frame, released at the end of the next (what is under the
    // point then takes the tap, so a panel over it takes it as it takes a finger's).
    void activate(std::string path);
    // At the end of each frame: the bridge answers what was asked, the activations move on, and
    // when the frame drew something the tree is read again and what changed is told.
    void after_frame(bool drew);
    const Tree& tree() const { return m_tree; }
    // An activation waits or is under way: the loop must run frames for it.
    bool busy() const { return m_held.has_value() || !m_waiting.empty(); }

  private:
    World& m_world;
    UiSystem& m_ui;
    platform::Platform& m_platform;
    std::unique_ptr<DesktopBridge> m_bridge;
    std::function<void(const std::string&)> m_page;
    Tree m_tree;
    std::string m_sent;                // the compact list the page has
    std::deque<std::string> m_waiting; // paths to tap, in order
    std::optional<Vec2> m_held;        // where the press of the tap under way is
};

} // namespace engine::access
