#pragma once
// Set-up shared by the quiz and sharing tests: a headless app that has gone home, chosen a
// category, built its catalogue on the flashcards screen and opened the quiz, as a user does.
#include "app_test_support.h"

#include "content/DBFlashcards.h"
#include "screens/UIQuizGameEnd.h"
#include "screens/UIQuizScene.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/audio.h>
#include <engine/sprite.h>
#include <engine/ui/button.h>
#include <engine/ui/image.h>
#include <engine/ui/text.h>

#include <memory>
#include <string>
#include <vector>

namespace apptest {

class QuizFixture : public ::testing::Test {
  protected:
    // The cache folder is set up by the test before the app starts (see HeadlessApp).
    void start_app() {
        app = std::make_unique<HeadlessApp>(data.path());
        app->frames(2); // home, with the ads manager started
    }
    void SetUp() override { start_app(); }
    void TearDown() override { app.reset(); }

    // Opens the quiz over the category, through the flashcards screen that builds its catalogue.
    void enter(int category) {
        Game::instance->FlashcardsMenuIndex = category;
        engine::load_scene(Const::SCENE_FLASHCARDS);
        app->frames(2);
        engine::load_scene(Const::SCENE_QUIZ);
        app->frames(2);
        ASSERT_EQ(app->world().scene_name(), Const::SCENE_QUIZ);
        engine::Object* controller = app->world().find(Const::PREFAB_NAME_UI_QUIZGAME_SCENE);
        ASSERT_NE(controller, nullptr);
        quiz = controller->get_component<UIQuizScene>();
        ASSERT_NE(quiz, nullptr);
        ASSERT_EQ(quiz->btnAnswers.size(), 4u);
    }

    std::string label(std::size_t button) const {
        return quiz->btnAnswers.at(button)->object().get_component_in_children<engine::Text>()->text();
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < quiz->btnAnswers.size(); ++i)
            out.push_back(label(i));
        return out;
    }
    std::string picture() const {
        const auto& sprite = quiz->imgQuiz->sprite();
        return sprite ? sprite->resource_path() : std::string("<no picture>");
    }

    // Presses answer button i through its click binding, as a tap on it does.
    void press(int button) { quiz->btnAnswers.at(static_cast<std::size_t>(button))->click(); }
    int right_button() const { return quiz->indexCorrectAnswer; }
    int a_wrong_button() const { return (quiz->indexCorrectAnswer + 1) % 4; }

    // Answers `right` questions right and the rest of the quiz wrong, then lets the panel start.
    void play(int right) {
        const int n = static_cast<int>(quiz->answers.size());
        for (int i = 0; i < n; ++i)
            press(i < right ? right_button() : a_wrong_button());
        app->frames(1);
    }

    // The result panel, once it is up (null while there is none).
    UIQuizGameEnd* panel() {
        const auto roots = app->roots_named(Const::PREFAB_NAME_UI_QUIZGAME_END);
        return roots.empty() ? nullptr : roots.front()->get_component<UIQuizGameEnd>();
    }
    engine::Button& panel_button(const char* name) {
        engine::Object* button = panel()->object().find_path(std::string("Panel/") + name);
        EXPECT_NE(button, nullptr) << name;
        return *button->get_component<engine::Button>();
    }

    // Resource paths of the effects playing now.
    std::vector<std::string> effects() {
        std::vector<std::string> clips;
        for (engine::Object* root : app->roots_named("EffectAudio"))
            if (auto* source = root->get_component<engine::AudioSource>(); source && source->clip)
                clips.push_back(source->clip->resource_path());
        return clips;
    }
    int interstitials() const { return Game::instance->_InterstitialAdsCount; }

    TempDir data;
    std::unique_ptr<HeadlessApp> app;
    UIQuizScene* quiz = nullptr;
};

} // namespace apptest
