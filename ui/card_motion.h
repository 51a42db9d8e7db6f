// A card gliding over the table: from the hand to the pile, from the stock to a hand, from the
// stock to the seats as they are dealt. The table shows every move at once, as it always did;
// this overlay then lets the moved card travel to its place during the pause that follows, with
// the place itself veiled until the card arrives. Positions are read from the pictures when the
// glide starts, so it follows the table at any size.
//
// The overlay is no larger than the card with its shadow, and moves with it: each frame repaints
// only where the card was and where it is now. The felt under a whole table is costly to draw,
// and fifty frames a second of it kept a core busy while the computers played.
#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QTimer>
#include <QWidget>

namespace lumo {

class CardPicture;
class PlaceCover;

class CardMotion : public QWidget {
    Q_OBJECT
  public:
    // Lies on the table, in front of every picture, where the gliding card is, and lets the
    // mouse through.
    explicit CardMotion(QWidget* table);

    // A card left `from` (still where it was, or already empty) and shows on `to`. `under` is
    // what `to` showed before (null when it was empty); it stays in view under the card until
    // the card lands. A second card moved before the first could glide is more than one
    // pause can show: neither glides, nor does anything else before the next pause.
    void Plan(CardPicture* from, CardPicture* to, const QPixmap& under);
    bool Planned() const { return to_ != nullptr && !crowded_; }
    // Forgets a glide that no pause followed, and lets the next one be planned.
    void Drop();

    // Starts the planned glide to take `glideMs` (0: it is dropped). Answers whether it started.
    bool Start(int glideMs);
    bool Running() const { return running_; }
    // Moves the card to where it is by now; the glide ends when its time is up.
    void Step();
    // Moves the card to where it is at `progress` of its glide (from 0 to 1, where it lands and
    // the glide ends), whatever the clock says: for frames that are driven rather than timed.
    void StepTo(double progress);
    // The card is in its place: the overlay goes, the place shows what it holds.
    void Finish();

    // What the glides were, for a test to read: the places in the table's coordinates.
    struct Glide {
        QRect from;
        QRect to;
        int ms = 0;
    };
    int GlideCount() const { return glideCount_; }
    const Glide& LastGlide() const { return last_; }
    double Progress() const { return progress_; }
    // Where the card lies at `progress` of the glide under way, and what it paints there with
    // its shadow (the overlay's place then): both in the table's coordinates.
    QRectF CardAt(double progress) const;
    QRect PaintedAt(double progress) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect PlaceOf(const QWidget* picture) const;
    // How far the shadow falls from the card at `eased` of the way.
    static qreal Lift(const QRectF& card, double eased);

    QPointer<CardPicture> from_;
    QPointer<CardPicture> to_;
    PlaceCover* cover_ = nullptr;  // shows `under_` on the veiled place
    QPixmap card_;
    QPixmap under_;
    // The card keeps its size on the way: it and its shadow are copied at whole pixels.
    bool steady_ = false;
    QPixmap shadow_;  // for the last size and pixel ratio a card glided at
    bool crowded_ = false;
    bool running_ = false;
    double progress_ = 0;
    QElapsedTimer clock_;
    Glide current_;
    Glide last_;
    int glideCount_ = 0;
};

// The glide of one pause: started once the pause's timer runs, stepped frame by frame, and
// ended with the pause however the pause ends. A glide planned but never started is dropped.
class GlideDuringPause {
  public:
    explicit GlideDuringPause(CardMotion& motion) : motion_(motion) {}
    ~GlideDuringPause();
    GlideDuringPause(const GlideDuringPause&) = delete;
    GlideDuringPause& operator=(const GlideDuringPause&) = delete;
    void Start(int glideMs);

  private:
    CardMotion& motion_;
    QTimer frames_;
};

}  // namespace lumo
