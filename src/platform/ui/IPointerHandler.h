#pragma once

#include "platform/ui/PointerEventData.h"

namespace tw
{

// What a component implements, beside Component, to receive pointer events from the event
// system. The event system finds handlers by walking up from the graphic under the pointer:
// - press (down, up, click): the first handler whose WantsPress() is true; click follows when the
//   pointer is released over the same object and no drag took the press over;
// - drag (begin, drag, end): the first handler, from the pressed graphic up, whose WantsDrag()
//   is true, once the pointer moves beyond the drag threshold; if that is not the pressed
//   handler, the press is released (OnPointerUp) and no click follows;
// - enter / exit: the first handler up from the graphic under the pointer (any handler), when it
//   changes; touches enter on press and exit on release;
// - scroll: the first handler whose WantsScroll() is true under the mouse.
// Handlers run on the main thread at the start of the frame, before components' Update.
class IPointerHandler
{
public:
    virtual ~IPointerHandler() = default;

    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual bool WantsScroll() const { return false; }

    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&, Vector2 /*scroll*/) {}
};

} // namespace tw
