/*
 * Checks the engine's run-time type registry: identity and names, ancestry, pointer casts and
 * injectable fields. The small hierarchy in RegistryTypes is declared with ENGINE_INTERFACE and
 * ENGINE_CLASS, and the tests then ask Types about it by type, by object or by name. The expected
 * ancestor lists follow the order in which the macros name the bases, so reordering a declaration
 * changes results. Tests that provoke errors hold a QuietLog, which counts Error messages while
 * stderr is off.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A small hierarchy with a diamond of interfaces (ILeft and IRight both extend
// IBase, virtually) and a class at a non-zero offset, so casts must adjust.
namespace RegistryTypes {

struct IBase {
    virtual ~IBase() = default;
};
ENGINE_INTERFACE(IBase);

struct ILeft : virtual IBase {};
ENGINE_INTERFACE(ILeft, IBase);

struct IRight : virtual IBase {};
ENGINE_INTERFACE(IRight, IBase);

// Unrelated to IBase, so a Dragon holds it as a separate subobject and a cast to it has to move
// the pointer.
struct IExtra {
    virtual ~IExtra() = default;
    int extra = 0;
};
ENGINE_INTERFACE(IExtra);

struct IService {
    virtual ~IService() = default;
};
ENGINE_INTERFACE(IService);

struct Animal : IRight {
    int legs = 4;
};
ENGINE_CLASS(Animal, IRight);

// Reaches IBase twice, through Animal's IRight and through ILeft; virtual inheritance leaves one
// IBase subobject, so a cast to it is unambiguous.
class Dragon : public Animal, public ILeft, public IExtra {
public:
    // As a static member it may name the private fields. The order of the Inject calls is the
    // order InjectableFields reports, and SetOnAdjustsObjectAndValue relies on it: index 0 is
    // _service.
    static void DeclareInjectedFields(Engine::InjectedFields<Dragon>& fields) {
        fields.Inject("_service", &Dragon::_service);
        // Marked private, so Dragon lists this field but types derived from it do not.
        fields.Inject("_secret", &Dragon::_secret, {.isPrivate = true});
    }
    std::shared_ptr<IService> Service() const { return _service; }
    IService* Secret() const { return _secret; }

private:
    std::shared_ptr<IService> _service;
    IService* _secret = nullptr;
};
ENGINE_CLASS(Dragon, Animal, ILeft, IExtra);

class FireDragon : public Dragon {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<FireDragon>& fields) {
        fields.Inject("_own", &FireDragon::_own, {.isPrivate = true, .optional = true});
    }
    std::shared_ptr<IService> Own() const { return _own.lock(); }

private:
    // Holds no ownership: Own() yields null once the last shared_ptr to the service is gone, so a
    // test must keep the service alive while it reads this.
    std::weak_ptr<IService> _own;
};
ENGINE_CLASS(FireDragon, Dragon);

// Declares no fields of its own: must not inherit FireDragon's declaration.
class IceDragon : public FireDragon {};
ENGINE_CLASS(IceDragon, FireDragon);

// Takes the first place in Service, which pushes IService to another address than the object's
// start. A registry that stored the raw void* unadjusted would then fail the pointer comparisons.
struct Padding {
    virtual ~Padding() = default;
    double pad = 0;
};

struct Service : Padding, IService {};
ENGINE_CLASS(Service, IService);

// Left without an ENGINE_CLASS line, so the registry knows just its base Animal.
struct Undeclared : Animal {};

// Never named through Types::Of: only its load-time registration makes it findable.
struct OnlyByName {};
ENGINE_CLASS(OnlyByName);

namespace Inner {
// Shares its short name with the outer Dragon, which makes a look-up of plain "Dragon" ambiguous.
struct Dragon {};
ENGINE_CLASS(Dragon);
} // namespace Inner

} // namespace RegistryTypes

namespace {

using namespace RegistryTypes;
using Engine::TypeId;
using Engine::Types;

// Turns ids into short names so that a failed comparison prints readable lists; order and
// duplicates are kept.
std::vector<std::string> Names(const std::vector<TypeId>& types) {
    std::vector<std::string> names;
    for (TypeId t : types)
        names.emplace_back(t.Name());
    return names;
}

using Strings = std::vector<std::string>;

// Scoped guard: stderr output goes off on construction and back on at destruction. The listener
// captures this, so the object must stay where it was built until the destructor has removed the
// listener.
class QuietLog {
public:
    QuietLog() {
        Engine::Log::SetStderrEnabled(false);
        _id = Engine::Log::AddListener([this](const std::string&, const std::string&, Engine::LogLevel level) {
            // Matches the Error level alone, so warnings do not disturb the counts the tests
            // compare.
            if (level == Engine::LogLevel::Error)
                ++errors;
        });
    }
    ~QuietLog() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    int errors = 0;

private:
    int _id;
};

} // namespace

static_assert(Engine::DeclaredType<Dragon>);
// Being declared is not inherited: Undeclared fails although its base Animal is declared.
static_assert(!Engine::DeclaredType<Undeclared>);
static_assert(!Engine::DeclaredType<int>);

TEST(TypeRegistry, IdentityAndNames) {
    EXPECT_EQ(Types::Of<Dragon>(), Types::Of<const Dragon&>());
    EXPECT_NE(Types::Of<Dragon>(), Types::Of<Inner::Dragon>());
    EXPECT_EQ(Types::Of<Dragon>().Name(), "Dragon");
    EXPECT_EQ(Types::Of<Dragon>().QualifiedName(), "RegistryTypes::Dragon");
    EXPECT_EQ(Types::Of<Inner::Dragon>().QualifiedName(), "RegistryTypes::Inner::Dragon");
    EXPECT_TRUE(Types::Of<ILeft>().IsInterface());
    EXPECT_FALSE(Types::Of<Dragon>().IsInterface());
    EXPECT_FALSE(TypeId().IsValid());
    EXPECT_EQ(TypeId().Name(), "");

    // Ordered by qualified name, so maps iterate the same way every run.
    std::map<TypeId, int> sorted{{Types::Of<IBase>(), 0}, {Types::Of<Animal>(), 1}, {Types::Of<Dragon>(), 2}};
    // IBase was put in first but sorts last: RegistryTypes::Animal, RegistryTypes::Dragon,
    // RegistryTypes::IBase.
    EXPECT_EQ(Names({sorted.begin()->first, std::next(sorted.begin())->first}), (Strings{"Animal", "Dragon"}));
}

TEST(TypeRegistry, IsAIsReflexiveAndTransitive) {
    struct Case {
        TypeId derived, base;
        bool expected;
    };
    const Case cases[] = {
        {Types::Of<FireDragon>(), Types::Of<FireDragon>(), true},
        {Types::Of<FireDragon>(), Types::Of<Dragon>(), true},
        {Types::Of<FireDragon>(), Types::Of<Animal>(), true},
        {Types::Of<FireDragon>(), Types::Of<IBase>(), true},
        {Types::Of<FireDragon>(), Types::Of<IRight>(), true},
        {Types::Of<ILeft>(), Types::Of<IBase>(), true},
        {Types::Of<Animal>(), Types::Of<ILeft>(), false},
        {Types::Of<Dragon>(), Types::Of<FireDragon>(), false},
        {Types::Of<IBase>(), Types::Of<ILeft>(), false},
        {Types::Of<Dragon>(), Types::Of<IService>(), false},
        {Types::Of<Dragon>(), Types::Of<Inner::Dragon>(), false},
        {TypeId(), Types::Of<Dragon>(), false},
        {Types::Of<Dragon>(), TypeId(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Types::IsA(c.derived, c.base), c.expected) << c.derived.Name() << " is-a " << c.base.Name();
}

TEST(TypeRegistry, AncestorListsOnADiamond) {
    // Interfaces come in walk order without repeats. For Dragon the directly named ones go first,
    // ILeft with its IBase and then IExtra; Animal's IRight follows, and the IBase behind it is
    // not listed again.
    struct Case {
        TypeId type;
        Strings baseClasses, interfaces;
    };
    const Case cases[] = {
        {Types::Of<IBase>(), {}, {}},
        {Types::Of<ILeft>(), {}, {"IBase"}},
        {Types::Of<Animal>(), {}, {"IRight", "IBase"}},
        {Types::Of<Dragon>(), {"Animal"}, {"ILeft", "IBase", "IExtra", "IRight"}},
        {Types::Of<FireDragon>(), {"Dragon", "Animal"}, {"ILeft", "IBase", "IExtra", "IRight"}},
        {TypeId(), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Types::BaseClasses(c.type)), c.baseClasses) << c.type.Name();
        EXPECT_EQ(Names(Types::Interfaces(c.type)), c.interfaces) << c.type.Name();
    }
    EXPECT_EQ(Names(Types::DirectBases(Types::Of<Dragon>())), (Strings{"Animal", "ILeft", "IExtra"}));
    // Base classes come before interfaces here, each group in the order of the separate lists
    // above.
    EXPECT_EQ(Names(Types::AllAncestors(Types::Of<FireDragon>())),
              (Strings{"Dragon", "Animal", "ILeft", "IBase", "IExtra", "IRight"}));
    EXPECT_EQ(Names(Types::SelfAndAncestors(Types::Of<Animal>())), (Strings{"Animal", "IRight", "IBase"}));
}

TEST(TypeRegistry, DynamicTypeAndLookupByName) {
    QuietLog quiet;
    FireDragon fire;
    const IBase& asBase = fire;
    EXPECT_EQ(Types::OfObject(asBase), Types::Of<FireDragon>());
    Undeclared undeclared;
    // The dynamic type is unknown to the registry, so the answer falls back to the nearest
    // declared type. The call is made twice on purpose: the error count below stays at 1, so the
    // complaint is logged once per type, not per call.
    EXPECT_EQ(Types::OfObject(static_cast<const Animal&>(undeclared)), Types::Of<Animal>());
    EXPECT_EQ(Types::OfObject(static_cast<const Animal&>(undeclared)), Types::Of<Animal>());
    EXPECT_EQ(quiet.errors, 1);

    EXPECT_EQ(Types::FindByName("FireDragon"), Types::Of<FireDragon>());
    EXPECT_EQ(Types::FindByName("RegistryTypes::Inner::Dragon"), Types::Of<Inner::Dragon>());
    EXPECT_FALSE(Types::FindByName("Dragon")); // two namespaces declare one
    EXPECT_FALSE(Types::FindByName("NoSuchType"));
    // Just one of the two failed look-ups above logs an error: the count goes from 1 to 2.
    EXPECT_EQ(quiet.errors, 2);
}

TEST(TypeRegistry, CastLandsOnTheRightSubobject) {
    auto fire = std::make_shared<FireDragon>();
    // A void* carries no type, so the address must be exactly that of the type passed beside it;
    // from there Cast works out the offset to the target.
    void* object = fire.get();
    TypeId type = Types::Of<FireDragon>();
    EXPECT_EQ(Types::Cast(object, type, Types::Of<IExtra>()), static_cast<IExtra*>(fire.get()));
    EXPECT_EQ(Types::Cast(object, type, Types::Of<IBase>()), static_cast<IBase*>(fire.get()));
    EXPECT_EQ(Types::Cast(object, type, Types::Of<Animal>()), static_cast<Animal*>(fire.get()));
    EXPECT_EQ(Types::Cast(object, type, Types::Of<IService>()), nullptr);

    std::shared_ptr<void> shared = Types::Cast(std::shared_ptr<void>(fire), type, Types::Of<IExtra>());
    EXPECT_EQ(shared.get(), static_cast<IExtra*>(fire.get()));
    // The cast result shares ownership with fire: two owners, fire and shared. The temporary
    // shared_ptr<void> passed in is already gone.
    EXPECT_EQ(fire.use_count(), 2);
}

TEST(TypeRegistry, InjectableFieldsRespectPrivacyAcrossDerivedTypes) {
    // Prefixes the declaring type, so the lists show which class contributed a field as well as
    // its name.
    auto fieldNames = [](TypeId type) {
        Strings names;
        for (const auto& field : Types::InjectableFields(type))
            names.push_back(std::string(field.DeclaringType().Name()) + "." + field.Name());
        return names;
    };
    EXPECT_EQ(fieldNames(Types::Of<Dragon>()), (Strings{"Dragon._service", "Dragon._secret"}));
    // Inherited fields come first. Dragon's private _secret is dropped, while _own stays because
    // FireDragon declares it itself.
    EXPECT_EQ(fieldNames(Types::Of<FireDragon>()), (Strings{"Dragon._service", "FireDragon._own"}));
    EXPECT_EQ(fieldNames(Types::Of<IceDragon>()), (Strings{"Dragon._service"}));
    EXPECT_TRUE(Types::OwnInjectableFields(Types::Of<IceDragon>()).empty());

    const auto& own = Types::OwnInjectableFields(Types::Of<FireDragon>());
    ASSERT_EQ(own.size(), 1u);
    // Type() reports what the field points to, IService, not the weak_ptr around it.
    EXPECT_EQ(own[0].Type(), Types::Of<IService>());
    EXPECT_TRUE(own[0].IsPrivate());
    EXPECT_TRUE(own[0].IsOptional());
}

TEST(TypeRegistry, SetOnAdjustsObjectAndValue) {
    QuietLog quiet;
    auto service = std::make_shared<Service>();
    // Holds the address of the whole Service. SetOn needs serviceType to find the IService part,
    // which lies behind Padding.
    std::shared_ptr<void> value = service;
    TypeId serviceType = Types::Of<Service>();
    auto dragonFields = Types::InjectableFields(Types::Of<Dragon>());

    FireDragon fire;
    for (const auto& field : Types::InjectableFields(Types::Of<FireDragon>()))
        EXPECT_TRUE(field.SetOn(&fire, Types::Of<FireDragon>(), value, serviceType)) << field.Name();
    IService* expected = service.get();
    EXPECT_EQ(fire.Service().get(), expected);
    EXPECT_EQ(fire.Own().get(), expected);
    // _secret was not in FireDragon's list, so the loop never wrote it and it keeps its null
    // initial value.
    EXPECT_EQ(fire.Secret(), nullptr);

    Dragon dragon;
    for (const auto& field : dragonFields)
        EXPECT_TRUE(field.SetOn(&dragon, Types::Of<Dragon>(), value, serviceType));
    EXPECT_EQ(dragon.Secret(), expected);
    // A null value is accepted and clears the field; it does not count as a failure.
    EXPECT_TRUE(dragonFields[0].SetOn(&dragon, Types::Of<Dragon>(), nullptr, serviceType));
    EXPECT_EQ(dragon.Service(), nullptr);

    Animal animal;
    // Two refusals, each returning false: an Animal has no Dragon field to write, and a value said
    // to be an Animal does not fit an IService field.
    EXPECT_FALSE(dragonFields[0].SetOn(&animal, Types::Of<Animal>(), value, serviceType));
    EXPECT_FALSE(dragonFields[0].SetOn(&dragon, Types::Of<Dragon>(), value, Types::Of<Animal>()));
    EXPECT_EQ(quiet.errors, 2);
}

TEST(TypeRegistry, DeclaredTypesAreKnownBeforeFirstUse) {
    std::vector<TypeId> all = Types::All();
    auto found = std::find_if(all.begin(), all.end(), [](TypeId t) { return t.Name() == "OnlyByName"; });
    ASSERT_NE(found, all.end());
    EXPECT_EQ(Types::FindByName("OnlyByName"), *found);
}
