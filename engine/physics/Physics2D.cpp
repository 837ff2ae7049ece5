/*
 * Keeps one process-wide list of registered colliders and one list of touching pairs, and answers
 * overlap queries by testing the colliders in the order they were registered. UpdateContacts
 * compares one collider with the others, changes the pair list where the geometry no longer agrees
 * with it, and sends a begin or end event to both sides. Unregister ends the pairs of the collider
 * it removes. Events run listener code that may register, disable or destroy colliders, so loops
 * walk copies and the pair list is changed before an event goes out.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

struct Contact {
    Collider2D* a;
    Collider2D* b;
};

// The pointers are not owned: a collider has to be unregistered before it dies. Each touching pair
// is stored once, with its two sides in either order.
struct World {
    Vector2 gravity{0, -9.81f};
    std::vector<Collider2D*> colliders;
    std::vector<Contact> contacts;
};

// Built on the first call, so it is ready however early in static initialisation something
// registers.
World& W() {
    static World world;
    return world;
}

// A collider without an object counts as layer 0. The range check comes first because shifting a
// 32-bit value by a negative amount or by 32 and more is undefined. Example: layer 3 with mask 8
// gives 8 >> 3 = 1, a match; layer 2 gives 2, whose lowest bit is 0, no match.
bool InMask(const Collider2D& c, int mask) {
    const int layer = c.gameObject() ? c.gameObject()->layer() : 0;
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(mask) >> layer) & 1u;
}

// The null test matters: two colliders without a body both report null, and must not pass for
// parts of one body.
bool SameBody(const Collider2D& a, const Collider2D& b) {
    if (a.gameObject() == b.gameObject()) return true;
    const Rigidbody2D* ra = a.attachedRigidbody();
    return ra != nullptr && ra == b.attachedRigidbody();
}

bool IsPair(const Contact& c, const Collider2D* a, const Collider2D* b) {
    return (c.a == a && c.b == b) || (c.a == b && c.b == a);
}

// The collider's own event, then listeners on its object and on its body's object.
void Notify(Collider2D& self, Collider2D& other, bool begin) {
    Ref<Collider2D> guardSelf(&self), guardOther(&other);
    if (begin) self.contactBegan(self, other, self.ContactWith(other));
    else self.contactEnded(self, other);
    if (!guardSelf || !guardOther) return;
    // The body's object is added only when it differs, so a listener on a shared object hears an
    // event once.
    std::vector<GameObject*> objects{self.gameObject()};
    if (Rigidbody2D* body = self.attachedRigidbody())
        if (body->gameObject() != self.gameObject()) objects.push_back(body->gameObject());
    for (GameObject* object : objects) {
        if (object == nullptr) continue;
        // Listeners are gathered before the first one is called, since a callback may add or
        // remove components and shift the indices.
        std::vector<Ref<Component>> listeners;
        for (int i = 0; i < object->componentCount(); ++i)
            if (dynamic_cast<IContactListener2D*>(object->GetComponentAt(i)))
                listeners.emplace_back(object->GetComponentAt(i));
        for (const Ref<Component>& ref : listeners) {
            Component* c = ref.Get();
            // Checked again before each call, because an earlier listener may have destroyed or
            // disabled this one, or destroyed a collider.
            if (c == nullptr || !c->isActiveAndEnabled() || !guardSelf || !guardOther) continue;
            auto* listener = dynamic_cast<IContactListener2D*>(c);
            try {
                if (begin) listener->OnContactBegin2D(self, other);
                else listener->OnContactEnd2D(self, other);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
}

// The second side hears of the event only if both colliders outlived the first side's callbacks.
void Fire(Collider2D* a, Collider2D* b, bool begin) {
    Ref<Collider2D> ra(a), rb(b);
    Notify(*a, *b, begin);
    if (ra && rb) Notify(*b, *a, begin);
}

// Walks a copy of the list and keeps its order, so a firstOnly query returns the match registered
// earliest, not the nearest one.
template <class Test>
std::vector<Collider2D*> Query(int mask, Test test, bool firstOnly) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : std::vector(W().colliders)) {
        if (!InMask(*c, mask) || !test(*c)) continue;
        out.push_back(c);
        if (firstOnly) break;
    }
    return out;
}

} // namespace

Vector2 Physics2D::gravity() { return W().gravity; }

void Physics2D::SetGravity(const Vector2& gravity) {
    // A NaN or infinity here would spread into the velocity of the dynamic bodies at their next
    // step.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Log::Warning("Physics2D.SetGravity: not a finite vector; ignored");
        return;
    }
    W().gravity = gravity;
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
    auto hits = Query(layerMask, [&](const Collider2D& c) { return c.OverlapPoint(point); }, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& point, int layerMask) {
    return Query(layerMask, [&](const Collider2D& c) { return c.OverlapPoint(point); }, false);
}

Collider2D* Physics2D::OverlapCircle(const Vector2& center, float radius, int layerMask) {
    auto hits = OverlapCircleAll(center, radius, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vector2& center, float radius, int layerMask) {
    // Written as !(radius >= 0) so that NaN, which fails every comparison, is refused too. A
    // radius of 0 is accepted.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Warning("Physics2D.OverlapCircle: invalid radius; no hits");
        return {};
    }
    return Query(layerMask, [&](const Collider2D& c) { return c.OverlapsCircle(center, radius); }, false);
}

Collider2D* Physics2D::OverlapBox(const Vector2& center, const Vector2& size, int layerMask) {
    auto hits = OverlapBoxAll(center, size, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(const Vector2& center, const Vector2& size, int layerMask) {
    if (!(size.x >= 0) || !(size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("Physics2D.OverlapBox: invalid size; no hits");
        return {};
    }
    // Rect takes the minimum corner: centre (2, 3) with size (4, 2) becomes x 0, y 2, width 4,
    // height 2.
    const Rect box{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    return Query(layerMask, [&](const Collider2D& c) { return c.OverlapsBox(box); }, false);
}

// Looks only at the stored pairs and does no geometry, so a move shows here after the next
// UpdateContacts.
bool Physics2D::AreTouching(const Collider2D& a, const Collider2D& b) {
    for (const Contact& c : W().contacts)
        if (IsPair(c, &a, &b)) return true;
    return false;
}

int Physics2D::ContactCount() { return static_cast<int>(W().contacts.size()); }

const std::vector<Collider2D*>& Physics2D::Colliders() { return W().colliders; }

// Registering twice changes nothing: the collider keeps its first place in the order.
void Physics2D::Register(Collider2D* collider) {
    auto& list = W().colliders;
    if (std::find(list.begin(), list.end(), collider) == list.end()) list.push_back(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    World& w = W();
    std::erase(w.colliders, collider);
    // A disabled collider ends its contacts (both sides hear of it).
    std::vector<Contact> ended;
    // The pairs leave the list first and the events follow, since a listener may change the
    // contacts and must not do so while erase_if is walking them.
    std::erase_if(w.contacts, [&](const Contact& c) {
        if (c.a != collider && c.b != collider) return false;
        ended.push_back(c);
        return true;
    });
    for (const Contact& c : ended) Fire(c.a, c.b, false);
}

void Physics2D::UpdateContacts(Collider2D* collider) {
    World& w = W();
    Ref<Collider2D> self(collider);
    for (Collider2D* other : std::vector(w.colliders)) {
        if (!self) return;
        // Parts of one body never touch each other as far as contacts go.
        if (other == collider || SameBody(*collider, *other)) continue;
        // Either may have been disabled by a listener meanwhile.
        if (std::find(w.colliders.begin(), w.colliders.end(), other) == w.colliders.end()) continue;
        const bool touching = collider->Overlaps(*other);
        auto it = std::find_if(w.contacts.begin(), w.contacts.end(),
                               [&](const Contact& c) { return IsPair(c, collider, other); });
        const bool known = it != w.contacts.end();
        // Only a change sends an event: touching and unknown begins, apart and known ends. A pair
        // that stays in contact is silent. The list is edited before Fire, so a listener asking
        // AreTouching gets the new answer and the iterator is not used after callbacks.
        if (touching && !known) {
            w.contacts.push_back(Contact{collider, other});
            Fire(collider, other, true);
        } else if (!touching && known) {
            w.contacts.erase(it);
            Fire(collider, other, false);
        }
    }
}

} // namespace Engine
