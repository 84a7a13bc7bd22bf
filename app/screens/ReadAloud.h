#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

// Reads aloud, while the read-aloud switch is on, what keyboard focus comes to rest on: a card
// its word, a home tile or a button its caption. A child who cannot read yet hears where the
// keys have taken them. Taps are left as they are: they hide the focus ring and read nothing.
class ReadAloud {
  public:
    ReadAloud() = delete;

    // Starts following keyboard focus (once per process is enough; again replaces the first).
    static void Listen();

    // The recording that reads `focused` aloud, as a resource path: the word of a card (and of
    // a quiz answer, whose caption is a card's word), else the caption's own recording. None
    // for what has no caption, and for numbers (the grown-ups' sum is for a grown-up to read).
    static std::optional<std::string> RecordingOf(const engine::Object& focused);

    // "Start the Quiz!" -> "Sounds/Captions/start-the-quiz": the caption in lower case, each run of
    // other characters than letters and digits one hyphen, none at either end.
    static std::string CaptionPath(std::string_view caption);

    // What a button or tile says: its caption when it has one, else the text of its label (the
    // first text among its descendants); empty when neither.
    static std::string CaptionOf(const engine::Object& object);
};
