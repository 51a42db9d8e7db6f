#include "ui/felt_pictures.h"

#include <QStringList>
#include <QWidget>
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

FeltPictures::~FeltPictures() = default;

void FeltPictures::Add(CardPicture* picture) {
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

void FeltPictures::BringFront(int image, int seat) {
    CardPicture* picture = images_.at(image);
    picture->raise();
    const int step = TableLayout::IsBottomSeat(seat) ? -4 : 4;
    const int first = HandImage(seat, 0);
    for (int below = image + step; below >= first && below < first + kHandSlots; below += step) {
        if (!ShowsCard(below)) continue;
        images_[below]->raise();
        images_[below]->repaint();
    }
    picture->repaint();
}

void FeltPictures::SendBack(int image, int seat) {
    const int step = TableLayout::IsBottomSeat(seat) ? -4 : 4;
    const int first = HandImage(seat, 0);
    const int above = image - step;
    if (above < first || above >= first + kHandSlots) return;
    if (ShowsCard(above)) images_[above]->raise();
    for (int below = image + step; below >= first && below < first + kHandSlots; below += step)
        if (ShowsCard(below)) images_[below]->raise();
}

void FeltPictures::StackColumn(int seat, int column) {
    for (int i = 0; i < 4; ++i) {
        // From the highest on the screen to the lowest.
        const int row = TableLayout::IsBottomSeat(seat) ? 3 - i : i;
        const int image = HandImage(seat, 4 * row + column);
        if (ShowsCard(image)) images_[image]->raise();
    }
}

void FeltPictures::StackHand(int seat) {
    for (int column = 0; column < 4; ++column)
        StackColumn(seat, column);
}

void FeltPictures::Redraw(const TableLayout& layout, int backDesign) {
    const qreal ratio = Ratio();
    ratio_ = ratio;
    std::vector<QSize> sizes;
    for (QSize design : {TableLayout::kCardSize, TableLayout::kMarkerSize, TableLayout::kSuitSize,
                         TableLayout::kLetterSize})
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
    return Ratio() != ratio_;
}

void FeltPictures::Arrived(const QString& name, QSize pixels) {
    const qreal ratio = Ratio();
    for (int image = 1; image <= kLastImage; ++image) {
        CardPicture* picture = images_[image];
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
