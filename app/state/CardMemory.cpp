/*
 * Keeps each card's level and each category's stars in the engine's preferences and holds no
 * progress of its own, so every query reads the store again. Grade() stores a card's new level,
 * then recounts the category's known cards and raises its stored stars. A category or card outside
 * the catalogue ends as an empty list or an empty key, which the callers take as nothing to read
 * or write.
 */
#include "state/CardMemory.h"

#include "content/CatalogueData.h"

#include <engine/prefs.h>

#include <algorithm>
#include <cstddef>

namespace {

// Saved keys begin with these prefixes: changing one orphans the progress already stored, and
// ResetAll() would no longer match it.
const std::string card_prefix = "CARD_";
const std::string stars_prefix = "STARS_";

// The cards of a category in the table; none for an index outside the menu.
std::span<const CatalogueCard> cards_of(int category) {
    if (category < 0 || category >= static_cast<int>(kCatalogue.size()))
        return {};
    return kCatalogue[static_cast<std::size_t>(category)].cards;
}

int card_count(int category) {
    return static_cast<int>(cards_of(category).size());
}

} // namespace

std::string CardMemory::Key(int category, int card) {
    const std::span<const CatalogueCard> cards = cards_of(category);
    // A category outside the menu has no cards, so this test rejects it too and the table lookup
    // below stays in range.
    if (card < 0 || card >= static_cast<int>(cards.size()))
        return {};
    return card_prefix + std::string(kCatalogue[static_cast<std::size_t>(category)].folder) + "_" +
           std::string(cards[static_cast<std::size_t>(card)].slug);
}

// Unlike a card's key, this one holds the category's position, so reordering the categories would
// give stored stars to another category.
std::string CardMemory::StarsKey(int category) {
    return stars_prefix + std::to_string(category);
}

bool CardMemory::IsProgressKey(std::string_view key) {
    return key.starts_with(card_prefix) || key.starts_with(stars_prefix);
}

CardMemory::Level CardMemory::GetLevel(int category, int card) {
    const std::string key = Key(category, card);
    if (key.empty() || !engine::prefs::has_key(key))
        return NOT_MET;
    const int stored = engine::prefs::get_int(key);
    if (stored < MISSED)
        return NOT_MET;
    return static_cast<Level>(std::min(stored, static_cast<int>(KNOWN)));
}

void CardMemory::Grade(int category, int card, bool right) {
    const std::string key = Key(category, card);
    if (key.empty())
        return;
    const Level level = GetLevel(category, card);
    const int graded = !right             ? MISSED
                       : level == NOT_MET ? KNOWN
                                          : std::min(level + 1, static_cast<int>(KNOWN));
    engine::prefs::set_int(key, graded);
    // Counted after the new level is stored, because Count() reads the store: with 3 of 12 known,
    // a fourth makes 4 and earns the first star.
    const int reached = StarsFor(Count(category, KNOWN), card_count(category));
    if (reached > StoredStars(category))
        engine::prefs::set_int(StarsKey(category), reached);
}

int CardMemory::Count(int category, Level level) {
    int count = 0;
    for (int i = 0, n = card_count(category); i < n; ++i)
        if (GetLevel(category, i) == level)
            ++count;
    return count;
}

std::vector<int> CardMemory::Cards(int category, Level level) {
    std::vector<int> cards;
    for (int i = 0, n = card_count(category); i < n; ++i)
        if (GetLevel(category, i) == level)
            cards.push_back(i);
    return cards;
}

std::vector<int> CardMemory::ToPractise(int category, int max) {
    std::vector<int> cards = Cards(category, MISSED);
    const std::vector<int> again = Cards(category, RIGHT_ONCE);
    cards.insert(cards.end(), again.begin(), again.end());
    // The cut falls on the end, so missed cards go first: 7 missed and 5 right once with a max of
    // 10 give all 7 and the first 3. A negative max gives none.
    if (static_cast<int>(cards.size()) > std::max(max, 0))
        cards.resize(static_cast<std::size_t>(std::max(max, 0)));
    return cards;
}

int CardMemory::Stars(int category) {
    // The cards known count too, so that a file whose stars were lost (a damaged file's salvage
    // keeps only whole pairs) shows at least what its cards have earned.
    return std::max(StoredStars(category), StarsFor(Count(category, KNOWN), card_count(category)));
}

int CardMemory::StoredStars(int category) {
    return std::clamp(engine::prefs::get_int(StarsKey(category)), 0, STARS_MAX);
}

int CardMemory::StarsFor(int known, int count) {
    // Without this, an empty category would pass the test for all cards known and earn 3 stars.
    if (count <= 0 || known <= 0)
        return 0;
    // Whole-number comparisons, so that 4 of 12 is exactly a third.
    const long k = known, n = count;
    if (k >= n)
        return 3;
    // Of 12 cards, 8 give 24 against 24 and earn 2 stars; 7 give 21 and fall through to 1.
    if (k * 3 >= n * 2)
        return 2;
    if (k * 3 >= n)
        return 1;
    return 0;
}

void CardMemory::ResetAll() {
    if (engine::Prefs* store = engine::current_prefs())
        store->delete_keys_if(IsProgressKey);
}
