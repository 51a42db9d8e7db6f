// A window's part made the first time it is needed. Most games never show some of the dialogs,
// and each one made before the window shows delays its start; copies of one handle share the
// part, so every table on the window asks for the same dialog.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

namespace lumo {

template <class Part>
class OnDemand {
  public:
    OnDemand() = default;
    // `make` builds the part, owned by its Qt parent; it runs at most once for all copies.
    explicit OnDemand(std::function<Part*()> make)
        : slot_(std::make_shared<Slot>(Slot{std::move(make), nullptr})) {}

    Part* Get() const {
        if (slot_->made == nullptr) slot_->made = slot_->make();
        return slot_->made;
    }
    Part* operator->() const { return Get(); }
    Part& operator*() const { return *Get(); }
    // The part, or nullptr while nothing has needed it yet.
    Part* Made() const { return slot_ ? slot_->made : nullptr; }
    // On the screen; a part never made is not, and asking does not make it.
    bool Shown() const { return Made() != nullptr && Made()->isVisible(); }

  private:
    struct Slot {
        std::function<Part*()> make;
        Part* made;
    };
    std::shared_ptr<Slot> slot_;
};

}  // namespace lumo
