#include "ui/deck_shelf.h"

#include <QCoreApplication>
#include <QPainter>
#include <utility>

#include "model/cards.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"

namespace lumo {

namespace {

constexpr QSize kPreviewCard{30, 42};
const int kPreviewAce = CardId(kHearts, kAce);
const int kPreviewKing = CardId(kSpades, kKing);

}  // namespace

DeckShelf::DeckShelf(QStringList folders, QObject* parent)
    : QObject(parent), folders_(std::move(folders)) {
    pool_.setMaxThreadCount(1);
}

DeckShelf::~DeckShelf() {
    *stop_ = true;
    pool_.clear();
    pool_.waitForDone();
}

int DeckShelf::IndexOf(const QString& path) const {
    for (size_t i = 0; i < decks_.size(); ++i)
        if (decks_[i].path == path) return static_cast<int>(i);
    return -1;
}

QImage DeckShelf::Preview(const QImage& ace, const QImage& king) {
    QImage preview(kPreviewSize, QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::transparent);
    QPainter painter(&preview);
    painter.drawImage(1, 0, ace);
    painter.drawImage(kPreviewSize.width() - kPreviewCard.width() - 1, 2, king);
    return preview;
}

void DeckShelf::Scan() {
    if (scanning_ || scanned_) return;
    scanning_ = true;
    pool_.start([this, folders = folders_, stop = stop_] {
        std::vector<CardDeck> decks = FindDecks(folders);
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
        auto post = [this, stop](int index, const QImage& preview) {
            if (*stop) return;
            QMetaObject::invokeMethod(
                this, [this, index, preview] { emit Previewed(index, preview); },
                Qt::QueuedConnection);
        };
        PictureRenderer own;
        post(-1,
             Preview(
                 own.Render(QString::fromStdString(CardPictureName(kPreviewAce)), kPreviewCard),
                 own.Render(QString::fromStdString(CardPictureName(kPreviewKing)), kPreviewCard)));
        for (size_t i = 0; i < decks.size() && !*stop; ++i) {
            DeckPainter painter;
            if (!painter.Open(decks[i].path)) continue;
            post(static_cast<int>(i), Preview(painter.Paint(kPreviewAce, kPreviewCard),
                                              painter.Paint(kPreviewKing, kPreviewCard)));
        }
    });
}

void DeckShelf::Finish() {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

}  // namespace lumo
