#pragma once
#include "engine/resources.h"

#include <memory>

namespace engine {

// A decoded picture (".png"), kept as pixels; the renderer makes its texture on first draw.
class Sprite : public Asset {
  public:
    static constexpr const char* extension = ".png";
    struct Backend; // the platform's pixels and texture
    // The platform that decodes a picture makes its backend and says how to free it, so the
    // engine's core can hold sprites without knowing the platform.
    using BackendPtr = std::unique_ptr<Backend, void (*)(Backend*)>;
    Sprite(BackendPtr backend, int width, int height);
    ~Sprite() override;
    int width() const { return m_width; }
    int height() const { return m_height; }
    Backend* backend() const { return m_backend.get(); }

  private:
    BackendPtr m_backend;
    int m_width = 0, m_height = 0;
};

} // namespace engine
