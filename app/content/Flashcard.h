#pragma once
#include <string>

// One card: its picture, its word and the recording of the word.
struct Flashcard {
    std::string image; // resource path of the picture (a sprite)
    std::string text;  // the word, as shown and as the quiz's answer
    std::string sound; // resource path of the spoken word (an audio clip)
};
