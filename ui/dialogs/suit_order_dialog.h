// The suit order dialog: a human who lays a jack picks the suit to follow, starting from the
// suit the computer would order in the same place.
#pragma once

#include <QDialog>
#include <array>

#include <QPoint>

#include "ui/dialogs/picture_source.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace lumo {

class SuitOrderDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SuitOrderDialog(SizedPictureSource pictures, QWidget* parent = nullptr);

    // The suit whose button is checked, 1 spades .. 4 hearts; 0 when none is.
    int ChosenSuit() const;
    // Shows the dialog modally with the suggestion checked and answers the suit chosen. Closing
    // it untouched, by "Заказать!" or the close button, keeps the suggestion.
    int Ask(int suggestion);
    // The same without waiting: opened window-modal, and finished() tells when the suit is
    // chosen (ChosenSuit()).
    void Offer(int suggestion);

    // Where it opens, from the top-left corner of its parent's client area, and the table's
    // scale, which its controls and face follow.
    void SetPlacement(QPoint at, double scale);
    QPoint Placement() const { return at_; }

    QRadioButton* SuitButton(int suit) const {
        return suitButtons_.at(static_cast<size_t>(suit - 1));
    }
    QPushButton* OrderButton;

  protected:
    // The arrow keys walk over the suits, 1..4 pick one, Enter orders it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Check(int suit);
    void Prepare(int suggestion);
    void Arrange();

    SizedPictureSource pictures_;
    std::array<QRadioButton*, 4> suitButtons_{};
    std::array<QLabel*, 4> images_{};
    QPoint at_{182, 216};
    double scale_ = 1.0;
};

}  // namespace lumo
