#pragma once
// The visible figures of a plot-point frame: pictures, text boxes and speech
// bubbles on the plot-point canvas. Each actor is an engine component made
// from its kind's template; it shows one actor record and writes only the
// properties that change, so stepping frames does not rebuild the canvas. The
// controller releases every actor into a pool when it shows a frame and sets
// one actor per record of the new frame, reusing pooled actors where the
// expensive parts (a texture, a font) can stay. A layer resolver on each actor
// orders it by canvas sorting order: the controller's canvas, plus ten per
// layer, plus the offset.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/plotpoint/PlotPointData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Ticwork::PlotPoint {

class IPlotPointActor {
public:
    virtual ~IPlotPointActor() = default;
    virtual std::shared_ptr<PlotPointBaseActorData> data() const = 0;
    virtual void Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) = 0;
    virtual void Clear() = 0;
};
ENGINE_INTERFACE(IPlotPointActor);

class PlotPointLayerResolver : public Engine::ComponentImpl<PlotPointLayerResolver> {
public:
    static constexpr int32_t LAYER_SIZE = 10;

    PlotPointLayer layer() const { return _layer; }
    int32_t layerOffset() const { return _layerOffset; }
    void Set(PlotPointLayer layer, int32_t layerOffset);
    // The canvas's sorting order from the controller's, the layer and the offset.
    void Resolve();
    int32_t root() const { return _root; }

    // Takes its canvas, overrides its sorting and reads the controller's sorting order.
    void Awake() override;

private:
    PlotPointLayer _layer = PlotPointLayer::Background;
    int32_t _layerOffset = 0;
    Engine::Ref<Engine::Canvas> _canvas;
    int32_t _root = 0;
};

using BaseActorDataSetHandler = Engine::Delegate<void(const std::shared_ptr<PlotPointBaseActorData>&)>;

class PlotPointBaseActor : public Engine::ComponentImpl<PlotPointBaseActor>, public IPlotPointActor {
public:
    static constexpr std::size_t NAME_MAX_LENGTH = 32;

    Engine::Ref<PlotPointLayerResolver> _layerResolver;
    ENGINE_JSON_BASE(PlotPointBaseActor, _layerResolver)

    // Called at the end of every Set.
    Engine::MulticastDelegate<void(const std::shared_ptr<PlotPointBaseActorData>&)> onBaseActorDataSet;

    std::shared_ptr<PlotPointBaseActorData> data() const override { return nullptr; }
    // Shows the record: the base part places the actor and its layer; each kind adds its own.
    void Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) override;
    // Hidden and named released, ready for the pool.
    void Clear() override;
    virtual bool ShouldReuse(const std::shared_ptr<PlotPointBaseActorData>& actorData) const = 0;
    // "<kind> (<value>)", a value past 32 characters cut with "..." appended.
    virtual void SetName(const std::string& value);
    virtual void SetReleasedName() { SetName("RELEASED"); }
    virtual Engine::Vector2 GetPosition() const;
    virtual Engine::Vector2 GetDimensions() const { return Engine::Vector2::zero(); }
    // The layer's name with the offset: "Foreground + 2", "Background - 1", "Midground".
    virtual std::string GetLayerText() const;

protected:
    // The actor kind's short name in object names.
    virtual const char* KindName() const = 0;
    void SetBase(const std::shared_ptr<PlotPointBaseActorData>& actorData);
    void AnnounceSet(const std::shared_ptr<PlotPointBaseActorData>& actorData);
};
ENGINE_CLASS(PlotPointBaseActor, IPlotPointActor);

class PlotPointImageActor : public Engine::ComponentImpl<PlotPointImageActor, PlotPointBaseActor> {
public:
    Engine::Ref<Engine::Image> _image;
    ENGINE_JSON_FIELDS(PlotPointImageActor, PlotPointBaseActor, _image)

    std::shared_ptr<PlotPointBaseActorData> data() const override { return _data; }
    void Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) override;
    // Image data whose sprite is unset here or there, or of the same texture.
    bool ShouldReuse(const std::shared_ptr<PlotPointBaseActorData>& actorData) const override;
    // The image's size times the absolute local scale.
    Engine::Vector2 GetDimensions() const override;

protected:
    const char* KindName() const override { return "PlotPointImageActor"; }

private:
    std::shared_ptr<PlotPointImageActorData> _data;
};
ENGINE_CLASS(PlotPointImageActor, PlotPointBaseActor);

class PlotPointTextActor : public Engine::ComponentImpl<PlotPointTextActor, PlotPointBaseActor> {
public:
    Engine::Ref<Engine::RectTransform> _layoutRect;
    Engine::Ref<Engine::Label> _text;
    ENGINE_JSON_FIELDS(PlotPointTextActor, PlotPointBaseActor, _layoutRect, _text)

    std::shared_ptr<PlotPointBaseActorData> data() const override { return _data; }
    void Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) override;
    // Text data of the same font (two unset fonts count as the same).
    bool ShouldReuse(const std::shared_ptr<PlotPointBaseActorData>& actorData) const override;
    Engine::Vector2 GetDimensions() const override;
    // The style shown; the label draws bold only.
    PlotPointFontStyle fontStyle() const { return _fontStyle; }

protected:
    const char* KindName() const override { return "PlotPointTextActor"; }

private:
    std::shared_ptr<PlotPointTextActorData> _data;
    PlotPointFontStyle _fontStyle = PlotPointFontStyle::Normal;
};
ENGINE_CLASS(PlotPointTextActor, PlotPointBaseActor);

class PlotPointSpeechBubbleActor : public Engine::ComponentImpl<PlotPointSpeechBubbleActor, PlotPointBaseActor> {
public:
    Engine::Ref<Engine::Image> _tail;
    Engine::Ref<Engine::Image> _body;
    Engine::Ref<Engine::Label> _text;
    ENGINE_JSON_FIELDS(PlotPointSpeechBubbleActor, PlotPointBaseActor, _tail, _body, _text)

    std::shared_ptr<PlotPointBaseActorData> data() const override { return _data; }
    void Set(const std::shared_ptr<PlotPointBaseActorData>& actorData) override;
    bool ShouldReuse(const std::shared_ptr<PlotPointBaseActorData>& actorData) const override;
    // The top centre of the body.
    Engine::Vector2 GetPosition() const override;
    // The body's size.
    Engine::Vector2 GetDimensions() const override;
    PlotPointFontStyle fontStyle() const { return _fontStyle; }

protected:
    const char* KindName() const override { return "PlotPointSpeechBubbleActor"; }

private:
    std::shared_ptr<PlotPointSpeechBubbleActorData> _data;
    PlotPointFontStyle _fontStyle = PlotPointFontStyle::Normal;
};
ENGINE_CLASS(PlotPointSpeechBubbleActor, PlotPointBaseActor);

// Released actors by the class of the record they showed last.
class PlotPointActorPool {
public:
    void AddActor(IPlotPointActor* actor);
    // The first pooled actor of the record's class that may show it (it leaves the pool); none otherwise.
    IPlotPointActor* GetActor(const std::shared_ptr<PlotPointBaseActorData>& actorData);
    // Forgets every actor (they are not destroyed).
    void Clear() { _pool.clear(); }
    std::size_t Count() const;

private:
    std::map<std::string, std::vector<Engine::Ref<Engine::Component>>> _pool;
};

} // namespace Ticwork::PlotPoint
