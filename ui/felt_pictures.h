// The numbered pictures on the felt (ui/table_pictures.h): what each shows, how the cards of a
// hand's column lie over each other, and the supply that draws every picture at the size the
// table's scale and the screen's pixel ratio give it.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <array>
#include <memory>

#include "resources/pictures.h"
#include "ui/table_pictures.h"

class QWidget;

namespace lumo {

class CardPicture;
class PictureSupply;
class TableLayout;

class FeltPictures : public QObject {
    Q_OBJECT
  public:
    // `window` is the one whose screen the pictures are drawn for.
    explicit FeltPictures(QWidget* window);
    ~FeltPictures() override;

    // Takes the picture at its number; the felt owns it.
    void Add(CardPicture* picture);
    CardPicture* At(int image) const { return images_.at(image); }

    void Show(int image, const QString& name);
    void Clear(int image);
    void ClearAll();
    bool ShowsCard(int image) const;

    // A hand lies closed up in the order of its slots, whatever slots its cards are in: after a
    // card arrived or left, or a hand laid out at once. In it the card lower on the screen lies
    // in front, and in a row the card on the right, so that each shows its corner. An emptied
    // picture stays where it was (a card may still glide from it).
    void ArrangeHand(int seat, const TableLayout& layout);
    void ArrangeHands(const TableLayout& layout);

    // Every picture is asked for at the table's new size (or the screen's new pixel ratio);
    // what is not ready is shown from the nearest size until it arrives. The faces and the
    // backs of `backDesign` are drawn ahead.
    void Redraw(const TableLayout& layout, int backDesign);
    bool RatioChanged() const;
    // The deck the faces are drawn from ("" for the embedded one); the table shows it once
    // Redraw has asked for its faces.
    void SetDeck(const QString& path);
    const QString& Deck() const;
    // Takes in every picture still being drawn (tests, benchmarks).
    void Finish();

    // A picture at the size it takes on the table, as ready as it is.
    QPixmap Get(const QString& name, QSize logical) const;
    // A picture at its design size, for the dialogs.
    QPixmap Prepared(const QString& name);

  signals:
    void DeckFailed(const QString& path);

  private:
    void Arrived(const QString& name, QSize pixels);
    qreal Ratio() const;

    QWidget* window_;
    Pictures prepared_;
    std::unique_ptr<PictureSupply> supply_;
    qreal ratio_ = 0;  // the pixel ratio the pictures were last drawn for
    std::array<CardPicture*, kLastImage + 1> images_{};
};

}  // namespace lumo
