// The decks the parameters dialog offers: the installed ones, found off the UI thread the first
// time they are asked for, and a preview of each (an ace and a king), the embedded deck's first.
#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

#include "ui/card_decks.h"

namespace lumo {

class DeckShelf : public QObject {
    Q_OBJECT
  public:
    // The previews are drawn for a screen of pixel ratio `ratio`.
    DeckShelf(QStringList folders, qreal ratio, QObject* parent = nullptr);
    ~DeckShelf() override;

    // Looks for the decks once: Found, then a Previewed for each, follow.
    void Scan();
    bool Scanned() const { return scanned_; }
    const std::vector<CardDeck>& Decks() const { return decks_; }
    // The deck of this file among those found; -1 when it is not there.
    int IndexOf(const QString& path) const;
    // Waits for the search and the previews and takes them in (tests).
    void Finish();

    // The preview size on the screen; the image carries the ratio it was drawn for.
    static constexpr QSize kPreviewSize{64, 44};
    static QImage Preview(const QImage& ace, const QImage& king, qreal ratio);

  signals:
    void Found();
    // `index` into Decks(), or -1 for the embedded deck.
    void Previewed(int index, const QImage& preview);

  private:
    QStringList folders_;
    qreal ratio_;
    std::vector<CardDeck> decks_;
    bool scanning_ = false;
    bool scanned_ = false;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    QThreadPool pool_;
};

}  // namespace lumo
