#pragma once
#include "state/FlashcardsMenu.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The category menu: the ten categories in home-screen order. A category's position in DB is its
// category index.
class DBFlashcardsMenu {
  public:
    DBFlashcardsMenu();

    std::vector<FlashcardsMenu> DB;

    // The tile picture path / caption of the category at `index`; empty when there is none.
    std::optional<std::string> GetImage(int index) const;
    std::optional<std::string> GetText(int index) const;

  private:
    std::map<int, FlashcardsMenu> dbFlashCardsMenu;
};
