/*
 * Dresses scene objects from plot-point records and keeps actors for reuse. Set runs SetBase for
 * activity, layer and transform, lets the kind fill in its picture or text, and calls AnnounceSet
 * last, so that listeners meet a finished actor. Transform and label values are compared before
 * they are written, so setting the same record again leaves them untouched. The pool files an
 * actor by the class of the record it last showed, and GetActor hands it out only if its
 * ShouldReuse accepts the new record.
 */
#include "cutscenes/plotpoint/PlotPointActors.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRegistry.h"

namespace Ticwork::PlotPoint {

namespace {

// Exact comparison is enough here: a tiny difference merely causes one more write.
bool Same(const Engine::Vector3& a, const Engine::Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Engine::Vector2& a, const Engine::Vector2& b) { return a.x == b.x && a.y == b.y; }

Engine::TextAnchor Anchor(int32_t alignment) {
    // The cast is valid for 0 to 8 only; values such as -1 or 9 fall back to the centre.
    if (alignment < 0 || alignment > 8) return Engine::TextAnchor::MiddleCenter;
    return static_cast<Engine::TextAnchor>(alignment);
}

bool IsBold(PlotPointFontStyle style) {
    return style == PlotPointFontStyle::Bold || style == PlotPointFontStyle::BoldAndItalic;
}

// The texture a sprite is cut from; none for no sprite or one the registry does not know.
std::optional<uint64_t> TextureOf(const std::string& sprite) {
    if (sprite.empty()) return std::nullopt;
    std::optional<Engine::Sprite> found = Engine::SpriteRegistry::Find(sprite);
    if (!found) return std::nullopt;
    return found->texture;
}

void SetLabel(Engine::Label* label, const std::string& text, const std::string& font, PlotPointFontStyle style,
              const Engine::Color& color, int32_t alignment) {
    if (label == nullptr) return;
    if (label->text() != text) label->SetText(text);
    // A record that names no font keeps the one shown.
    if (!font.empty() && label->font() != font) label->SetFont(font);
    if (label->bold() != IsBold(style)) label->SetBold(IsBold(style));
    if (!(label->color() == color)) label->SetColor(color);
    if (label->alignment() != Anchor(alignment)) label->SetAlignment(Anchor(alignment));
}

void SetSize(Engine::RectTransform* rect, const Engine::Vector2& size) {
    if (rect != nullptr && !Same(rect->sizeDelta(), size)) rect->SetSizeDelta(size);
}

} // namespace

// ---- Layer resolver

void PlotPointLayerResolver::Awake() {
    Component::Awake();
    _canvas = Engine::Ref<Engine::Canvas>(GetComponent<Engine::Canvas>());
    if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetOverrideSorting(true);
    // The order of the controller's canvas becomes the base that Resolve adds to. Without a
    // controller or a canvas on it, _root keeps the value it had.
    if (auto* controller = GetComponentInParent<PlotPointController>(true))
        if (auto* rootCanvas = controller->GetComponent<Engine::Canvas>()) _root = rootCanvas->sortingOrder();
    Resolve();
}

void PlotPointLayerResolver::Set(PlotPointLayer layer, int32_t layerOffset) {
    _layer = layer;
    _layerOffset = layerOffset;
    Resolve();
}

void PlotPointLayerResolver::Resolve() {
    // Before Awake has found the canvas, Set only stores its values, and the Resolve at the end of
    // Awake applies them. An offset of LAYER_SIZE or more reaches into the order range of the next
    // layer.
    if (Engine::Canvas* canvas = _canvas.Get())
        canvas->SetSortingOrder(_root + static_cast<int32_t>(_layer) * LAYER_SIZE + _layerOffset);
}

// ---- Base actor

void PlotPointBaseActor::Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    SetBase(actorData);
    AnnounceSet(actorData);
}

void PlotPointBaseActor::SetBase(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    // The object is shown even for a null record, which then leaves its layer and transform as
    // they were.
    gameObject()->SetActive(true);
    if (!actorData) return;
    if (PlotPointLayerResolver* resolver = _layerResolver.Get())
        if (resolver->layer() != actorData->_layer || resolver->layerOffset() != actorData->_layerOffset)
            resolver->Set(actorData->_layer, actorData->_layerOffset);
    Engine::Transform* t = transform();
    const Engine::Vector3 position{actorData->_position.x, actorData->_position.y, 0};
    if (!Same(t->localPosition(), position)) t->SetLocalPosition(position);
    if (!Same(t->localEulerAngles(), actorData->_rotation)) t->SetLocalEulerAngles(actorData->_rotation);
    const Engine::Vector3 scale{actorData->_scale.x, actorData->_scale.y, 0};
    if (!Same(t->localScale(), scale)) t->SetLocalScale(scale);
}

void PlotPointBaseActor::AnnounceSet(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    if (!onBaseActorDataSet.IsEmpty()) onBaseActorDataSet.Invoke(actorData);
}

void PlotPointBaseActor::Clear() {
    // Nothing here resets the picture, text or record. ShouldReuse compares against that last
    // record when a new one needs an actor.
    gameObject()->SetActive(false);
    SetReleasedName();
}

void PlotPointBaseActor::SetName(const std::string& value) {
    std::string shown = value;
    // The limit leaves out the dots, so a cut name can be three longer. With a limit of 6, "Hello
    // world" is cut to "Hello ", loses its trailing space and becomes "Hello...". The cast to
    // unsigned char is needed because isspace is undefined for negative values.
    if (shown.size() > NAME_MAX_LENGTH) {
        shown.resize(NAME_MAX_LENGTH);
        while (!shown.empty() && std::isspace(static_cast<unsigned char>(shown.back()))) shown.pop_back();
        shown += "...";
    }
    const std::string name = std::string(KindName()) + " (" + shown + ")";
    if (gameObject()->name() != name) gameObject()->SetName(name);
}

Engine::Vector2 PlotPointBaseActor::GetPosition() const {
    const Engine::Vector3 world = transform()->position();
    return {world.x, world.y};
}

std::string PlotPointBaseActor::GetLayerText() const {
    const PlotPointLayerResolver* resolver = _layerResolver.Get();
    // An actor without a resolver reads as Background with no offset.
    const PlotPointLayer layer = resolver != nullptr ? resolver->layer() : PlotPointLayer::Background;
    const int32_t offset = resolver != nullptr ? resolver->layerOffset() : 0;
    std::string text = LayerName(layer);
    if (offset > 0) text += " + " + std::to_string(offset);
    // Widened before negating, because the lowest int32_t has no positive counterpart. An offset
    // of -3 gives " - 3".
    if (offset < 0) text += " - " + std::to_string(-static_cast<int64_t>(offset));
    return text;
}

// ---- Image actor

void PlotPointImageActor::Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    SetBase(actorData);
    // Null for a null record and for one of another kind; both are then treated as having no
    // sprite.
    _data = std::dynamic_pointer_cast<PlotPointImageActorData>(actorData);
    const std::string sprite = _data ? _data->_sprite : std::string();
    SetName(sprite.empty() ? "Unset" : sprite);
    if (Engine::Image* image = _image.Get()) {
        if (sprite.empty()) {
            if (!image->sprite().empty()) image->SetSprite("");
        } else {
            // Two empty optionals compare equal, so the test of `shown` below is what lets a new
            // sprite replace one the registry does not know, even if the new one is unknown as
            // well.
            const std::optional<uint64_t> shown = TextureOf(image->sprite());
            // A picture of the same texture stays as it is: nothing on the canvas changes.
            if (!shown || shown != TextureOf(sprite)) {
                image->SetSprite(sprite);
                // Has to follow SetSprite, so that the size is that of the new sprite and not of
                // the old one.
                image->SetNativeSize();
            }
        }
    }
    AnnounceSet(actorData);
}

bool PlotPointImageActor::ShouldReuse(const std::shared_ptr<PlotPointBaseActorData>& actorData) const {
    auto image = std::dynamic_pointer_cast<PlotPointImageActorData>(actorData);
    if (!image) return false;
    const std::string shown = _data ? _data->_sprite : std::string();
    // With no sprite on one side there is no texture to match, so any image actor will do.
    if (image->_sprite.empty() || shown.empty()) return true;
    const std::optional<uint64_t> a = TextureOf(shown);
    // Two sprites cut from the same texture match. Two unknown ones do not, because `a` must hold
    // a value first.
    return a && a == TextureOf(image->_sprite);
}

Engine::Vector2 PlotPointImageActor::GetDimensions() const {
    const Engine::Image* image = _image.Get();
    if (image == nullptr) return Engine::Vector2::zero();
    auto* rect = dynamic_cast<const Engine::RectTransform*>(image->transform());
    const Engine::Vector2 size = rect != nullptr ? Engine::Vector2(rect->rect().width, rect->rect().height) : Engine::Vector2::zero();
    const Engine::Vector3 scale = transform()->localScale();
    // A mirrored actor has a negative scale, but its size must stay positive: a width of 100 at
    // scale -2 gives 200.
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

// ---- Text actor

void PlotPointTextActor::Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    SetBase(actorData);
    _data = std::dynamic_pointer_cast<PlotPointTextActorData>(actorData);
    if (_data) {
        SetName(_data->_text.empty() ? "Unset" : _data->_text);
        SetLabel(_text.Get(), _data->_text, _data->_font, _data->_fontStyle, _data->_fontColor, _data->_alignment);
        _fontStyle = _data->_fontStyle;
        if (Engine::Label* label = _text.Get())
            if (label->fontSize() != static_cast<float>(_data->_fontSize)) label->SetFontSize(static_cast<float>(_data->_fontSize));
        // The text box takes its size from the record, the same value that GetDimensions returns.
        SetSize(_layoutRect.Get(), _data->_dimensions);
    } else {
        // Only the name changes here; the label keeps its last text, font and size.
        SetName("Unset");
    }
    AnnounceSet(actorData);
}

bool PlotPointTextActor::ShouldReuse(const std::shared_ptr<PlotPointBaseActorData>& actorData) const {
    auto text = std::dynamic_pointer_cast<PlotPointTextActorData>(actorData);
    // SetLabel keeps the current font when a record names none. Requiring equal names stops such a
    // record from inheriting a font that an earlier record left on the label. An actor with no
    // record counts as having an empty name.
    return text && (_data ? _data->_font : std::string()) == text->_font;
}

Engine::Vector2 PlotPointTextActor::GetDimensions() const { return _data ? _data->_dimensions : Engine::Vector2::zero(); }

// ---- Speech bubble actor

void PlotPointSpeechBubbleActor::Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    SetBase(actorData);
    _data = std::dynamic_pointer_cast<PlotPointSpeechBubbleActorData>(actorData);
    if (_data) {
        SetName(_data->_text.empty() ? "Unset" : _data->_text);
        SetLabel(_text.Get(), _data->_text, _data->_font, _data->_fontStyle, _data->_fontColor, _data->_alignment);
        _fontStyle = _data->_fontStyle;
        Engine::Image* body = _body.Get();
        if (body != nullptr) SetSize(dynamic_cast<Engine::RectTransform*>(body->transform()), _data->_dimensions);
        if (Engine::Image* tail = _tail.Get()) {
            Engine::Vector3 scale = tail->transform()->localScale();
            // The sign is put on the absolute value, so repeated calls agree: a scale of 1 flips
            // to -1 and stays there, and returns to 1 when the flip is off. Plain negation would
            // turn the tail over on every Set.
            const float x = _data->_flip ? -std::fabs(scale.x) : std::fabs(scale.x);
            if (scale.x != x) {
                scale.x = x;
                tail->transform()->SetLocalScale(scale);
            }
        }
        if (body != nullptr) {
            Engine::Vector3 position = body->transform()->localPosition();
            // The body moves to the other side of its parent's origin by the same rule: an x of 40
            // becomes -40 when flipped.
            const float x = _data->_flip ? -std::fabs(position.x) : std::fabs(position.x);
            if (position.x != x) {
                position.x = x;
                body->transform()->SetLocalPosition(position);
            }
        }
    } else {
        SetName("Unset");
    }
    AnnounceSet(actorData);
}

bool PlotPointSpeechBubbleActor::ShouldReuse(const std::shared_ptr<PlotPointBaseActorData>& actorData) const {
    auto bubble = std::dynamic_pointer_cast<PlotPointSpeechBubbleActorData>(actorData);
    return bubble && (_data ? _data->_font : std::string()) == bubble->_font;
}

Engine::Vector2 PlotPointSpeechBubbleActor::GetDimensions() const {
    const Engine::Image* body = _body.Get();
    auto* rect = body != nullptr ? dynamic_cast<const Engine::RectTransform*>(body->transform()) : nullptr;
    return rect != nullptr ? Engine::Vector2(rect->rect().width, rect->rect().height) : Engine::Vector2::zero();
}

Engine::Vector2 PlotPointSpeechBubbleActor::GetPosition() const {
    const Engine::Image* body = _body.Get();
    if (body == nullptr) return PlotPointBaseActor::GetPosition();
    const Engine::Vector3 at = body->transform()->position();
    // The point is raised by half the body's height: y 10 with a height of 6 gives 13.
    return {at.x, at.y + GetDimensions().y / 2};
}

// ---- Pool

namespace {
// typeid sees through the reference to the record's actual class. The text of the name depends on
// the compiler, so it suits a key in memory but not saved data.
std::string ClassKey(const PlotPointBaseActorData& data) { return typeid(data).name(); }
} // namespace

void PlotPointActorPool::AddActor(IPlotPointActor* actor) {
    auto* component = dynamic_cast<Engine::Component*>(actor);
    if (component == nullptr) return;
    std::shared_ptr<PlotPointBaseActorData> shown = actor->data();
    // The key comes from the record the actor holds now, so that record must still be in place
    // when the actor is added. An actor without one goes under the empty key.
    const std::string key = shown ? ClassKey(*shown) : std::string();
    _pool[key].emplace_back(component);
}

IPlotPointActor* PlotPointActorPool::GetActor(const std::shared_ptr<PlotPointBaseActorData>& actorData) {
    if (!actorData) return nullptr;
    // Only actors that last showed the same class of record are considered, and the first one that
    // accepts wins.
    auto found = _pool.find(ClassKey(*actorData));
    if (found == _pool.end()) return nullptr;
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // An entry that yields null or another type is passed over but stays in the list, so Count
        // still includes it.
        auto* actor = dynamic_cast<PlotPointBaseActor*>(it->Get());
        if (actor != nullptr && actor->ShouldReuse(actorData)) {
            // Taking the entry out keeps the actor from being handed out twice. The erase
            // invalidates `it`, so the loop must end here.
            list.erase(it);
            return actor;
        }
    }
    return nullptr;
}

std::size_t PlotPointActorPool::Count() const {
    std::size_t count = 0;
    for (const auto& [key, list] : _pool) count += list.size();
    return count;
}

ENGINE_COMPONENT(PlotPointLayerResolver);
ENGINE_COMPONENT(PlotPointImageActor);
ENGINE_COMPONENT(PlotPointTextActor);
ENGINE_COMPONENT(PlotPointSpeechBubbleActor);

} // namespace Ticwork::PlotPoint
