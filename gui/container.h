#pragma once
// An element that holds child elements and routes the stylus to them.
//
// A press goes to the visible child under the stylus, the most recently added first; that
// child then gets every move and the release of the press, wherever the stylus goes, so it
// decides itself whether a release outside still counts. A press that hits no child swallows
// its release (a child under the release is not told), and moves are never hit-tested (no
// hover).
//
// A modal child (openModal) is an overlay: drawn first and kept clear of the other children,
// it gets every move and release. A press inside it goes to it; a press outside closes it
// and reaches nothing, and neither does the release that follows. An Exclusive modal child
// covers the container: only it is drawn and it gets every press.
#include "gui/element.h"

class Container : public Element {
public:
    // Puts the child at the head of the list (it is hit-tested first and drawn first) and
    // becomes its parent.
    void addChild(Element& child);

    // Sets the modal child (its parent becomes this container) and invalidates its rect.
    virtual void openModal(Element& child);
    // Invalidates the modal child's rect and clears it; nothing when none is open.
    virtual void closeModal();
    Element* modalChild() const { return modal; }
    // A press is going on in this container (on a child or on empty space).
    bool pressInProgress() const { return press != Press::None; }

    // The modal child (alone when Exclusive, first and then excluded from the clip when not),
    // then every other visible child in list order. Clears FirstDraw.
    bool draw(platform::DeviceContext& dc, DrawKind kind) override;
    bool stylusDown(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusUp(StylusButton button, std::int32_t x, std::int32_t y) override;
    bool stylusMove(std::int32_t x, std::int32_t y) override;

protected:
    // The first visible child whose rect holds the point, or null.
    Element* childAt(std::int32_t x, std::int32_t y) const;

private:
    enum class Press { None, Missed, OnChild };

    Element* firstChild = nullptr;
    Press press = Press::None;
    Element* pressTarget = nullptr; // while press is OnChild
    Element* modal = nullptr;
};
