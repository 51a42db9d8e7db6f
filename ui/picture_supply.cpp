#include "ui/picture_supply.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/cards.h"
#include "resources/picture_names.h"
#include "ui/card_decks.h"

namespace lumo {

namespace {

QString SizeText(QSize pixels) {
    return QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
}

// One renderer per worker thread, which keeps the drawings of our backs once read.
PictureRenderer& WorkerRenderer() {
    thread_local PictureRenderer renderer;
    return renderer;
}

// The card a face's picture name shows; 0 for other pictures.
int FaceCard(const QString& name) {
    static const QHash<QString, int> faces = [] {
        QHash<QString, int> map;
        for (int id = 1; id <= kCardCount; ++id)
            map.insert(QString::fromStdString(CardPictureName(id)), id);
        return map;
    }();
    return faces.value(name, 0);
}

// The installed deck a worker draws from, read once per deck. Nothing when it does not read.
DeckPainter* WorkerDeck(const QString& path) {
    thread_local DeckPainter painter;
    thread_local bool opened = false;
    if (painter.Path() != path) opened = painter.Open(path);
    return opened ? &painter : nullptr;
}

}  // namespace

PictureSupply::PictureSupply(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(WorkerCount());
    pool_.setExpiryTimeout(-1);
}

// A new size or deck asks for every face at once, and the faces draw independently: a few
// workers bring them nearly as many times sooner. One core is left to the window where the
// machine has one to spare; past four, the workers mostly wait on each other's memory.
int PictureSupply::WorkerCount() {
    return std::clamp(QThread::idealThreadCount() - 1, 2, 4);
}

PictureSupply::~PictureSupply() {
    ++*wave_;
    pool_.clear();
    pool_.waitForDone();
}

QSize PictureSupply::PixelSize(QSize logical, qreal ratio) {
    return {static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

QString PictureSupply::Key(const QString& name, QSize pixels) {
    return name + '@' + SizeText(pixels);
}

void PictureSupply::Want(const std::vector<QSize>& pixelSizes) {
    QSet<QString> wanted;
    for (QSize size : pixelSizes)
        wanted.insert(SizeText(size));
    if (wanted == wanted_) return;
    wanted_ = wanted;
    ++*wave_;
    asked_.clear();
    for (auto it = ready_.begin(); it != ready_.end();) {
        if (wanted_.contains(it.key().section('@', 1)))
            ++it;
        else
            it = ready_.erase(it);
    }
}

void PictureSupply::SetDeck(const QString& path) {
    if (path == deck_) return;
    deck_ = path;
    ++*wave_;
    asked_.clear();
    // The faces of the deck before stand in until those of the new one arrive, so the table goes
    // from one deck to the other card by card rather than through the prepared pictures.
    for (auto it = ready_.begin(); it != ready_.end();) {
        if (FaceCard(it.key().section('@', 0, 0)) != 0) {
            standIns_.insert(it.key().section('@', 0, 0), it.value());
            it = ready_.erase(it);
        } else {
            ++it;
        }
    }
}

bool PictureSupply::Ready(const QString& name, QSize pixels) const {
    return ready_.contains(Key(name, pixels));
}

QPixmap PictureSupply::Get(const QString& name, QSize logical, qreal ratio) {
    const QSize pixels = PixelSize(logical, ratio);
    const QString key = Key(name, pixels);
    if (auto it = ready_.find(key); it != ready_.end()) return it.value();
    if (!PictureRenderer::IsCardSized(name)) {
        QPixmap pixmap = QPixmap::fromImage(quick_.Render(name, pixels));
        pixmap.setDevicePixelRatio(ratio);
        if (wanted_.contains(SizeText(pixels))) ready_.insert(key, pixmap);
        return pixmap;
    }
    Ask(name, pixels, ratio);
    return Nearest(name, pixels, ratio);
}

void PictureSupply::Prepare(const QStringList& names, QSize logical, qreal ratio) {
    const QSize pixels = PixelSize(logical, ratio);
    for (const QString& name : names)
        if (PictureRenderer::IsCardSized(name) && !ready_.contains(Key(name, pixels)))
            Ask(name, pixels, ratio);
}

void PictureSupply::Ask(const QString& name, QSize pixels, qreal ratio) {
    const QString key = Key(name, pixels);
    if (asked_.contains(key)) return;
    asked_.insert(key);
    const int wave = *wave_;
    pool_.start([this, name, pixels, ratio, wave, current = wave_, deck = deck_] {
        if (*current != wave) return;  // the table has changed size since
        QImage image;
        if (const int card = FaceCard(name); card != 0 && !deck.isEmpty()) {
            if (DeckPainter* painter = WorkerDeck(deck))
                image = painter->Paint(card, pixels);
            else
                QMetaObject::invokeMethod(
                    this, [this, deck] { emit DeckFailed(deck); }, Qt::QueuedConnection);
        }
        if (image.isNull()) image = WorkerRenderer().Render(name, pixels);
        QMetaObject::invokeMethod(
            this, [=, this] { TakeIn(name, pixels, ratio, image, wave); }, Qt::QueuedConnection);
    });
}

void PictureSupply::TakeIn(const QString& name, QSize pixels, qreal ratio, const QImage& image,
                           int wave) {
    if (wave != *wave_ || !wanted_.contains(SizeText(pixels))) return;
    const QString key = Key(name, pixels);
    asked_.remove(key);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    ready_.insert(key, pixmap);
    standIns_.remove(name);
    emit Arrived(name, pixels);
}

// Of the sizes ready, the one closest in height; without any, the prepared picture.
QPixmap PictureSupply::Nearest(const QString& name, QSize pixels, qreal ratio) {
    const QString prefix = name + '@';
    QPixmap best;
    int bestDistance = 0;
    for (auto it = ready_.cbegin(); it != ready_.cend(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        const int distance = std::abs(it.value().height() - pixels.height());
        if (best.isNull() || distance < bestDistance) {
            best = it.value();
            bestDistance = distance;
        }
    }
    if (best.isNull()) best = standIns_.value(name);
    return best.isNull() ? prepared_.Get(name, ratio) : best;
}

void PictureSupply::Finish() {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

}  // namespace lumo
