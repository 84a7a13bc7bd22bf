#pragma once
// The grown-up gate: before a link that leaves the app is handed to the system (or before the app
// shows a grown-ups' page), a small panel asks a two-digit sum whose answer is typed on a number
// pad, or with the keyboard's digits, Backspace and Return. The right answer opens the link; a
// wrong one opens nothing and locks the pad for a few seconds, shown as a countdown, before a new
// sum is asked (also in a gate opened again meanwhile); Cancel or the back key close it. Built in
// code with the engine's own widgets, like the share sheet.
#include "engine/component.h"

#include <functional>
#include <string>

namespace engine::gate {

// The controller on the gate's root object "ParentalGate". Its buttons call the handlers below
// by name, so the type is registered (as "ParentalGate") before the first gate is built.
class ParentalGate : public Component {
  public:
    // How long a wrong answer locks the pad, in seconds of app time.
    static constexpr double pause_seconds = 4.0;
    // At most this many digits are typed: every sum asked has two.
    static constexpr std::size_t max_digits = 2;

    // Builds the gate for `url` as a persistent root "ParentalGate", replacing one that is still
    // open (whose link then stays closed). Transient: the returned object lives until the gate is
    // answered or cancelled.
    static Object& open(std::string url);
    // The same, for a page of the app itself: `then` (named by `what` in the log) is called, once,
    // when the gate is answered rightly, and never when it is cancelled or replaced.
    static Object& open(std::string what, std::function<void()> then);

    ParentalGate() { join(Step::Animate); }

    // Button handlers: a digit 0-9 of the pad, its delete key, OK, and Cancel.
    void digit(int value);
    void erase();
    void submit();
    void cancel();

    // The keyboard: digits, Backspace and Return type as the pad does; Escape and Alt+Left cancel.
    void update() override;
    // Counts the pause down; true while it runs, so that the countdown is drawn.
    bool animate(float dt) override;

    const std::string& what() const { return m_what; }

  private:
    static Object& build(std::string what, std::string note, std::function<void()> then);
    void ask();
    void show_pause(double now);
    void close();

    std::string m_what;
    std::function<void()> m_then;
    std::string m_typed;
    int m_sum = 0;
    bool m_paused = false;
    int m_shown_seconds = -1;
    bool m_was_full = false; // both digits were in at the end of the last frame
    bool m_done = false;
};

} // namespace engine::gate
