/*
 * Searches for card decks on a worker thread and hands the results to the object's own thread as
 * queued calls. Scan starts one job, which first delivers the list and then paints a preview per
 * deck; decks_ and the flags are written only in the queued calls or in Scan, so they need no
 * lock. The job shares just the stop flag with the destructor.
 */
#include "ui/deck_shelf.h"

#include <QCoreApplication>
#include <QPainter>
#include <utility>

#include "model/cards.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"

namespace lumo {

namespace {

// In screen units: 1 + 30 + 2 + 30 + 1 fills the preview's width of 64.
constexpr QSize kPreviewCard{30, 42};
const int kPreviewAce = CardId(kHearts, kAce);
const int kPreviewKing = CardId(kSpades, kKing);

}  // namespace

DeckShelf::DeckShelf(QStringList folders, qreal ratio, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), ratio_(ratio) {
    pool_.setMaxThreadCount(1);
    QuietenDeckWarnings();
}

DeckShelf::~DeckShelf() {
    *stop_ = true;
    // The job uses `this`, so the object may not go before the job has returned; the flag set
    // above cuts that wait short.
    pool_.clear();
    pool_.waitForDone();
}

// Gives -1 for every path until Found, as the list is empty before it.
int DeckShelf::IndexOf(const QString& path) const {
    for (size_t i = 0; i < decks_.size(); ++i)
        if (decks_[i].path == path) return static_cast<int>(i);
    return -1;
}

QImage DeckShelf::Preview(const QImage& ace, const QImage& king, qreal ratio) {
    QImage preview(kPreviewSize * ratio, QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::transparent);
    preview.setDevicePixelRatio(ratio);
    QPainter painter(&preview);
    painter.drawImage(QPointF(1, 0), ace);
    // x = 64 - 30 - 1 = 33, in screen units because the image carries its ratio.
    painter.drawImage(QPointF(kPreviewSize.width() - kPreviewCard.width() - 1, 2), king);
    return preview;
}

void DeckShelf::Scan() {
    if (scanning_ || scanned_) return;
    scanning_ = true;
    pool_.start([this, folders = folders_, ratio = ratio_, stop = stop_] {
        std::vector<CardDeck> decks = FindDecks(folders, stop.get());
        if (*stop) return;
        QMetaObject::invokeMethod(
            this,
            [this, decks] {
                decks_ = decks;
                scanning_ = false;
                scanned_ = true;
                emit Found();
            },
            Qt::QueuedConnection);
        // Queued after the list, so an index always arrives when Decks() already holds its deck.
        auto post = [this, stop](int index, const QImage& preview) {
            if (*stop) return;
            QMetaObject::invokeMethod(
                this, [this, index, preview] { emit Previewed(index, preview); },
                Qt::QueuedConnection);
        };
        const QSize card = kPreviewCard * ratio;
        auto sized = [ratio](QImage image) {
            image.setDevicePixelRatio(ratio);
            return image;
        };
        auto own = [&](int id) {
            PictureRenderer renderer;
            return sized(renderer.Render(QString::fromStdString(CardPictureName(id)), card));
        };
        post(-1, Preview(own(kPreviewAce), own(kPreviewKing), ratio));
        for (size_t i = 0; i < decks.size() && !*stop; ++i) {
            DeckPainter painter;
            // A deck that does not open gets no Previewed, and the others keep their indices.
            if (!painter.Open(decks[i].path)) continue;
            post(static_cast<int>(i), Preview(sized(painter.Paint(kPreviewAce, card)),
                                              sized(painter.Paint(kPreviewKing, card)), ratio));
        }
    });
}

void DeckShelf::Finish() {
    pool_.waitForDone();
    // The job's results are still waiting as queued calls; this delivers them without an event
    // loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

}  // namespace lumo
