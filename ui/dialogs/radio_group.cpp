/*
 * Wraps an exclusive QButtonGroup and keeps the chosen position in index_, which is updated before
 * Click goes out, so a slot that asks ItemIndex gets the new value.
 */
#include "ui/dialogs/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumo {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving from item 0 to item 2 toggles both buttons; only the one turned on counts, so
        // Click fires once.
        if (checked) Chosen(id);
    });
}

void RadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= ItemCount()) index = -1;
    if (index == index_) return;
    if (index >= 0) {
        Item(index)->setChecked(true);  // the toggle reports it through Chosen
        return;
    }
    // An exclusive group refuses to uncheck its last button.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
    // The unchecked toggles above are ignored by the connection, so the empty choice is recorded
    // and announced here.
    index_ = -1;
    emit Click(index_);
}

void RadioGroup::Chosen(int index) {
    if (index == index_) return;
    index_ = index;
    emit Click(index_);
}

}  // namespace lumo
