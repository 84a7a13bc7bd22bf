#pragma once
#include "engine/component.h"

#include <string>

namespace engine {

// What a screen reader is told about its object beyond what the object's widgets show. Without
// one, a button is named by its caption or its label, a text is read as it is, a scroll view is
// a list of what it holds, and a picture is left out as decoration.
//   role         "" (from the widgets), "button", "switch" (a button that is on or off),
//                "heading", "label", "image" (a picture that says something: give it a name) or
//                "hidden" (the object and everything under it are left out);
//   name         said in place of the name the widgets give;
//   description  said after the name and role ("45 cards");
//   live         a text whose changes are told as they happen, politely (a quiz's "Right!").
// The screen reader hears of a change with the next frame drawn; the setters ask for one.
class Accessible : public Component {
  public:
    std::string role;
    std::string name;
    std::string description;
    bool live = false;

    bool checked() const { return m_checked; }
    // A switch's state.
    void set_checked(bool on);
    void set_name(std::string text);
    void set_description(std::string text);

  private:
    bool m_checked = false;
};

} // namespace engine
