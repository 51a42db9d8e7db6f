// A titled box of radio buttons, one chosen item at most. Its Click signal fires whenever the
// chosen item changes, by the mouse or from code: the readers of the settings file and of saved
// games set the players dialog's groups and rely on the same consequences as a click.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace lumo {

class RadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const { return index_; }  // -1: nothing chosen
    // Chooses an item (-1: none); Click follows when the choice changed. Out of range: none.
    void SetItemIndex(int index);
    int ItemCount() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Item(int index) const { return buttons_.at(static_cast<size_t>(index)); }

  signals:
    void Click(int index);

  private:
    void Chosen(int index);

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    int index_ = -1;
};

}  // namespace lumo
