/*
 * Keeps a table of card pictures by number and fills them with pixmaps from one shared supply.
 * Show asks the supply for a name at the picture's current size and the window's pixel ratio; when
 * a sharper drawing is ready, the supply's signal leads to Arrived, which repaints the pictures
 * that still want it. The pictures must be registered with Add before the loops over all numbers
 * run, since those use the pointers unchecked. Sizes matter too: a picture is drawn for the size
 * it has at the time, so resizing comes before Redraw.
 */
#include "ui/felt_pictures.h"

#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "resources/picture_names.h"
#include "ui/card_picture.h"
#include "ui/picture_supply.h"
#include "ui/table_layout.h"

namespace lumo {

FeltPictures::FeltPictures(QWidget* window)
    : QObject(window), window_(window), supply_(std::make_unique<PictureSupply>()) {
    connect(supply_.get(), &PictureSupply::Arrived, this, &FeltPictures::Arrived);
    connect(supply_.get(), &PictureSupply::DeckFailed, this, &FeltPictures::DeckFailed);
}

void FeltPictures::SetDeck(const QString& path) {
    supply_->SetDeck(path);
}

const QString& FeltPictures::Deck() const {
    return supply_->Deck();
}

// Defined here, where PictureSupply is a complete type; the header only declares it, and
// unique_ptr needs the whole type to delete it.
FeltPictures::~FeltPictures() = default;

void FeltPictures::Add(CardPicture* picture) {
    // A number past kLastImage throws std::out_of_range; a second picture with the same number
    // takes the place of the first.
    images_.at(picture->Number()) = picture;
}

qreal FeltPictures::Ratio() const {
    return window_->devicePixelRatioF();
}

void FeltPictures::Show(int image, const QString& name) {
    CardPicture* picture = images_.at(image);
    picture->Show(name, supply_->Get(name, picture->size(), Ratio()));
}

void FeltPictures::Clear(int image) {
    images_.at(image)->Clear();
}

void FeltPictures::ClearAll() {
    for (int image = 1; image <= kLastImage; ++image)
        images_[image]->Clear();
}

bool FeltPictures::ShowsCard(int image) const {
    return !images_.at(image)->Empty();
}

void FeltPictures::ArrangeHand(int seat, const TableLayout& layout) {
    // Every picture takes the card size, so that a card arriving is drawn for it.
    const QSize card = layout.SizeOf(TableLayout::kCardSize);
    std::vector<CardPicture*> shown;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        CardPicture* picture = images_[HandImage(seat, slot)];
        picture->resize(card);
        if (ShowsCard(HandImage(seat, slot))) shown.push_back(picture);
    }
    const int count = static_cast<int>(shown.size());
    // The place comes from the index among the shown cards, not from the slot: with cards in slots
    // 0, 3 and 5, the one in slot 3 takes place 1 of 3.
    for (int i = 0; i < count; ++i)
        shown[i]->move(layout.CardPlace(seat, i, count).topLeft() - QPoint(0, shown[i]->Lift()));
    // From the back to the front: the rows farthest from the seat's edge first, each from the
    // left.
    std::stable_sort(shown.begin(), shown.end(), [&](CardPicture* a, CardPicture* b) {
        // Adding the lift back gives the row the card belongs to: one lifted by 12 from y 300
        // stands at 288 but still sorts as 300.
        const int rowA = a->y() + a->Lift();
        const int rowB = b->y() + b->Lift();
        if (rowA != rowB) return rowA < rowB;
        return a->x() < b->x();
    });
    for (CardPicture* picture : shown)
        picture->raise();
}

void FeltPictures::ArrangeHands(const TableLayout& layout) {
    for (int seat = 1; seat <= kSeats; ++seat)
        ArrangeHand(seat, layout);
}

void FeltPictures::Redraw(const TableLayout& layout, int backDesign) {
    const qreal ratio = Ratio();
    ratio_ = ratio;
    std::vector<QSize> sizes;
    for (QSize design : {TableLayout::kCardSize, TableLayout::kSuitSize, TableLayout::kLetterSize})
        sizes.push_back(PictureSupply::PixelSize(layout.SizeOf(design), ratio));
    supply_->Want(sizes);
    for (int image = 1; image <= kLastImage; ++image) {
        CardPicture* picture = images_[image];
        if (!picture->Empty())
            picture->Redraw(supply_->Get(picture->PictureName(), picture->size(), ratio));
    }
    QStringList ahead;
    for (int id = 1; id <= kPictureBackDimmed; ++id)
        ahead << QString::fromStdString(PictureResourceName(id, backDesign));
    supply_->Prepare(ahead, layout.SizeOf(TableLayout::kCardSize), ratio);
}

bool FeltPictures::RatioChanged() const {
    // True until the first Redraw, as ratio_ starts at 0.
    return Ratio() != ratio_;
}

void FeltPictures::Arrived(const QString& name, QSize pixels) {
    const qreal ratio = Ratio();
    for (int image = 1; image <= kLastImage; ++image) {
        CardPicture* picture = images_[image];
        // A drawing made for an earlier size or ratio, or for a name no longer shown, matches
        // nothing and is passed over.
        if (picture->PictureName() == name &&
            PictureSupply::PixelSize(picture->size(), ratio) == pixels)
            picture->Redraw(supply_->Get(name, picture->size(), ratio));
    }
}

void FeltPictures::Finish() {
    supply_->Finish();
}

QPixmap FeltPictures::Get(const QString& name, QSize logical) const {
    return supply_->Get(name, logical, Ratio());
}

QPixmap FeltPictures::Prepared(const QString& name) {
    return prepared_.Get(name, Ratio());
}

}  // namespace lumo
