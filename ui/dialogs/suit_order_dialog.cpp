/*
 * Lets a person pick one of four suits by mouse or keyboard. Ask and Offer both go through
 * Prepare, which checks the suggestion, places the window and focuses the order button; Ask then
 * blocks until the dialog closes, while Offer returns at once. The radio buttons themselves hold
 * the choice, and ChosenSuit reads it from them. SetPlacement stores the position for the next
 * Prepare and lays the controls out again when the scale changes.
 */
#include "ui/dialogs/suit_order_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "ui/dialogs/dialog_font.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/on_screen.h"

namespace lumo {

namespace {
// Tops of the four rows in design pixels, spades first; Arrange multiplies them by the scale.
constexpr int kSymbolTop[4] = {5, 37, 69, 102};
constexpr int kButtonTop[4] = {6, 39, 71, 104};
constexpr int kSymbolSize = 20;
constexpr int kIndicatorSize = 13;
constexpr QSize kDesignSize{112, 157};
constexpr int kFontSize = 11;
}  // namespace

SuitOrderDialog::SuitOrderDialog(SizedPictureSource pictures, QWidget* parent)
    : QDialog(parent), pictures_(std::move(pictures)) {
    setObjectName("SuitOrderDialog");
    setWindowTitle("Хочу!");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    SetHelpContext(this, 80);
    UseDialogFont(this);

    for (int suit = 1; suit <= 4; ++suit) {
        const size_t i = static_cast<size_t>(suit - 1);
        auto* image = new QLabel(this);
        image->setObjectName(QString("Image%1").arg(suit));
        image->setScaledContents(true);
        images_[i] = image;

        // Radio buttons of one parent already exclude each other, as the old dialog's own did.
        auto* button = new QRadioButton(this);
        button->setObjectName(QString("SuitButton%1").arg(suit));
        suitButtons_[i] = button;
    }

    OrderButton = new QPushButton("Заказать!", this);
    OrderButton->setObjectName("OrderButton");
    OrderButton->setDefault(true);
    connect(OrderButton, &QPushButton::clicked, this, &QDialog::accept);
    // The filter sees a key before the focused control does, so the arrows follow the order in
    // eventFilter instead of Qt's own handling for radio buttons.
    for (QWidget* control : {static_cast<QWidget*>(OrderButton), static_cast<QWidget*>(this)})
        control->installEventFilter(this);
    for (QRadioButton* button : suitButtons_)
        button->installEventFilter(this);
    Arrange();
}

bool SuitOrderDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad keys carry a modifier of their own and still count; with Shift, Ctrl or Alt the key
    // is passed on.
    if (key->modifiers() & ~Qt::KeypadModifier) return QDialog::eventFilter(watched, event);
    const int suit = ChosenSuit();
    int chosen = 0;
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            // The walk wraps round: from suit 1, or from none, up goes to 4; from 4, or from none,
            // down goes to 1.
            chosen = suit <= 1 ? 4 : suit - 1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            chosen = suit == 0 || suit == 4 ? 1 : suit + 1;
            break;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
        case Qt::Key_4:
            chosen = key->key() - Qt::Key_0;
            break;
        default:
            return QDialog::eventFilter(watched, event);
    }
    Check(chosen);
    OrderButton->setFocus();  // so that Enter orders the suit just picked
    return true;
}

void SuitOrderDialog::SetPlacement(QPoint at, double scale) {
    at_ = at;
    // The position is already stored; an unchanged scale needs no new layout or pictures.
    if (scale == scale_) return;
    scale_ = scale;
    Arrange();
}

// The design's controls times the scale, in the middle of a dialog wide enough for its whole
// title. The suits' pictures are drawn for the size they take.
void SuitOrderDialog::Arrange() {
    // Rounds to the nearest pixel: at scale 1.5 a 17 pixel button becomes 25.5, so 26.
    auto scaled = [this](int design) { return static_cast<int>(std::lround(design * scale_)); };
    QFont face = font();
    face.setPixelSize(std::max(1, scaled(kFontSize)));
    setFont(face);
    const int width = std::max(scaled(kDesignSize.width()), TitleBarWidth(windowTitle()));
    // If the title needs 180 pixels at scale 1, the 112 wide design starts at (180 - 112) / 2 =
    // 34.
    const int left = (width - scaled(kDesignSize.width())) / 2;
    setFixedSize(width, scaled(kDesignSize.height()));
    auto place = [&](QWidget* widget, int x, int y, int w, int h) {
        widget->setGeometry(left + scaled(x), scaled(y), scaled(w), scaled(h));
    };
    // The buttons' round marks grow with the rest, from the style's own size at the design scale.
    const QString indicator =
        scale_ == 1.0 ? QString()
                      : QStringLiteral("QRadioButton::indicator { width: %1px; height: %1px; }")
                            .arg(scaled(kIndicatorSize));
    for (size_t i = 0; i < 4; ++i) {
        suitButtons_[i]->setStyleSheet(indicator);
        place(images_[i], 59, kSymbolTop[i], kSymbolSize, kSymbolSize);
        // Comes after place, because the picture is requested for the label's new size.
        images_[i]->setPixmap(pictures_(QString("SUIT%1").arg(i + 1), images_[i]->size()));
        place(suitButtons_[i], 33, kButtonTop[i], 17, 17);
    }
    place(OrderButton, 18, 130, 75, 25);
}

int SuitOrderDialog::ChosenSuit() const {
    int suit = 0;
    for (int s = 1; s <= 4; ++s)
        if (SuitButton(s)->isChecked()) suit = s;
    return suit;
}

void SuitOrderDialog::Check(int suit) {
    for (QRadioButton* b : suitButtons_) {
        // An exclusive radio button refuses to be unchecked, so exclusivity is lifted for a
        // moment. A suit outside 1..4 then leaves none checked.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (suit >= 1 && suit <= 4) SuitButton(suit)->setChecked(true);
}

void SuitOrderDialog::Prepare(int suggestion) {
    Check(suggestion);
    // The offset counts from the parent's area without its window frame. The screen check follows
    // the move, since it may have to correct it.
    if (parentWidget() != nullptr) move(parentWidget()->geometry().topLeft() + at_);
    KeepWithinScreen(this);
    OrderButton->setFocus();
}

int SuitOrderDialog::Ask(int suggestion) {
    Prepare(suggestion);
    // The result of exec is not used: closing the window and pressing the button both answer with
    // the checked suit.
    exec();
    return ChosenSuit();
}

void SuitOrderDialog::Offer(int suggestion) {
    Prepare(suggestion);
    open();
}

}  // namespace lumo
