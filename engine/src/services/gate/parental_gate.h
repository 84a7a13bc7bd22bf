#pragma once
// The grown-up gate: before a link that leaves the app is handed to the system, a small panel
// asks a question that a young child cannot answer (a two-digit sum with three choices). The
// right answer opens the link; a wrong one, Cancel or the back key open nothing. Built in code
// with the engine's own widgets, like the share sheet.
#include "engine/component.h"

#include <string>

namespace engine::gate {

// The controller on the gate's root object "ParentalGate". Its buttons call the handlers below
// by name, so the type is registered (as "ParentalGate") before the first gate is built.
class ParentalGate : public Component {
  public:
    // Builds the gate for `url` as a persistent root "ParentalGate", replacing one that is still
    // open (whose link then stays closed). Transient: the returned object lives until the gate is
    // answered or cancelled.
    static Object& open(std::string url);

    // Button handlers: the choice at `index` (0, 1, 2), and Cancel.
    void answer(int index);
    void cancel();

    // Cancels on the back key.
    void update() override;

    const std::string& url() const { return m_url; }

  private:
    void close();
    std::string m_url;
    int m_right = 0; // index of the right choice
    bool m_done = false;
};

} // namespace engine::gate
