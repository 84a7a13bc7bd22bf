/*
 * Turns queued activation paths into a pointer press at the end of one frame and a release at the
 * end of the next, then rebuilds the tree for the bridge and the page callback. A set m_held means
 * a press still awaits its release, so two taps never overlap.
 */
#include "access/publisher.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "platform/platform.h"
#include "ui/ui_system.h"

namespace engine::access {
namespace {

platform::Event pointer(platform::Event::Type type, Vec2 at) {
    platform::Event e = platform::Event::of(type);
    e.x = at.x;
    e.y = at.y;
    return e;
}

} // namespace

Publisher::Publisher(World& world, UiSystem& ui, platform::Platform& platform,
                     std::unique_ptr<DesktopBridge> bridge, std::function<void(const std::string&)> page)
    : m_world(world)
    , m_ui(ui)
    , m_platform(platform)
    , m_bridge(std::move(bridge))
    , m_page(std::move(page)) {}

Publisher::~Publisher() = default;

void Publisher::activate(std::string path) {
    m_waiting.push_back(std::move(path));
}

void Publisher::after_frame(bool drew) {
    if (m_bridge)
        m_bridge->pump();
    // The release reuses the stored point, not the object, which may be gone by now.
    if (m_held) {
        m_platform.inject(pointer(platform::Event::Type::PointerUp, *m_held));
        m_held.reset();
    } else {
        // Dead paths are dropped until one press goes out. With A gone and B, C live: this frame
        // presses B, the next releases it, the one after presses C.
        while (!m_waiting.empty() && !m_held) {
            const std::string path = std::move(m_waiting.front());
            m_waiting.pop_front();
            Object* object = m_world.find_path(path);
            if (!object || !object->active_in_hierarchy() || object->destroy_pending()) {
                log::write("accessibility: nothing to activate at '" + path + "'");
                continue;
            }
            m_held = m_ui.tap_point(*object);
            m_platform.inject(pointer(platform::Event::Type::PointerDown, *m_held));
        }
    }
    // An empty tree is built even if nothing was drawn.
    if (!drew && !m_tree.nodes.empty())
        return;
    m_tree = build(m_world, m_ui);
    if (m_bridge)
        m_bridge->show(m_tree);
    if (m_page) {
        std::string compact = m_tree.compact();
        if (compact != m_sent) {
            m_sent = std::move(compact);
            m_page(m_sent);
        }
    }
}

} // namespace engine::access
