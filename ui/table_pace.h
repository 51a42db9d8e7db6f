// The pace of the table: the chain of moves under way, the event player that plays its events
// out with the pauses between them, and the glide of a moved card during the pause that follows
// it. The marks go while a chain runs and come back when it ends.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "model/timings.h"

class QPixmap;

namespace lumo {

class CardMotion;
class EventPlayer;
class FeltPictures;
class GlideDuringPause;
class MoveGlides;

class TablePace : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // A pause begins, `ms` long, `glideMs` of it for a moving card.
        std::function<void(int ms, int glideMs)> pauseBegins;
        // A pause ended: the card that glided in it has landed.
        std::function<void()> pauseEnds;
        // A chain of moves starts, or ends once a glide no pause took was dropped.
        std::function<void()> chainStarts;
        std::function<void()> chainEnds;
        // Everything queued was played out.
        std::function<void()> drained;
    };
    TablePace(FeltPictures& pictures, CardMotion& motion, Hooks hooks, QObject* parent);
    ~TablePace() override;

    // Pauses and steps queued in turn, played by timers.
    void Pause(int milliseconds, int glideMs);
    void Pause(int milliseconds) { Pause(milliseconds, GlideMs(milliseconds)); }
    void Then(std::function<void()> step);
    // Events being played out, or a chain of moves not yet ended.
    bool Moving() const;
    bool Playing() const;
    // The first step of a chain of moves: the marks go.
    void BeginMoving();
    // The rest is played here and now, without its pauses, and the chain ends.
    void Finish();
    // The chain of moves ends: the last card still glides (false: its pause was queued), then
    // the marks of the turn that waits. `glideMs` 0 when nobody will watch the glide.
    bool EndChain(int glideMs);
    // The card planned to glide moves while a pause runs.
    void GlideDuring(int milliseconds, int glideMs);

    // What the glides are made of: a picture about to be cleared (0: the whole table), and one
    // that shows a card now, `before` what it showed.
    void Leaving(int image);
    void Arrived(int image, bool wasEmpty, const QPixmap& before);

  private:
    void PauseEnds();

    FeltPictures& pictures_;
    CardMotion& motion_;
    Hooks hooks_;
    EventPlayer* player_ = nullptr;
    bool moving_ = false;  // a chain of moves runs: the marks are off
    std::unique_ptr<GlideDuringPause> glide_;
    std::unique_ptr<MoveGlides> glides_;
};

}  // namespace lumo
