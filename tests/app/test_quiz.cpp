// The quiz screen and its result panel on the real scene and template: whole runs over a
// category, the drawing of the answers, scoring, sounds, rate-us counting, and the panel's
// replay, next, close and menu buttons.
#include "quiz_test_support.h"

#include "state/Helper.h"

#include <engine/anim.h>
#include <engine/prefs.h>
#include <engine/random.h>

#include <algorithm>
#include <array>
#include <set>

using apptest::LogCapture;
using apptest::QuizFixture;

namespace {

// Tests enter a category through the fixture, press answer and panel buttons, and read the outcome
// from the labels, the picture, the log, the stored prefs and the root objects. The quiz and its
// panel meet in Game::instance: the chosen category index and the loaded card database are read
// there, and a move to another category replaces both.
class QuizTest : public QuizFixture {};

// Reads whatever database is loaded at the moment of the call, so it has to come after enter().
// The database order is kept, because question i is compared with words[i].
std::vector<std::string> category_words() {
    std::vector<std::string> words;
    for (const Flashcard& card : Game::instance->FlashcardsDB->GetDB())
        words.push_back(card.text);
    return words;
}

} // namespace

TEST_F(QuizTest, AllRightInTheZodiacAsksTwelveQuestionsInOrderAndScoresTwelve) {
    enter(DBFlashcards::ZODIAC);
    const std::vector<std::string> words = category_words();
    ASSERT_EQ(words.size(), 12u);
    EXPECT_EQ(quiz->answers.size(), 12u);
    LogCapture log;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("question " + std::to_string(i));
        ASSERT_EQ(quiz->Index, i);
        EXPECT_EQ(picture(), "Flashcards/Zodiac/" + DBFlashcards::Slug(words[static_cast<std::size_t>(i)]));
        EXPECT_EQ(label(static_cast<std::size_t>(right_button())), words[static_cast<std::size_t>(i)]);
        // Emptied just before the press, so the comparison below sees the lines of this one answer
        // and nothing from drawing the question before it.
        log.clear();
        press(right_button());
        EXPECT_EQ(quiz->Score, i + 1);
        // The eleventh answer (i = 10) is the last to log four lines, ending in "Rate us count11".
        // The twelfth has no next question to ask and logs "correct" alone.
        if (i < 11) {
            // The next question is asked before the rate-us count.
            EXPECT_EQ(log.lines(), (std::vector<std::string>{"correct", std::to_string(i + 1), "ShowRateUs",
                                                             "Rate us count" + std::to_string(i + 1)}));
            EXPECT_EQ(panel(), nullptr);
        } else {
            EXPECT_EQ(log.lines(), (std::vector<std::string>{"correct"})) << "the last answer counts nothing";
        }
    }
    // Every answer but the last counted one interaction.
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 11);
    EXPECT_EQ(app->roots_named(Const::PREFAB_NAME_UI_QUIZGAME_END).size(), 1u);
    // Kept in a local because the begin and end passed to the searches must belong to the same
    // vector.
    const std::vector<std::string> playing = effects();
    EXPECT_NE(std::find(playing.begin(), playing.end(), "Sounds/stadium_soccer_crowd_short_cheer"),
              playing.end());
    EXPECT_NE(std::find(playing.begin(), playing.end(), "Sounds/Correct"), playing.end());

    // The panel's root object is already there after the last press, but a frame is run before its
    // score and title picture are read.
    app->frames(1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->txtScore->text(), "12/12");
    ASSERT_TRUE(panel()->imageTitle->sprite());
    // The title shows the first card of the category, although the run ended on the twelfth.
    EXPECT_EQ(panel()->imageTitle->sprite()->resource_path(), "Flashcards/Zodiac/aquarius");
    // The panel keeps a link back to the quiz object, and its replay and next buttons act on the
    // quiz through it.
    EXPECT_EQ(panel()->uiQuizGameScene.get(), &quiz->object());
}

TEST_F(QuizTest, AllWrongStillMovesOnWithTheWrongSoundAndScoresNothing) {
    enter(DBFlashcards::ZODIAC);
    LogCapture log;
    for (int i = 0; i < 12; ++i) {
        press(a_wrong_button());
        // Wrong answers advance just like right ones. After the twelfth, Index is 12, one past the
        // last question, and does not stop at 11.
        EXPECT_EQ(quiz->Index, i + 1);
    }
    EXPECT_EQ(quiz->Score, 0);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "wrong"), 12);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "correct"), 0);
    const std::vector<std::string> playing = effects();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "Sounds/Wrong"), 12);
    app->frames(1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->txtScore->text(), "0/12");
}

TEST_F(QuizTest, WrongWordsAreDistinctWordsOfTheCategoryAndTheRightButtonIsUniform) {
    enter(DBFlashcards::ANIMAL);
    const std::vector<std::string> words = category_words();
    const std::set<std::string> category(words.begin(), words.end());
    // A fixed seed makes the 2000 draws the same in every run, so the statistical check below
    // cannot fail now and then by chance.
    engine::Random::shared().seed(20240611);
    std::array<int, 4> right_on{};
    constexpr int draws = 2000;
    for (int q = 0; q < draws; ++q) {
        // Setting Index and calling Quiz() draws a question without answering one. With q % 50 the
        // loop goes through the fifty animals forty times, so every word takes its turn as the
        // right one.
        quiz->Index = q % 50;
        quiz->Quiz();
        const std::string& word = words[static_cast<std::size_t>(quiz->Index)];
        const std::vector<std::string> shown = labels();
        ASSERT_EQ(shown[static_cast<std::size_t>(right_button())], word) << "question " << q;
        // A set, so that a word shown on two wrong buttons is stored once and the size falls below
        // three.
        std::set<std::string> wrong;
        for (int i = 0; i < 4; ++i) {
            if (i == right_button())
                continue;
            const std::string& w = shown[static_cast<std::size_t>(i)];
            ASSERT_NE(w, word) << "question " << q;
            // Membership is tested against the whole category, which catches a blank label as well
            // as a word from another category.
            ASSERT_TRUE(category.count(w)) << w;
            wrong.insert(w);
        }
        ASSERT_EQ(wrong.size(), 3u) << "question " << q;
        ++right_on[static_cast<std::size_t>(right_button())];
    }
    // Chi-square over four equally likely buttons, three degrees of freedom: 16.27 is the 0.1 %
    // tail, so a fair draw fails this about once in a thousand seeds (and never with this one).
    double chi2 = 0.0;
    // The expected count is 2000 / 4 = 500 for each button. Counts of 520, 480, 510 and 490 would
    // give (400 + 400 + 100 + 100) / 500 = 2.0, far below the limit.
    for (int count : right_on)
        chi2 += (count - draws / 4.0) * (count - draws / 4.0) / (draws / 4.0);
    EXPECT_LT(chi2, 16.27) << right_on[0] << " " << right_on[1] << " " << right_on[2] << " " << right_on[3];

    // The draws come from the shared generator, so a seed repeats a question exactly.
    std::vector<std::vector<std::string>> first, second;
    // Both runs seed the generator again before drawing. With a single seed before the loop, the
    // second run would carry on the sequence where the first one stopped, and the labels would
    // differ.
    for (auto* run : {&first, &second}) {
        engine::Random::shared().seed(7);
        for (int q = 0; q < 5; ++q) {
            quiz->Index = q;
            quiz->Quiz();
            run->push_back(labels());
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(QuizTest, MoreButtonsThanWordsLeavesTheSpareOnesBlankInsteadOfDrawingForEver) {
    enter(DBFlashcards::ZODIAC);
    // A screen with thirteen buttons over the twelve zodiac words.
    engine::Object& screen = engine::create_object("BigQuiz");
    // A second quiz component beside the one in the scene. It draws from the same Game::instance
    // database, which is why the zodiac is entered first.
    UIQuizScene& big = screen.add_component<UIQuizScene>();
    for (int i = 0; i < 13; ++i) {
        engine::Object& button = engine::create_object("BtnAnswer");
        button.set_parent(&screen, false);
        // The label is a child of the button because the word is looked up with
        // get_component_in_children, here and in the check below.
        engine::Object& text = engine::create_object("Label");
        text.set_parent(&button, false);
        text.add_component<engine::Text>();
        big.btnAnswers.emplace_back(&button.add_component<engine::Button>());
    }
    // The component is made in code and not from the scene file, so its buttons and image have to
    // be wired by hand before Quiz() uses them.
    big.imgQuiz = engine::Ref<engine::Image>(&screen.add_component<engine::Image>());
    big.Quiz();
    // One right word and eleven wrong ones fill twelve buttons, and the thirteenth stays empty. If
    // a word were repeated to fill it, blank would be 0; if a word were repeated in place of
    // another, the set would hold fewer than twelve.
    std::set<std::string> shown;
    int blank = 0;
    for (auto& button : big.btnAnswers) {
        const std::string word = button->object().get_component_in_children<engine::Text>()->text();
        if (word.empty())
            ++blank;
        else
            shown.insert(word);
    }
    EXPECT_EQ(shown.size(), 12u);
    EXPECT_EQ(blank, 1);
}

TEST_F(QuizTest, TheTwentiethCountedAnswerOpensTheRateUsPromptOverTheNextQuestion) {
    // Stored before the quiz is entered, so one answer takes the count from 19 to 20, the value at
    // which the prompt opens.
    engine::prefs::set_int(Const::KEY_RATE_US_COUNT, 19);
    enter(DBFlashcards::SPORT);
    press(right_button());
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 20);
    EXPECT_EQ(app->roots_named(Const::PREFAB_NAME_UI_RATE_US).size(), 1u);
    EXPECT_EQ(quiz->Index, 1);
    // The first sport is american-football, so archery shows that the second question was already
    // drawn when the prompt opened over it.
    EXPECT_EQ(picture(), "Flashcards/Sport/archery");
}

TEST_F(QuizTest, BackReturnsToTheFlashcardsWithOneInterstitialOpportunity) {
    enter(DBFlashcards::VEHICLE);
    // interstitials() is a running total, so the test compares it with its value before the click
    // and not with a fixed number.
    const int before = interstitials();
    const std::size_t playing = effects().size();
    app->world().find("BtnBack")->get_component<engine::Button>()->click();
    EXPECT_EQ(interstitials(), before + 1);
    EXPECT_EQ(effects().size(), playing) << "no click sound";
    app->frames(1);
    EXPECT_EQ(app->world().scene_name(), Const::SCENE_FLASHCARDS);
}

TEST_F(QuizTest, SceneButtonsAreBoundToTheirHandlers) {
    enter(DBFlashcards::VEHICLE);
    engine::Object& canvas = *app->world().find("Canvas");
    // A missing object is reported without stopping the test, since a fatal assertion cannot be
    // used in a lambda that returns a value. The empty binding returned then makes the caller's
    // comparisons fail without a null pointer being followed.
    const auto binding = [&](const char* path) {
        engine::Object* object = canvas.find_path(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->get_component<engine::Button>()->on_click.at(0) : engine::Button::Binding{};
    };
    // Three numbers must agree for each button: its place among the siblings of the same name, its
    // place in btnAnswers and the argument handed to OnClickAnswer. If they differed, a tap would
    // be judged as another button's answer.
    for (int i = 0; i < 4; ++i) {
        const auto b = binding(("Answers/BtnAnswer[" + std::to_string(i) + "]").c_str());
        EXPECT_EQ(b.target.get(), &quiz->object());
        EXPECT_EQ(b.handler, "OnClickAnswer");
        EXPECT_EQ(b.argument, i);
        EXPECT_EQ(&quiz->btnAnswers[static_cast<std::size_t>(i)]->object(),
                  canvas.find_path("Answers/BtnAnswer[" + std::to_string(i) + "]"));
    }
    EXPECT_EQ(binding("Header/BtnBack").handler, "OnClickBack");
    EXPECT_EQ(binding("Header/BtnShare").handler, "OnClickShare");
    EXPECT_EQ(&quiz->imgQuiz->object(), app->world().find("ImgQuiz"));
}

// ---------------------------------------------------------------------------- result panel

TEST_F(QuizTest, PanelScoreIsRightAnswersOverQuestions) {
    struct Case {
        int category;
        int right;
        const char* label;
    };
    // The first case has no wrong answer, so score and question count are equal there. The second,
    // 17 right out of 50, is the one that tells the two numbers apart.
    for (const Case& c :
         {Case{DBFlashcards::INSTRUMENT, 43, "43/43"}, Case{DBFlashcards::ANIMAL, 17, "17/50"}}) {
        enter(c.category);
        play(c.right);
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->txtScore->text(), c.label);
        EXPECT_EQ(panel()->ScoreText(), c.label);
    }
}

TEST_F(QuizTest, ReplayRestartsTheSameCategoryUnderTheClosingPanel) {
    enter(DBFlashcards::ZODIAC);
    play(5);
    ASSERT_NE(panel(), nullptr);
    const int before = interstitials();
    panel_button("BtnRePlay").click();
    // The restart happens inside the click itself; no frame has run and the panel is still on the
    // screen.
    EXPECT_EQ(quiz->Index, 0);
    EXPECT_EQ(quiz->Score, 0);
    EXPECT_EQ(picture(), "Flashcards/Zodiac/aquarius");
    EXPECT_EQ(label(static_cast<std::size_t>(right_button())), "Aquarius");
    EXPECT_EQ(interstitials(), before + 1);
    EXPECT_TRUE(panel()->anim->get_bool(Const::ANIM_POPUP_CLOSE));

    // A second tap while the panel closes does nothing more.
    press(right_button());
    // The answer just given moved the quiz on to question 1. Had the second replay acted, Index
    // would be 0 again at the end of the test; had next acted, the category would have changed as
    // well.
    panel_button("BtnRePlay").click();
    panel_button("BtnNext").click();
    EXPECT_EQ(interstitials(), before + 1);
    EXPECT_EQ(Game::instance->FlashcardsMenuIndex, DBFlashcards::ZODIAC);

    // The closing animation removes the whole panel; the quiz goes on.
    app->wait(1.0);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(app->world().scene_name(), Const::SCENE_QUIZ);
    EXPECT_EQ(quiz->Index, 1);
}

TEST_F(QuizTest, NextGoesToTheFollowingCategoryAndWrapsAfterTheLast) {
    struct Case {
        int from, to;
        std::size_t questions;
        const char* first_picture;
    };
    // The first case is a plain step to the following category. The second starts from the last
    // one and has to come round to SPORT.
    for (const Case& c :
         {Case{DBFlashcards::HUMAN_BODY, DBFlashcards::ANIMAL, 50, "Flashcards/Animal/anteater"},
          Case{DBFlashcards::FRUIT_VEGETABLE, DBFlashcards::SPORT, 20,
               "Flashcards/Sport/american-football"}}) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        enter(c.from);
        // Leaves a score of 3, so the check for 0 after the click can tell a reset from a score
        // that was never raised.
        play(3);
        ASSERT_NE(panel(), nullptr);
        // Holding the old database keeps it alive, so the new one cannot be given the same address
        // and the comparison of pointers means what it says.
        const std::shared_ptr<DBFlashcards> old = Game::instance->FlashcardsDB;
        const int before = interstitials();
        LogCapture log;
        panel_button("BtnNext").click();
        EXPECT_EQ(Game::instance->FlashcardsMenuIndex, c.to);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().front(), std::to_string(c.to)) << "the new index is logged first";
        EXPECT_NE(Game::instance->FlashcardsDB, old);
        EXPECT_EQ(interstitials(), before + 1);
        EXPECT_EQ(quiz->Index, 0);
        EXPECT_EQ(quiz->Score, 0);
        EXPECT_EQ(quiz->answers.size(), c.questions);
        EXPECT_EQ(picture(), c.first_picture);

        // The new category runs to its own end, and its panel counts its own questions.
        app->wait(1.0);
        // The wait before this lets the old panel finish closing. Otherwise panel() could still
        // meet the old one when the new run ends.
        play(static_cast<int>(c.questions));
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->txtScore->text(), std::to_string(c.questions) + "/" + std::to_string(c.questions));
    }
}

TEST_F(QuizTest, CloseAndMenuReturnToTheFlashcardsWithOneInterstitialEachShareWithNone) {
    for (const char* button : {"BtnClose", "BtnMenu"}) {
        SCOPED_TRACE(button);
        enter(DBFlashcards::ZODIAC);
        play(12);
        ASSERT_NE(panel(), nullptr);
        const int before = interstitials();
        panel_button("BtnShare").click();
        EXPECT_EQ(interstitials(), before);
        // Counted after the share button was pressed, so a sound of its own is not taken for the
        // click checked below.
        const std::size_t playing = effects().size();
        panel_button(button).click();
        EXPECT_EQ(interstitials(), before + 1);
        EXPECT_EQ(effects().size(), playing + 1) << "a click";
        EXPECT_TRUE(panel()->anim->get_bool(Const::ANIM_POPUP_CLOSE));
        app->frames(1);
        EXPECT_EQ(app->world().scene_name(), Const::SCENE_FLASHCARDS);
        // The category stays chosen: the flashcards screen shows it.
        EXPECT_EQ(Game::instance->FlashcardsDB->GetDB().size(), 12u);
    }
}

TEST_F(QuizTest, PanelWithoutItsQuizStillClosesAndCountsTheOpportunity) {
    enter(DBFlashcards::ZODIAC);
    play(12);
    ASSERT_NE(panel(), nullptr);
    engine::destroy(quiz->object());
    // One frame lets the destruction take effect before the panel is used without its quiz.
    app->frames(1);
    const int before = interstitials();
    panel_button("BtnNext").click();
    EXPECT_EQ(Game::instance->FlashcardsMenuIndex, DBFlashcards::ZODIAC) << "nothing to move on";
    EXPECT_EQ(interstitials(), before + 1);
    // The score falls to 0 with the quiz that held it, although twelve answers were right. The
    // question count does not depend on the quiz object and stays 12.
    EXPECT_EQ(panel()->ScoreText(), "0/12");
}
