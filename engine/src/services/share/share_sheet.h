#pragma once
// The desktop share sheet: an overlay drawn with the engine's own widgets, standing in for the
// phone's share sheet. Built in code (the engine ships no resources of its own).
#include "engine/component.h"

#include <filesystem>
#include <string>

namespace engine::share {

class NativeShare;

// The controller on the sheet's root object. Its buttons call the handlers below by name, so
// the type is registered (as "ShareSheet") before the first sheet is built.
class ShareSheet : public Component {
  public:
    // Builds the sheet for the request as a persistent root "ShareSheet", replacing one that is
    // still open. Transient: the returned object lives until the sheet is closed.
    static Object& open(const NativeShare& request);

    // Button handlers.
    void copy_text();
    void open_file();
    void close();

    // Closes on the back key, as a phone's sheet does.
    void update() override;

    const std::string& subject() const { return m_subject; }
    const std::string& text() const { return m_text; }
    const std::filesystem::path& file() const { return m_file; }

  private:
    std::string m_subject;
    std::string m_text;
    std::filesystem::path m_file; // the previewed file; empty when the request had none
};

} // namespace engine::share
