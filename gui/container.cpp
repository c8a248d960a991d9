/*
 * Keeps the children in a list linked through their own nextSibling and routes the stylus with two
 * fields: stylusDown records press and pressTarget, and stylusMove and stylusUp follow them
 * instead of testing the position again. An open modal child takes moves and releases ahead of
 * that state. The container holds plain pointers, so its children must outlive their use here.
 */
#include "gui/container.h"

void Container::addChild(Element& child)
{
    // The link is a field of the child, so a child fits in one list, once; adding it a second time
    // would make the list loop.
    child.nextSibling = firstChild;
    firstChild = &child;
    child.setParent(this);
}

void Container::openModal(Element& child)
{
    modal = &child;
    child.setParent(this);
    invalidate(child.getRect());
}

void Container::closeModal()
{
    if (!modal)
        return;
    invalidate(modal->getRect());
    modal = nullptr;
}

Element* Container::childAt(std::int32_t x, std::int32_t y) const
{
    for (Element* child = firstChild; child; child = child->nextSibling) {
        if (child->isVisible() && child->getRect().contains(x, y))
            return child;
    }
    return nullptr;
}

bool Container::draw(platform::DeviceContext& dc, DrawKind kind)
{
    Element::draw(dc, kind);
    if (modal && modal->flags().has(ElementFlag::Exclusive))
        return modal->draw(dc, kind);
    if (modal) {
        modal->draw(dc, kind);
        excludeClip(dc, modal->getRect());
    }
    for (Element* child = firstChild; child; child = child->nextSibling) {
        if (child != modal && child->isVisible())
            child->draw(dc, kind);
    }
    return true;
}

bool Container::stylusDown(StylusButton button, std::int32_t x, std::int32_t y)
{
    if (modal) {
        if (modal->flags().has(ElementFlag::Exclusive) || modal->getRect().contains(x, y)) {
            modal->stylusDown(button, x, y);
            return true;
        }
        // A tap outside a pop-up only closes it: the release that follows must not reach
        // whatever lies under it, which never saw the press.
        Element* closed = modal;
        // closeModal clears modal, so the pointer is saved first to tell the closed child about
        // the press afterwards.
        closeModal();
        press = Press::Missed;
        pressTarget = nullptr;
        closed->pressedOutside(x, y);
        return true;
    }
    Element* hit = childAt(x, y);
    if (!hit) {
        press = Press::Missed;
        pressTarget = nullptr;
        return false;
    }
    press = Press::OnChild;
    pressTarget = hit;
    return hit->stylusDown(button, x, y);
}

bool Container::stylusUp(StylusButton button, std::int32_t x, std::int32_t y)
{
    if (modal) {
        modal->stylusUp(button, x, y);
        return true;
    }
    // The state is taken and cleared before the child is called, so its release handler already
    // finds no press in progress.
    const Press was = press;
    Element* target = pressTarget;
    press = Press::None;
    pressTarget = nullptr;
    switch (was) {
    case Press::Missed:
        return false;
    case Press::OnChild:
        return target->stylusUp(button, x, y);
    case Press::None:
        break;
    }
    // Without a recorded press, for example when it went to a modal child that has closed since,
    // the release goes to whatever lies under it.
    Element* hit = childAt(x, y);
    return hit && hit->stylusUp(button, x, y);
}

bool Container::stylusMove(std::int32_t x, std::int32_t y)
{
    if (modal) {
        modal->stylusMove(x, y);
        return true;
    }
    return press == Press::OnChild && pressTarget->stylusMove(x, y);
}
