/*
 * Checks a static, ordered list of services that are looked up by type. A lookup goes by the class
 * of the stored object, not by the type it was added as, and Get answers the first match in list
 * order while GetAll keeps that order. Removal goes by object identity. Since the list is shared
 * by the whole process, the fixture clears it around each test.
 */
#include "kernel/ServiceLocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ServiceLocatorTest {

using Brasswick::Core::ServiceLocator;

class IStore {
public:
    virtual ~IStore() = default;
};
ENGINE_INTERFACE(IStore);

// The interface sits at a non-zero offset, so the answers must be adjusted.
class Padding {
public:
    virtual ~Padding() = default;
    int pad = 0;
};
ENGINE_CLASS(Padding);

class LocalStore : public Padding, public IStore {};
ENGINE_CLASS(LocalStore, Padding, IStore);
class RemoteStore : public IStore {};
ENGINE_CLASS(RemoteStore, IStore);
class Unrelated {};
ENGINE_CLASS(Unrelated);

class ServiceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override { ServiceLocator::Clear(); }
    void TearDown() override { ServiceLocator::Clear(); }
};

TEST_F(ServiceLocatorTest, LookupsAnswerListedObjectsThatAreAT) {
    auto local = std::make_shared<LocalStore>();
    auto remote = std::make_shared<RemoteStore>();
    // Added as their interface: the object's own class still counts.
    ServiceLocator::Add<IStore>(local);
    ServiceLocator::Add(remote);

    // Compared as IStore pointers: in a LocalStore that part has a different address from the
    // object's start.
    EXPECT_EQ(ServiceLocator::Get<IStore>().get(), static_cast<IStore*>(local.get()));
    EXPECT_EQ(ServiceLocator::Get<RemoteStore>(), remote);
    EXPECT_EQ(ServiceLocator::Get<LocalStore>(), local);
    auto all = ServiceLocator::GetAll<IStore>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].get(), static_cast<IStore*>(local.get()));
    EXPECT_EQ(all[1].get(), static_cast<IStore*>(remote.get()));
    // Padding was never named when adding; it is found as a base of the LocalStore.
    EXPECT_TRUE(ServiceLocator::Has<Padding>());
    EXPECT_FALSE(ServiceLocator::Has<Unrelated>());
}

TEST_F(ServiceLocatorTest, GetWithoutAMatchThrows) {
    try {
        ServiceLocator::Get<Unrelated>();
        FAIL() << "expected an exception";
    } catch (const std::exception& e) {
        // The message has to carry the qualified name of the type that was asked for.
        EXPECT_EQ(std::string(e.what()),
                  "Failed to get service of type: " + std::string(Engine::Types::Of<Unrelated>().QualifiedName()));
    }
}

TEST_F(ServiceLocatorTest, RemoveAndReAddMoveAnObjectToTheEnd) {
    auto local = std::make_shared<LocalStore>();
    auto remote = std::make_shared<RemoteStore>();
    ServiceLocator::AddRaw(local);
    ServiceLocator::AddRaw(remote);
    // The order changes from local, remote to remote, local. The object is moved and not listed
    // twice, so the count stays 2 and Get now finds remote first.
    ServiceLocator::AddAndRemoveIfExist<IStore>(local);
    EXPECT_EQ(ServiceLocator::Count(), 2u);
    EXPECT_EQ(ServiceLocator::Get<IStore>().get(), static_cast<IStore*>(remote.get()));

    ServiceLocator::Remove(std::make_shared<RemoteStore>()); // another object: nothing
    EXPECT_EQ(ServiceLocator::Count(), 2u);
    // Removing through the interface pointer still finds the entry that was added as a raw object.
    ServiceLocator::Remove<IStore>(remote);
    EXPECT_EQ(ServiceLocator::GetAll<IStore>().size(), 1u);
    EXPECT_EQ(ServiceLocator::Get<IStore>().get(), static_cast<IStore*>(local.get()));
}

} // namespace ServiceLocatorTest
