// Frame tasks: they run to their first wait at once, resume after each frame, stop for good
// when their owner goes, and a failure in one is logged with its owner.
#include "core/task_step.h"
#include "core_test_support.h"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

// Sets a flag when the coroutine's frame is freed, so tests can see a dropped task let go.
struct FreedFlag {
    bool* flag;
    ~FreedFlag() { *flag = true; }
};

Task three_frames(Journal* j, bool* freed) {
    FreedFlag f{freed};
    j->push_back("before");
    co_await end_of_frame();
    j->push_back("frame 1");
    co_await end_of_frame();
    j->push_back("frame 2");
}

Task failing(Journal* j) {
    j->push_back("step");
    co_await end_of_frame();
    throw Error("capture failed");
}

Task starts_another(Tasks* tasks, Component* owner, Journal* j, bool* freed) {
    co_await end_of_frame();
    j->push_back("outer resumed");
    tasks->start(*owner, three_frames(j, freed));
}

struct TasksTest : WorldFixture {
    Tasks tasks;
    Journal j;
    bool freed = false;
    Object& owner = world->create_object("Canvas");
    Probe& probe = owner.add_component<Probe>();
};

TEST_F(TasksTest, RunsToItsFirstWaitAndResumesAfterEachFrame) {
    tasks.start(probe, three_frames(&j, &freed));
    EXPECT_EQ(j, (Journal{"before"}));
    EXPECT_EQ(tasks.pending(), 1u);
    resume_end_of_frame(tasks);
    EXPECT_EQ(j, (Journal{"before", "frame 1"}));
    resume_end_of_frame(tasks);
    EXPECT_EQ(j, (Journal{"before", "frame 1", "frame 2"}));
    EXPECT_EQ(tasks.pending(), 0u);
    EXPECT_TRUE(freed);
}

TEST_F(TasksTest, TaskWhoseOwnerIsDestroyedBeforeItResumesDoesNothing) {
    struct Case {
        const char* what;
        bool flush; // destroyed for good, or only asked for this frame
    };
    for (Case c : {Case{"destroyed", true}, Case{"destruction pending", false}}) {
        SCOPED_TRACE(c.what);
        j.clear();
        freed = false;
        Object& o = world->create_object("Sharer");
        Object& child = world->create_object("Button");
        child.set_parent(&o);
        Probe& p = child.add_component<Probe>();
        tasks.start(p, three_frames(&j, &freed));
        world->destroy(o); // the owner goes with its parent
        if (c.flush)
            world->impl().flush_destroyed();
        resume_end_of_frame(tasks);
        EXPECT_EQ(j, (Journal{"before"}));
        EXPECT_EQ(tasks.pending(), 0u);
        EXPECT_TRUE(freed) << "the dropped task's frame is freed";
        world->impl().flush_destroyed();
    }
}

TEST_F(TasksTest, ExceptionIsLoggedWithTheOwnerAndTheTaskEnds) {
    probe.label = "share";
    tasks.start(probe, failing(&j));
    resume_end_of_frame(tasks);
    EXPECT_EQ(tasks.pending(), 0u);
    EXPECT_EQ(log.count({"TestProbe.task on Canvas: capture failed"}), 1u) << log.joined();
    resume_end_of_frame(tasks);
    EXPECT_EQ(j, (Journal{"step"}));
}

TEST_F(TasksTest, TaskStartedWhileTasksResumeWaitsForTheNextFrame) {
    tasks.start(probe, starts_another(&tasks, &probe, &j, &freed));
    resume_end_of_frame(tasks);
    EXPECT_EQ(j, (Journal{"outer resumed", "before"})) << "a new task runs to its first wait at once";
    EXPECT_EQ(tasks.pending(), 1u);
    resume_end_of_frame(tasks);
    EXPECT_EQ(j, (Journal{"outer resumed", "before", "frame 1"}));
}

TEST_F(TasksTest, PendingTasksAreFreedWithTheRunner) {
    {
        Tasks local;
        local.start(probe, three_frames(&j, &freed));
    }
    EXPECT_TRUE(freed);
}

} // namespace
} // namespace engine::test
