// Pictures for the table at the pixel sizes they take on the screen. A card-sized picture at a
// new size is drawn off the UI thread, so a resize never freezes the window; until it arrives the
// nearest ready one stands in (at worst the prepared one of the design size). The small pictures
// are scaled down from their large prepared bitmaps at once, which is quick.
#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

#include "resources/pictures.h"

namespace lumo {

class PictureSupply : public QObject {
    Q_OBJECT
  public:
    explicit PictureSupply(QObject* parent = nullptr);
    ~PictureSupply() override;

    // The pixel sizes the table shows now. Pictures of other sizes are dropped, and drawings
    // under way for them are given up.
    void Want(const std::vector<QSize>& pixelSizes);
    // The best pixmap ready for `name` shown at `logical` size on a screen of ratio `ratio`; the
    // exact one is asked for when it is not ready.
    QPixmap Get(const QString& name, QSize logical, qreal ratio);
    // Asks ahead for pictures the table may show at this size.
    void Prepare(const QStringList& names, QSize logical, qreal ratio);
    // Waits for everything asked for and takes it in (the tests and the benchmarks).
    void Finish();
    bool Ready(const QString& name, QSize pixels) const;

    static QSize PixelSize(QSize logical, qreal ratio);
    // How many pictures are drawn at once.
    static int WorkerCount();

    // The deck the faces are drawn from: an installed deck's file, or "" for the embedded one.
    // Faces of the deck before are dropped; until the new ones arrive the nearest stand in.
    void SetDeck(const QString& path);
    const QString& Deck() const { return deck_; }

  signals:
    // The deck did not read, or lacks a card: its faces are drawn from the embedded deck.
    void DeckFailed(const QString& path);
    // The exact picture for `name` at `pixels` arrived; Get now answers with it.
    void Arrived(const QString& name, QSize pixels);

  private:
    static QString Key(const QString& name, QSize pixels);
    void Ask(const QString& name, QSize pixels, qreal ratio);
    void TakeIn(const QString& name, QSize pixels, qreal ratio, const QImage& image, int wave);
    QPixmap Nearest(const QString& name, QSize pixels, qreal ratio);

    Pictures prepared_;      // the design-size pictures, the stand-ins of last resort
    PictureRenderer quick_;  // the small pictures, on this thread
    QHash<QString, QPixmap> ready_;
    QSet<QString> asked_;
    QSet<QString> wanted_;  // "WxH" of the sizes in use
    QString deck_;
    QHash<QString, QPixmap> standIns_;  // faces of the deck before, by name, until replaced
    // Bumped whenever the wanted sizes change: drawings of an older wave are not started.
    std::shared_ptr<std::atomic<int>> wave_ = std::make_shared<std::atomic<int>>(0);
    QThreadPool pool_;
};

}  // namespace lumo
