#pragma once
#include <engine/component.h>
#include <engine/handle.h>

namespace engine {
class Text;
}

// The flashcards screen: every card of the chosen category as a tile in a scrolling grid, a back
// button to the home screen and a button that starts the quiz over the same cards.
class UIFlashcardsScene : public engine::Component {
  public:
    engine::ObjectHandle content;    // holds the tiles; has a GridLayout; its parent is the viewport
    engine::ObjectHandle scrollView; // carries the ScrollRect
    int cardCount = 0;
    // The header's caption: the chosen category's name.
    engine::Ref<engine::Text> title;

    void start() override;

    void CalulateContentSize();
    void InitScene();

    void OnClickBack();
    void OnClickQuiz();
    // Opens listen and find over the same category (the screen "Listen").
    void OnClickListen();
};
