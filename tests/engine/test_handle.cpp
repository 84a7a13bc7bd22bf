// Handles to objects that die: plain destruction, destruction with the parent, and a slot that a
// newer object has taken over.
#include "core_test_support.h"

#include "engine/object.h"

namespace engine::test {
namespace {

struct Marker : Component {
    int value = 7;
};

using HandleTest = WorldFixture;

TEST_F(HandleTest, ReportsObjectGoneAfterDeferredDestruction) {
    Object& parent = world->create_object("Parent");
    Object& child = world->create_object("Child");
    child.set_parent(&parent);
    Marker& marker = child.add_component<Marker>();
    const ObjectHandle hp = parent.handle(), hc = child.handle();
    const Ref<Marker> ref(&marker);

    world->destroy(parent);
    // Destruction waits for the end of the frame: everything is still usable meanwhile.
    EXPECT_EQ(hp.get(), &parent);
    EXPECT_TRUE(parent.destroy_pending());
    EXPECT_EQ(ref->value, 7);

    world->impl().flush_destroyed();
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc) << "a child goes with its parent";
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW(*hc, Error);
    EXPECT_THROW((void)ref->value, Error);
}

TEST_F(HandleTest, StaysAbsentWhenItsSlotIsReused) {
    Object& first = world->create_object("First");
    const ObjectHandle old = first.handle();
    world->destroy(first);
    world->impl().flush_destroyed();

    Object& second = world->create_object("Second");
    const ObjectHandle fresh = second.handle();
    ASSERT_EQ(fresh.slot(), old.slot()) << "the freed slot is taken by the next object";
    EXPECT_NE(fresh.generation(), old.generation());
    EXPECT_EQ(old.get(), nullptr) << "the old handle must not reach the new tenant";
    EXPECT_EQ(fresh.get(), &second);
    EXPECT_NE(old, fresh);
}

TEST_F(HandleTest, DefaultHandleIsAbsent) {
    const ObjectHandle none;
    EXPECT_FALSE(none);
    EXPECT_THROW(*none, Error);
    EXPECT_EQ(ObjectHandle(nullptr), none);
}

} // namespace
} // namespace engine::test
