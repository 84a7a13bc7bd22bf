#include "content/DBFlashcards.h"

#include "state/Game.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace {

// The words of each category in the order of display and of the quiz. The order is the app's
// own and is not alphabetical everywhere ("Candy cane" before "Candy", "Dragon fruit" after
// "Pineapple", "Drum set" before "Drum").
constexpr std::array<std::string_view, 50> kAnimal{
    "Anteater", "Bat", "Beetle", "Bulldog", "Butterfly", "Camel", "Cat", "Chameleon", "Clownfish",
    "Cobra", "Cow", "Crab", "Crocodile", "Duck", "Elephant", "Frog", "Giraffe", "Hen",
    "Hippopotamus", "Kangaroo", "Lion", "Llama", "Macaw", "Monkey", "Moose", "Mouse", "Octopus",
    "Ostrich", "Owl", "Panda", "Pelican", "Penguin", "Pig", "Rabbit", "Racoon", "Ray",
    "Rhinoceros", "Sea cow", "Shark", "Sheep", "Siberian husky", "Sloth", "Snake", "Spider",
    "Squirrel", "Swan", "Tiger", "Toucan", "Turtle", "Whale"};

constexpr std::array<std::string_view, 50> kOccupation{
    "Air hostess", "Artist", "Astronaut", "Athlete", "Basketball player", "Butler", "Captain",
    "Chef", "Clown", "Cooker", "Courier", "Detective", "Diver", "Doctor", "Engineer", "Farmer",
    "Firefighter", "Guide", "Hacker", "Hunter", "Judge", "Lumberjack", "Mafia", "Maid", "Mechanic",
    "Military", "Nun", "Nurse", "Office worker", "Photographer", "Pilot", "Police", "Postman",
    "Priest", "Programmer", "Racer", "Sailor", "Scientist", "Secretary", "Singer", "Soldier",
    "Student", "Surgeon", "Taxi driver", "Teacher", "Telemarketer", "Thief", "Waiter", "Welder",
    "Wrestling"};

constexpr std::array<std::string_view, 58> kFood{
    "Bacon", "Boiled egg", "Bread", "Brochette", "Cake", "Candy cane", "Candy", "Canned food",
    "Cheese", "Chicken", "Chinese food", "Chocolate", "Cookie", "Cotton candy", "Crab",
    "Croissant", "Cupcake", "Doughnut", "Fish", "French fries", "Fried egg", "Gingerbread man",
    "Hamburger", "Honey", "Hot dog", "Ice cream", "Jelly", "Kebab", "Ketchup", "Lobster",
    "Lollipop", "Macarons", "Marmalade", "Muffin", "Nachos", "Noodles", "Olive oil", "Onion rings",
    "Oyster", "Pancakes", "Pepper", "Pie", "Pizza", "Popcorn", "Rice", "Salad", "Salt", "Sandwich",
    "Shrimp", "Snack", "Soup", "Spaghetti", "Steak", "Sushi", "Taco", "Toast", "Vinegar", "Yogurt"};

constexpr std::array<std::string_view, 48> kFruitVegetable{
    "Apple", "Artichoke", "Asparagus", "Avocado", "Banana", "Blueberries", "Cabbage", "Carambola",
    "Carrot", "Cauliflower", "Cherry", "Chili", "Coconut", "Corn", "Courgette", "Cucumber",
    "Eggplant", "Ginger", "Grapes", "Horseradish", "Kiwi", "Lemon", "Lettuce", "Mango",
    "Mangosteen", "Melon", "Mushroom", "Olive", "Onion", "Orange", "Papaya", "Parsley", "Peach",
    "Peanut", "Pear", "Peas", "Pepper", "Pineapple", "Dragon fruit", "Pomegranate", "Potato",
    "Pumpkin", "Radish", "Raspberry", "Spring onion", "Strawberry", "Tomato", "Watermelon"};

constexpr std::array<std::string_view, 20> kSport{
    "American football", "Archery", "Baseball", "Basketball", "Bicycle", "Boxing", "Fencing",
    "Football", "Golf", "Gymnastics", "Hockey", "Ice skate", "Karate", "Ping pong", "Roller skate",
    "Rugby", "Skateboard", "Swimming", "Tennis", "Volleyball"};

constexpr std::array<std::string_view, 30> kClothes{
    "Basketball jersey", "Bikini", "Boots", "Cap", "Dress", "Flip flops", "Glasses", "Hat",
    "Jacket", "Jeans", "Lingerie", "Mittens", "Necktie", "Pamela", "Parka", "Raincoat", "Scarf",
    "Shirt", "Shoes", "Shorts", "Skirt", "Slippers", "Socks", "Sweater", "Sweatshirt", "Swimsuit",
    "Underpants", "Underwear", "Vest", "Winter hat"};

constexpr std::array<std::string_view, 12> kZodiac{
    "Aquarius", "Aries", "Cancer", "Capricorn", "Gemini", "Leo", "Libra", "Pisces", "Sagittarius",
    "Scorpio", "Taurus", "Virgo"};

constexpr std::array<std::string_view, 20> kVehicle{
    "Airplane", "Ambulance", "Bicycle", "Bus", "Cable car", "Car", "Helicopter", "Hot air balloon",
    "Hoverboard", "Motorcycle", "Rocket", "Roller skates", "Sailboat", "Ship", "Skateboard",
    "Train", "Tram", "Truck", "Underground train", "Zeppelin"};

constexpr std::array<std::string_view, 43> kInstrument{
    "Accordion", "Acoustic guitar", "Amplifier", "Bagpipes", "Balalaika", "Banjo", "Bell",
    "Cabasa", "Chimes", "Clave", "Conga", "Cymbals", "Djembe", "Domra", "Drum set", "Drum",
    "Drumsticks", "Electric guitar", "Flute", "French horn", "Harmonica", "Harp", "Keyboard",
    "Keytar", "Maracas", "Metronome", "Microphone", "Mixer", "Pedal", "Percussion", "Piano",
    "Saxophone", "Sitar", "Stand", "Synthesizer", "Tambourine", "Triangle", "Trumpet",
    "Tuning fork", "Turntable", "Ukulele", "Violin", "Xylophone"};

constexpr std::array<std::string_view, 48> kHumanBody{
    "Abs", "Arm", "Back", "Bladder", "Blood", "Brain", "Breast", "Buttocks", "DNA", "Ear", "Elbow",
    "Eye", "Fetus", "Finger", "Foot", "Gallbladder", "Hand", "Head", "Heart", "Intestine", "Joint",
    "Kidneys", "Knee", "Leg", "Lips", "Liver", "Lungs", "Muscles", "Navel", "Neck", "Neuron",
    "Nose", "Pancreas", "Pelvis", "Penis", "Rib cage", "Skin", "Skull", "Sperm", "Spine", "Spleen",
    "Stomach", "Testicle", "Throat", "Thyroid", "Tongue", "Tooth", "Uterus"};

Flashcard make_card(std::string_view folder, std::string_view word) {
    const std::string slug = DBFlashcards::Slug(word);
    return Flashcard{"Flashcards/" + std::string(folder) + "/" + slug, std::string(word),
                     "Sounds/" + std::string(folder) + "/" + slug};
}

// A category's list, made from a fixed-size array of fresh cards.
template<std::size_t N>
std::vector<Flashcard> make_list(std::string_view folder, const std::array<std::string_view, N>& words) {
    std::array<Flashcard, N> cards;
    for (std::size_t i = 0; i < N; ++i)
        cards[i] = make_card(folder, words[i]);
    return std::vector<Flashcard>(cards.begin(), cards.end());
}

}

DBFlashcards::DBFlashcards()
    : dbFlashCard()
    , dbAnimal(make_list("Animal", kAnimal))
    , dbOccupation(make_list("Occupation", kOccupation))
    , dbFood(make_list("Food", kFood))
    , dbFruitVegetable(make_list("FruitVegetable", kFruitVegetable))
    , dbSport(make_list("Sport", kSport))
    , dbClothes(make_list("Clothes", kClothes))
    , dbZodiac(make_list("Zodiac", kZodiac))
    , dbVehicle(make_list("Vehicle", kVehicle))
    , dbInstrument(make_list("Instrument", kInstrument))
    , dbHumanBody(make_list("HumanBody", kHumanBody)) {
    const std::vector<Flashcard>& chosen = GetDB();
    for (std::size_t i = 0; i < chosen.size(); ++i)
        dbFlashCard.emplace(static_cast<int>(i), chosen[i]);
}

const std::vector<Flashcard>& DBFlashcards::GetDB() const {
    // Without an application state there is no chosen category; the animals stand in, as for
    // any index outside the menu.
    const int index = Game::instance ? Game::instance->FlashcardsMenuIndex : ANIMAL;
    if (index == ANIMAL)
        return dbAnimal;
    if (index == OCCUPATION)
        return dbOccupation;
    if (index == FOOD)
        return dbFood;
    if (index == FRUIT_VEGETABLE)
        return dbFruitVegetable;
    if (index == SPORT)
        return dbSport;
    if (index == CLOTHES)
        return dbClothes;
    if (index == ZODIAC)
        return dbZodiac;
    if (index == VEHICLE)
        return dbVehicle;
    if (index == INSTRUMENT)
        return dbInstrument;
    if (index == HUMAN_BODY)
        return dbHumanBody;
    return dbAnimal;
}

std::optional<std::string> DBFlashcards::GetImage(int index) const {
    const auto it = dbFlashCard.find(index);
    if (it == dbFlashCard.end())
        return std::nullopt;
    return it->second.image;
}

std::optional<std::string> DBFlashcards::GetText(int index) const {
    const auto it = dbFlashCard.find(index);
    if (it == dbFlashCard.end())
        return std::nullopt;
    return it->second.text;
}

std::optional<std::string> DBFlashcards::GetSound(int index) const {
    const auto it = dbFlashCard.find(index);
    if (it == dbFlashCard.end())
        return std::nullopt;
    return it->second.sound;
}

std::string DBFlashcards::Slug(std::string_view text) {
    std::string slug;
    slug.reserve(text.size());
    for (const char c : text)
        slug += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return slug;
}
