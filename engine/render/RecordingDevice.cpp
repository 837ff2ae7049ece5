/*
 * Turns drawing calls into commands appended to _frame in call order. Add is the common gate: it
 * refuses a command or stamps it with the device's current state, and the calling method fills in
 * the rest. EndFrame then hands the finished list over to _last.
 */
#include "engine/render/RecordingDevice.h"

namespace Engine {

// The pointer leads into _frame, so fill the command in before anything else is added: growth may
// move the elements. Callers must check for null.
DrawCommand* RecordingDevice::Add(DrawCommand::Kind kind) {
    if (!_recording) return nullptr;
    DrawCommand cmd;
    cmd.kind = kind;
    if (const auto clip = CurrentClip()) {
        // An empty clip, as PushClip stores for rects that do not meet, hides everything, so no
        // command is recorded.
        if (!(clip->w > 0) || !(clip->h > 0)) return nullptr;
        cmd.clipped = true;
        cmd.clip = *clip;
    }
    // Copied at draw time, so later changes to the device's source or placeholder name do not
    // alter commands already recorded.
    cmd.sourceId = drawSource();
    cmd.placeholder = placeholderSprite();
    _frame.push_back(std::move(cmd));
    return &_frame.back();
}

void RecordingDevice::EndFrame() {
    // Swapping lets the two lists trade storage, so the next frame can reuse the older one's
    // capacity.
    _last.swap(_frame);
    _frame.clear();
}

void RecordingDevice::Clear(Rgba color) {
    // A clear of the whole window paints over everything drawn before it in the frame (a camera
    // above another that clears to its colour): those draws would only cost their pixels.
    if (_recording && !CurrentClip()) _frame.clear();
    // Runs after the drop above, or the clear itself would be lost. With a clip in force the
    // earlier commands stay, and this one carries the clip.
    if (auto* cmd = Add(DrawCommand::Kind::Clear)) cmd->color = color;
}

void RecordingDevice::FillRect(const ScreenRect& rect, Rgba color, float cornerRadius) {
    if (auto* cmd = Add(DrawCommand::Kind::FillRect)) {
        cmd->rect = rect;
        cmd->color = color;
        cmd->cornerRadius = cornerRadius;
    }
}

void RecordingDevice::DrawRectOutline(const ScreenRect& rect, Rgba color, float thickness, float cornerRadius) {
    if (auto* cmd = Add(DrawCommand::Kind::RectOutline)) {
        cmd->rect = rect;
        cmd->color = color;
        cmd->thickness = thickness;
        cmd->cornerRadius = cornerRadius;
    }
}

// Shared by both DrawText overloads. The text and the current font name are copied into the
// command, since the caller's view may be gone by the time the list is read.
DrawCommand* RecordingDevice::AddText(std::string_view text, const ScreenRect& rect, float sizePx, Rgba color,
                                      TextAlign align, bool bold) {
    if (text.empty()) return nullptr;
    DrawCommand* cmd = Add(DrawCommand::Kind::Text);
    if (!cmd) return nullptr;
    cmd->rect = rect;
    cmd->text = std::string(text);
    cmd->sizePx = sizePx;
    cmd->color = color;
    cmd->align = align;
    cmd->bold = bold;
    cmd->font = textFont();
    return cmd;
}

void RecordingDevice::DrawText(std::string_view text, ScreenPoint position, float sizePx, Rgba color,
                               TextAlign align, bool bold) {
    // The anchor travels as a rect of zero size; atPoint tells it apart from text aligned inside a
    // rect.
    if (auto* cmd = AddText(text, {position.x, position.y, 0, 0}, sizePx, color, align, bold)) cmd->atPoint = true;
}

void RecordingDevice::DrawText(std::string_view text, const ScreenRect& rect, float sizePx, Rgba color,
                               TextAlign align, bool bold) {
    AddText(text, rect, sizePx, color, align, bold);
}

} // namespace Engine
